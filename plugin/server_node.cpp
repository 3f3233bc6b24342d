#include "plugin/server_node.h"

#include "hvopc_client.h"
#include "plugin/group_node.h"
#include "plugin/tick.h"

namespace {

constexpr const WCHAR* kIpAddress = WTEXT("ipAddress");
constexpr const WCHAR* kIpPort = WTEXT("ipPort");
constexpr const WCHAR* kOpcServerName = WTEXT("opcServerName");
constexpr const WCHAR* kIpSelectHostBy = WTEXT("ipSelectHostBy");
constexpr const WCHAR* kHostName = WTEXT("hostName");

}  // namespace

void FormatIpAddress(uint32_t address, WCHAR (&text)[16]) {
    const auto octet = [address](int shift) { return static_cast<int>(address >> shift & 0xFF); };
    swprintf_s(text, std::size(text), WTEXT("%i.%i.%i.%i"), octet(24), octet(16), octet(8), octet(0));
}

std::unique_ptr<CNode> CHVOPCSystem::CreateChildNode(uint16_t /*position*/, uint16_t type) {
    return CreateStandardChild<CHVOPCGroup>(type);
}

HRESULT CHVOPCSystem::ReadParameterList(IXMLDOMNode* table) {
    if (const HRESULT result = CZelNode::ReadParameterList(table); FAILED(result))
        return result;
    ReadMember(*this, kIpAddress, m_ipAddress);
    ReadMember(*this, kIpPort, m_ipPort);
    ReadMember(*this, kOpcServerName, m_opcServerName);
    ReadMember(*this, kIpSelectHostBy, m_ipSelectHostBy);
    ReadMember(*this, kHostName, m_hostName);
    return S_OK;
}

HRESULT CHVOPCSystem::SetIpAddress(uint32_t address) { return WriteMember(*this, kIpAddress, m_ipAddress, address); }
HRESULT CHVOPCSystem::SetIpPort(uint16_t port) { return WriteMember(*this, kIpPort, m_ipPort, port); }
HRESULT CHVOPCSystem::SetOpcServerName(const WCHAR* progId) {
    return WriteMember(*this, kOpcServerName, m_opcServerName, progId);
}
HRESULT CHVOPCSystem::SetIpSelectHostBy(uint8_t byName) {
    return WriteMember(*this, kIpSelectHostBy, m_ipSelectHostBy, byName);
}
HRESULT CHVOPCSystem::SetHostName(const WCHAR* name) { return WriteMember(*this, kHostName, m_hostName, name); }

WString CHVOPCSystem::HostText() const {
    if (GetIpSelectHostBy() != 0)
        return GetHostName();
    if (GetIpAddress() == 0)
        return WTEXT("localhost");
    WCHAR dotted[16];
    FormatIpAddress(GetIpAddress(), dotted);
    return dotted;
}

void CHVOPCSystem::ResetIndexes() {
    m_lServerID = kNoIndex;
    m_bConnected = false;
    ForEachChild<CHVOPCGroup>(*this, [](CHVOPCGroup& group) { group.ResetIndexes(); });
}

HRESULT CHVOPCSystem::ConnectServer(int32_t groupArgument) try {
    const WString l_strIPAddress = HostText();
    if (OPCCheckServer(l_strIPAddress.c_str(), GetOpcServerName()) < 0)
        return TraceFailure(WTEXT("OPC Check server failed!"));
    m_lServerID = OPCAddServer(l_strIPAddress.c_str(), GetOpcServerName());
    if (m_lServerID < 0)
        return TraceFailure(WTEXT("OPC add server failed!"));

    for (CNode* child : Children(*this)) {
        auto* group = Active<CHVOPCGroup>(child);
        if (!group)
            continue;
        group->WatchReadsOf(GetOpcServerName());
        if (group->AddGroupToServer(m_lServerID, groupArgument) != S_OK)
            return E_FAIL;
    }

    if (OPCPrepareRead(m_lServerID) < 0)
        return TraceFailure(WTEXT("OPC prepare reading failed!"));
    m_bConnected = true;
    return S_OK;
} catch (...) {
    return E_FAIL;
}

HRESULT CHVOPCSystem::StartReading() {
    ForEachChild<CHVOPCGroup>(*this, [this](CHVOPCGroup& group) {
        if (m_bConnected && group.IsValidAndActive())
            group.StartReading();
    });
    return S_OK;
}

HRESULT CHVOPCSystem::StopReading() {
    // Set every flag before waiting for any group, so that the others start no further read meanwhile.
    ForEachChild<CHVOPCGroup>(*this, [](CHVOPCGroup& group) { group.RequestStop(); });
    ForEachChild<CHVOPCGroup>(*this, [](CHVOPCGroup& group) { group.StopReading(); });
    return S_OK;
}

HRESULT CHVOPCSystem::FinishReading() try {
    m_bConnected = false;
    return OPCFinishRead(m_lServerID) < 0 ? TraceFailure(WTEXT("OPC finish reading failed!")) : S_OK;
} catch (...) {
    return E_FAIL;
}

Dispatch CHVOPCSystem::DispatchValue(uint32_t nodeId, uint16_t byteCount, const void* bytes) {
    return DispatchAmong(*this, [&](CNode* child) {
        if (auto* value = Active<CHVOPCValue>(child))
            return value->DispatchValue(nodeId, byteCount, bytes);
        auto* group = Active<CHVOPCGroup>(child);
        return group ? group->DispatchValue(nodeId, byteCount, bytes) : Dispatch::NotHere;
    });
}

HRESULT CHVOPCSystem::DoTimer() {
    return RunTick(WTEXT("[CHVOPCSystem][DoTimer] Error: Timer not yet finished"),
                   [this] { return TransferServerValues(*this, m_lServerID); });
}
