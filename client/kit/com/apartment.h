// Every interface pointer of the kit belongs to COM's multithreaded apartment, where any number of threads may use
// it at once. Callers may be anywhere, and are left as they came.
#pragma once

#include <functional>
#include <future>

#include "platform/variant.h"

namespace OpcKitClient::com {

// Runs `call` in the multithreaded apartment: on this thread, unless that belongs to another apartment.
// An exception becomes a negative result.
HRESULT callInApartment(const std::function<HRESULT()>& call) noexcept;

// A thread that is waited for at the end of its scope. If the waiting thread is a single-threaded apartment, it goes
// on serving COM calls meanwhile, as it does during any call of its own.
class ScopedThread {
public:
    // Throws if there is no thread to be had.
    explicit ScopedThread(std::function<void()> work);
    ~ScopedThread();
    ScopedThread(const ScopedThread&) = delete;
    ScopedThread& operator=(const ScopedThread&) = delete;

private:
    static DWORD WINAPI run(void* self);

    const std::function<void()> m_work;
    HANDLE m_thread;
};

// The apartment ends, with every object in it, when its last thread leaves. This keeps one inside between calls.
class ApartmentKeeper {
public:
    // Returns when the thread is inside, and throws if it cannot be.
    ApartmentKeeper();
    ~ApartmentKeeper() { m_leave.set_value(); }

private:
    std::promise<HRESULT> m_entered;
    std::promise<void> m_leave;
    ScopedThread m_thread;
};

}  // namespace OpcKitClient::com
