// Wide text, and the way to and from the UTF-8 that files and the console get.
#pragma once

#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/types.h"

using WString = std::basic_string<WCHAR>;
using WStringView = std::basic_string_view<WCHAR>;

namespace platform {

// Whatever is not valid in its own encoding becomes U+FFFD.
void AppendUtf8(std::string& out, WStringView text);
std::string ToUtf8(WStringView text);
WString FromUtf8(std::string_view text);

// Knows %s (a wide text), %d, %i and %u (with an optional width such as %02u) and %%.
void AppendFormatted(WString& out, const WCHAR* format, va_list arguments);

// The shortest decimal text that reads back as the same number, whatever the locale.
template <class Number>
std::string ToDecimal(Number number) {
    char text[32];
    return {text, std::to_chars(std::begin(text), std::end(text), number).ptr};
}

// ISO 8601 in UTC, with as many decimals as the time's unit has.
template <class Duration>
std::string ToIsoTime(std::chrono::sys_time<Duration> time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(time - day);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%0*dZ", int{date.year()}, unsigned{date.month()},
                  unsigned{date.day()}, static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                  static_cast<int>(clock.fractional_width), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace platform

#ifndef _WIN32
// Has the formats of AppendFormatted. A text that does not fit gives -1 and an empty buffer.
int swprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, ...);
#endif
