// The simulated Alarms and Events server. Its one condition, "between" of the source "computer.clock.time slot 1",
// is active from second 10 to second 30 of every minute, ten seconds in each of its two subconditions, and
// acknowledges itself when it ends.
#pragma once

#include "client/kit/backend.h"

namespace OpcKitClient {

std::unique_ptr<AeServer> makeSimulatedAeServer();

OPCKIT_API ConditionFields simulatedConditionAt(DateTime::TimePoint now);

}  // namespace OpcKitClient
