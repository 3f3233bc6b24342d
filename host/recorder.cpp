#include "host/recorder.h"

#include "platform/text.h"

using platform::WriteResult;

namespace {

constexpr std::string_view kHeading = "time,id,name,value\n";

// A pipe takes this much in one piece, so a message that shares it cannot land inside a row.
constexpr size_t kChunkSize = 4096;

std::string ToField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == text.npos)
        return text;
    std::string field = "\"";
    for (const char c : text)
        field.append(c == '"' ? 2 : 1, c);
    return field + '"';
}

}  // namespace

Recorder::Recorder(const std::map<uint32_t, Channel>& channels)
    : m_channels(channels),
      m_attendance(channels, Attendance::Clock::now()),
      m_chunks{std::string(kHeading)},
      m_waitingBytes(kHeading.size()),
      m_writer(&Recorder::WriteChunks, this) {}

void Recorder::Record(uint32_t id, int64_t timeStamp, const void* value) {
    const Channel& channel = m_channels.at(id);
    const std::chrono::sys_time<std::chrono::nanoseconds> time{std::chrono::nanoseconds(timeStamp)};
    const std::string row = platform::ToIsoTime(time) + ',' + platform::ToDecimal(id) + ',' + ToField(channel.name) +
                            ',' + ToField(channel.Format(value)) + '\n';

    const std::scoped_lock lock(m_mutex);
    m_attendance.Note(id, Attendance::Clock::now());
    m_overflowed |= m_waitingBytes + row.size() > kMostWaitingMiB * 1024 * 1024;
    if (m_overflowed)
        return;
    if (m_chunks.empty() || m_chunks.back().size() + row.size() > kChunkSize)
        m_chunks.emplace_back().reserve(kChunkSize);
    m_chunks.back() += row;
    m_waitingBytes += row.size();
    m_changed.notify_one();
}

bool Recorder::HasOverflowed() {
    const std::scoped_lock lock(m_mutex);
    return m_overflowed;
}

WriteResult Recorder::Output() {
    const std::scoped_lock lock(m_mutex);
    return m_output;
}

void Recorder::EndRun() {
    const std::scoped_lock lock(m_mutex);
    m_attendance.End(Attendance::Clock::now());
}

std::vector<std::string> Recorder::Holes() {
    const std::scoped_lock lock(m_mutex);
    return m_attendance.Holes();
}

void Recorder::Close() {
    {
        const std::scoped_lock lock(m_mutex);
        m_closing = true;
        m_changed.notify_one();
    }
    if (m_writer.joinable())
        m_writer.join();
}

void Recorder::WriteChunks() {
    std::unique_lock lock(m_mutex);
    while (m_output == WriteResult::Written) {
        m_changed.wait(lock, [this] { return m_closing || !m_chunks.empty(); });
        if (m_chunks.empty())
            return;
        const std::string chunk = std::move(m_chunks.front());
        m_chunks.pop_front();

        lock.unlock();
        const WriteResult result = platform::Write(platform::Stream::Output, chunk);
        lock.lock();
        m_output = result;
        m_waitingBytes -= chunk.size();
    }
}
