// Multimedia timers and timer-queue timers.
#pragma once

#include "platform/types.h"

#ifdef _WIN32

#include <mmsystem.h>

#else

// Every timer is periodic and has a thread of its own. Ending one waits for a callback in progress.

using MMRESULT = UINT;

inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;
inline constexpr UINT TIME_PERIODIC = 0x0001;
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};

using LPTIMECALLBACK = void (*)(UINT id, UINT message, DWORD_PTR context, DWORD_PTR, DWORD_PTR);
using WAITORTIMERCALLBACK = void (*)(void* context, BOOLEAN fired);

MMRESULT timeGetDevCaps(TIMECAPS* capabilities, UINT size);
MMRESULT timeSetEvent(UINT period, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR context, UINT flags);
MMRESULT timeKillEvent(UINT id);

// Waits are as fine as they get without being asked.
inline MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
inline MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

BOOL CreateTimerQueueTimer(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback, void* context, DWORD firstDue,
                           DWORD period, DWORD flags);
BOOL DeleteTimerQueueTimer(HANDLE queue, HANDLE timer, HANDLE completion);

#endif
