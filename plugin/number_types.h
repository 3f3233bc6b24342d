// All that differs between the host's number types.
#pragma once

#include "hvopc_client.h"
#include "hvopc_driver.h"

template <class Number>
struct NumberType {
    int32_t (*getFromServer)(int32_t, int32_t, Number*);  // null where the client library has none
    int32_t (*getFromGroup)(int32_t, int32_t, int32_t, Number*);
    uint8_t (*set)(int32_t, const WCHAR*, Number);
    uint16_t size = sizeof(Number);  // as the host counts it, for reads and for writes
};

// Calls `visit` with the NumberType of a host data type. Does nothing for any other code.
template <class Visitor>
void VisitNumberType(uint16_t code, Visitor&& visit) {
    switch (code) {
        case HostDataType_Bool: return visit(NumberType<int32_t>{OPCGetBool, OPCGroupGetBool, OPCSetBool, 1});
        case HostDataType_UINT8: return visit(NumberType<uint8_t>{OPCGetUINT8, OPCGroupGetUINT8, OPCSetUINT8});
        case HostDataType_INT8: return visit(NumberType<int8_t>{OPCGetINT8, OPCGroupGetINT8, OPCSetINT8});
        case HostDataType_UINT16: return visit(NumberType<uint16_t>{OPCGetUINT16, OPCGroupGetUINT16, OPCSetUINT16});
        case HostDataType_INT16: return visit(NumberType<int16_t>{OPCGetINT16, OPCGroupGetINT16, OPCSetINT16});
        case HostDataType_INT32: return visit(NumberType<int32_t>{OPCGetINT32, OPCGroupGetINT32, OPCSetINT32});
        case HostDataType_UINT32: return visit(NumberType<uint32_t>{OPCGetUINT32, OPCGroupGetUINT32, OPCSetUINT32});
        case HostDataType_Float: return visit(NumberType<float>{OPCGetFloat, OPCGroupGetFloat, OPCSetFloat});
        case HostDataType_Float64: return visit(NumberType<double>{nullptr, OPCGroupGetFloat64, OPCSetFloat64});
        default: return;
    }
}
