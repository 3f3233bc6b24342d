// What every header of the kit needs: the export mark, result codes and execution options.
#pragma once

#include "platform/text.h"

#ifdef OpcKitCore_EXPORTS
#define OPCKIT_API HVOPC_EXPORT
#else
#define OPCKIT_API HVOPC_IMPORT
#endif

namespace OpcKitClient {

// The item errors of the OPC Data Access standard.
inline constexpr auto kInvalidHandle = static_cast<HRESULT>(0xC0040001);
inline constexpr auto kBadType = static_cast<HRESULT>(0xC0040004);
inline constexpr auto kBadRights = static_cast<HRESULT>(0xC0040006);
inline constexpr auto kUnknownItem = static_cast<HRESULT>(0xC0040007);
inline constexpr auto kOutOfRange = static_cast<HRESULT>(0xC004000B);

// The Windows codes for a host that cannot be reached, a server that is not installed and a missing connection.
inline constexpr auto kHostUnavailable = static_cast<HRESULT>(0x800706BA);
inline constexpr auto kUnknownServer = static_cast<HRESULT>(0x80040154);
inline constexpr auto kNotConnected = static_cast<HRESULT>(0x800401FD);

// The kit has one way to run a call: it returns when its results are there.
enum class ExecutionType : int32_t { Synchronous = 1 };

struct ExecutionOptions {
    ExecutionType executionType = ExecutionType::Synchronous;
    int32_t executionContext = 0;
};

}  // namespace OpcKitClient
