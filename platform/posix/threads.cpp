#include "platform/threads.h"

#include <condition_variable>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// What every handle points to.
class Event {
public:
    Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}
    virtual ~Event() = default;

    void Signal(bool signalled) {
        const std::scoped_lock lock(m_mutex);
        m_signalled = signalled;
        m_changed.notify_all();
    }

    virtual bool Wait(std::optional<Clock::time_point> deadline) {
        std::unique_lock lock(m_mutex);
        const auto isSignalled = [this] { return m_signalled; };
        if (!deadline)
            m_changed.wait(lock, isSignalled);
        else if (!m_changed.wait_until(lock, *deadline, isSignalled))
            return false;
        m_signalled = m_manualReset;
        return true;
    }

private:
    const bool m_manualReset;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
};

class Thread final : public Event {
public:
    Thread(DWORD (*routine)(void*), void* context)
        : Event(true, false), m_thread([=, this] {
              routine(context);
              Signal(true);
          }) {}

    bool Wait(std::optional<Clock::time_point> deadline) override {
        if (!Event::Wait(deadline))
            return false;
        // The waiter may unload the library next, so the thread must be out of its code altogether.
        if (m_thread.joinable())
            m_thread.join();
        return true;
    }

private:
    std::jthread m_thread;
};

template <class Kind, class... Arguments>
HANDLE Create(Arguments... arguments) try {
    return static_cast<Event*>(new Kind(arguments...));
} catch (const std::exception&) {
    return nullptr;
}

Event* EventOf(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : static_cast<Event*>(handle); }

BOOL Signal(HANDLE handle, bool signalled) {
    Event* event = EventOf(handle);
    if (event)
        event->Signal(signalled);
    return event != nullptr;
}

DWORD Wait(HANDLE handle, std::optional<Clock::time_point> deadline) {
    Event* event = EventOf(handle);
    if (!event)
        return WAIT_FAILED;
    return event->Wait(deadline) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

}  // namespace

HANDLE CreateEventW(void*, BOOL manualReset, BOOL signalled, const WCHAR*) {
    return Create<Event>(manualReset != FALSE, signalled != FALSE);
}

BOOL SetEvent(HANDLE event) { return Signal(event, true); }

BOOL ResetEvent(HANDLE event) { return Signal(event, false); }

HANDLE CreateThread(void*, size_t, DWORD (*routine)(void*), void* context, DWORD, DWORD* id) {
    if (id)
        *id = 0;
    return Create<Thread>(routine, context);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    if (milliseconds == INFINITE)
        return Wait(handle, std::nullopt);
    return Wait(handle, Clock::now() + std::chrono::milliseconds(milliseconds));
}

// Waits are as fine as they get without being asked.
platform::PreciseWaiter::PreciseWaiter() = default;
platform::PreciseWaiter::~PreciseWaiter() = default;

DWORD platform::PreciseWaiter::WaitUntil(HANDLE handle, Clock::time_point deadline) const {
    return Wait(handle, deadline);
}

BOOL CloseHandle(HANDLE handle) {
    Event* event = EventOf(handle);
    const bool valid = event != nullptr;
    delete event;
    return valid;
}

DWORD GetTickCount() { return static_cast<DWORD>(Clock::now().time_since_epoch() / std::chrono::milliseconds(1)); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
