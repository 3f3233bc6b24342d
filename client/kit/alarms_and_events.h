// The client side of OPC Alarms and Events, as far as asking for a condition's state. No events are delivered.
#pragma once

#include <memory>
#include <vector>

#include "client/kit/backend.h"
#include "client/kit/object_space.h"

namespace OpcKitClient {

// Vendor attributes are not supported, so a list of them must be empty.
class AeAttribute;

class OPCKIT_API AeSession : public ObjectSpaceElement {
public:
    explicit AeSession(const WString& url);
    ~AeSession() override;

    bool isConnected() const override { return m_server != nullptr; }

    HRESULT getAeConditionState(const WString& sourcePath, const WString& conditionName,
                                const std::vector<AeAttribute*>& attributes, AeConditionState& state,
                                const ExecutionOptions* options);

    // Called on a thread of the server's choosing.
    virtual bool handleShutdownRequest(const WString& /*reason*/) { return false; }

private:
    friend class AeSubscription;

    HRESULT open() override;
    HRESULT close() noexcept override;

    const WString m_url;
    std::unique_ptr<AeServer> m_server;
};

class OPCKIT_API AeSubscription : public ObjectSpaceElement {
public:
    explicit AeSubscription(AeSession* parent);

    bool isConnected() const override { return m_connected; }

    HRESULT refreshAeConditions(const ExecutionOptions* options);

private:
    HRESULT open() override;
    HRESULT close() noexcept override;

    AeSession* const m_session;
    bool m_connected = false;
};

}  // namespace OpcKitClient
