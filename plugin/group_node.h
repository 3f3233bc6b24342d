#pragma once

#include "plugin/tick.h"
#include "plugin/timer_node.h"
#include "plugin/value_node.h"

// One OPC group. Its tick, on a thread of its own, is the main loop of the acquisition.
class CHVOPCGroup : public CHV_OXA_TimerZelDevice {
public:
    std::unique_ptr<CNode> CreateChildNode(uint16_t position, uint16_t type) override;
    HRESULT ReadParameterList(IXMLDOMNode* table) override;
    HRESULT DoTimer() override;

    // Adds the group and its active values to a connection of the client library.
    virtual HRESULT AddGroupToServer(int32_t i_lServerID, int32_t unused);
    // Starts only a group that was added.
    virtual HRESULT StartReading();
    virtual HRESULT StopReading();
    virtual Dispatch DispatchValue(uint32_t nodeId, uint16_t byteCount, const void* bytes);

    // Its own and those of all its values, active or not.
    void ResetIndexes();
    // For a new connection, whose first failed read is news again.
    void WatchReadsOf(const WCHAR* progId) { m_readWatch = {.progId = progId}; }

    HRESULT SetReadMode(uint8_t readMode);

private:
    uint8_t m_readMode = 0;  // kept for the configuration's sake, and without effect
    int32_t m_lGroupID = kNoIndex;
    int32_t m_lServerID = kNoIndex;
    ReadWatch m_readWatch;
};
