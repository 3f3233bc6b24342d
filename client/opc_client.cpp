#include "client/opc_client.h"

#include <algorithm>

using namespace OpcKitClient;

namespace {

// A plain pointer, because a facade that its user forgot must not call servers while the process goes down.
OpcClient* opcClientInstance = nullptr;

const ServerBrowserData* FindServer(const ServerList& serverData, const WCHAR* progId) {
    const auto found = std::ranges::find(serverData, progId, &ServerBrowserData::getProgId);
    return found == serverData.end() ? nullptr : found->get();
}

}  // namespace

OpcClient* OpcClient::getOpcClient() {
    Trace(TraceLevel::Debug, WTEXT("OpcClient::getOpcClient"), WTEXT("Start"));
    return opcClientInstance;
}

void OpcClient::createOpcClient() {
    const WCHAR* l_strClass = WTEXT("OpcClient::createOpcClient");
    Trace(TraceLevel::Debug, l_strClass, WTEXT("Start"));
    if (opcClientInstance)
        return;
    opcClientInstance = new OpcClient;
    Trace(TraceLevel::Debug, l_strClass, WTEXT("Created"));
}

void OpcClient::destroyOpcClient() {
    const WCHAR* l_strClass = WTEXT("OpcClient::destroyOpcClient");
    Trace(TraceLevel::Debug, l_strClass, WTEXT("Start"));
    if (!opcClientInstance)
        return;
    delete std::exchange(opcClientInstance, nullptr);
    Trace(TraceLevel::Debug, l_strClass, WTEXT("Destroyed"));
}

OpcClient* OpcClient::startOpcClient() {
    createOpcClient();
    OpcClient* client = getOpcClient();
    if (!client || SUCCEEDED(client->initialize()))
        return client;
    client->terminate();
    destroyOpcClient();
    return nullptr;
}

HRESULT OpcClient::initialize() {
    const HRESULT result = getApp()->initialize();
    if (SUCCEEDED(result)) {
        getApp()->enableTracing(kTraceGroup, kTraceGroup, kTraceGroup, kTraceGroup, WTEXT("C:\\Daten\\Trace.txt"),
                                1000000, 0);
        Trace(TraceLevel::Error, WTEXT("initialize()"), WTEXT("initialize()"));
    }
    return result;
}

void OpcClient::terminate() {
    try {
        getApp()->terminate();
    } catch (...) {
        // The objects have to go all the same.
    }
    releaseApplication();

    // Each before the one that it is attached to.
    m_sampleDaItem.reset();
    m_sampleDaSubscription.reset();
    DeleteAllServer();
    m_sampleAeSubscription.reset();
    m_sampleAeSession.reset();
}

HRESULT OpcClient::BrowseServer(const WCHAR* host, ServerList& serverData) {
    const ServerBrowser l_serverBrowser(host);
    const HRESULT result =
        l_serverBrowser.browse(tagEnumOPCSpecification::DataAccess2, tagEnumServerBrowserData::All, serverData);
    Trace(TraceLevel::Error, WTEXT("OpcClient::BrowseServer"), WTEXT("result = "), result);
    return result;
}

int32_t OpcClient::CheckServer(const WCHAR* host, const WCHAR* progId) {
    const WCHAR* l_strClass = WTEXT("OpcClient::CheckServer");
    ServerList serverData;
    if (const HRESULT result = BrowseServer(host, serverData); FAILED(result))
        return result;
    for (const auto& server : serverData)
        Trace(TraceLevel::Error, l_strClass, WTEXT("Server found: "), server->getProgId());
    if (!FindServer(serverData, progId))
        return -1;
    Trace(TraceLevel::Error, l_strClass, WTEXT("Server checked: "), progId);
    return 0;
}

int32_t OpcClient::AddServer(const WCHAR* host, const WCHAR* progId) {
    ServerList serverData;
    if (FAILED(BrowseServer(host, serverData)))
        return -1;
    const ServerBrowserData* server = FindServer(serverData, progId);
    return server ? Append(m_sessions, std::make_unique<Session>(server->getUrl())) : -1;
}

int32_t OpcClient::DeleteAllServer() {
    DeleteInOrder(m_sessions);
    m_sampleDaSession.reset();
    return 0;
}

int32_t OpcClient::AddGroup(int32_t i_lServerID, uint32_t updateRate) {
    return CallAt(m_sessions, i_lServerID, -1, &Session::AddGroup, updateRate);
}

int32_t OpcClient::AddGroupValue(int32_t i_lServerID, int32_t i_lGroupID, const WCHAR* itemId) {
    return CallAt(m_sessions, i_lServerID, -1, &Session::AddGroupValue, i_lGroupID, itemId);
}

int32_t OpcClient::AddServerValue(int32_t i_lServerID, const WCHAR* itemId) {
    return CallAt(m_sessions, i_lServerID, -1, &Session::AddServerValue, itemId);
}

int32_t OpcClient::PrepareRead(int32_t i_lServerID) {
    return CallAt(m_sessions, i_lServerID, -1, &Session::PrepareRead);
}

int32_t OpcClient::Read(int32_t i_lServerID) {
    return CallAt(m_sessions, i_lServerID, -1, &Session::Read) == 0 ? 0 : -1;
}

int32_t OpcClient::ReadGroup(int32_t i_lServerID, int32_t i_lGroupID) {
    return CallAt(m_sessions, i_lServerID, -1, &Session::ReadGroup, i_lGroupID) == 0 ? 0 : -1;
}

int32_t OpcClient::FinishRead(int32_t i_lServerID) {
    return SUCCEEDED(CallAt(m_sessions, i_lServerID, -1, &Session::FinishRead)) ? 0 : -1;
}

int32_t OpcClient::GroupGetUINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                  uint16_t* o_uiValue) const {
    Trace(TraceLevel::Debug, WTEXT("OpcClient::GroupGetUINT16"), WTEXT("Start, i_lServerID = "), i_lServerID,
          WTEXT(", i_lGroupID = "), i_lGroupID, WTEXT(", i_lValueID = "), i_lValueID, WTEXT(", o_uiValue = "),
          *o_uiValue);
    return Get(&Session::GroupGetUINT16, i_lServerID, i_lGroupID, i_lValueID, o_uiValue);
}
