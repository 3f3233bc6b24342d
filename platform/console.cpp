#include "platform/console.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<Clock::time_point> g_firstInterrupt;
static_assert(decltype(g_firstInterrupt)::is_always_lock_free, "a signal handler uses it");

}  // namespace

bool IsInterrupted() { return g_firstInterrupt.load() != Clock::time_point(); }

bool NoteInterrupt() {
    if (!IsInterrupted())
        g_firstInterrupt = Clock::now();
    return Clock::now() - g_firstInterrupt.load() < std::chrono::seconds(1);
}

}  // namespace platform
