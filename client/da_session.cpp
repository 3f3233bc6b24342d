#include "client/da_session.h"

#include "client/trace.h"

using namespace OpcKitClient;

int32_t HV_OPC_DaSession::AddGroup(uint32_t updateRate) {
    return Append(m_subscriptions, std::make_unique<Group>(updateRate, this));
}

int32_t HV_OPC_DaSession::AddGroupValue(int32_t i_lGroupID, const WCHAR* itemId) {
    return CallAt(m_subscriptions, i_lGroupID, -1, &Group::AddValue, itemId);
}

int32_t HV_OPC_DaSession::AddServerValue(const WCHAR* itemId) { return Append(m_itemIds, itemId); }

HRESULT HV_OPC_DaSession::PrepareRead() {
    const ExecutionOptions executionOptions;
    return connect(/*deep=*/true, /*active=*/false, &executionOptions);
}

HRESULT HV_OPC_DaSession::FinishRead() {
    try {
        for (const auto& group : m_subscriptions)
            group->RemoveDaItems();
    } catch (...) {
        // The items that are left go with their groups.
    }
    const ExecutionOptions executionOptions;
    return disconnect(&executionOptions);
}

int32_t HV_OPC_DaSession::Read() {
    constexpr uint32_t kMaximumAge = 0;
    ClearValues();
    m_values.resize(m_itemIds.size());

    const std::vector<WString> itemPaths(m_itemIds.size());
    std::vector<HRESULT> readResults(m_itemIds.size(), E_FAIL);
    const ExecutionOptions executionOptions;
    return FAILED(read(kMaximumAge, m_itemIds, itemPaths, m_values, readResults, &executionOptions)) ? 1 : 0;
}

int32_t HV_OPC_DaSession::ReadGroup(int32_t i_lGroupID) { return CallAt(m_subscriptions, i_lGroupID, 1, &Group::Read); }

int32_t HV_OPC_DaSession::GroupGetUINT16(int32_t i_lGroupID, int32_t i_lValueID, uint16_t* o_uiValue) const {
    Trace(TraceLevel::Debug, WTEXT("HV_OPC_DaSession::GroupGetUINT16"), WTEXT("Start, i_lGroupID = "), i_lGroupID,
          WTEXT(", i_lValueID = "), i_lValueID, WTEXT(", o_uiValue = "), *o_uiValue);
    return GroupGet(&Group::GetUINT16, i_lGroupID, i_lValueID, o_uiValue);
}

bool HV_OPC_DaSession::WriteValue(const WCHAR* itemId, Variant value) {
    const ValueQT valueToWrite(value, kQualityNotSet, DateTime());
    const std::vector<WString> itemIds{itemId};
    const std::vector<WString> itemPaths(1);
    std::vector<HRESULT> writeResults{E_FAIL};
    const ExecutionOptions executionOptions;

    // The call succeeds even where the server refuses the item.
    const HRESULT result = write(itemIds, itemPaths, {&valueToWrite}, writeResults, &executionOptions);
    return SUCCEEDED(result) && SUCCEEDED(writeResults.front());
}

HRESULT HV_OPC_DaSession::ReleaseAll() noexcept {
    // Here, while the kit's session that they are attached to still exists.
    DeleteInOrder(m_items);
    DeleteInOrder(m_subscriptions);
    return ClearValues();
}
