#pragma once

#include <vector>

#include "client/kit/server_url.h"

namespace OpcKitClient::com {

// Appends the Data Access servers that are registered on the host.
HRESULT browse(const WString& host, std::vector<ServerUrl>& servers);

}  // namespace OpcKitClient::com
