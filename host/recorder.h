#pragma once

#include <mutex>

#include "host/attendance.h"
#include "platform/console.h"

// Prints delivered values to standard output as CSV. Any thread may call it.
class Recorder {
public:
    explicit Recorder(const std::map<uint32_t, Channel>& channels);

    void Record(uint32_t id, int64_t timeStamp, const void* value);

    // Once a write has not worked, nothing more is written and every call answers why.
    platform::WriteResult Flush();

    // The run lasts from the making of the recorder to this call. Values that still come are written all the same.
    void EndRun();
    std::vector<std::string> Holes();

private:
    void WriteRows();

    const std::map<uint32_t, Channel>& m_channels;

    std::mutex m_mutex;  // guards all that follows
    std::string m_rows = "time,id,name,value\n";
    Attendance m_attendance;
    platform::WriteResult m_output = platform::WriteResult::Written;
};
