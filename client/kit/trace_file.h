#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/text.h"

namespace OpcKitClient {

// Collects trace lines and appends them to a file of limited size. The file is open only while it is written, so it
// can be moved or deleted at any time. A line that cannot be written is dropped: tracing never fails its caller.
class TraceFile {
public:
    ~TraceFile();

    // Starts buffering for that file. False if its folder does not exist.
    bool open(const std::filesystem::path& path, size_t maximumSize);

    // A line of level 0 goes to the file at once, with all that came before it.
    void write(int level, const WCHAR* objectId, const WCHAR* format, va_list arguments) noexcept;

    void flush() noexcept;
    void stopBuffering() noexcept;

private:
    const std::string& currentTimeText();
    void writeOut() noexcept;

    std::mutex m_mutex;  // guards all that follows
    std::filesystem::path m_path;
    size_t m_maximumSize = 0;
    size_t m_bufferSize = 0;
    std::string m_lines;
    WString m_message;
    std::chrono::sys_time<std::chrono::milliseconds> m_time;
    std::string m_timeText;
};

}  // namespace OpcKitClient
