// The COM backend against the fixture server. Only the local host is ever named here.
#include <future>

#include "client/kit/com/opc_interfaces.h"
#include "client/kit/data_access.h"
#include "client/kit/server_browser.h"
#include "hvopc_client.h"
#include "tests/com/fixture_server.h"
#include "tests/support/driver.h"
#include "tests/support/fake_backend.h"

using namespace OpcKitClient;
using namespace testing;
using platform::ToUtf8;

namespace {

constexpr const WCHAR* kProgId = L"HV.Fixture.1";

WString TextOf(REFGUID id) {
    WCHAR text[39];
    StringFromGUID2(id, text, 39);
    return text;
}

const WString kUrl = L"opcda://localhost/HV.Fixture.1/" + TextOf(kFixtureClass);

class Com : public Test {
protected:
    Com() {
        // "Free" leaves a client in a single-threaded apartment no way in but through the multithreaded one.
        Register(kFixtureClass, L"InprocServer32", (platform::ProgramFolder() / "fixture_server.dll").native());
        Register(kFixtureClass, L"InprocServer32", L"Free", L"ThreadingModel");
        Register(kFixtureClass, L"ProgID", kProgId);
        for (const CLSID& server : {kBrokenClass, kFixtureClass}) {
            for (const CATID& category : {com::kDa2Servers, com::kDa3Servers})
                Register(server, L"Implemented Categories\\" + TextOf(category), L"");
        }
        EXPECT_EQ(OPCInit(), 0);
    }

    ~Com() override {
        OPCDeInit();
        ExpectNothingLeft();
        for (const CLSID& server : {kBrokenClass, kFixtureClass})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + TextOf(server)).c_str());
    }

    static void Register(REFCLSID server, const WString& key, const WString& value, const WCHAR* name = nullptr) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, (L"CLSID\\" + TextOf(server) + L"\\" + key).c_str(), name, REG_SZ,
                                  value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
    }

    void ExpectNothingLeft() {
        EXPECT_EQ(m_fixture.objects, 0);
        EXPECT_EQ(m_fixture.groups, 0);
        EXPECT_THAT(m_fixture.buffers, IsEmpty());
        EXPECT_EQ(m_fixture.callsOutsideTheMta, 0);
    }

    // Server 0, with one group for each list of items.
    static int32_t Connect(const std::vector<std::vector<const WCHAR*>>& groups) {
        OPCDeleteAllServer();
        EXPECT_EQ(OPCAddServer(L"localhost", kProgId), 0);
        for (const auto& ids : groups) {
            const int32_t group = OPCAddGroup(0, 10);
            for (const WCHAR* id : ids)
                OPCAddGroupValue(0, group, id);
        }
        return OPCPrepareRead(0);
    }

    void Answer(const std::string& method, HRESULT result) {
        m_fixture.fault = [=](const std::string& called) { return called == method ? result : S_OK; };
    }

    ptrdiff_t CallsOf(const char* method) { return std::ranges::count(m_fixture.calls, method); }

    static Lines Browse() {
        ServerList servers;
        EXPECT_EQ(ServerBrowser(L"localhost").browse({}, tagEnumServerBrowserData::All, servers), S_OK);
        Lines urls;
        for (const auto& server : servers)
            urls.push_back(ToUtf8(server->getUrl()));
        return urls;
    }

    const ScratchFolder m_folder;
    Fixture& m_fixture = ResetFixture();
};

enum class Apartment { None, SingleThreaded, Multithreaded };

class ComFromApartment : public Com, public WithParamInterface<Apartment> {
protected:
    // Runs `work` on a new thread in the apartment, which it must leave as it found it.
    static void InApartment(const std::function<void()>& work) {
        std::async(std::launch::async, [&] {
            const auto apartmentType = [] {
                APTTYPE type = APTTYPE_CURRENT;
                APTTYPEQUALIFIER qualifier{};
                return std::pair(SUCCEEDED(CoGetApartmentType(&type, &qualifier)), type);
            };
            if (GetParam() != Apartment::None)
                CoInitializeEx(nullptr, GetParam() == Apartment::SingleThreaded ? COINIT_APARTMENTTHREADED : 0);
            const auto before = apartmentType();
            work();
            EXPECT_EQ(apartmentType(), before);
            if (GetParam() != Apartment::None)
                CoUninitialize();
            EXPECT_FALSE(apartmentType().first);
        }).get();
    }
};

}  // namespace

TEST_F(Com, ListsRegisteredServersOnceAndAheadOfTheSimulatedOne) {
    EXPECT_THAT(Browse(), ElementsAre(ToUtf8(kUrl), HasSubstr("/HV.Simulation.DA.1/")));
    EXPECT_EQ(ToUtf8(OPCReadServer(L"")), ToUtf8(kProgId));
}

