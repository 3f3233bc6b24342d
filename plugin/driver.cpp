#include <utility>

#include "hvopc_client.h"
#include "hvopc_driver.h"
#include "platform/memory.h"
#include "plugin/client_configuration.h"
#include "plugin/group_node.h"
#include "plugin/product_version.h"
#include "plugin/tick.h"

CHVOPCClientConfiguration& g_Configuration = *new CHVOPCClientConfiguration;

namespace {

constexpr const WCHAR* kDriverId = WTEXT("6B2E9A71-0003-2618-7C3F-91D0A5E6B482");

// The host offers these, and the plug-in has no use for them.
UnusedCallback g_pfnCallback2 = nullptr;
UnusedCallback g_pfnCallback3 = nullptr;
UnusedCallback g_pfnCallback4 = nullptr;

bool g_bStarted = false;

void ForEachServer(auto visit) {
    for (CNode* child : Children(g_Configuration)) {
        if (auto* server = dynamic_cast<CHVOPCSystem*>(child))
            visit(*server);
    }
}

void ForEachActiveServer(auto visit) {
    ForEachServer([&](CHVOPCSystem& server) {
        if (server.IsValidAndActive())
            visit(server);
    });
}

// Comes before everything that changes or deletes what a tick uses. A server may have been made inactive since it
// was started.
void StopTimers() {
    if (std::exchange(g_bStarted, false))
        ForEachServer([](CHVOPCSystem& server) { server.StopReading(); });
}

// For a host that goes without having stopped the acquisition.
void AbandonTimers() {
    if (!std::exchange(g_bStarted, false))
        return;
    ForEachServer([](CHVOPCSystem& server) {
        ForEachChild<CHVOPCGroup>(server, [](CHVOPCGroup& group) { group.AbandonTimer(); });
    });
}

// The host's global objects that are older than the plug-in go after this one, and its callback may be using them.
struct ExitGuard {
    ~ExitGuard() { AbandonTimers(); }
} g_exitGuard;

AT_UNLOAD void DeleteConfiguration() {
    AbandonTimers();
    delete &g_Configuration;
}

int32_t LoadConfiguration(const WCHAR* configuration) {
    StopTimers();
    if (FAILED(g_Configuration.Load(configuration, kDriverId)) || FAILED(g_Configuration.Save(configuration)))
        return E_FAIL;
    return S_OK;
}

}  // namespace

int32_t InitDriver(int32_t, const WCHAR* hostName, int32_t) {
    if (FAILED(CZelNode::InitLibrary(hostName)))
        return E_FAIL;
    if (OPCInit() != 0) {
        return TraceFailure(WTEXT("Version %02u.%02u.%02u Build %u: Init OPC failed!"), g_usVersionMajor,
                            g_usVersionMinor, g_usVersionSub, g_usVersionBuild);
    }
    TraceInformation(WTEXT("Version %02u.%02u.%02u Build %u"), g_usVersionMajor, g_usVersionMinor, g_usVersionSub,
                     g_usVersionBuild);
    return S_OK;
}

int32_t ExitDriver(int32_t) {
    StopTimers();
    try {
        TraceInformation(WTEXT("ExitDriver: Start OPCDeInit"));
        OPCDeInit();
        TraceInformation(WTEXT("ExitDriver: OPCDeInit finished"));
    } catch (...) {
        TraceFailure(WTEXT("ExitDriver: OPCDeInit failed!"));
    }
    g_Configuration.Clear();
    return CZelNode::ExitLibrary();
}

int32_t SetCallbacks(DataCallback data, UnusedCallback second, UnusedCallback third, UnusedCallback fourth) {
    g_pfnDataCallback = data;
    g_pfnCallback2 = second;
    g_pfnCallback3 = third;
    g_pfnCallback4 = fourth;
    return S_OK;
}

int32_t DetectHardware(const WCHAR* configuration, int32_t) { return LoadConfiguration(configuration); }
int32_t InitHardware(const WCHAR* configuration, int32_t) { return LoadConfiguration(configuration); }
int32_t ResetHardware(const WCHAR* configuration, int32_t) { return LoadConfiguration(configuration); }
int32_t SyncHardware(const WCHAR* configuration, int32_t) { return LoadConfiguration(configuration); }

int32_t PrepareAcquisition(int32_t) {
    StopTimers();
    // An index that outlived its connection would soon be another server's.
    ForEachServer([](CHVOPCSystem& server) { server.ResetIndexes(); });
    OPCDeleteAllServer();

    int32_t result = S_OK;
    ForEachActiveServer([&](CHVOPCSystem& server) {
        if (FAILED(server.ConnectServer(0)))
            result = E_FAIL;
    });
    return result;
}

int32_t StartAcquisition(int32_t) {
    g_bStarted = true;
    ForEachActiveServer([](CHVOPCSystem& server) { server.StartReading(); });
    return S_OK;
}

int32_t StopAcquisition(int32_t) {
    StopTimers();
    return S_OK;
}

int32_t FinishAcquisition(int32_t) {
    StopTimers();
    ForEachActiveServer([](CHVOPCSystem& server) {
        if (server.GetChildNodeCount() > 0)
            server.FinishReading();
    });
    return S_OK;
}

int32_t SetPacketValue(uint32_t nodeId, int32_t, int32_t, uint16_t byteCount, const void* bytes) try {
    const Dispatch result = DispatchAmong(g_Configuration, [&](CNode* child) {
        auto& server = static_cast<CHVOPCSystem&>(*child);
        return server.IsValidAndActive() ? server.DispatchValue(nodeId, byteCount, bytes) : Dispatch::NotHere;
    });
    return result == Dispatch::Taken ? S_OK : E_FAIL;
} catch (...) {
    return E_FAIL;
}

int32_t GetPacketValue(int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }

int32_t ExecuteCommand(int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }
