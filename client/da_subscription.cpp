#include "client/da_subscription.h"

#include "client/trace.h"

using namespace OpcKitClient;

int32_t HV_OPC_DaSubscription::AddValue(const WCHAR* itemId) {
    m_itemIds.emplace_back(itemId);
    try {
        return Append(m_items, std::make_unique<HV_OPC_DaItem>(itemId, this));
    } catch (...) {
        m_itemIds.pop_back();  // Or every later index would name one item and be another's.
        throw;
    }
}

int32_t HV_OPC_DaSubscription::Read() try {
    constexpr uint32_t kMaximumAge = 1000;
    ClearValues();
    m_values.resize(m_itemIds.size());

    std::vector<DaItem*> items;
    items.reserve(m_items.size());
    for (const auto& item : m_items)
        items.push_back(item.get());
    std::vector<HRESULT> readResults(items.size(), E_FAIL);
    const ExecutionOptions executionOptions;

    const HRESULT lResult = read(kMaximumAge, items, m_values, readResults, &executionOptions);
    if (SUCCEEDED(lResult))
        return 0;
    Trace(TraceLevel::Error, WTEXT("HV_OPC_DaSubscription::Read"), WTEXT("Read failed: Result = "), lResult);
    return 1;
} catch (...) {
    return 1;
}

int32_t HV_OPC_DaSubscription::GetUINT16(int32_t i_lValueID, uint16_t* o_uiValue) const {
    const WCHAR* l_strClass = WTEXT("HV_OPC_DaSubscription::GetUINT16");
    Trace(TraceLevel::Debug, l_strClass, WTEXT("Start, i_lValueID = "), i_lValueID, WTEXT(", o_uiValue = "),
          *o_uiValue);
    const int32_t lResult = GetNumber(i_lValueID, o_uiValue);
    Trace(TraceLevel::Debug, l_strClass, WTEXT("lResult = "), lResult);
    if (lResult == kCopied)
        Trace(TraceLevel::Debug, l_strClass, WTEXT("Value read:  *o_uiValue = "), *o_uiValue);
    return lResult;
}

HRESULT HV_OPC_DaSubscription::RemoveDaItems() {
    HRESULT lResult = S_OK;
    for (const auto& item : m_items) {
        try {
            lResult = removeDaItem(item.get());
            if (FAILED(lResult)) {
                Trace(TraceLevel::Error, WTEXT("HV_OPC_DaSubscription::RemoveDaItems"),
                      WTEXT("removeDaItem failed, lResut = "), lResult);
            }
        } catch (...) {
            Trace(TraceLevel::Error, WTEXT("HV_OPC_DaSubscription::HV_OPC_DaSubscription"), WTEXT("Exception"));
        }
    }
    return lResult;
}

HRESULT HV_OPC_DaSubscription::ReleaseAll() noexcept {
    DeleteInOrder(m_items);
    return ClearValues();
}
