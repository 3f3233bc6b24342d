#pragma once

#include "client/kit/api.h"

namespace OpcKitClient {

// The two servers that are always there, inside the process. Only the first is listed by browsing.
inline constexpr const WCHAR* kSimulatedDaServerUrl =
    WTEXT("opcda:///HV.Simulation.DA.1/{7D3C5E10-4A6B-4F28-9B51-C0E2A8D41F01}");
inline constexpr const WCHAR* kSimulatedAeServerUrl =
    WTEXT("opcae:///HV.Simulation.AE.1/{7D3C5E10-4A6B-4F28-9B51-C0E2A8D41F02}");

}  // namespace OpcKitClient
