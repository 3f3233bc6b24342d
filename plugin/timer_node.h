#pragma once

#include <atomic>

#include "plugin/data_timer.h"
#include "plugin/trace.h"

// A node that has DoTimer called at its sample rate. Stop the timer before deleting the node.
template <class HostNode>
class CHV_OXA_TimerZel : public HostNode {
public:
    // Leaves a running timer as it is. A node without a positive rate ticks once a second.
    virtual HRESULT StartTimer() {
        if (m_DataTimer.IsRunning())
            return S_OK;
        m_bStopRequested = false;
        m_bTimerBusy = false;
        const double rate = this->GetSampleRate();
        return m_DataTimer.Start(rate <= 0 ? 1 : rate, this, TimerTickProc, false, CHV_OXA_DataTimer::kOwnThread);
    }

    virtual HRESULT DoTimer() { return S_OK; }

    HRESULT StopTimer() {
        RequestStop();
        while (m_bReading)
            Sleep(1);
        return m_DataTimer.Stop();
    }

    // Waits for the thread alone. When a process exits, Windows ends it wherever it is, perhaps with m_bReading set.
    void AbandonTimer() {
        RequestStop();
        m_DataTimer.Stop();
    }

    void RequestStop() { m_bStopRequested = true; }
    bool IsStopRequested() const { return m_bStopRequested; }
    bool IsTimerBusy() const { return m_bTimerBusy; }
    void SetTimerBusy(bool busy) { m_bTimerBusy = busy; }

protected:
    // Runs a tick, which must not throw, unless the node is being stopped or is still in the tick before.
    template <class Tick>
    HRESULT RunTick(const WCHAR* busyText, Tick tick) {
        if (IsStopRequested())
            return S_OK;
        if (IsTimerBusy())
            return TraceFailure(busyText);
        SetTimerBusy(true);
        const HRESULT result = tick();
        SetTimerBusy(false);
        return result;
    }

    std::atomic<bool> m_bReading = false;

private:
    // The timer drops what this throws.
    static void TimerTickProc(void* node) { static_cast<CHV_OXA_TimerZel*>(node)->DoTimer(); }

    std::atomic<bool> m_bStopRequested = false;
    std::atomic<bool> m_bTimerBusy = false;
    CHV_OXA_DataTimer m_DataTimer;
};

using CHV_OXA_TimerZelDevice = CHV_OXA_TimerZel<CZelDevice>;
using CHV_OXA_TimerZelSystem = CHV_OXA_TimerZel<CZelSystem>;
