#pragma once

#include "client/da_item.h"
#include "client/value_cache.h"

// One OPC group: its items, and their values as of the last Read. It takes no lock.
class HV_OPC_DaSubscription : public OpcKitClient::DaSubscription, public ValueCache {
public:
    HV_OPC_DaSubscription(uint32_t updateRate, OpcKitClient::DaSession* parent) : DaSubscription(updateRate, parent) {}
    ~HV_OPC_DaSubscription() override { ReleaseAll(); }

    int32_t AddValue(const WCHAR* itemId);

    // 0, or 1 if the read failed as a whole. Either way the values of the read before are gone.
    int32_t Read();

    int32_t GetFloat64(int32_t i_lValueID, double* o_dValue) const { return GetNumber(i_lValueID, o_dValue); }
    int32_t GetUINT16(int32_t i_lValueID, uint16_t* o_uiValue) const;

    // Takes the items off the server. They keep their indexes and their cached values.
    HRESULT RemoveDaItems();
    HRESULT ReleaseAll() noexcept;

private:
    // Both by value index.
    IndexedList<HV_OPC_DaItem> m_items;
    std::vector<WString> m_itemIds;
};
