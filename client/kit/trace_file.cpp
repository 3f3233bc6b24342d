#include "client/kit/trace_file.h"

#include <algorithm>
#include <fstream>

namespace OpcKitClient {

namespace fs = std::filesystem;

TraceFile::~TraceFile() {
    // When a process exits, Windows ends its other threads wherever they are, and one may have held the lock.
    if (const std::unique_lock lock(m_mutex, std::try_to_lock); lock)
        writeOut();
}

bool TraceFile::open(const fs::path& path, size_t maximumSize) {
    const std::scoped_lock lock(m_mutex);
    writeOut();
    std::error_code error;
    m_path = fs::absolute(path, error);  // The process may change its folder later.
    m_maximumSize = maximumSize;
    m_bufferSize = std::min<size_t>(64 * 1024, maximumSize / 2);
    return fs::is_directory(m_path.parent_path(), error);
}

void TraceFile::write(int level, const WCHAR* objectId, const WCHAR* format, va_list arguments) noexcept {
    const std::scoped_lock lock(m_mutex);
    const size_t lineStart = m_lines.size();
    try {
        m_message.clear();
        platform::AppendFormatted(m_message, format, arguments);

        m_lines += currentTimeText();
        m_lines += {' ', static_cast<char>('0' + level), ' '};
        platform::AppendUtf8(m_lines, objectId);
        m_lines += ": ";
        platform::AppendUtf8(m_lines, m_message);
        m_lines += '\n';
    } catch (const std::exception&) {
        m_lines.resize(lineStart);
    }
    if (level == 0 || m_lines.size() >= m_bufferSize)
        writeOut();
}

void TraceFile::flush() noexcept {
    const std::scoped_lock lock(m_mutex);
    writeOut();
}

void TraceFile::stopBuffering() noexcept {
    const std::scoped_lock lock(m_mutex);
    m_bufferSize = 0;
    writeOut();
}

// Thousands of lines can share a millisecond, so its text is made once.
const std::string& TraceFile::currentTimeText() {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    if (now != m_time) {
        m_timeText = platform::ToIsoTime(now);
        m_time = now;
    }
    return m_timeText;
}

void TraceFile::writeOut() noexcept {
    std::string_view lines = m_lines;
    while (lines.size() > m_maximumSize)
        lines.remove_prefix(lines.find('\n') + 1);
    if (!lines.empty()) {
        try {
            std::error_code missing;
            const uintmax_t size = fs::file_size(m_path, missing);
            const bool full = !missing && size + lines.size() > m_maximumSize;
            std::ofstream(m_path, std::ios::binary | (full ? std::ios::trunc : std::ios::app)) << lines;
        } catch (const std::exception&) {
        }
    }
    m_lines.clear();
}

}  // namespace OpcKitClient
