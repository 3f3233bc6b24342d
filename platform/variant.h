// OLE Automation values: VARIANT and BSTR.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "platform/text.h"

#ifdef _WIN32

#include <ole2.h>

#else

// Wide text behind a 32-bit count of its bytes, followed by a zero. Null stands for the empty text.
using BSTR = WCHAR*;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;

inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        int64_t llVal;
        BSTR bstrVal;
    };
};

BSTR SysAllocStringLen(const WCHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

HRESULT VariantClear(VARIANT* value);
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

#endif

namespace platform {

template <class Number>
constexpr VARTYPE TypeTagOf() {
    static_assert(std::is_arithmetic_v<Number>);
    constexpr bool isSigned = std::is_signed_v<Number>;
    if (std::is_floating_point_v<Number>)
        return sizeof(Number) == 4 ? VT_R4 : VT_R8;
    switch (sizeof(Number)) {
        case 1: return isSigned ? VT_I1 : VT_UI1;
        case 2: return isSigned ? VT_I2 : VT_UI2;
        case 4: return isSigned ? VT_I4 : VT_UI4;
        default: return isSigned ? VT_I8 : VT_UI8;
    }
}

// The data bytes beyond the number's own are zero.
template <class Number>
VARIANT MakeVariant(Number number, VARTYPE type = TypeTagOf<Number>()) {
    VARIANT value{};
    value.vt = type;
    std::memcpy(&value.llVal, &number, sizeof number);
    return value;
}

inline VARIANT MakeBoolVariant(bool truth) { return MakeVariant(truth ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL); }

// The caller owns the text, and releases it with VariantClear.
inline VARIANT MakeTextVariant(WStringView text) {
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!value.bstrVal)
        throw std::bad_alloc();
    return value;
}

inline WStringView TextOf(BSTR text) { return {text, SysStringLen(text)}; }

// The first data bytes as they are, whatever the type tag says.
template <class Number>
Number DataAs(const VARIANT& value) {
    Number number;
    std::memcpy(&number, &value.llVal, sizeof number);
    return number;
}

// Calls `visit` with the value's number in its own C++ type. False if the value is no number.
template <class Visitor>
bool VisitNumber(const VARIANT& value, Visitor&& visit) {
    switch (value.vt) {
        case VT_I1: visit(DataAs<int8_t>(value)); return true;
        case VT_UI1: visit(DataAs<uint8_t>(value)); return true;
        case VT_BOOL:
        case VT_I2: visit(DataAs<int16_t>(value)); return true;
        case VT_UI2: visit(DataAs<uint16_t>(value)); return true;
        case VT_INT:
        case VT_I4: visit(DataAs<int32_t>(value)); return true;
        case VT_UINT:
        case VT_UI4: visit(DataAs<uint32_t>(value)); return true;
        case VT_CY:
        case VT_I8: visit(DataAs<int64_t>(value)); return true;
        case VT_UI8: visit(DataAs<uint64_t>(value)); return true;
        case VT_R4: visit(DataAs<float>(value)); return true;
        case VT_DATE:
        case VT_R8: visit(DataAs<double>(value)); return true;
        default: return false;
    }
}

inline bool IsNumberOrText(const VARIANT& value) {
    return value.vt == VT_BSTR || VisitNumber(value, [](auto) {});
}

}  // namespace platform
