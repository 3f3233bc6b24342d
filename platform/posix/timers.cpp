#include "platform/timers.h"

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr TIMECAPS kCapabilities{1, 1'000'000};

class PeriodicThread {
public:
    PeriodicThread(DWORD firstDue, DWORD period, std::function<void()> callback)
        : m_thread([=, stopped = m_stop.get_future()] {
              using namespace std::chrono;
              auto due = steady_clock::now() + milliseconds(firstDue);
              while (stopped.wait_until(due) == std::future_status::timeout) {
                  callback();
                  due = std::max(due + milliseconds(period), steady_clock::now());
              }
          }) {}

    ~PeriodicThread() { m_stop.set_value(); }

private:
    std::promise<void> m_stop;
    std::jthread m_thread;
};

struct MultimediaTimers {
    std::mutex mutex;
    UINT lastId = 0;
    std::map<UINT, PeriodicThread> running;
} g_timers;

}  // namespace

MMRESULT timeGetDevCaps(TIMECAPS* capabilities, UINT) {
    *capabilities = kCapabilities;
    return TIMERR_NOERROR;
}

MMRESULT timeSetEvent(UINT period, UINT, LPTIMECALLBACK callback, DWORD_PTR context, UINT) try {
    if (period < kCapabilities.wPeriodMin || period > kCapabilities.wPeriodMax)
        return 0;
    const std::scoped_lock lock(g_timers.mutex);
    const UINT id = ++g_timers.lastId;
    g_timers.running.try_emplace(id, period, period, [=] { callback(id, 0, context, 0, 0); });
    return id;
} catch (const std::exception&) {
    return 0;
}

MMRESULT timeKillEvent(UINT id) {
    std::unique_lock lock(g_timers.mutex);
    const auto timer = g_timers.running.extract(id);
    lock.unlock();  // Other timers may come and go while this one's last callback is waited for.
    return timer ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

BOOL CreateTimerQueueTimer(HANDLE* timer, HANDLE, WAITORTIMERCALLBACK callback, void* context, DWORD firstDue,
                           DWORD period, DWORD) try {
    *timer = new PeriodicThread(firstDue, period, [=] { callback(context, TRUE); });
    return TRUE;
} catch (const std::exception&) {
    return FALSE;
}

BOOL DeleteTimerQueueTimer(HANDLE, HANDLE timer, HANDLE) {
    delete static_cast<PeriodicThread*>(timer);
    return TRUE;
}
