#include "host/attendance.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

using namespace std::chrono_literals;
using platform::ToDecimal;

Attendance::Attendance(const std::map<uint32_t, Channel>& channels, Clock::time_point start) {
    for (const auto& [id, channel] : channels) {
        if (channel.active)
            m_entries[id] = {.channel = channel, .last = start};
    }
}

void Attendance::Note(uint32_t id, Clock::time_point now) {
    Entry& entry = m_entries.at(id);
    now = std::min(now, m_end);
    entry.longestGap = std::max(entry.longestGap, now - entry.last);
    entry.last = now;
    entry.arrived = true;
}

std::vector<std::string> Attendance::Holes() const {
    std::vector<std::string> holes;
    for (const auto& [id, entry] : m_entries) {
        const std::string value = "value " + ToDecimal(id) + " (" + entry.channel.name + ") ";
        const Seconds gap = std::max(entry.longestGap, m_end - entry.last);
        if (!entry.arrived)
            holes.push_back(value + "never arrived: check its name and its type");
        else if (gap > 1s + 3 * entry.channel.period)
            holes.push_back(value + "fell silent for " + ToDecimal(std::round(gap / 10ms) / 100) + " s");
    }
    return holes;
}
