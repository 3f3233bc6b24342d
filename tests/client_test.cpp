// The flat functions, through the built library.
#include <future>
#include <limits>
#include <thread>

#include "hvopc_client.h"
#include "platform/files.h"
#include "tests/support/fake_backend.h"

using namespace testing;
using platform::MakeVariant;
using platform::ToUtf8;

namespace {

constexpr const WCHAR* kHost = WTEXT("localhost");
constexpr const WCHAR* kProgId = WTEXT("HV.Simulation.DA.1");

class Client : public BackendTest {
protected:
    Client() { EXPECT_EQ(OPCInit(), 0); }
    ~Client() override { EXPECT_EQ(OPCDeInit(), 1); }

    // Connects server 0, with these items both in group 0 and at server level.
    static void Connect(std::initializer_list<const WCHAR*> ids) {
        ASSERT_EQ(OPCDeleteAllServer(), 0);
        ASSERT_EQ(OPCAddServer(kHost, kProgId), 0);
        ASSERT_EQ(OPCAddGroup(0, 100), 0);
        for (int32_t index = 0; const WCHAR* id : ids) {
            ASSERT_EQ(OPCAddGroupValue(0, 0, id), index);
            ASSERT_EQ(OPCAddServerValue(0, id), index++);
        }
        ASSERT_EQ(OPCPrepareRead(0), 0);
    }

    static void ReadBoth() {
        ASSERT_EQ(OPCReadGroup(0, 0), 0);
        ASSERT_EQ(OPCRead(0), 0);
    }

    // The answer of the group's getter and the server's, which must agree and leave the variable alone if they fail.
    static int32_t Answer(int32_t index) {
        int32_t fromGroup = -7, fromServer = -7;
        const int32_t answer = OPCGroupGetINT32(0, 0, index, &fromGroup);
        EXPECT_EQ(OPCGetINT32(0, index, &fromServer), answer);
        EXPECT_EQ(fromGroup == -7 && fromServer == -7, answer != 0);
        return answer;
    }

    template <class Number>
    void ExpectRoundTrip(const WCHAR* id, VARTYPE tag, uint8_t (*set)(int32_t, const WCHAR*, Number),
                         int32_t (*groupGet)(int32_t, int32_t, int32_t, Number*),
                         int32_t (*get)(int32_t, int32_t, Number*) = nullptr) {
        using Limits = std::numeric_limits<Number>;
        SCOPED_TRACE(ToUtf8(id));
        Connect({id});
        for (const Number written : {Limits::lowest(), Limits::max(), Limits::denorm_min(), Number{1}, Number(-2)}) {
            EXPECT_EQ(set(0, id, written), 1);
            EXPECT_EQ(m_backend->LastWritten().vt, tag);
            ReadBoth();
            Number fromGroup{}, fromServer = get ? Number{} : written;
            EXPECT_EQ(groupGet(0, 0, 0, &fromGroup), 0);
            EXPECT_EQ(get ? get(0, 0, &fromServer) : 0, 0);
            EXPECT_EQ(fromGroup, written);
            EXPECT_EQ(fromServer, written);
        }
    }
};

}  // namespace

TEST_F(Client, ReadsBackTheExtremesOfEveryType) {
    ExpectRoundTrip(WTEXT("static.INT8"), VT_I1, OPCSetINT8, OPCGroupGetINT8, OPCGetINT8);
    ExpectRoundTrip(WTEXT("static.UINT8"), VT_UI1, OPCSetUINT8, OPCGroupGetUINT8, OPCGetUINT8);
    ExpectRoundTrip(WTEXT("static.INT16"), VT_I2, OPCSetINT16, OPCGroupGetINT16, OPCGetINT16);
    ExpectRoundTrip(WTEXT("static.UINT16"), VT_UI2, OPCSetUINT16, OPCGroupGetUINT16, OPCGetUINT16);
    ExpectRoundTrip(WTEXT("static.INT32"), VT_I4, OPCSetINT32, OPCGroupGetINT32, OPCGetINT32);
    ExpectRoundTrip(WTEXT("static.UINT32"), VT_UI4, OPCSetUINT32, OPCGroupGetUINT32, OPCGetUINT32);
    ExpectRoundTrip(WTEXT("static.Float"), VT_R4, OPCSetFloat, OPCGroupGetFloat, OPCGetFloat);
    ExpectRoundTrip(WTEXT("static.Float64"), VT_R8, OPCSetFloat64, OPCGroupGetFloat64);
}

TEST_F(Client, WritesAnyBoolButZeroAsTrue) {
    Connect({WTEXT("static.Bool")});
    for (const int32_t written : {1, 0, -1, 65536}) {
        EXPECT_EQ(OPCSetBool(0, WTEXT("static.Bool"), written), 1);
        EXPECT_EQ(m_backend->LastWritten().vt, VT_BOOL);
        EXPECT_EQ(platform::DataAs<VARIANT_BOOL>(m_backend->LastWritten()), written ? VARIANT_TRUE : VARIANT_FALSE);
        ReadBoth();
        int32_t fromGroup = 7, fromServer = 7;
        EXPECT_EQ(OPCGroupGetBool(0, 0, 0, &fromGroup) + OPCGetBool(0, 0, &fromServer), 0);
        EXPECT_THAT((std::array{fromGroup, fromServer}), Each(written != 0));
    }
}

TEST_F(Client, CopiesTheBytesOfANumberAndNeverConverts) {
    m_backend->Serve(WTEXT("wide"), MakeVariant(0x3F80'8000));
    Connect({WTEXT("wide")});
    ReadBoth();
    int32_t truth = 0;
    uint16_t low = 0;
    float real = 0;
    OPCGroupGetBool(0, 0, 0, &truth), OPCGroupGetUINT16(0, 0, 0, &low), OPCGroupGetFloat(0, 0, 0, &real);
    EXPECT_EQ(truth, -32768);
    EXPECT_EQ(low, 0x8000);
    EXPECT_EQ(real, 1.00390625f);
}

TEST_F(Client, AWiderGetterKeepsTheSignOfASignedInteger) {
    for (const auto& [served, expected] : {std::pair{MakeVariant<int16_t>(-87), -87},
                                           {MakeVariant<int8_t>(-128), -128},
                                           {MakeVariant(0xFFFF'0057, VT_I2), 87},
                                           {MakeVariant<uint16_t>(65449), 65449},
                                           {platform::MakeBoolVariant(true), 65535}}) {
        m_backend->Serve(WTEXT("narrow"), served);
        Connect({WTEXT("narrow")});
        ReadBoth();
        int32_t wide = 0;
        EXPECT_EQ(OPCGroupGetINT32(0, 0, 0, &wide), 0);
        EXPECT_EQ(wide, expected);
    }
}

TEST_F(Client, RefusesFloatingPointAtAnotherWidth) {
    const auto answer = []<class Number>(int32_t (*get)(int32_t, int32_t, int32_t, Number*)) {
        Number number = 7;
        const int32_t result = get(0, 0, 0, &number);
        EXPECT_EQ(number == 7, result != 0);
        return result;
    };
    // The answers for Float, Float64, Bool, INT16 and UINT32.
    for (const auto& [id, answers] : {std::pair{WTEXT("static.Float"), std::array{0, 2, 2, 2, 0}},
                                      {WTEXT("static.Float64"), {2, 0, 2, 2, 2}},
                                      {WTEXT("static.Bool"), {2, 2, 0, 0, 0}},
                                      {WTEXT("static.UINT8"), {2, 2, 0, 0, 0}},
                                      {WTEXT("static.INT32"), {0, 2, 0, 0, 0}}}) {
        SCOPED_TRACE(ToUtf8(id));
        Connect({id});
        ReadBoth();
        EXPECT_EQ((std::array{answer(OPCGroupGetFloat), answer(OPCGroupGetFloat64), answer(OPCGroupGetBool),
                              answer(OPCGroupGetINT16), answer(OPCGroupGetUINT32)}),
                  answers);
        EXPECT_EQ(Answer(0), answers.back());
    }
}

TEST_F(Client, KeepsTextsAndNumbersApart) {
    m_backend->Serve(WTEXT("null text"), MakeVariant(int64_t{0}, VT_BSTR));
    Connect({WTEXT("static.String"), WTEXT("null text"), WTEXT("counter.1")});
    ReadBoth();
    const WCHAR *text = nullptr, *empty = nullptr;
    ASSERT_EQ(OPCGroupGetString(0, 0, 0, &text), 0);
    ASSERT_EQ(OPCGetString(0, 1, &empty), 0);
    EXPECT_EQ(OPCGroupGetString(0, 0, 2, &text), 2);
    EXPECT_EQ(Answer(0), 2);

    EXPECT_EQ(ToUtf8(platform::TextOf(const_cast<BSTR>(text))), "Grüße ✓");
    EXPECT_EQ(ToUtf8(empty), "");
    EXPECT_EQ(SysStringLen(const_cast<BSTR>(empty)), 0u);
}

TEST_F(Client, TellsOfEveryWriteThatDidNotHappen) {
    Connect({});
    EXPECT_EQ(OPCSetFloat64(0, WTEXT("maths.sin"), 1), 0);
    EXPECT_EQ(OPCSetINT32(0, WTEXT("unknown"), 1), 0);
    EXPECT_EQ(OPCSetINT32(0, WTEXT("static.UINT8"), 256), 0);
    EXPECT_EQ(OPCSetINT32(0, WTEXT("static.UINT8"), 255), 1);
    m_backend->Fail("write");
    EXPECT_EQ(OPCSetINT32(0, WTEXT("static.UINT8"), 255), 0);
    m_backend->ClearFaults();
    EXPECT_EQ(OPCFinishRead(0), 0);
    EXPECT_EQ(OPCSetINT32(0, WTEXT("static.UINT8"), 255), 0);
}

TEST_F(Client, AFailedReadSaysSoAndLeavesNoEarlierValue) {
    Connect({WTEXT("unknown"), WTEXT("counter.1")});
    EXPECT_EQ(Answer(1), 1);
    ReadBoth();
    EXPECT_THAT((std::array{Answer(-1), Answer(0), Answer(1), Answer(2)}), ElementsAre(1, 2, 0, 1));

    m_backend->Fail("read");
    StartTrace();
    EXPECT_EQ(OPCReadGroup(0, 0), -1);
    EXPECT_EQ(OPCRead(0), -1);
    EXPECT_EQ(Answer(1), 2);
    EXPECT_THAT(TakeTrace(), Contains("0 HV_OPC_DaSubscription::Read: Read failed: Result = -2147467259"));

    m_backend->ClearFaults();
    ReadBoth();
    m_backend->Throw("read");
    EXPECT_EQ(OPCReadGroup(0, 0), -1);
    EXPECT_ANY_THROW(OPCRead(0));
    EXPECT_EQ(Answer(1), 2);
}

TEST_F(Client, FinishTakesEveryItemOffTheServerAndTellsOfAFailedDisconnect) {
    Connect({WTEXT("counter.1"), WTEXT("counter.2"), WTEXT("counter.3")});
    ReadBoth();
    m_backend->Throw("removeItem counter.1");
    m_backend->Fail("removeItem counter.2", -5);
    m_backend->Fail("close localhost");
    StartTrace();
    EXPECT_EQ(OPCFinishRead(0), -1);
    EXPECT_THAT(m_backend->Calls("removeItem"), SizeIs(3));
    EXPECT_THAT(TakeTrace(),
                IsSupersetOf({"0 HV_OPC_DaSubscription::HV_OPC_DaSubscription: Exception",
                              "0 HV_OPC_DaSubscription::RemoveDaItems: removeDaItem failed, lResut = -5"}));
    EXPECT_EQ(m_backend->OpenObjects(), 0);
    EXPECT_EQ(Answer(0), 0);
    EXPECT_EQ(OPCFinishRead(0), 0);
    EXPECT_EQ(OPCReadGroup(0, 0), -1);
    EXPECT_EQ(OPCRead(0), -1);

    ASSERT_EQ(OPCPrepareRead(0), 0);
    ReadBoth();
    EXPECT_EQ(Answer(2), 0);
}

TEST_F(Client, RefusesBadIndexesAndNullPointers) {
    Connect({WTEXT("counter.1")});
    ReadBoth();
    int32_t value = 7;
    const WCHAR* id = WTEXT("static.INT32");
    for (const int32_t bad : {-1, 1, INT32_MIN}) {
        EXPECT_THAT((std::array{OPCAddGroup(bad, 1), OPCAddGroupValue(bad, 0, id), OPCAddGroupValue(0, bad, id),
                                OPCAddServerValue(bad, id), OPCPrepareRead(bad), OPCRead(bad), OPCReadGroup(bad, 0),
                                OPCReadGroup(0, bad), OPCFinishRead(bad)}),
                    Each(-1));
        EXPECT_THAT((std::array{OPCGetINT32(bad, 0, &value), OPCGroupGetINT32(bad, 0, 0, &value),
                                OPCGroupGetINT32(0, bad, 0, &value)}),
                    Each(1));
        EXPECT_EQ(OPCSetINT32(bad, id, 1), 0);
    }
    EXPECT_EQ(value, 7);

    EXPECT_THAT((std::array{OPCAddServer(nullptr, kProgId), OPCCheckServer(kHost, nullptr),
                            OPCAddGroupValue(0, 0, nullptr), OPCAddServerValue(0, nullptr)}),
                Each(-1));
    EXPECT_THAT((std::array{OPCGetINT8(0, 0, nullptr), OPCGroupGetUINT16(0, 0, 0, nullptr)}), Each(1));
    EXPECT_EQ(OPCSetINT32(0, nullptr, 1), 0);
    EXPECT_EQ(ToUtf8(OPCReadServer(nullptr)), "");
    EXPECT_EQ(OPCAddGroupValue(0, 0, id), 1);
}

TEST_F(Client, AnswersFixedResultsUnlessInitialised) {
    Connect({WTEXT("counter.1")});
    m_backend->Fail("initialize");
    m_backend->Throw("terminate");
    EXPECT_EQ(OPCInit(), 1);
    EXPECT_EQ(m_backend->OpenObjects(), 0);

    int32_t value = 7;
    EXPECT_THAT((std::array{OPCTerminate(), OPCDeleteAllServer(), OPCAddServer(kHost, kProgId), OPCAddGroup(0, 1),
                            OPCAddGroupValue(0, 0, kHost), OPCAddServerValue(0, kHost), OPCPrepareRead(0)}),
                Each(-1));
    EXPECT_THAT((std::array{OPCDeInit(), OPCCheckServer(kHost, kProgId), OPCRead(0), OPCReadGroup(0, 0),
                            OPCFinishRead(0), OPCGetINT32(0, 0, &value), OPCGroupGetINT32(0, 0, 0, &value)}),
                Each(1));
    EXPECT_EQ(OPCSetUINT8(0, WTEXT("static.UINT8"), 1), 0);
    EXPECT_EQ(value, 7);
}

TEST_F(Client, KeepsItsServersOverASecondInitButNotOverTerminate) {
    Connect({WTEXT("counter.1")});
    EXPECT_EQ(OPCInit(), 0);
    ReadBoth();
    EXPECT_EQ(OPCTerminate(), 0);
    EXPECT_EQ(m_backend->OpenObjects(), 0);
    EXPECT_EQ(OPCAddServer(kHost, kProgId), 0);
    EXPECT_LT(OPCPrepareRead(0), 0);
    EXPECT_EQ(OPCInit(), 0);
    EXPECT_EQ(OPCPrepareRead(0), 0);
}

TEST_F(Client, FindsTheFirstServerOfExactlyThatName) {
    m_backend->List(WTEXT("Twin%s"), WTEXT("first"));
    m_backend->List(WTEXT("Twin%s"), WTEXT("second"));
    StartTrace();
    EXPECT_EQ(OPCCheckServer(kHost, WTEXT("Twin%s")), 0);
    EXPECT_THAT(TakeTrace(),
                ElementsAre("2 TOPCCheckServer: Start", "3 OpcClient::getOpcClient: Start",
                            "0 OpcClient::BrowseServer: result = 0", "0 OpcClient::CheckServer: Server found: Twin%s",
                            "0 OpcClient::CheckServer: Server found: Twin%s",
                            "0 OpcClient::CheckServer: Server found: HV.Simulation.DA.1",
                            "0 OpcClient::CheckServer: Server checked: Twin%s"));
    EXPECT_EQ(OPCCheckServer(kHost, WTEXT("twin%s")), -1);
    EXPECT_EQ(OPCAddServer(kHost, WTEXT("Twin")), -1);
    EXPECT_EQ(OPCAddServer(kHost, WTEXT("Twin%s")), 0);
    EXPECT_EQ(OPCAddServer(kHost, WTEXT("Twin%s")), 1);
    EXPECT_EQ(OPCPrepareRead(1), 0);
    EXPECT_THAT(m_backend->Calls("connect"), ElementsAre("connect first"));

    m_backend->Fail("browse", -9);
    EXPECT_EQ(OPCCheckServer(kHost, kProgId), -9);
    EXPECT_EQ(OPCAddServer(kHost, kProgId), -1);
    EXPECT_EQ(ToUtf8(OPCReadServer(kHost)), "");
}

TEST_F(Client, ReadServerNeedsNoInitAndKeepsOneCopyOfEachText) {
    OPCDeInit();
    const WCHAR* first = OPCReadServer(kHost);
    EXPECT_EQ(OPCReadServer(kHost), first);
    m_backend->List(WTEXT("Other"), kHost);
    EXPECT_EQ(ToUtf8(OPCReadServer(kHost)), "Other");
    EXPECT_EQ(ToUtf8(first), "HV.Simulation.DA.1");
}

TEST_F(Client, TracesItsGettersAndItsEnd) {
    m_backend->Serve(WTEXT("answer"), MakeVariant<uint16_t>(42));
    Connect({WTEXT("answer")});
    ReadBoth();
    StartTrace();
    uint16_t word = 65535;
    int8_t signedByte = -128;
    uint8_t letter = 65;
    OPCGroupGetUINT16(0, 0, 0, &word), OPCGetINT8(5, 2, &signedByte), OPCGetUINT8(0, 0, &letter), OPCDeInit();

    Lines trace = TakeTrace();
    EXPECT_EQ(std::erase(trace, "3 OpcClient::getOpcClient: Start"), 4u);
    EXPECT_EQ(
        trace,
        SplitLines(
            R"(3 OpcClient::GroupGetUINT16: Start, i_lServerID = 0, i_lGroupID = 0, i_lValueID = 0, o_uiValue = 65535
3 HV_OPC_DaSession::GroupGetUINT16: Start, i_lGroupID = 0, i_lValueID = 0, o_uiValue = 65535
3 HV_OPC_DaSubscription::GetUINT16: Start, i_lValueID = 0, o_uiValue = 65535
3 HV_OPC_DaSubscription::GetUINT16: lResult = 0
3 HV_OPC_DaSubscription::GetUINT16: Value read:  *o_uiValue = 42
3 OpcClient::GetINT8: Start, i_lServerID = 5i_lValueID = 2o_sValue = -128
3 OpcClient::GetUINT8: Start, i_lServerID = 0i_lValueID = 0o_uiValue = 65
2 OpcDeInit: Start
3 OpcDeInit: Start termination
3 OpcDeInit: Termination finished
3 OpcDeInit: Start destroying OPC client
3 OpcClient::destroyOpcClient: Start
3 OpcClient::destroyOpcClient: Destroyed
2 OpcDeInit: OPC client detroyed)"));
}

TEST_F(Client, TracesToItsFolderOnceThatExists) {
    const std::filesystem::path file = platform::NativePath(WTEXT("C:\\Daten\\Trace.txt"));
    const bool folderIsOurs = std::filesystem::create_directory(file.parent_path());
    EXPECT_EQ(OPCInit(), 0);
    EXPECT_THAT(ReadAll(file), EndsWith(" 0 initialize(): initialize()\n"));
    if (folderIsOurs)
        std::filesystem::remove_all(file.parent_path());
}

TEST_F(Client, ReadsGroupsAndWritesAtOnceWhileOneGroupHangs) {
    constexpr int32_t kGroups = 5;
    ASSERT_EQ(OPCAddServer(kHost, kProgId), 0);
    for (int32_t group = 0; group < kGroups; ++group)
        OPCAddGroupValue(0, OPCAddGroup(0, 1), platform::FromUtf8("counter." + platform::ToDecimal(group)).c_str());
    ASSERT_EQ(OPCPrepareRead(0), 0);
    StartTrace();

    const auto gate = m_backend->Hold("read counter.0");
    auto hanging = std::async(std::launch::async, OPCReadGroup, 0, 0);
    ASSERT_TRUE(gate->WaitUntilReached());
    {
        std::vector<std::jthread> readers;
        for (int32_t group = 1; group < kGroups; ++group) {
            readers.emplace_back([group] {
                for (uint32_t expected = 1, value = 0; expected <= 200; ++expected) {
                    ASSERT_EQ(OPCSetUINT32(0, WTEXT("static.UINT32"), expected), 1);
                    ASSERT_EQ(OPCReadGroup(0, group), 0);
                    ASSERT_EQ(OPCGroupGetUINT32(0, group, 0, &value), 0);
                    ASSERT_EQ(value, expected);
                }
            });
        }
    }
    gate->Open();
    EXPECT_EQ(hanging.get(), 0);
}
