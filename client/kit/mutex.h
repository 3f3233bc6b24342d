#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

class Mutex {
public:
    static constexpr uint32_t kWithoutEnd = 0xFFFFFFFF;

    // False if the time ran out.
    bool lock(uint32_t milliseconds = kWithoutEnd) {
        if (milliseconds != kWithoutEnd)
            return m_mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
        m_mutex.lock();
        return true;
    }

    void unlock() { m_mutex.unlock(); }

private:
    std::timed_mutex m_mutex;
};
