#include "client/kit/values.h"

#include <concepts>

using platform::FromUtf8;
using platform::ToDecimal;

Variant::~Variant() { VariantClear(this); }

Variant& Variant::operator=(const VARIANT& other) {
    VARIANT copy{};
    // A server may leave anything in the bytes beyond a number, and a wider getter would hand them out.
    const bool isNumber = platform::VisitNumber(other, [&]<class Number>(Number number) {
        copy = platform::MakeVariant(number, other.vt);
        if constexpr (std::signed_integral<Number>) {
            if (other.vt != VT_BOOL)
                copy.llVal = number;
        }
    });
    if (!isNumber) {
        const HRESULT result = VariantCopy(&copy, const_cast<VARIANT*>(&other));
        if (result == E_OUTOFMEMORY)
            throw std::bad_alloc();
        if (FAILED(result))
            copy = VARIANT{};
    }
    VariantClear(this);
    static_cast<VARIANT&>(*this) = copy;
    return *this;
}

WString DateTime::toString() const { return m_time ? FromUtf8(platform::ToIsoTime(*m_time)) : WString(); }

WString ValueQT::toString() const {
    WString text;
    if (getData().vt == VT_BSTR)
        text = platform::TextOf(getData().bstrVal);
    platform::VisitNumber(getData(), [&](auto number) { text = FromUtf8(ToDecimal(number)); });
    return text + WTEXT(" (quality ") + FromUtf8(ToDecimal(m_quality)) + WTEXT(", ") + m_timeStamp.toString() +
           WTEXT(")");
}
