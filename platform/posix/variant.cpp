#include "platform/variant.h"

#include <algorithm>
#include <cstdlib>

namespace {

uint32_t* ByteCountOf(BSTR text) { return reinterpret_cast<uint32_t*>(text) - 1; }

}  // namespace

BSTR SysAllocStringLen(const WCHAR* text, UINT length) {
    if (length > UINT32_MAX / sizeof(WCHAR))
        return nullptr;
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (size_t{length} + 1) * sizeof(WCHAR)));
    if (!block)
        return nullptr;
    *block = static_cast<uint32_t>(length * sizeof(WCHAR));
    const auto copy = reinterpret_cast<BSTR>(block + 1);
    *std::copy_n(text, length, copy) = 0;
    return copy;
}

void SysFreeString(BSTR text) {
    if (text)
        std::free(ByteCountOf(text));
}

UINT SysStringLen(BSTR text) { return text ? static_cast<UINT>(*ByteCountOf(text) / sizeof(WCHAR)) : 0; }

HRESULT VariantClear(VARIANT* value) {
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    value->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    VARIANT copy = *source;
    if (copy.vt == VT_BSTR && copy.bstrVal) {
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    }
    VariantClear(target);
    *target = copy;
    return S_OK;
}