TEST_F(Com, AsksTheEnumeratorAndFallsBackOnTheCategories) {
    DWORD registration = 0;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ASSERT_EQ(CoRegisterClassObject(com::kServerEnumerator, &EnumeratorClassObject(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &registration),
              S_OK);
    EXPECT_THAT(Browse(), ElementsAre(HasSubstr("/Enumerated.Fixture/"), _));
    for (const auto& [method, result] : {std::pair{"CreateInstance", E_ACCESSDENIED},
                                         {"EnumClassesOfCategories", S_FALSE},
                                         {"Next", kHostUnavailable}}) {
        Answer(method, result);
        EXPECT_THAT(Browse(), ElementsAre(ToUtf8(kUrl), _)) << method;
    }
    CoRevokeClassObject(registration);
    CoUninitialize();
}

TEST_P(ComFromApartment, TheFlatFunctionsReadAndWrite) {
    InApartment([&] {
        ASSERT_EQ(Connect({{L"static.INT16", L"static.String"}}), 0);
        OPCAddServerValue(0, L"static.INT16");
        for (const int16_t written : std::array<int16_t, 2>{-2, INT16_MIN}) {
            ASSERT_EQ(OPCSetINT16(0, L"static.INT16", written), 1);
            ASSERT_EQ(OPCReadGroup(0, 0) | OPCRead(0), 0);
            int16_t exact = 0;
            uint32_t wider = 0;
            EXPECT_EQ(OPCGetINT16(0, 0, &exact) | OPCGroupGetUINT32(0, 0, 0, &wider), 0);
            EXPECT_EQ(exact, written);
            EXPECT_EQ(wider, static_cast<uint32_t>(written));
        }
        EXPECT_EQ(OPCFinishRead(0), 0);
        EXPECT_THAT((std::array{CallsOf("AddGroup"), CallsOf("AddItems"), CallsOf("Read"), CallsOf("RemoveItems")}),
                    ElementsAre(2, 2, 4, 2));
        ExpectNothingLeft();
    });
}

TEST_P(ComFromApartment, ThePlugInWritesAndDeliversEveryType) {
    InApartment([&] {
        Deliveries deliveries;
        const LoadedDriver driver;
        driver.Load(ServerNode("localhost", ToUtf8(kProgId)) + GroupNode() + TypedValues() + GroupNode() +
                    ValueNode(99, "static.String", "String"));
        ASSERT_EQ(driver.PrepareAcquisition(0), 0);
        driver.StartAcquisition(0);
        for (uint32_t id = 0; const TypedSample& sample : kTypedSamples) {
            EXPECT_EQ(driver.Write(id, sample.bytes), 0);
            EXPECT_TRUE(deliveries.WaitForMore(id, 2));
            EXPECT_EQ(deliveries.Of(id++).back().bytes, sample.bytes) << sample.type;
        }
        EXPECT_TRUE(deliveries.WaitForMore(99));
        EXPECT_EQ(deliveries.Of(99).back().bytes, std::string(reinterpret_cast<const char*>(L"Grüße ✓"), 16));
        EXPECT_EQ(driver.ExitDriver(0), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Com, ComFromApartment,
                         Values(Apartment::None, Apartment::SingleThreaded, Apartment::Multithreaded));

TEST_F(Com, ItemsFailOneByOne) {
    ASSERT_EQ(
        Connect({{L"unknown", L"bad", L"empty", L"array", L"object", L"liar", L"failing", L"uncertain", L"readOnly"},
                 {L"unknown"},
                 {}}),
        0);
    EXPECT_THAT((std::array{OPCReadGroup(0, 0), OPCReadGroup(0, 1), OPCReadGroup(0, 2)}), Each(0));
    EXPECT_EQ(CallsOf("Read"), 1);
    for (int32_t index = 0; index < 9; ++index) {
        int32_t value = 0;
        EXPECT_EQ(OPCGroupGetINT32(0, 0, index, &value), index < 7 ? 2 : 0) << index;
        EXPECT_EQ(value, index < 7 ? 0 : 7) << index;
    }
    EXPECT_THAT((std::array{OPCSetINT32(0, L"unknown", 1), OPCSetINT32(0, L"readOnly", 1),
                            OPCSetINT32(0, L"static.UINT8", 256)}),
                Each(0));
}

TEST_F(Com, AConnectThatFailsHalfWayLeavesNothingBehind) {
    for (const char* method : {"CreateInstance", "AddGroup", "AddItems"}) {
        for (const HRESULT result : {kHostUnavailable, S_FALSE}) {
            SCOPED_TRACE(method);
            Answer(method, result);
            EXPECT_LT(Connect({{L"readOnly"}}), 0);
            ExpectNothingLeft();
        }
    }
    m_fixture.fault = nullptr;
    m_fixture.offersSyncIo = false;
    EXPECT_LT(Connect({{L"readOnly"}}), 0);
    ExpectNothingLeft();
}

TEST_F(Com, SuccessWithoutArraysIsAFailure) {
    ASSERT_EQ(Connect({{L"readOnly"}}), 0);
    ASSERT_EQ(OPCReadGroup(0, 0), 0);
    ASSERT_EQ(OPCSetINT32(0, L"static.INT32", 1), 1);
    m_fixture.fault = [](const std::string& method) { return method == "RemoveGroup" ? S_OK : S_FALSE; };
    int32_t value = 0;
    EXPECT_EQ(OPCReadGroup(0, 0), -1);
    EXPECT_EQ(OPCGroupGetINT32(0, 0, 0, &value), 2);
    EXPECT_EQ(OPCSetINT32(0, L"static.INT32", 1), 0);
    EXPECT_EQ(OPCFinishRead(0), 0);
}

TEST_F(Com, ADeadServerDeliversNothingUntilTheNextPreparation) {
    std::atomic<bool> dead = false;
    std::atomic<int> failedReads = 0;
    m_fixture.fault = [&](const std::string& method) {
        return dead ? (failedReads += method == "Read", RPC_E_SERVER_DIED) : S_OK;
    };
    Deliveries deliveries;
    const LoadedDriver driver;
    driver.Load(ServerNode("", ToUtf8(kProgId)) + GroupNode() + ValueNode(1, "readOnly", "INT32") +
                ValueNode(2, "static.UINT32"));
    ASSERT_EQ(driver.PrepareAcquisition(0) | driver.StartAcquisition(0), 0);
    EXPECT_TRUE(deliveries.WaitForMore(1));

    dead = true;
    EXPECT_TRUE(Eventually([&] { return failedReads >= 1; }));
    deliveries.Take();
    EXPECT_TRUE(Eventually([&] { return failedReads >= 4; }));
    EXPECT_THAT(ErrorsDuring([&] { driver.FinishAcquisition(0); }), ElementsAre("HV_OPC: OPC finish reading failed!"));
    EXPECT_THAT(deliveries.Take(), IsEmpty());
    EXPECT_EQ(CallsOf("RemoveItems"), 1);
    EXPECT_EQ(m_fixture.objects, 0);
    EXPECT_EQ(RequestShutdown(L"through a sink that it never gave back"), S_OK);

    dead = false;
    m_fixture.groups = 0;  // They died with it.
    EXPECT_EQ(driver.PrepareAcquisition(0) | driver.StartAcquisition(0), 0);
    EXPECT_TRUE(deliveries.WaitForMore(1));
    driver.ExitDriver(0);
    m_fixture.fault = nullptr;
}

TEST_F(Com, ASlowReadHoldsUpNothingElse) {
    Gate gate;
    std::atomic<bool> first = true;
    m_fixture.fault = [&](const std::string& method) {
        return method == "Read" && first.exchange(false) ? gate.Pass() : S_OK;
    };
    ASSERT_EQ(Connect({{L"readOnly"}, {L"readOnly"}}), 0);
    auto slow = std::async(std::launch::async, OPCReadGroup, 0, 0);
    ASSERT_TRUE(gate.WaitUntilReached());
    EXPECT_EQ(OPCReadGroup(0, 1), 0);
    EXPECT_EQ(OPCSetINT32(0, L"static.INT32", 1), 1);
    gate.Open();
    EXPECT_EQ(slow.get(), 0);
    m_fixture.fault = nullptr;
}

TEST_F(Com, PassesOnAShutdownRequestButNeedsNone) {
    struct Listener : DaSession {
        using DaSession::DaSession;
        bool handleShutdownRequest(const WString& reason) override { return reasons.push_back(ToUtf8(reason)), true; }
        Lines reasons;
    } session(kUrl);
    ASSERT_EQ(session.connect(true, false, nullptr), S_OK);
    RequestShutdown(L"closing time"), RequestShutdown(nullptr);
    EXPECT_THAT(session.reasons, ElementsAre("closing time", ""));
    EXPECT_EQ(session.disconnect(nullptr), S_OK);
    EXPECT_EQ(RequestShutdown(L"to nobody"), E_NOINTERFACE);

    m_fixture.offersShutdown = false;
    ASSERT_EQ(Connect({{L"readOnly"}}), 0);
    EXPECT_EQ(OPCReadGroup(0, 0), 0);
}
