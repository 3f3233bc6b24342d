// The simulated Data Access server. Its items:
//
//   maths.sin      Float64, read-only: a sine with a period of ten seconds
//   counter.<n>    UINT32, read-only: one more on each read, for any decimal n
//   static.<type>  Bool, INT8 to UINT32, Float and Float64: starts at 0 and keeps what is written
//   static.String  read-only
#pragma once

#include "client/kit/backend.h"

namespace OpcKitClient {

class SimulatedItems;

std::shared_ptr<SimulatedItems> makeSimulatedItems();
std::unique_ptr<DaServer> makeSimulatedDaServer(std::shared_ptr<SimulatedItems> items);

}  // namespace OpcKitClient
