#pragma once

#include "client/da_session.h"
#include "client/kit/alarms_and_events.h"
#include "client/kit/server_browser.h"
#include "client/trace.h"

// The one object through which the exported functions use the kit. It starts and stops the kit, keeps a connection
// for each server index and owns the sample's objects. It takes no lock.
class OpcClient {
    using Session = HV_OPC_DaSession;

public:
    virtual ~OpcClient() = default;

    // Null where there is none.
    static OpcClient* getOpcClient();
    static void createOpcClient();
    static void destroyOpcClient();

    // Creates the facade if need be and initialises it. Where that fails there is none afterwards.
    static OpcClient* startOpcClient();

    HRESULT initialize();
    void terminate();

    OpcKitClient::Application* getApp() const { return OpcKitClient::getApplication(); }
    HRESULT processCommandLine(const WString& commandLine) { return getApp()->processCommandLine(commandLine); }
    void setServiceName(const WString& name) { getApp()->setServiceName(name); }
    void trace(TraceLevel level, OpcKitClient::tagEnumTraceGroup group, const WCHAR* objectId, const WCHAR* message) {
        getApp()->trace(level, group, objectId, WTEXT("%s"), message);
    }

    // From here on the results are those of the exported functions: see hvopc_client.h.

    HRESULT BrowseServer(const WCHAR* host, OpcKitClient::ServerList& serverData);
    int32_t CheckServer(const WCHAR* host, const WCHAR* progId);
    int32_t AddServer(const WCHAR* host, const WCHAR* progId);
    int32_t DeleteAllServer();

    int32_t AddGroup(int32_t i_lServerID, uint32_t updateRate);
    int32_t AddGroupValue(int32_t i_lServerID, int32_t i_lGroupID, const WCHAR* itemId);
    int32_t AddServerValue(int32_t i_lServerID, const WCHAR* itemId);

    int32_t PrepareRead(int32_t i_lServerID);
    int32_t Read(int32_t i_lServerID);
    int32_t ReadGroup(int32_t i_lServerID, int32_t i_lGroupID);
    int32_t FinishRead(int32_t i_lServerID);

    int32_t GetBool(int32_t i_lServerID, int32_t i_lValueID, int32_t* o_bValue) const {
        return Get(&Session::GetBool, i_lServerID, i_lValueID, o_bValue);
    }
    int32_t GetFloat(int32_t i_lServerID, int32_t i_lValueID, float* o_fValue) const {
        return Get(&Session::GetFloat, i_lServerID, i_lValueID, o_fValue);
    }
    int32_t GetINT8(int32_t i_lServerID, int32_t i_lValueID, int8_t* o_sValue) const {
        return TracedGet(WTEXT("OpcClient::GetINT8"), &Session::GetINT8, i_lServerID, i_lValueID, o_sValue);
    }
    int32_t GetINT16(int32_t i_lServerID, int32_t i_lValueID, int16_t* o_sValue) const {
        return TracedGet(WTEXT("OpcClient::GetINT16"), &Session::GetINT16, i_lServerID, i_lValueID, o_sValue);
    }
    int32_t GetINT32(int32_t i_lServerID, int32_t i_lValueID, int32_t* o_lValue) const {
        return Get(&Session::GetINT32, i_lServerID, i_lValueID, o_lValue);
    }
    int32_t GetString(int32_t i_lServerID, int32_t i_lValueID, const WCHAR** o_strValue) const {
        return Get(&Session::GetString, i_lServerID, i_lValueID, o_strValue);
    }
    int32_t GetUINT8(int32_t i_lServerID, int32_t i_lValueID, uint8_t* o_uiValue) const {
        return TracedGet(WTEXT("OpcClient::GetUINT8"), &Session::GetUINT8, i_lServerID, i_lValueID, o_uiValue);
    }
    int32_t GetUINT16(int32_t i_lServerID, int32_t i_lValueID, uint16_t* o_uiValue) const {
        return TracedGet(WTEXT("OpcClient::GetUINT16"), &Session::GetUINT16, i_lServerID, i_lValueID, o_uiValue);
    }
    int32_t GetUINT32(int32_t i_lServerID, int32_t i_lValueID, uint32_t* o_uiValue) const {
        return Get(&Session::GetUINT32, i_lServerID, i_lValueID, o_uiValue);
    }

