#include "platform/text.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// The two Take functions remove the first character from a text that is not empty.
char32_t TakeCharacter(WStringView& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!IsSurrogate(first))
        return first;
    if (first >= 0xDC00 || text.empty() || (text.front() & 0xFC00) != 0xDC00)
        return kReplacement;
    const char32_t second = text.front();
    text.remove_prefix(1);
    return 0x10000 + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

char32_t TakeCharacter(std::string_view& text) {
    const auto first = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    const int length = std::countl_one(first);
    if (length == 0)
        return first;
    if (length == 1 || length > 4)
        return kReplacement;

    char32_t code = first & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return kReplacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    return code < kSmallestOfLength[length] || code > 0x10FFFF || IsSurrogate(code) ? kReplacement : code;
}

}  // namespace

void AppendUtf8(std::string& out, WStringView text) {
    while (!text.empty()) {
        const char32_t code = TakeCharacter(text);
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        const int following = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        out += static_cast<char>(0xFF80u >> following | code >> 6 * following);
        for (int i = following - 1; i >= 0; --i)
            out += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
    }
}

std::string ToUtf8(WStringView text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

WString FromUtf8(std::string_view text) {
    WString out;
    while (!text.empty()) {
        const char32_t code = TakeCharacter(text);
        if (code < 0x10000) {
            out += static_cast<WCHAR>(code);
        } else {
            out += static_cast<WCHAR>(0xD800 | (code - 0x10000) >> 10);
            out += static_cast<WCHAR>(0xDC00 | (code & 0x3FF));
        }
    }
    return out;
}

void AppendFormatted(WString& out, const WCHAR* format, va_list arguments) {
    for (; *format; ++format) {
        if (*format != '%') {
            out += *format;
            continue;
        }
        const WCHAR padding = *++format == '0' ? '0' : ' ';
        size_t width = 0;
        for (; *format >= '0' && *format <= '9'; ++format)
            width = width * 10 + static_cast<size_t>(*format - '0');

        const auto appendNumber = [&](auto number) {
            const std::string digits = ToDecimal(number);
            out.append(width - std::min(width, digits.size()), padding).append(digits.begin(), digits.end());
        };
        switch (*format) {
            case 's': out += va_arg(arguments, const WCHAR*); break;
            case 'd':
            case 'i': appendNumber(va_arg(arguments, int)); break;
            case 'u': appendNumber(va_arg(arguments, unsigned)); break;
            case '%': out += '%'; break;
            default: return;  // There is no telling what the remaining arguments are.
        }
    }
}

}  // namespace platform
