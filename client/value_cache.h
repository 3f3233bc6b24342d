#pragma once

#include "client/indexed_list.h"
#include "client/kit/values.h"

// The values of the last read and their typed getters: what a group and a connection's server-level list have in
// common. A getter writes its out variable only when it answers kCopied.
class ValueCache {
public:
    static constexpr int32_t kCopied = 0;
    static constexpr int32_t kBadIndex = 1;
    static constexpr int32_t kNoValue = 2;

    int32_t GetValue(int32_t i_lValueID, Variant& o_value) const;

    int32_t GetBool(int32_t i_lValueID, int32_t* o_bValue) const;
    int32_t GetFloat(int32_t i_lValueID, float* o_fValue) const { return GetNumber(i_lValueID, o_fValue); }
    int32_t GetINT8(int32_t i_lValueID, int8_t* o_sValue) const { return GetNumber(i_lValueID, o_sValue); }
    int32_t GetINT16(int32_t i_lValueID, int16_t* o_sValue) const { return GetNumber(i_lValueID, o_sValue); }
    int32_t GetINT32(int32_t i_lValueID, int32_t* o_lValue) const { return GetNumber(i_lValueID, o_lValue); }
    int32_t GetUINT8(int32_t i_lValueID, uint8_t* o_uiValue) const { return GetNumber(i_lValueID, o_uiValue); }
    int32_t GetUINT16(int32_t i_lValueID, uint16_t* o_uiValue) const { return GetNumber(i_lValueID, o_uiValue); }
    int32_t GetUINT32(int32_t i_lValueID, uint32_t* o_uiValue) const { return GetNumber(i_lValueID, o_uiValue); }

    // Hands out the cached text itself, a BSTR that lives until the next read.
    int32_t GetString(int32_t i_lValueID, const WCHAR** o_strValue) const;

    HRESULT ClearValues() noexcept;

protected:
    ~ValueCache() = default;

    // Copies the first data bytes, and converts nothing.
    template <class Number>
    int32_t GetNumber(int32_t i_lValueID, Number* o_value) const {
        return Fetch(i_lValueID, [&](const VARIANT& data) {
            if (!CanBeReadAs<Number>(data))
                return kNoValue;
            *o_value = platform::DataAs<Number>(data);
            return kCopied;
        });
    }

    ValueList m_values;  // by value index; null where the last read delivered nothing

private:
    // The bytes of a text are a pointer, and those of a floating-point number mean nothing at another width. At the
    // same width they do: that is how a register that holds a float's bits is read.
    template <class Number>
    static bool CanBeReadAs(const VARIANT& data) {
        bool fits = false;
        platform::VisitNumber(data, [&]<class Held>(Held) {
            fits = sizeof(Held) == sizeof(Number) || (std::is_integral_v<Held> && std::is_integral_v<Number>);
        });
        return fits;
    }

    template <class Copy>
    int32_t Fetch(int32_t i_lValueID, Copy copy) const {
        if (!HasIndex(m_values, i_lValueID))
            return kBadIndex;
        const auto& value = m_values[static_cast<size_t>(i_lValueID)];
        return value ? copy(value->getData()) : kNoValue;
    }
};
