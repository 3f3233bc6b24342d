#pragma once

#include "client/da_subscription.h"

// The connection to one Data Access server: its groups, and a server-level list of item ids whose values it caches
// itself. It takes no lock, and leaves it to the kit to know whether it is connected.
class HV_OPC_DaSession : public OpcKitClient::DaSession, public ValueCache {
    using Group = HV_OPC_DaSubscription;

public:
    explicit HV_OPC_DaSession(const WString& url) : DaSession(url) {}
    ~HV_OPC_DaSession() override { ReleaseAll(); }

    // The new index, or -1 for a bad group index.
    int32_t AddGroup(uint32_t updateRate);
    int32_t AddGroupValue(int32_t i_lGroupID, const WCHAR* itemId);
    int32_t AddServerValue(const WCHAR* itemId);

    HRESULT PrepareRead();
    HRESULT FinishRead();

    // 0, or 1 for a failed read or a bad group index.
    int32_t Read();
    int32_t ReadGroup(int32_t i_lGroupID);

    int32_t GroupGetBool(int32_t i_lGroupID, int32_t i_lValueID, int32_t* o_bValue) const {
        return GroupGet(&Group::GetBool, i_lGroupID, i_lValueID, o_bValue);
    }
    int32_t GroupGetFloat(int32_t i_lGroupID, int32_t i_lValueID, float* o_fValue) const {
        return GroupGet(&Group::GetFloat, i_lGroupID, i_lValueID, o_fValue);
    }
    int32_t GroupGetFloat64(int32_t i_lGroupID, int32_t i_lValueID, double* o_dValue) const {
        return GroupGet(&Group::GetFloat64, i_lGroupID, i_lValueID, o_dValue);
    }
    int32_t GroupGetINT8(int32_t i_lGroupID, int32_t i_lValueID, int8_t* o_sValue) const {
        return GroupGet(&Group::GetINT8, i_lGroupID, i_lValueID, o_sValue);
    }
    int32_t GroupGetINT16(int32_t i_lGroupID, int32_t i_lValueID, int16_t* o_sValue) const {
        return GroupGet(&Group::GetINT16, i_lGroupID, i_lValueID, o_sValue);
    }
    int32_t GroupGetINT32(int32_t i_lGroupID, int32_t i_lValueID, int32_t* o_lValue) const {
        return GroupGet(&Group::GetINT32, i_lGroupID, i_lValueID, o_lValue);
    }
    int32_t GroupGetString(int32_t i_lGroupID, int32_t i_lValueID, const WCHAR** o_strValue) const {
        return GroupGet(&Group::GetString, i_lGroupID, i_lValueID, o_strValue);
    }
    int32_t GroupGetUINT8(int32_t i_lGroupID, int32_t i_lValueID, uint8_t* o_uiValue) const {
        return GroupGet(&Group::GetUINT8, i_lGroupID, i_lValueID, o_uiValue);
    }
    int32_t GroupGetUINT16(int32_t i_lGroupID, int32_t i_lValueID, uint16_t* o_uiValue) const;
    int32_t GroupGetUINT32(int32_t i_lGroupID, int32_t i_lValueID, uint32_t* o_uiValue) const {
        return GroupGet(&Group::GetUINT32, i_lGroupID, i_lValueID, o_uiValue);
    }

    // True if the server took the value. It converts by the type tag, so each setter sends its own.
    bool SetBool(const WCHAR* itemId, int32_t value) {
        return WriteValue(itemId, platform::MakeBoolVariant(value != 0));
    }
    bool SetFloat(const WCHAR* itemId, float value) { return SetNumber(itemId, value); }
    bool SetFloat64(const WCHAR* itemId, double value) { return SetNumber(itemId, value); }
    bool SetINT8(const WCHAR* itemId, int8_t value) { return SetNumber(itemId, value); }
    bool SetINT16(const WCHAR* itemId, int16_t value) { return SetNumber(itemId, value); }
    bool SetINT32(const WCHAR* itemId, int32_t value) { return SetNumber(itemId, value); }
    bool SetUINT8(const WCHAR* itemId, uint8_t value) { return SetNumber(itemId, value); }
    bool SetUINT16(const WCHAR* itemId, uint16_t value) { return SetNumber(itemId, value); }
    bool SetUINT32(const WCHAR* itemId, uint32_t value) { return SetNumber(itemId, value); }
    bool WriteValue(const WCHAR* itemId, Variant value);

    bool handleShutdownRequest(const WString& /*reason*/) override { return true; }

    HRESULT ReleaseAll() noexcept;

private:
    template <class Getter, class Value>
    int32_t GroupGet(Getter getter, int32_t i_lGroupID, int32_t i_lValueID, Value* o_value) const {
        return CallAt(m_subscriptions, i_lGroupID, kBadIndex, getter, i_lValueID, o_value);
    }

    bool SetNumber(const WCHAR* itemId, auto value) { return WriteValue(itemId, platform::MakeVariant(value)); }

    IndexedList<HV_OPC_DaItem> m_items;  // stays empty: server-level values are read by id
    std::vector<WString> m_itemIds;      // by server-level value index
    IndexedList<Group> m_subscriptions;  // by group index
};
