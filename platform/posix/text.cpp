#include "platform/text.h"

int swprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, ...) {
    WString text;
    va_list arguments;
    va_start(arguments, format);
    platform::AppendFormatted(text, format, arguments);
    va_end(arguments);

    const bool fits = text.size() < size;
    buffer[text.copy(buffer, fits ? text.size() : 0)] = 0;
    return fits ? static_cast<int>(text.size()) : -1;
}
