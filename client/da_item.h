#pragma once

#include <utility>

#include "client/kit/data_access.h"

class HV_OPC_DaItem : public OpcKitClient::DaItem {
public:
    HV_OPC_DaItem(WString itemId, OpcKitClient::DaSubscription* parent) : DaItem(std::move(itemId), parent) {}
};
