#pragma once

#include "client/kit/backend.h"

namespace OpcKitClient::com {

HRESULT connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<DaServer>& server);

}  // namespace OpcKitClient::com
