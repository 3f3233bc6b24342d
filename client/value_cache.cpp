#include "client/value_cache.h"

namespace {

// Laid out as a BSTR, because callers may ask for its length.
constexpr struct {
    uint32_t byteCount = 0;
    WCHAR text[1] = {};
} kEmptyText;

}  // namespace

int32_t ValueCache::GetValue(int32_t i_lValueID, Variant& o_value) const {
    return Fetch(i_lValueID, [&](const VARIANT& data) {
        o_value = data;
        return kCopied;
    });
}

int32_t ValueCache::GetBool(int32_t i_lValueID, int32_t* o_bValue) const {
    VARIANT_BOOL truth = VARIANT_FALSE;
    const int32_t result = GetNumber(i_lValueID, &truth);
    if (result == kCopied)
        *o_bValue = truth == VARIANT_TRUE ? 1 : truth;
    return result;
}

int32_t ValueCache::GetString(int32_t i_lValueID, const WCHAR** o_strValue) const {
    return Fetch(i_lValueID, [&](const VARIANT& data) {
        if (data.vt != VT_BSTR)
            return kNoValue;
        *o_strValue = data.bstrVal ? data.bstrVal : kEmptyText.text;
        return kCopied;
    });
}

HRESULT ValueCache::ClearValues() noexcept {
    DeleteInOrder(m_values);
    return S_OK;
}
