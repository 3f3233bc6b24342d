#include "tests/support/support.h"

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string ReadAll(const fs::path& file) {
    std::ostringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

void WriteAll(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line.substr(0, line.size() - line.ends_with('\r')));
    return lines;
}

Lines ErrorsDuring(const std::function<void()>& action) {
    testing::internal::CaptureStderr();
    action();
    Lines errors;
    for (const std::string& line : SplitLines(testing::internal::GetCapturedStderr())) {
        constexpr std::string_view kMark = "error: ";
        if (const size_t mark = line.find(kMark); mark != line.npos)
            errors.push_back(line.substr(mark + kMark.size()));
    }
    return errors;
}

ScratchFolder::ScratchFolder() {
    do
        m_path = fs::temp_directory_path() / ("hvopc-" + platform::ToDecimal(std::random_device()()));
    while (!fs::create_directory(m_path));
    fs::current_path(m_path);
}

ScratchFolder::~ScratchFolder() {
    fs::current_path(m_earlier);
    fs::remove_all(m_path);
}
