#pragma once

#include "client/kit/backend.h"

namespace OpcKitClient {

// Each backend has items of its own, which all its connections share and which last as long as it does.
OPCKIT_API std::unique_ptr<Backend> makeSimulatedBackend();

bool isSimulated(const ServerUrl& url);

}  // namespace OpcKitClient
