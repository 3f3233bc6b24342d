#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "host/attendance.h"
#include "platform/console.h"

// Prints delivered values to standard output as CSV. Rows wait in memory for a thread of its own, so that no tick waits
// for the output. Any thread may call Record; the rest is for the one that made the recorder.
class Recorder {
public:
    static constexpr size_t kMostWaitingMiB = 32;

    explicit Recorder(const std::map<uint32_t, Channel>& channels);
    ~Recorder() { Close(); }

    void Record(uint32_t id, int64_t timeStamp, const void* value);

    // Once a row has found no room, no later one is taken: the recording ends early, but has no hole.
    bool HasOverflowed();
    // Once a write has not worked, nothing more is written.
    platform::WriteResult Output();

    // The run lasts from the making of the recorder to this call. Values that still come are written all the same.
    void EndRun();
    std::vector<std::string> Holes();

    // Writes the rows that still wait, however long the reader takes.
    void Close();

private:
    void WriteChunks();

    const std::map<uint32_t, Channel> m_channels;

    std::mutex m_mutex;  // guards the next seven; never held during a write
    std::condition_variable m_changed;
    Attendance m_attendance;
    std::deque<std::string> m_chunks;  // of whole rows
    size_t m_waitingBytes = 0;
    bool m_overflowed = false;
    bool m_closing = false;
    platform::WriteResult m_output = platform::WriteResult::Written;

    std::thread m_writer;  // last, since it starts at once
};
