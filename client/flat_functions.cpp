#include <mutex>
#include <set>

#include "client/opc_client.h"
#include "hvopc_client.h"
#include "platform/memory.h"

using namespace OpcKitClient;

namespace {

// What a family of functions answers when it does not get as far as the facade.
struct FixedResults {
    int32_t withoutFacade;
    int32_t nullPointer;
};

constexpr FixedResults kSetUp{.withoutFacade = -1, .nullPointer = -1};
constexpr FixedResults kQuery{.withoutFacade = 1, .nullPointer = -1};
constexpr FixedResults kGetter{.withoutFacade = 1, .nullPointer = 1};
constexpr FixedResults kSetter{.withoutFacade = 0, .nullPointer = 0};

bool IsNull(auto) { return false; }
bool IsNull(auto* pointer) { return pointer == nullptr; }

template <auto operation>
int32_t Forward(FixedResults fixed, auto... arguments) {
    OpcClient* client = OpcClient::getOpcClient();
    if (!client)
        return fixed.withoutFacade;
    if ((IsNull(arguments) || ...))
        return fixed.nullPointer;
    return (client->*operation)(arguments...);
}

template <auto setter>
uint8_t ForwardSetter(auto... arguments) {
    return static_cast<uint8_t>(Forward<setter>(kSetter, arguments...));
}

// Callers may keep the text for as long as the process lives. Each different one is stored once.
const WCHAR* KeepForGood(const WString& text) {
    static std::mutex mutex;
    static auto& texts = platform::MakePermanent<std::set<WString>>();
    const std::scoped_lock lock(mutex);
    return texts.insert(text).first->c_str();
}

}  // namespace

int32_t OPCInit() { return OpcClient::startOpcClient() ? 0 : 1; }

int32_t OPCDeInit() {
    const WCHAR* l_strClass = WTEXT("OpcDeInit");
    Trace(TraceLevel::Information, l_strClass, WTEXT("Start"));
    OpcClient* client = OpcClient::getOpcClient();
    if (!client)
        return 1;
    try {
        Trace(TraceLevel::Debug, l_strClass, WTEXT("Start termination"));
        client->terminate();
        Trace(TraceLevel::Debug, l_strClass, WTEXT("Termination finished"));
        Trace(TraceLevel::Debug, l_strClass, WTEXT("Start destroying OPC client"));
        OpcClient::destroyOpcClient();
        Trace(TraceLevel::Information, l_strClass, WTEXT("OPC client detroyed"));
        return 1;
    } catch (...) {
        Trace(TraceLevel::Error, l_strClass, WTEXT("Exception"));
        return 0;
    }
}

int32_t OPCTerminate() {
    Trace(TraceLevel::Information, WTEXT("OPCTerminate"), WTEXT("Start"));
    OpcClient* client = OpcClient::getOpcClient();
    if (!client)
        return -1;
    client->terminate();
    return 0;
}

const WCHAR* OPCReadServer(const WCHAR* host) {
    if (!host)
        return WTEXT("");
    const ServerBrowser l_serverBrowser(host);
    ServerList serverData;
    const HRESULT result =
        l_serverBrowser.browse(tagEnumOPCSpecification::DataAccess3, tagEnumServerBrowserData::All, serverData);
    return FAILED(result) || serverData.empty() ? WTEXT("") : KeepForGood(serverData.front()->getProgId());
}

int32_t OPCCheckServer(const WCHAR* host, const WCHAR* progId) {
    Trace(TraceLevel::Information, WTEXT("TOPCCheckServer"), WTEXT("Start"));
    return Forward<&OpcClient::CheckServer>(kQuery, host, progId);
}

int32_t OPCAddServer(const WCHAR* host, const WCHAR* progId) {
    return Forward<&OpcClient::AddServer>(kSetUp, host, progId);
}

int32_t OPCDeleteAllServer() {
    Trace(TraceLevel::Information, WTEXT("OPCDeleteAllServer"), WTEXT("Start"));
    return Forward<&OpcClient::DeleteAllServer>(kSetUp);
}

int32_t OPCAddGroup(int32_t i_lServerID, uint32_t updateRate) {
    return Forward<&OpcClient::AddGroup>(kSetUp, i_lServerID, updateRate);
}
int32_t OPCAddGroupValue(int32_t i_lServerID, int32_t i_lGroupID, const WCHAR* itemId) {
    return Forward<&OpcClient::AddGroupValue>(kSetUp, i_lServerID, i_lGroupID, itemId);
}
int32_t OPCAddServerValue(int32_t i_lServerID, const WCHAR* itemId) {
    return Forward<&OpcClient::AddServerValue>(kSetUp, i_lServerID, itemId);
}

int32_t OPCPrepareRead(int32_t i_lServerID) { return Forward<&OpcClient::PrepareRead>(kSetUp, i_lServerID); }
int32_t OPCRead(int32_t i_lServerID) { return Forward<&OpcClient::Read>(kQuery, i_lServerID); }
int32_t OPCReadGroup(int32_t i_lServerID, int32_t i_lGroupID) {
    return Forward<&OpcClient::ReadGroup>(kQuery, i_lServerID, i_lGroupID);
}
int32_t OPCFinishRead(int32_t i_lServerID) { return Forward<&OpcClient::FinishRead>(kQuery, i_lServerID); }

