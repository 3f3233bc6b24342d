#pragma once

#include "platform/threads.h"
#include "platform/timers.h"

// Calls a function once in every period, one call at a time. Start and Stop come from one thread, never from the
// callback. An exception out of the callback is dropped.
class CHV_OXA_DataTimer {
public:
    using Clock = std::chrono::steady_clock;
    using Callback = void (*)(void* owner);

    // A means that cannot be had gives way to the next. Any other mode asks for a timer-queue timer too.
    enum Mode : int32_t { kMultimediaTimer = 0, kTimerQueue = 1, kOwnThread = 2 };

    CHV_OXA_DataTimer() = default;
    CHV_OXA_DataTimer(const CHV_OXA_DataTimer&) = delete;
    CHV_OXA_DataTimer& operator=(const CHV_OXA_DataTimer&) = delete;
    virtual ~CHV_OXA_DataTimer();

    // In whole milliseconds; 0 for a rate that has no period.
    static uint32_t PeriodOf(double hertz);

    // The own thread's loop, which ends when `waitUntil` answers false. Counting from the last due time, not from the
    // waking, keeps delays from adding up. After an overrun the count starts again 1 ms on, and no ticks are made up.
    static void TickEvery(Clock::duration period, auto now, auto waitUntil, auto tick) {
        for (Clock::time_point due = now() + period; waitUntil(due);) {
            tick();
            const Clock::time_point ended = now();
            due = due + period > ended ? due + period : ended + std::chrono::milliseconds(1);
        }
    }

    // For a timer that is stopped. The own thread measures its callbacks whatever `measure` says.
    HRESULT Start(double hertz, void* owner, Callback callback, bool measure, int32_t mode);
    // When it returns, the callback is not running and will not be called again.
    HRESULT Stop();
    bool IsRunning() const { return m_uiMmTimerId != 0 || m_hTimerQueueTimer != INVALID_HANDLE_VALUE || m_hThread; }

    // Whether the callbacks measured since the last check kept to the period, given one period to spare.
    bool CheckLoad();

private:
    static void CALLBACK MultimediaTimerProc(UINT id, UINT message, DWORD_PTR timer, DWORD_PTR, DWORD_PTR);
    static void CALLBACK MultimediaTimerProcMeasured(UINT id, UINT message, DWORD_PTR timer, DWORD_PTR, DWORD_PTR);
    static void CALLBACK TimerQueueProc(void* timer, BOOLEAN fired);
    static void CALLBACK TimerQueueProcMeasured(void* timer, BOOLEAN fired);
    static DWORD WINAPI TimerThreadProc(void* timer);

    bool StartMultimediaTimer(bool measure);
    bool StartTimerQueueTimer(bool measure);
    bool StartThread();
    void RunCallback(bool measure) noexcept;
    void ResetLoad();

    // Written only while no means runs.
    Callback m_pfnCallback = nullptr;
    void* m_pOwner = nullptr;
    uint32_t m_uiPeriodMs = 0;

    uint32_t m_uiMmTimerId = 0;
    uint32_t m_uiResolution = 1000;
    HANDLE m_hTimerQueueTimer = INVALID_HANDLE_VALUE;
    HANDLE m_hThread = nullptr;
    HANDLE m_hStopEvent = INVALID_HANDLE_VALUE;

    platform::CriticalSection m_csCallback;  // held around every callback; guards the two counters
    uint32_t m_ulTotalCallbackMs = 0;
    uint32_t m_ulCallbackCount = 0;
};
