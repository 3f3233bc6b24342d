#include "client/kit/alarms_and_events.h"

#include <utility>

#include "client/kit/session_link.h"

namespace OpcKitClient {

AeSession::AeSession(const WString& url) : m_url(url) { attachTo(getApplication()); }

AeSession::~AeSession() { disconnect(nullptr); }

HRESULT AeSession::open() { return openServer(*this, m_url, m_server); }

HRESULT AeSession::close() noexcept { return std::exchange(m_server, nullptr)->close(); }

HRESULT AeSession::getAeConditionState(const WString& sourcePath, const WString& conditionName,
                                       const std::vector<AeAttribute*>& attributes, AeConditionState& state,
                                       const ExecutionOptions*) {
    if (!isConnected())
        return kNotConnected;
    if (!attributes.empty())
        return E_INVALIDARG;
    ConditionFields fields;
    const HRESULT result = m_server->getConditionState(sourcePath, conditionName, fields);
    if (SUCCEEDED(result))
        state = AeConditionState(std::move(fields));
    return result;
}

AeSubscription::AeSubscription(AeSession* parent) : m_session(parent) { attachTo(parent); }

HRESULT AeSubscription::open() {
    m_connected = true;
    return S_OK;
}

HRESULT AeSubscription::close() noexcept {
    m_connected = false;
    return S_OK;
}

HRESULT AeSubscription::refreshAeConditions(const ExecutionOptions*) {
    return isConnected() ? m_session->m_server->refreshConditions() : kNotConnected;
}

}  // namespace OpcKitClient