int32_t OPCGetBool(int32_t i_lServerID, int32_t i_lValueID, int32_t* o_bValue) {
    return Forward<&OpcClient::GetBool>(kGetter, i_lServerID, i_lValueID, o_bValue);
}
int32_t OPCGetFloat(int32_t i_lServerID, int32_t i_lValueID, float* o_fValue) {
    return Forward<&OpcClient::GetFloat>(kGetter, i_lServerID, i_lValueID, o_fValue);
}
int32_t OPCGetINT8(int32_t i_lServerID, int32_t i_lValueID, int8_t* o_sValue) {
    return Forward<&OpcClient::GetINT8>(kGetter, i_lServerID, i_lValueID, o_sValue);
}
int32_t OPCGetINT16(int32_t i_lServerID, int32_t i_lValueID, int16_t* o_sValue) {
    return Forward<&OpcClient::GetINT16>(kGetter, i_lServerID, i_lValueID, o_sValue);
}
int32_t OPCGetINT32(int32_t i_lServerID, int32_t i_lValueID, int32_t* o_lValue) {
    return Forward<&OpcClient::GetINT32>(kGetter, i_lServerID, i_lValueID, o_lValue);
}
int32_t OPCGetString(int32_t i_lServerID, int32_t i_lValueID, const WCHAR** o_strValue) {
    return Forward<&OpcClient::GetString>(kGetter, i_lServerID, i_lValueID, o_strValue);
}
int32_t OPCGetUINT8(int32_t i_lServerID, int32_t i_lValueID, uint8_t* o_uiValue) {
    return Forward<&OpcClient::GetUINT8>(kGetter, i_lServerID, i_lValueID, o_uiValue);
}
int32_t OPCGetUINT16(int32_t i_lServerID, int32_t i_lValueID, uint16_t* o_uiValue) {
    return Forward<&OpcClient::GetUINT16>(kGetter, i_lServerID, i_lValueID, o_uiValue);
}
int32_t OPCGetUINT32(int32_t i_lServerID, int32_t i_lValueID, uint32_t* o_uiValue) {
    return Forward<&OpcClient::GetUINT32>(kGetter, i_lServerID, i_lValueID, o_uiValue);
}

int32_t OPCGroupGetBool(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int32_t* o_bValue) {
    return Forward<&OpcClient::GroupGetBool>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_bValue);
}
int32_t OPCGroupGetFloat(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, float* o_fValue) {
    return Forward<&OpcClient::GroupGetFloat>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_fValue);
}
int32_t OPCGroupGetFloat64(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, double* o_dValue) {
    return Forward<&OpcClient::GroupGetFloat64>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_dValue);
}
int32_t OPCGroupGetINT8(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int8_t* o_sValue) {
    return Forward<&OpcClient::GroupGetINT8>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_sValue);
}
int32_t OPCGroupGetINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int16_t* o_sValue) {
    return Forward<&OpcClient::GroupGetINT16>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_sValue);
}
int32_t OPCGroupGetINT32(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int32_t* o_lValue) {
    return Forward<&OpcClient::GroupGetINT32>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_lValue);
}
int32_t OPCGroupGetString(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, const WCHAR** o_strValue) {
    return Forward<&OpcClient::GroupGetString>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_strValue);
}
int32_t OPCGroupGetUINT8(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, uint8_t* o_uiValue) {
    return Forward<&OpcClient::GroupGetUINT8>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_uiValue);
}
int32_t OPCGroupGetUINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, uint16_t* o_uiValue) {
    return Forward<&OpcClient::GroupGetUINT16>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_uiValue);
}
int32_t OPCGroupGetUINT32(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, uint32_t* o_uiValue) {
    return Forward<&OpcClient::GroupGetUINT32>(kGetter, i_lServerID, i_lGroupID, i_lValueID, o_uiValue);
}

uint8_t OPCSetBool(int32_t i_lServerID, const WCHAR* itemId, int32_t value) {
    return ForwardSetter<&OpcClient::SetBool>(i_lServerID, itemId, value);
}
uint8_t OPCSetFloat(int32_t i_lServerID, const WCHAR* itemId, float value) {
    return ForwardSetter<&OpcClient::SetFloat>(i_lServerID, itemId, value);
}
uint8_t OPCSetFloat64(int32_t i_lServerID, const WCHAR* itemId, double value) {
    return ForwardSetter<&OpcClient::SetFloat64>(i_lServerID, itemId, value);
}
uint8_t OPCSetINT8(int32_t i_lServerID, const WCHAR* itemId, int8_t value) {
    return ForwardSetter<&OpcClient::SetINT8>(i_lServerID, itemId, value);
}
uint8_t OPCSetINT16(int32_t i_lServerID, const WCHAR* itemId, int16_t value) {
    return ForwardSetter<&OpcClient::SetINT16>(i_lServerID, itemId, value);
}
uint8_t OPCSetINT32(int32_t i_lServerID, const WCHAR* itemId, int32_t value) {
    return ForwardSetter<&OpcClient::SetINT32>(i_lServerID, itemId, value);
}
uint8_t OPCSetUINT8(int32_t i_lServerID, const WCHAR* itemId, uint8_t value) {
    return ForwardSetter<&OpcClient::SetUINT8>(i_lServerID, itemId, value);
}
uint8_t OPCSetUINT16(int32_t i_lServerID, const WCHAR* itemId, uint16_t value) {
    return ForwardSetter<&OpcClient::SetUINT16>(i_lServerID, itemId, value);
}
uint8_t OPCSetUINT32(int32_t i_lServerID, const WCHAR* itemId, uint32_t value) {
    return ForwardSetter<&OpcClient::SetUINT32>(i_lServerID, itemId, value);
}
