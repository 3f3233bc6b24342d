// Between a node's members and its keys in the configuration. A key that cannot be read leaves its member as it was.
#pragma once

#include <concepts>

#include "plugin/nodelib/node.h"

using TextParameter = WCHAR[kLongestTextParameter + 1];

inline void CopyText(TextParameter& member, WStringView text) { member[text.copy(member, kLongestTextParameter)] = 0; }

template <std::unsigned_integral Number>
void ReadMember(const CZelNode& node, const WCHAR* key, Number& member) {
    VARIANT vValue = platform::MakeVariant(Number{});
    if (SUCCEEDED(node.ReadParameter(key, &vValue)))
        member = platform::DataAs<Number>(vValue);
}

inline void ReadMember(const CZelNode& node, const WCHAR* key, TextParameter& member) {
    VARIANT vValue{};
    vValue.vt = VT_BSTR;
    if (SUCCEEDED(node.ReadParameter(key, &vValue)))
        CopyText(member, platform::TextOf(vValue.bstrVal));
    VariantClear(&vValue);
}

template <std::unsigned_integral Number>
HRESULT WriteMember(CZelNode& node, const WCHAR* key, Number& member, Number value) {
    member = value;
    return node.WriteParameter(key, platform::MakeVariant(value));
}

inline HRESULT WriteMember(CZelNode& node, const WCHAR* key, TextParameter& member, const WCHAR* text) {
    VARIANT vValue = platform::MakeTextVariant(text);
    const std::unique_ptr<VARIANT, decltype(&VariantClear)> release(&vValue, VariantClear);
    CopyText(member, platform::TextOf(vValue.bstrVal));
    return node.WriteParameter(key, vValue);
}
