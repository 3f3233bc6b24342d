// Threads, events and locks.
#pragma once

#include <chrono>
#include <mutex>

#include "platform/types.h"

#ifdef _WIN32

namespace platform {

// A lock that its holder may take again.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() { EnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

}  // namespace platform

#else

namespace platform {
using CriticalSection = std::recursive_mutex;
}

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

HANDLE CreateEventW(void* security, BOOL manualReset, BOOL signalled, const WCHAR* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// A thread is waited for before its handle is closed. The id that it gets is always 0.
HANDLE CreateThread(void* security, size_t stackSize, DWORD (*routine)(void*), void* context, DWORD flags, DWORD* id);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

DWORD GetTickCount();
void Sleep(DWORD milliseconds);

#endif

namespace platform {

// Holds what one thread needs for waits that are as precise as the system can make them. Windows rounds an ordinary
// wait up to its clock of 15.6 ms.
class PreciseWaiter {
public:
    PreciseWaiter();
    ~PreciseWaiter();
    PreciseWaiter(const PreciseWaiter&) = delete;
    PreciseWaiter& operator=(const PreciseWaiter&) = delete;

    // WaitForSingleObject up to a point in time, never ending early.
    DWORD WaitUntil(HANDLE handle, std::chrono::steady_clock::time_point deadline) const;

private:
    const HANDLE m_timer = nullptr;  // a high-resolution waitable timer, where the system has them
};

}  // namespace platform