    int32_t GroupGetBool(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int32_t* o_bValue) const {
        return Get(&Session::GroupGetBool, i_lServerID, i_lGroupID, i_lValueID, o_bValue);
    }
    int32_t GroupGetFloat(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, float* o_fValue) const {
        return Get(&Session::GroupGetFloat, i_lServerID, i_lGroupID, i_lValueID, o_fValue);
    }
    int32_t GroupGetFloat64(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, double* o_dValue) const {
        return Get(&Session::GroupGetFloat64, i_lServerID, i_lGroupID, i_lValueID, o_dValue);
    }
    int32_t GroupGetINT8(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int8_t* o_sValue) const {
        return Get(&Session::GroupGetINT8, i_lServerID, i_lGroupID, i_lValueID, o_sValue);
    }
    int32_t GroupGetINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int16_t* o_sValue) const {
        return Get(&Session::GroupGetINT16, i_lServerID, i_lGroupID, i_lValueID, o_sValue);
    }
    int32_t GroupGetINT32(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int32_t* o_lValue) const {
        return Get(&Session::GroupGetINT32, i_lServerID, i_lGroupID, i_lValueID, o_lValue);
    }
    int32_t GroupGetString(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                           const WCHAR** o_strValue) const {
        return Get(&Session::GroupGetString, i_lServerID, i_lGroupID, i_lValueID, o_strValue);
    }
    int32_t GroupGetUINT8(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, uint8_t* o_uiValue) const {
        return Get(&Session::GroupGetUINT8, i_lServerID, i_lGroupID, i_lValueID, o_uiValue);
    }
    int32_t GroupGetUINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, uint16_t* o_uiValue) const;
    int32_t GroupGetUINT32(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, uint32_t* o_uiValue) const {
        return Get(&Session::GroupGetUINT32, i_lServerID, i_lGroupID, i_lValueID, o_uiValue);
    }

    bool SetBool(int32_t i_lServerID, const WCHAR* itemId, int32_t value) {
        return Set(&Session::SetBool, i_lServerID, itemId, value);
    }
    bool SetFloat(int32_t i_lServerID, const WCHAR* itemId, float value) {
        return Set(&Session::SetFloat, i_lServerID, itemId, value);
    }
    bool SetFloat64(int32_t i_lServerID, const WCHAR* itemId, double value) {
        return Set(&Session::SetFloat64, i_lServerID, itemId, value);
    }
    bool SetINT8(int32_t i_lServerID, const WCHAR* itemId, int8_t value) {
        return Set(&Session::SetINT8, i_lServerID, itemId, value);
    }
    bool SetINT16(int32_t i_lServerID, const WCHAR* itemId, int16_t value) {
        return Set(&Session::SetINT16, i_lServerID, itemId, value);
    }
    bool SetINT32(int32_t i_lServerID, const WCHAR* itemId, int32_t value) {
        return Set(&Session::SetINT32, i_lServerID, itemId, value);
    }
    bool SetUINT8(int32_t i_lServerID, const WCHAR* itemId, uint8_t value) {
        return Set(&Session::SetUINT8, i_lServerID, itemId, value);
    }
    bool SetUINT16(int32_t i_lServerID, const WCHAR* itemId, uint16_t value) {
        return Set(&Session::SetUINT16, i_lServerID, itemId, value);
    }
    bool SetUINT32(int32_t i_lServerID, const WCHAR* itemId, uint32_t value) {
        return Set(&Session::SetUINT32, i_lServerID, itemId, value);
    }

    // The sample's share of the facade, defined with the sample.
    HRESULT initializeSampleDaObjects();
    HRESULT initializeSampleAeObjects();
    WString readSampleItemValue();
    WString getSampleConditionState();
    static WString sampleStateToString(OpcKitClient::tagEnumConditionState state);

private:
    int32_t Get(auto getter, int32_t i_lServerID, auto... arguments) const {
        return CallAt(m_sessions, i_lServerID, Session::kBadIndex, getter, arguments...);
    }

    // Traces what the out variable held before the call.
    template <class Getter, class Number>
    int32_t TracedGet(const WCHAR* l_strClass, Getter getter, int32_t i_lServerID, int32_t i_lValueID,
                      Number* o_value) const {
        Trace(TraceLevel::Debug, l_strClass, WTEXT("Start, i_lServerID = "), i_lServerID, WTEXT("i_lValueID = "),
              i_lValueID, std::is_signed_v<Number> ? WTEXT("o_sValue = ") : WTEXT("o_uiValue = "), *o_value);
        return Get(getter, i_lServerID, i_lValueID, o_value);
    }

    bool Set(auto setter, int32_t i_lServerID, const WCHAR* itemId, auto value) {
        return CallAt(m_sessions, i_lServerID, false, setter, itemId, value);
    }

    IndexedList<Session> m_sessions;  // by server index

    std::unique_ptr<HV_OPC_DaSession> m_sampleDaSession;
    std::unique_ptr<HV_OPC_DaSubscription> m_sampleDaSubscription;
    std::unique_ptr<HV_OPC_DaItem> m_sampleDaItem;
    std::unique_ptr<OpcKitClient::AeSubscription> m_sampleAeSubscription;
    std::unique_ptr<OpcKitClient::AeSession> m_sampleAeSession;
};
