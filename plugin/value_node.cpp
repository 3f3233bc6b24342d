#include "plugin/value_node.h"

#include <algorithm>
#include <cstring>

#include "plugin/number_types.h"
#include "plugin/trace.h"

HRESULT CHVOPCValue::ReadParameterList(IXMLDOMNode* table) {
    const HRESULT result = CZelNode::ReadParameterList(table);
    return FAILED(result) ? result : S_OK;
}

HRESULT CHVOPCValue::QueueWrite(uint16_t byteCount, const void* bytes) {
    bool fitsType = false;
    VisitNumberType(GetDataType(), [&](const auto& type) { fitsType = byteCount == type.size; });
    if (!fitsType || !bytes)
        return E_FAIL;

    const std::scoped_lock lock(m_csPendingWrite);
    m_usPendingSize = byteCount;
    m_iWritePending = 1;
    std::memcpy(m_abPendingValue.data(), bytes, byteCount);
    return S_OK;
}

Dispatch CHVOPCValue::DispatchValue(uint32_t nodeId, uint16_t byteCount, const void* bytes) {
    if (nodeId != GetId())
        return Dispatch::NotHere;
    return SUCCEEDED(QueueWrite(byteCount, bytes)) ? Dispatch::Taken : Dispatch::Refused;
}

HRESULT CHVOPCValue::WriteToServer(int32_t i_lServerID) {
    const std::scoped_lock lock(m_csPendingWrite);
    if (m_iWritePending != 1)
        return S_OK;

    bool written = false;
    try {
        VisitNumberType(GetDataType(), [&]<class Number>(const NumberType<Number>& type) {
            // A Bool's one byte is the low byte of its variable, and its setter takes any value but 0 for true.
            Number value = 0;
            std::memcpy(&value, m_abPendingValue.data(), std::min<size_t>(m_usPendingSize, sizeof value));
            written = type.set(i_lServerID, GetName(), value) != 0;
        });
    } catch (...) {
        return S_OK;
    }
    m_iWritePending = 0;
    return written ? S_OK : TraceFailure(WTEXT("OPC write value failed! (node %u)"), GetId());
}
