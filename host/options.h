#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct UsageError : std::runtime_error {
    using runtime_error::runtime_error;
};

struct Options {
    struct Write {
        uint32_t id;
        std::string value;
    };

    bool help = false;
    std::string configuration;
    std::optional<double> seconds;
    std::vector<Write> writes;
};

extern const char kHelp[];

// Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// Nothing unless the whole text is a number in the type's range.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}
