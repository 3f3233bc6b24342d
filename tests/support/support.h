// Small things that most tests need.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"

using Lines = std::vector<std::string>;

// Waits until the condition holds. False only after a time that no busy machine needs.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);

std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& content);
// Without their line ends, of either kind.
Lines SplitLines(const std::string& text);

// The error lines that the node library writes while `action` runs, from their source text on.
Lines ErrorsDuring(const std::function<void()>& action);

// A new, empty current folder for as long as it lives.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

private:
    const std::filesystem::path m_earlier = std::filesystem::current_path();
    std::filesystem::path m_path;
};
