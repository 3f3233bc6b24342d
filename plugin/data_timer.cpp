#include "plugin/data_timer.h"

#include <algorithm>
#include <utility>

CHV_OXA_DataTimer::~CHV_OXA_DataTimer() {
    Stop();
    if (m_hStopEvent != INVALID_HANDLE_VALUE)
        CloseHandle(m_hStopEvent);
}

uint32_t CHV_OXA_DataTimer::PeriodOf(double hertz) {
    const double period = hertz > 0 ? 1000 / hertz + 0.5 : 0;
    return period < 0x1p32 ? static_cast<uint32_t>(period) : 0;
}

HRESULT CHV_OXA_DataTimer::Start(double hertz, void* owner, Callback callback, bool measure, int32_t mode) {
    m_pOwner = owner;
    m_pfnCallback = callback;
    m_uiPeriodMs = PeriodOf(hertz);
    if (m_uiPeriodMs == 0)
        return E_FAIL;
    if (measure && mode != kOwnThread)
        ResetLoad();
    const bool started = (mode == kMultimediaTimer && StartMultimediaTimer(measure)) ||
                         (mode != kOwnThread && StartTimerQueueTimer(measure)) || StartThread();
    return started ? S_OK : E_FAIL;
}

bool CHV_OXA_DataTimer::StartMultimediaTimer(bool measure) {
    TIMECAPS sTimecaps;
    if (timeGetDevCaps(&sTimecaps, sizeof sTimecaps) != TIMERR_NOERROR)
        return false;
    m_uiResolution = std::min(std::max(m_uiPeriodMs, sTimecaps.wPeriodMin), sTimecaps.wPeriodMax);
    timeBeginPeriod(m_uiResolution);
    m_uiMmTimerId =
        timeSetEvent(m_uiPeriodMs, m_uiResolution, measure ? MultimediaTimerProcMeasured : MultimediaTimerProc,
                     reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    if (m_uiMmTimerId == 0)
        timeEndPeriod(m_uiResolution);
    return m_uiMmTimerId != 0;
}

bool CHV_OXA_DataTimer::StartTimerQueueTimer(bool measure) {
    if (CreateTimerQueueTimer(&m_hTimerQueueTimer, nullptr, measure ? TimerQueueProcMeasured : TimerQueueProc, this,
                              m_uiPeriodMs, m_uiPeriodMs, 0))
        return true;
    m_hTimerQueueTimer = INVALID_HANDLE_VALUE;
    return false;
}

bool CHV_OXA_DataTimer::StartThread() {
    if (m_hStopEvent != INVALID_HANDLE_VALUE)
        ResetEvent(m_hStopEvent);
    else if (const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr))
        m_hStopEvent = event;
    else
        return false;
    DWORD ulThreadId = 0;
    m_hThread = CreateThread(nullptr, 0, TimerThreadProc, this, 0, &ulThreadId);
    return m_hThread != nullptr;
}

// None of these waits holds m_csCallback, which the callback needs in order to finish.
HRESULT CHV_OXA_DataTimer::Stop() {
    if (m_uiMmTimerId != 0) {
        timeKillEvent(std::exchange(m_uiMmTimerId, 0));
        timeEndPeriod(m_uiResolution);
        // The kill rules out further callbacks; one that is in progress has the lock.
        const std::scoped_lock lastCallback(m_csCallback);
    } else if (m_hTimerQueueTimer != INVALID_HANDLE_VALUE) {
        const HANDLE waitForCallbacks = INVALID_HANDLE_VALUE;
        DeleteTimerQueueTimer(nullptr, std::exchange(m_hTimerQueueTimer, INVALID_HANDLE_VALUE), waitForCallbacks);
    } else if (m_hThread) {
        SetEvent(m_hStopEvent);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(std::exchange(m_hThread, nullptr));
    }
    return S_OK;
}

bool CHV_OXA_DataTimer::CheckLoad() {
    const std::scoped_lock lock(m_csCallback);
    const bool keptUp = m_uiPeriodMs * (m_ulCallbackCount + 1) >= m_ulTotalCallbackMs;
    ResetLoad();
    return keptUp;
}

void CHV_OXA_DataTimer::ResetLoad() {
    const std::scoped_lock lock(m_csCallback);
    m_ulTotalCallbackMs = 0;
    m_ulCallbackCount = 0;
}

void CHV_OXA_DataTimer::RunCallback(bool measure) noexcept {
    const std::scoped_lock lock(m_csCallback);
    const DWORD start = GetTickCount();
    try {
        m_pfnCallback(m_pOwner);
    } catch (...) {
        // The next period gets its chance.
    }
    if (measure) {
        m_ulTotalCallbackMs += GetTickCount() - start;
        ++m_ulCallbackCount;
    }
}

void CALLBACK CHV_OXA_DataTimer::MultimediaTimerProc(UINT, UINT, DWORD_PTR timer, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<CHV_OXA_DataTimer*>(timer)->RunCallback(false);
}

void CALLBACK CHV_OXA_DataTimer::MultimediaTimerProcMeasured(UINT, UINT, DWORD_PTR timer, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<CHV_OXA_DataTimer*>(timer)->RunCallback(true);
}

void CALLBACK CHV_OXA_DataTimer::TimerQueueProc(void* timer, BOOLEAN) {
    static_cast<CHV_OXA_DataTimer*>(timer)->RunCallback(false);
}

void CALLBACK CHV_OXA_DataTimer::TimerQueueProcMeasured(void* timer, BOOLEAN) {
    static_cast<CHV_OXA_DataTimer*>(timer)->RunCallback(true);
}

DWORD WINAPI CHV_OXA_DataTimer::TimerThreadProc(void* timer) {
    auto& self = *static_cast<CHV_OXA_DataTimer*>(timer);
    const platform::PreciseWaiter waiter;
    const auto waitUntil = [&](Clock::time_point due) {
        return waiter.WaitUntil(self.m_hStopEvent, due) == WAIT_TIMEOUT;
    };
    TickEvery(std::chrono::milliseconds(self.m_uiPeriodMs), Clock::now, waitUntil, [&] { self.RunCallback(true); });
    return 0;
}
