#pragma once

#include "plugin/parameters.h"
#include "plugin/timer_node.h"
#include "plugin/value_node.h"

// One OPC server: where to find it, and its connection in the client library. The reading is its groups' work. It has
// a timer and a tick of its own, for values directly under it, but the driver never starts that timer.
class CHVOPCSystem : public CHV_OXA_TimerZelSystem {
public:
    std::unique_ptr<CNode> CreateChildNode(uint16_t position, uint16_t type) override;
    HRESULT ReadParameterList(IXMLDOMNode* table) override;
    HRESULT DoTimer() override;

    // Disconnects. The connection itself stays in the client library.
    virtual HRESULT FinishReading();
    // Adds the server with its active groups, and connects it. It ends at the first step that fails.
    virtual HRESULT ConnectServer(int32_t groupArgument);
    // Starts the active groups, if the server is connected.
    virtual HRESULT StartReading();
    // Stops every group, also one that is no longer active.
    virtual HRESULT StopReading();
    virtual Dispatch DispatchValue(uint32_t nodeId, uint16_t byteCount, const void* bytes);

    // Those of the whole branch, active or not, for when the connection that they belong to is deleted.
    void ResetIndexes();

    uint32_t GetIpAddress() const { return m_ipAddress; }
    uint8_t GetIpSelectHostBy() const { return m_ipSelectHostBy; }
    const WCHAR* GetOpcServerName() const { return m_opcServerName; }
    const WCHAR* GetHostName() const { return m_hostName; }

    // These write to the configuration too.
    HRESULT SetIpAddress(uint32_t address);
    HRESULT SetIpPort(uint16_t port);
    HRESULT SetOpcServerName(const WCHAR* progId);
    HRESULT SetIpSelectHostBy(uint8_t byName);
    HRESULT SetHostName(const WCHAR* name);

private:
    WString HostText() const;

    uint32_t m_ipAddress = 0;
    uint16_t m_ipPort = 0;  // kept for the configuration's sake, and without effect
    TextParameter m_opcServerName = {};
    uint8_t m_ipSelectHostBy = 0;  // 0: by m_ipAddress, otherwise by m_hostName
    TextParameter m_hostName = {};
    int32_t m_lServerID = kNoIndex;
    bool m_bConnected = false;
};

// The dotted form, most significant byte first.
void FormatIpAddress(uint32_t address, WCHAR (&text)[16]);
