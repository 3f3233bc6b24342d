#pragma once

#include <array>
#include <cstddef>

#include "platform/threads.h"
#include "plugin/children.h"

// An index that the client library refuses.
inline constexpr int32_t kNoIndex = -1;

// One OPC item, whose id is the node's name, and a queue of one write to it.
class CHVOPCValue : public CZelPacket {
public:
    HRESULT ReadParameterList(IXMLDOMNode* table) override;

    // Replaces a write that is waiting. One that could never be sent is refused, and changes nothing.
    virtual HRESULT QueueWrite(uint16_t byteCount, const void* bytes);
    Dispatch DispatchValue(uint32_t nodeId, uint16_t byteCount, const void* bytes);

    // Sends the waiting write, if there is one. It is sent again only after an exception.
    HRESULT WriteToServer(int32_t i_lServerID);

    void SetValueID(int32_t i_lValueID) { m_lValueID = i_lValueID; }
    int32_t GetValueID() const { return m_lValueID; }
    const std::byte* GetPendingValue() const { return m_abPendingValue.data(); }

private:
    platform::CriticalSection m_csPendingWrite;  // guards the next three; taken after a timer's lock, never before
    uint16_t m_usPendingSize = 0;
    int32_t m_iWritePending = 0;
    std::array<std::byte, 8> m_abPendingValue{};

    int32_t m_lValueID = kNoIndex;  // changes only while the group's timer is stopped
};
