// Built where there is no COM.
#include "client/kit/simulated/simulated_backend.h"

std::unique_ptr<OpcKitClient::Backend> OpcKitClient::makeDefaultBackend() { return makeSimulatedBackend(); }
