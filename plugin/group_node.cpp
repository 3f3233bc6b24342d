#include "plugin/group_node.h"

#include <algorithm>

#include "hvopc_client.h"
#include "plugin/children.h"
#include "plugin/parameters.h"

namespace {

constexpr const WCHAR* kReadMode = WTEXT("readMode");

// The server gets the hertz as they are, not a period. Every read goes to the device, so no value depends on it.
uint32_t UpdateRateOf(double hertz) {
    return hertz > 0 ? static_cast<uint32_t>(std::min<double>(hertz, INT32_MAX)) : 0;
}

}  // namespace

std::unique_ptr<CNode> CHVOPCGroup::CreateChildNode(uint16_t /*position*/, uint16_t type) {
    return CreateStandardChild<CHVOPCValue>(type);
}

HRESULT CHVOPCGroup::ReadParameterList(IXMLDOMNode* table) {
    if (const HRESULT result = CZelNode::ReadParameterList(table); FAILED(result))
        return result;
    ReadMember(*this, kReadMode, m_readMode);
    return S_OK;
}

HRESULT CHVOPCGroup::SetReadMode(uint8_t readMode) { return WriteMember(*this, kReadMode, m_readMode, readMode); }

void CHVOPCGroup::ResetIndexes() {
    m_lServerID = kNoIndex;
    m_lGroupID = kNoIndex;
    ForEachChild<CHVOPCValue>(*this, [](CHVOPCValue& value) { value.SetValueID(kNoIndex); });
}

HRESULT CHVOPCGroup::AddGroupToServer(int32_t i_lServerID, int32_t /*unused*/) try {
    m_lServerID = i_lServerID;
    m_lGroupID = OPCAddGroup(m_lServerID, UpdateRateOf(GetSampleRate()));
    if (m_lGroupID < 0)
        return TraceFailure(WTEXT("OPC add group failed!"));

    for (CNode* child : Children(*this)) {
        if (!child || !child->IsValidAndActive())
            continue;
        const int32_t valueID = OPCAddGroupValue(m_lServerID, m_lGroupID, child->GetName());
        if (valueID < 0)
            return TraceFailure(WTEXT("OPC add group value failed!"));
        if (auto* value = dynamic_cast<CHVOPCValue*>(child))
            value->SetValueID(valueID);
    }
    return S_OK;
} catch (...) {
    return E_FAIL;
}

HRESULT CHVOPCGroup::StartReading() {
    if (m_lGroupID >= 0 && FAILED(StartTimer()))
        TraceFailure(WTEXT("OPC start timer failed!"));
    return S_OK;
}

HRESULT CHVOPCGroup::StopReading() { return StopTimer(); }

Dispatch CHVOPCGroup::DispatchValue(uint32_t nodeId, uint16_t byteCount, const void* bytes) {
    return DispatchAmong(*this, [&](CNode* child) {
        auto* value = Active<CHVOPCValue>(child);
        return value ? value->DispatchValue(nodeId, byteCount, bytes) : Dispatch::NotHere;
    });
}

HRESULT CHVOPCGroup::DoTimer() {
    return RunTick(WTEXT("[CHVOPCGroup][DoTimer] Error: Timer not yet finished"), [this] {
        m_bReading = true;
        const HRESULT result = TransferGroupValues(*this, m_lServerID, m_lGroupID, m_readWatch);
        m_bReading = false;
        return result;
    });
}
