#include "platform/threads.h"

#include <algorithm>

#include "platform/timers.h"

namespace platform {
namespace {

using namespace std::chrono;

constexpr DWORD kHighResolution = 0x2;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, refused before Windows 10 version 1803
constexpr UINT kFinestClockMs = 1;

DWORD WaitFor(HANDLE handle, HANDLE timer, steady_clock::duration time) {
    using TimerUnits = duration<int64_t, std::ratio<1, 10'000'000>>;
    const LARGE_INTEGER fromNow{.QuadPart = -ceil<TimerUnits>(time).count()};
    if (timer && fromNow.QuadPart < 0 && SetWaitableTimer(timer, &fromNow, 0, nullptr, nullptr, FALSE)) {
        const HANDLE handles[] = {handle, timer};  // If both are signalled, the first wins.
        const DWORD result = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        return result == WAIT_OBJECT_0 + 1 ? WAIT_TIMEOUT : result;
    }
    const int64_t wait = std::clamp<int64_t>(ceil<milliseconds>(time).count(), 0, INFINITE - 1);
    return WaitForSingleObject(handle, static_cast<DWORD>(wait));
}

}  // namespace

PreciseWaiter::PreciseWaiter() : m_timer(CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS)) {
    if (!m_timer)
        timeBeginPeriod(kFinestClockMs);
}

PreciseWaiter::~PreciseWaiter() {
    if (m_timer)
        CloseHandle(m_timer);
    else
        timeEndPeriod(kFinestClockMs);
}

DWORD PreciseWaiter::WaitUntil(HANDLE handle, steady_clock::time_point deadline) const {
    // Windows does not count a wait on the steady clock, so it can end a little before its time.
    for (;;) {
        const DWORD result = WaitFor(handle, m_timer, deadline - steady_clock::now());
        if (result != WAIT_TIMEOUT || steady_clock::now() >= deadline)
            return result;
    }
}

}  // namespace platform
