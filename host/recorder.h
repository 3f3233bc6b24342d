#pragma once

#include <mutex>
#include <set>

#include "host/channels.h"
#include "platform/console.h"

// Prints delivered values to standard output as CSV. Any thread may call it.
class Recorder {
public:
    explicit Recorder(const std::map<uint32_t, Channel>& channels);

    void Record(uint32_t id, int64_t timeStamp, const void* value);

    // Once a write has not worked, nothing more is written and every call answers why.
    platform::WriteResult Flush();

    // The ids of the active channels that have had no value.
    std::set<uint32_t> Missing();

private:
    void WriteRows();

    const std::map<uint32_t, Channel>& m_channels;

    std::mutex m_mutex;  // guards all that follows
    std::string m_rows = "time,id,name,value\n";
    std::set<uint32_t> m_missing;
    platform::WriteResult m_output = platform::WriteResult::Written;
};
