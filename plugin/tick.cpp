#include "plugin/tick.h"

#include <utility>

#include "plugin/children.h"
#include "plugin/number_types.h"
#include "plugin/trace.h"
#include "plugin/value_node.h"

std::atomic<DataCallback> g_pfnDataCallback = nullptr;

namespace {

// The two places in the client library that a tick can take its values from.

struct GroupSource {
    int32_t serverID;
    int32_t groupID;
    ReadWatch& watch;

    int32_t Read() const {
        const int32_t result = OPCReadGroup(serverID, groupID);
        const bool wasFailing = std::exchange(watch.failing, result < 0);
        if (watch.failing && !wasFailing)
            TraceFailure(WTEXT("OPC read group failed! (server %s)"), watch.progId.c_str());
        return result;
    }
    // Not by position, which would put values under other nodes' ids as soon as one is switched on or off.
    static int32_t IndexOf(const CHVOPCValue& node, int32_t /*position*/) { return node.GetValueID(); }
    bool Get(int32_t index, const WCHAR** text) const { return OPCGroupGetString(serverID, groupID, index, text) == 0; }
    bool Get(int32_t index, const auto& type, auto* number) const {
        return type.getFromGroup(serverID, groupID, index, number) == 0;
    }
};

struct ServerSource {
    int32_t serverID;

    int32_t Read() const { return OPCRead(serverID); }
    // Nothing gives the values directly under a server an index.
    static int32_t IndexOf(const CHVOPCValue& /*node*/, int32_t position) { return position; }
    bool Get(int32_t index, const WCHAR** text) const { return OPCGetString(serverID, index, text) == 0; }
    bool Get(int32_t index, const auto& type, auto* number) const {
        return type.getFromServer && type.getFromServer(serverID, index, number) == 0;
    }
};

void Deliver(const CNode& node, int64_t l_llTimeStampValue, uint32_t usDataSize, const void* value) {
    if (const DataCallback callback = g_pfnDataCallback)
        callback(node.GetId(), 1, &l_llTimeStampValue, &usDataSize, value);
}

void DeliverNumber(const auto& source, const CHVOPCValue& node, int32_t index, int64_t timeStamp) {
    VisitNumberType(node.GetDataType(), [&]<class Number>(const NumberType<Number>& type) {
        if (Number value = 0; source.Get(index, type, &value))
            Deliver(node, timeStamp, type.size, &value);
    });
}

void DeliverText(const auto& source, const CHVOPCValue& node, int32_t index, int64_t timeStamp) try {
    const WCHAR* l_strBSTR = nullptr;
    if (!source.Get(index, &l_strBSTR))
        return;
    const WString copy = l_strBSTR;  // up to its first zero, as the host will read it
    Deliver(node, timeStamp, static_cast<uint32_t>((copy.size() + 1) * sizeof(WCHAR)), copy.c_str());
} catch (...) {
    // A text too long for memory costs only itself.
}

HRESULT Transfer(const CNode& parent, const auto& source) noexcept try {
    for (CNode* child : Children(parent)) {
        if (auto* node = Active<CHVOPCValue>(child))
            node->WriteToServer(source.serverID);
    }

    int64_t l_llTimeStampValue = 0;
    CZelNode::GetTimeStamp(&l_llTimeStampValue);
    if (source.Read() < 0)
        return E_FAIL;

    int32_t position = 0;
    for (CNode* child : Children(parent)) {
        const auto* node = Active<CHVOPCValue>(child);
        if (!node)
            continue;
        const int32_t index = source.IndexOf(*node, position++);
        if (node->GetDataType() == HostDataType_String)
            DeliverText(source, *node, index, l_llTimeStampValue);
        else
            DeliverNumber(source, *node, index, l_llTimeStampValue);
    }
    return S_OK;
} catch (...) {
    return E_FAIL;
}

}  // namespace

HRESULT TransferGroupValues(const CNode& group, int32_t i_lServerID, int32_t i_lGroupID, ReadWatch& watch) noexcept {
    return Transfer(group, GroupSource{i_lServerID, i_lGroupID, watch});
}

HRESULT TransferServerValues(const CNode& server, int32_t i_lServerID) noexcept {
    return Transfer(server, ServerSource{i_lServerID});
}
