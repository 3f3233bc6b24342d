#include "host/recorder.h"

#include "platform/text.h"

namespace {

constexpr size_t kBufferSize = 64 * 1024;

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
    : m_channels(channels), m_attendance(channels, Attendance::Clock::now()) {}

void Recorder::Record(uint32_t id, int64_t timeStamp, const void* value) {
    const Channel& channel = m_channels.at(id);
    const std::chrono::sys_time<std::chrono::nanoseconds> time{std::chrono::nanoseconds(timeStamp)};
    const std::string row = platform::ToIsoTime(time) + ',' + platform::ToDecimal(id) + ',' + ToField(channel.name) +
                            ',' + ToField(channel.Format(value)) + '\n';

    const std::scoped_lock lock(m_mutex);
    m_attendance.Note(id, Attendance::Clock::now());
    m_rows += row;
    if (m_rows.size() >= kBufferSize)
        WriteRows();
}

platform::WriteResult Recorder::Flush() {
    const std::scoped_lock lock(m_mutex);
    WriteRows();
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

void Recorder::WriteRows() {
    if (m_output == platform::WriteResult::Written)
        m_output = platform::Write(platform::Stream::Output, m_rows);
    m_rows.clear();
}
