// The plug-in from inside, where a test can tick by hand and switch nodes on and off.
#include <future>

#include "hvopc_client.h"
#include "platform/version.h"
#include "plugin/client_configuration.h"
#include "plugin/group_node.h"
#include "tests/support/driver.h"
#include "tests/support/fake_backend.h"

using namespace testing;
using platform::MakeVariant;

namespace {

class Nodes : public BackendTest {
protected:
    Nodes() {
        InitDriver(0, nullptr, 0);
        SetCallbacks(Deliveries::Collect, nullptr, nullptr, nullptr);
    }
    ~Nodes() override { ExitDriver(0); }

    static int32_t Prepare(const std::string& configuration) {
        EXPECT_EQ(InitHardware(ConfigurationFile(configuration), 0), 0);
        return PrepareAcquisition(0);
    }

    static CNode& ServerAt(uint16_t server) { return *g_Configuration.GetChildNode(server); }
    static CHVOPCGroup& GroupAt(uint16_t group, uint16_t server = 0) {
        return dynamic_cast<CHVOPCGroup&>(*ServerAt(server).GetChildNode(group));
    }
    static CNode& ValueAt(uint16_t value) { return *GroupAt(0).GetChildNode(value); }

    static int32_t Write(uint32_t id, auto number) { return SetPacketValue(id, 0, 0, sizeof number, &number); }

    // The ids and numbers that one tick delivers.
    std::vector<std::pair<uint32_t, uint32_t>> Tick(HRESULT expected = S_OK) {
        EXPECT_EQ(GroupAt(0).DoTimer(), expected);
        std::vector<std::pair<uint32_t, uint32_t>> values;
        for (const Delivery& delivery : m_deliveries.Take())
            values.emplace_back(delivery.id, delivery.As<uint32_t>());
        return values;
    }

    Deliveries m_deliveries;
};

}  // namespace

TEST_F(Nodes, TracesTheProductVersionOfItsOwnFile) {
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    m_backend->Fail("initialize");
    EXPECT_THAT(ErrorsDuring([] { EXPECT_EQ(InitDriver(0, nullptr, 0), E_FAIL); }),
                ElementsAre("HV_OPC: Version 01.02.03 Build 4: Init OPC failed!"));
    EXPECT_THAT(ErrorsDuring([] { EXPECT_EQ(Prepare(ServerNode()), E_FAIL); }),
                ElementsAre("HV_OPC: OPC add server failed!"));
}

TEST_F(Nodes, NamesTheHostAsConfigured) {
    for (const auto& [keys, host] :
         {std::pair{"", "localhost"},
          {"hostName = 'ignored'\nipAddress = 0xC0A80A05", "192.168.10.5"},
          {"ipAddress = 0xFFFFFFFF", "255.255.255.255"},
          {"ipSelectHostBy = 1\nipAddress = 1", ""},
          {"ipSelectHostBy = 2\nhostName = 'test-stand-%s-seventeen.invalid'", "test-stand-%s-seventeen.invalid"}}) {
        m_backend->ForgetCalls();
        EXPECT_EQ(Prepare("[[server]]\nopcServerName = 'HV.Simulation.DA.1'\n" + std::string(keys)), 0);
        EXPECT_THAT(m_backend->Calls("connect"), ElementsAre("connect " + std::string(host)));
    }
}

TEST_F(Nodes, HandsOverWholeHertzAndTracesAGroupThatCannotStart) {
    ASSERT_EQ(Prepare(ServerNode() + GroupNode("2.9") + GroupNode("0.5") + GroupNode("-3") + ValueNode(1, "counter.1") +
                      GroupNode("5") + kInactive + GroupNode("2001") + GroupNode("1e30") + GroupNode("nan")),
              0);
    EXPECT_THAT(m_backend->Calls("addGroup"), ElementsAre("addGroup 2", "addGroup 0", "addGroup 0", "addGroup 2001",
                                                          "addGroup 2147483647", "addGroup 0"));
    EXPECT_EQ(ErrorsDuring([] { EXPECT_EQ(StartAcquisition(0), 0); }), Lines(3, "HV_OPC: OPC start timer failed!"));
    EXPECT_TRUE(m_deliveries.WaitForMore(1));
}

TEST_F(Nodes, KeepsEveryValueUnderItsOwnIdWhenTheActiveSetChanges) {
    std::string values;
    for (const uint32_t id : {1, 2, 3, 4}) {
        const std::string name = "item" + platform::ToDecimal(id);
        m_backend->Serve(platform::FromUtf8(name), MakeVariant(id * 100));
        values += ValueNode(id, name) + (id == 2 ? kInactive : "");
    }
    ASSERT_EQ(Prepare(ServerNode() + GroupNode() + values + ValueNode(5, "unknown") + ValueNode(6, "counter.1", "7")),
              0);
    EXPECT_THAT(Tick(), ElementsAre(Pair(1, 100), Pair(3, 300), Pair(4, 400)));

    ValueAt(1).SetActive(true);
    ValueAt(0).SetActive(false);
    EXPECT_THAT(Tick(), ElementsAre(Pair(3, 300), Pair(4, 400)));

    // Value 1 had the index that value 2 gets now.
    ASSERT_EQ(PrepareAcquisition(0), 0);
    ValueAt(0).SetActive(true);
    EXPECT_THAT(Tick(), ElementsAre(Pair(2, 200), Pair(3, 300), Pair(4, 400)));
}

TEST_F(Nodes, AServerThatDropsOutLeavesItsSuccessorAlone) {
    ASSERT_EQ(Prepare(ServerNode("one") + GroupNode() + ValueNode(1, "static.UINT32") + ServerNode("two") +
                      GroupNode() + ValueNode(2, "counter.2")),
              0);
    m_backend->Fail("browse one");
    EXPECT_THAT(ErrorsDuring([] { EXPECT_EQ(PrepareAcquisition(0), E_FAIL); }),
                ElementsAre("HV_OPC: OPC Check server failed!"));
    m_backend->ForgetCalls();

    EXPECT_EQ(Write(1, 5u), 0);
    EXPECT_THAT(Tick(E_FAIL), IsEmpty());
    EXPECT_THAT(ErrorsDuring([] { dynamic_cast<CHVOPCSystem&>(ServerAt(0)).FinishReading(); }),
                ElementsAre("HV_OPC: OPC finish reading failed!"));
    EXPECT_THAT(m_backend->Calls(), IsEmpty());
}

TEST_F(Nodes, ABranchThatSatOutAPreparationKeepsNoIndex) {
    // The second value gets the indexes that the first had. A rate that cannot start makes every attempt show.
    const std::string first = ServerNode() + GroupNode("9999") + ValueNode(1, "static.UINT32");
    for (const bool wholeServer : {false, true}) {
        SCOPED_TRACE(wholeServer ? "server" : "group");
        ASSERT_EQ(Prepare(first + (wholeServer ? ServerNode() : "") + GroupNode() + ValueNode(2, "counter.2")), 0);
        CNode& branch = wholeServer ? ServerAt(0) : GroupAt(0);
        branch.SetActive(false);
        ASSERT_EQ(PrepareAcquisition(0), 0);
        branch.SetActive(true);
        m_backend->ForgetCalls();

        EXPECT_EQ(Write(1, 5u), 0);
        EXPECT_THAT(Tick(E_FAIL), IsEmpty());
        EXPECT_THAT(m_backend->Calls(), IsEmpty());
        EXPECT_THAT(ErrorsDuring([] { StartAcquisition(0), StopAcquisition(0); }), IsEmpty());
        m_deliveries.Take();
    }
}

TEST_F(Nodes, StartsOnlyGroupsThatWereAddedToAConnectedServer) {
    // A rate that cannot start makes every attempt show.
    const auto attempts = [] { return ErrorsDuring([] { StartAcquisition(0); }).size(); };
    ASSERT_EQ(InitHardware(ConfigurationFile(ServerNode() + GroupNode("9999") + GroupNode("9999") + kInactive), 0), 0);
    EXPECT_EQ(attempts(), 0u);

    m_backend->Fail("connect");
    EXPECT_THAT(ErrorsDuring([] { PrepareAcquisition(0); }), ElementsAre("HV_OPC: OPC prepare reading failed!"));
    EXPECT_EQ(attempts(), 0u);

    m_backend->ClearFaults();
    ASSERT_EQ(PrepareAcquisition(0), 0);
    GroupAt(1).SetActive(true);
    EXPECT_EQ(attempts(), 1u);

    FinishAcquisition(0);
    EXPECT_EQ(attempts(), 0u);
}

TEST_F(Nodes, StopsTimersOfNodesThatAreNoLongerActive) {
    for (const bool wholeServer : {false, true}) {
        ASSERT_EQ(Prepare(ServerNode() + GroupNode() + ValueNode(1, "counter.1")), 0);
        const auto gate = m_backend->Hold("read");
        StartAcquisition(0);
        ASSERT_TRUE(gate->WaitUntilReached());
        (wholeServer ? ServerAt(0) : GroupAt(0)).SetActive(false);
        EXPECT_EQ(Write(1, 1u), E_FAIL);

        auto stop = std::async(std::launch::async, StopAcquisition, 0);
        EXPECT_EQ(stop.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        gate->Open();
    }
}

TEST_F(Nodes, TellsEveryGroupToStopBeforeWaitingForOne) {
    ASSERT_EQ(Prepare(ServerNode() + GroupNode() + ValueNode(1, "counter.1") + GroupNode() + ValueNode(2, "counter.2")),
              0);
    const auto gate = m_backend->Hold("read counter.1");
    StartAcquisition(0);
    ASSERT_TRUE(gate->WaitUntilReached());
    auto stop = std::async(std::launch::async, StopAcquisition, 0);
    EXPECT_TRUE(Eventually([] { return GroupAt(1).IsStopRequested(); }));
    gate->Open();
    stop.get();
    EXPECT_THAT(m_deliveries.Of(1), SizeIs(1));
}

TEST_F(Nodes, SendsOnlyTheLastWriteThatCanBeSent) {
    ASSERT_EQ(Prepare(ServerNode() + GroupNode() + ValueNode(1, "static.UINT32") + ValueNode(2, "unknown", "String") +
                      ValueNode(3, "unknown", "8") + ValueNode(4, "static.UINT32") + kInactive),
              0);
    EXPECT_THAT((std::array{Write(1, 5u), Write(1, 6u)}), Each(0));
    EXPECT_THAT((std::array{Write(1, uint16_t{7}), Write(1, 7.0), SetPacketValue(1, 0, 0, 4, nullptr),
                            SetPacketValue(2, 0, 0, 0, ""), Write(2, 7u), Write(3, 7u), Write(4, 7u), Write(9, 7u)}),
                Each(E_FAIL));
    EXPECT_THAT(Tick(), ElementsAre(Pair(1, 6)));
    Tick();
    EXPECT_THAT(m_backend->Calls("write"), SizeIs(1));
}

TEST_F(Nodes, TracesARefusedWriteAndRetriesOnlyAfterAnException) {
    ASSERT_EQ(Prepare(ServerNode() + GroupNode() + ValueNode(UINT32_MAX, "counter.1") + ValueNode(2, "static.UINT32")),
              0);
    ASSERT_EQ(Write(UINT32_MAX, 5u), 0);
    EXPECT_THAT(ErrorsDuring([&] { EXPECT_THAT(Tick(), SizeIs(2)), Tick(); }),
                ElementsAre("HV_OPC: OPC write value failed! (node 4294967295)"));

    ASSERT_EQ(Write(2, 5u), 0);
    m_backend->Throw("write");
    EXPECT_THAT(Tick(), Contains(Pair(2, 0)));
    m_backend->ClearFaults();
    EXPECT_THAT(Tick(), Contains(Pair(2, 5)));
}

TEST_F(Nodes, TracesEachSpellOfFailedReadsOnce) {
    const std::string progId = "%s" + std::string(kLongestTextParameter - 2, 'x');
    const Lines once{"HV_OPC: OPC read group failed! (server " + progId + ")"};
    const auto twoTicks = [&](HRESULT result) { return ErrorsDuring([&] { Tick(result), Tick(result); }); };
    m_backend->List(platform::FromUtf8(progId), WTEXT("localhost"));
    ASSERT_EQ(Prepare(ServerNode("localhost", progId) + GroupNode() + ValueNode(1, "counter.1")), 0);

    m_backend->Fail("read");
    EXPECT_EQ(twoTicks(E_FAIL), once);
    m_backend->ClearFaults();
    EXPECT_THAT(twoTicks(S_OK), IsEmpty());
    m_backend->Throw("read");
    EXPECT_EQ(twoTicks(E_FAIL), once);
    ASSERT_EQ(PrepareAcquisition(0), 0);
    EXPECT_EQ(twoTicks(E_FAIL), once);
}

TEST_F(Nodes, ATickRespectsItsFlagsAndClearsThemHoweverItEnds) {
    ASSERT_EQ(Prepare(ServerNode() + GroupNode() + ValueNode(1, "static.UINT32")), 0);
    m_backend->Fail("read");
    ASSERT_EQ(Write(1, 5u), 0);
    EXPECT_THAT(Tick(E_FAIL), IsEmpty());
    m_backend->ClearFaults();
    EXPECT_THAT(Tick(), ElementsAre(Pair(1, 5)));

    GroupAt(0).SetTimerBusy(true);
    EXPECT_THAT(ErrorsDuring([&] { Tick(E_FAIL); }),
                ElementsAre("HV_OPC: [CHVOPCGroup][DoTimer] Error: Timer not yet finished"));

    GroupAt(0).RequestStop();
    ASSERT_EQ(Write(1, 6u), 0);
    EXPECT_THAT(Tick(), IsEmpty());
    StartAcquisition(0);
    ASSERT_TRUE(Eventually([&] { return !m_deliveries.Of(1).empty(); }));
    EXPECT_EQ(m_deliveries.Of(1).front().As<uint32_t>(), 6u);
}

TEST_F(Nodes, ACallbackThatThrowsEndsTheTickUnlessItWasGivenAText) {
    m_backend->Serve(WTEXT("text"), Variant(WStringView(WTEXT("ab\0cd"), 5)));
    ASSERT_EQ(Prepare(ServerNode() + GroupNode() + ValueNode(1, "text", "String") + ValueNode(2, "counter.1") +
                      ValueNode(3, "counter.2")),
              0);
    SetCallbacks([](auto... arguments) { Deliveries::Collect(arguments...), throw 1; }, nullptr, nullptr, nullptr);
    EXPECT_THAT(ErrorsDuring([] { EXPECT_EQ(GroupAt(0).DoTimer(), E_FAIL); }), IsEmpty());
    EXPECT_THAT(m_deliveries.Take(), ElementsAre(FieldsAre(1, _, std::string("a\0b\0\0\0", 6)), FieldsAre(2, _, _)));

    SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    EXPECT_THAT(Tick(), IsEmpty());
}

TEST_F(Nodes, TheServersOwnTickReadsValuesByPosition) {
    // The factories put no values directly under a server, so this one borrows those of a group.
    struct Borrower : CHVOPCSystem {
        uint16_t GetChildNodeCount() const override { return GroupAt(0).GetChildNodeCount(); }
        CNode* GetChildNode(uint16_t index) const override { return GroupAt(0).GetChildNode(index); }
    } server;
    ASSERT_EQ(InitHardware(ConfigurationFile(ServerNode() + GroupNode() + ValueNode(1, "maths.sin", "Float64") +
                                             ValueNode(2, "off") + kInactive + ValueNode(3, "static.INT16", "INT16") +
                                             ValueNode(4, "static.String", "String")),
                           0),
              0);
    server.SetOpcServerName(WTEXT("HV.Simulation.DA.1"));
    ASSERT_EQ(server.ConnectServer(0), S_OK);
    for (const WCHAR* id : {WTEXT("maths.sin"), WTEXT("static.INT16"), WTEXT("static.String")})
        OPCAddServerValue(0, id);

    const int16_t written = -2;
    EXPECT_EQ(server.DispatchValue(3, sizeof written, &written), Dispatch::Taken);
    EXPECT_EQ(server.DoTimer(), S_OK);
    EXPECT_THAT(m_deliveries.Take(), ElementsAre(FieldsAre(3, _, BytesOf(written)), FieldsAre(4, _, SizeIs(16))));
}
