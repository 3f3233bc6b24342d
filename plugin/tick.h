// The work of one tick, for the active value nodes directly under a node: send their waiting writes, take one time
// stamp, read, and hand each value to the host. E_FAIL if the read failed or an exception ended the tick early.
#pragma once

#include <atomic>

#include "hvopc_driver.h"
#include "plugin/nodelib/node.h"

extern std::atomic<DataCallback> g_pfnDataCallback;

// What a group keeps between its ticks, so that a spell of failed reads is traced once, when it begins.
struct ReadWatch {
    WString progId;
    bool failing = false;
};

HRESULT TransferGroupValues(const CNode& group, int32_t i_lServerID, int32_t i_lGroupID, ReadWatch& watch) noexcept;
HRESULT TransferServerValues(const CNode& server, int32_t i_lServerID) noexcept;
