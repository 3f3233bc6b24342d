// What the two kinds of session do alike.
#pragma once

#include "client/kit/application.h"
#include "client/kit/backend.h"

namespace OpcKitClient {

// The session's answer to a shutdown request changes nothing: it stays connected, and its calls fail once the server
// has gone.
template <class Session, class Server>
HRESULT openServer(Session& session, const WString& url, std::unique_ptr<Server>& server) {
    const auto onShutdown = [&session, url](const WString& reason) {
        getApplication()->trace(tagEnumTraceLevel::Error, kTraceGroupKit, WTEXT("OpcKitClient::openServer"),
                                WTEXT("%s is shutting down: %s"), url.c_str(), reason.c_str());
        session.handleShutdownRequest(reason);
    };
    const std::optional<ServerUrl> parsed = ServerUrl::parse(url);
    const HRESULT result = parsed ? getApplication()->getBackend()->connect(*parsed, onShutdown, server) : E_INVALIDARG;
    if (FAILED(result)) {
        getApplication()->trace(tagEnumTraceLevel::Error, kTraceGroupKit, WTEXT("OpcKitClient::openServer"),
                                WTEXT("%s cannot be connected: result = %d"), url.c_str(), result);
    }
    return result;
}

}  // namespace OpcKitClient
