#pragma once

#include <chrono>

#include "host/channels.h"

// Keeps track of when the active channels had a value, to find the holes in a recording. It takes no lock.
class Attendance {
public:
    using Clock = std::chrono::steady_clock;

    Attendance(const std::map<uint32_t, Channel>& channels, Clock::time_point start);

    void Note(uint32_t id, Clock::time_point now);
    // Stopping can take long when a server hangs, and that is no silence.
    void End(Clock::time_point now) { m_end = now; }

    // After End: a sentence on each channel that never had a value, or had none for more than a second plus three of
    // its periods.
    std::vector<std::string> Holes() const;

private:
    struct Entry {
        Channel channel;
        Clock::time_point last;  // the start, until a value has arrived
        Clock::duration longestGap{};
        bool arrived = false;
    };

    std::map<uint32_t, Entry> m_entries;  // by node id
    Clock::time_point m_end = Clock::time_point::max();
};
