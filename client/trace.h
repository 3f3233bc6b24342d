// The client library's lines in the kit's trace file.
#pragma once

#include <concepts>

#include "client/kit/application.h"

using TraceLevel = OpcKitClient::tagEnumTraceLevel;

inline constexpr OpcKitClient::tagEnumTraceGroup kTraceGroup{0xFFFF000F};

// An 8-bit value prints as a number too, never as a character.
template <std::integral Number>
WString toWString(const Number& number) {
    return platform::FromUtf8(platform::ToDecimal(int64_t{number}));
}

namespace detail {

inline WStringView ToPiece(WStringView text) { return text; }
WString ToPiece(std::integral auto number) { return toWString(number); }

// The message is data: a per cent sign in a server's text must not be taken for a format.
inline void TraceMessage(TraceLevel level, const WCHAR* l_strClass, const WCHAR* l_strMessage) {
    OpcKitClient::getApplication()->trace(level, kTraceGroup, l_strClass, WTEXT("%s"), l_strMessage);
}

template <class... Pieces>
void TracePieces(TraceLevel level, const WCHAR* l_strClass, const Pieces&... pieces) {
    WString l_strMessage;
    ((l_strMessage += ToPiece(pieces)), ...);
    TraceMessage(level, l_strClass, l_strMessage.c_str());
}

}  // namespace detail

// Joins texts and numbers with nothing in between. Getters trace, so with tracing off this composes nothing.
template <class... Pieces>
void Trace(TraceLevel level, const WCHAR* l_strClass, const Pieces&... pieces) {
    if (OpcKitClient::getApplication()->isTracing(level, kTraceGroup)) [[unlikely]]
        detail::TracePieces(level, l_strClass, pieces...);
}
