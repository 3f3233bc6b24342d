// The sample's objects on the Alarms and Events server, and the texts that stand in for a report.
#pragma once

#include "client/kit/alarms_and_events.h"

inline constexpr const WCHAR* kReadFailed = WTEXT("Read failed");
inline constexpr const WCHAR* kConditionFailed = WTEXT("Get condition state failed!\n");

class HV_OPC_AeSession : public OpcKitClient::AeSession {
public:
    explicit HV_OPC_AeSession(const WString& url) : AeSession(url) {}

    bool handleShutdownRequest(const WString& /*reason*/) override { return true; }
};

class HV_OPC_AeSubscription : public OpcKitClient::AeSubscription {
public:
    explicit HV_OPC_AeSubscription(OpcKitClient::AeSession* parent) : AeSubscription(parent) {}
};
