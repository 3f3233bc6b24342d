#include <fstream>
#include <future>
#include <thread>

#include "client/opc_client.h"
#include "hvopc_client.h"
#include "tests/support/fake_backend.h"

using namespace OpcKitClient;
using namespace testing;
using platform::ToUtf8;

namespace {

const std::string kItemHeading = " \nRead item synchronously using subscription \n";

class Sample : public BackendTest {
protected:
    Sample() {
        const auto at = [](int second) { return DateTime(DateTime::TimePoint(std::chrono::seconds(second))); };
        m_backend->Serve(WTEXT("maths.sin"), platform::MakeVariant(0.5));
        m_backend->ServeCondition({.state = 7,
                                   .quality = kQualityGood,
                                   .activeTime = at(1),
                                   .inactiveTime = at(2),
                                   .ackTime = at(3),
                                   .acknowledgerId = WString(300, 'x'),
                                   .acknowledgerComment = WTEXT("Grüße ✓ 100%s"),
                                   .subConditionActiveTime = at(4),
                                   .activeName = WTEXT("name"),
                                   .activeDescription = WTEXT("description"),
                                   .activeDefinition = WTEXT("definition"),
                                   .activeSeverity = 900,
                                   .names = {WTEXT("low"), WTEXT("high")},
                                   .definitions = {WTEXT("< 1")},
                                   .descriptions = {WTEXT("too low")},
                                   .severities = {100}});
    }
    ~Sample() override { EXPECT_EQ(Stop(), 1); }

    // A busy machine may get further passes in before Stop.
    static void ExpectReportOf(const std::string& pass) {
        std::ostringstream report;
        report << std::ifstream("ClientDll.txt").rdbuf();
        std::string expected = pass;
        while (expected.size() < report.str().size())
            expected += pass;
        EXPECT_EQ(report.str(), expected);
    }

    static std::string OutputOfReadItem() {
        internal::CaptureStdout();
        OPCReadItem();
        return internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(Sample, WritesAFullReportOnEveryRun) {
    const std::string pass = kItemHeading +
                             "maths.sin - 0.5 (quality 192, 1970-01-01T00:00:00.000Z)\n"
                             "\n"
                             "The condition state is: \n"
                             " Source Path: computer.clock.time slot 1 \n"
                             " Condition Name: between \n"
                             " State:  ACT ENA ACK\n"
                             " Quality: 192\n"
                             " ActiveTime: 1970-01-01T00:00:01.000Z\n"
                             " InactiveTime: 1970-01-01T00:00:02.000Z\n"
                             " AckTime: 1970-01-01T00:00:03.000Z\n"
                             " Ack id: " +
                             std::string(190, 'x') +
                             "\n"
                             " Ack comment: Grüße ✓ 100%s\n"
                             " Active subcondition time: 1970-01-01T00:00:04.000Z\n"
                             " Active subcondition name: name\n"
                             " Active subcondition description: description\n"
                             " Active subcondition definition: definition\n"
                             " Active subcondition severity: 900\n"
                             " Number of subconditions: 2\n"
                             "\tSubcondition name: low\n"
                             "\tSubcondition definition: < 1\n"
                             "\tActive subcondition description: too low\n"
                             "\tSubcondition severity: 100\n"
                             "\tSubcondition name: high\n"
                             "\tSubcondition definition: \n"
                             "\tActive subcondition description: \n"
                             "\tSubcondition severity: 0\n"
                             "\n";
    for (size_t run = 1; run <= 2; ++run) {
        WriteAll("ClientDll.txt", "an earlier report");
        m_backend->ForgetCalls();
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(Start(), 0);
        m_backend->RequestShutdown(WTEXT("closing time"));
        ASSERT_TRUE(Eventually([&] { return m_backend->Calls("condition").size() >= run; }));
        EXPECT_EQ(OpcServerInitiatedShutdown(), 0);
        EXPECT_EQ(Stop(), 1);

        ExpectReportOf(pass);
        EXPECT_THAT(m_backend->Calls("initialize"), SizeIs(1));
        EXPECT_THAT(m_backend->Calls("refresh"), SizeIs(1));
        EXPECT_EQ(OpcClient::getOpcClient(), nullptr);
    }
}

TEST_F(Sample, StopWaitsForThePassInProgressBeforeItDisconnects) {
    const auto gate = m_backend->Hold("read");
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(gate->WaitUntilReached());
    auto stop = std::async(std::launch::async, Stop);
    EXPECT_EQ(stop.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_THAT(m_backend->Calls("close"), IsEmpty());
    gate->Open();
    stop.get();
    EXPECT_THAT(ReadAll("ClientDll.txt"), HasSubstr("Number of subconditions"));
}

// Its caller may unload the library next, so it is not enough that the report is complete.
TEST_F(Sample, StopWaitsUntilTheThreadHasEnded) {
    static std::atomic<bool> ended;
    struct Straggler {
        ~Straggler() { std::this_thread::sleep_for(std::chrono::milliseconds(100)), ended = true; }
    };
    ended = false;
    m_backend->On("read", [] {
        thread_local const Straggler straggler;
        return S_OK;
    });
    ASSERT_EQ(Start(), 0);
    Stop();
    EXPECT_TRUE(ended);
}

TEST_F(Sample, GoesOnAfterAnException) {
    m_backend->Throw("read");
    m_backend->Throw("condition");
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(Eventually([&] { return m_backend->Calls("condition").size() >= 2; }));
    Stop();
    ExpectReportOf("Read failed\nGet condition state failed!\n\n");
}

TEST_F(Sample, ReportsEachFailureInItsOwnWords) {
    OpcClient* client = OpcClient::startOpcClient();
    EXPECT_EQ(ToUtf8(client->getSampleConditionState()), "");
    ASSERT_EQ(client->initializeSampleDaObjects() | client->initializeSampleAeObjects(), 0);
    m_backend->Serve(WTEXT("maths.sin"), VARIANT{});
    EXPECT_EQ(ToUtf8(client->readSampleItemValue()), kItemHeading + "Read failed");
    m_backend->Fail("");
    EXPECT_EQ(ToUtf8(client->readSampleItemValue()), "Read failed");
    EXPECT_EQ(ToUtf8(client->getSampleConditionState()), "Get condition state failed!\n");
}

TEST_F(Sample, NamesTheBitsOfAState) {
    for (const auto& [state, text] : {std::pair{0u, "DIS"}, {0x2u, " ACT"}, {0x5u, " ENA ACK"}, {0x8u, ""}})
        EXPECT_EQ(ToUtf8(OpcClient::sampleStateToString(tagEnumConditionState{state})), text);
}

TEST_F(Sample, AFailedStartSaysSoAndTheNextOneLeaksNothing) {
    m_backend->Fail("initialize");
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(OpcClient::getOpcClient(), nullptr);

    m_backend->ClearFaults();
    m_backend->Fail("connect ", kUnknownServer);
    EXPECT_EQ(Start(), kUnknownServer);
    EXPECT_EQ(m_backend->OpenObjects(), 1);
    EXPECT_FALSE(std::filesystem::exists("ClientDll.txt"));

    m_backend->ClearFaults();
    std::filesystem::create_directory("ClientDll.txt");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(Start(), E_FAIL);
        EXPECT_EQ(m_backend->OpenObjects(), 3);
    }
}

TEST_F(Sample, ReadItemSpeaksOnlyOfSuccess) {
    EXPECT_EQ(OutputOfReadItem(), " \nRead item \n");
    for (const auto& [step, staysInitialised] : {std::pair{"initialize", false}, {"connect", true}, {"read", false}}) {
        m_backend->Fail(step);
        EXPECT_EQ(OutputOfReadItem(), "") << step;
        EXPECT_EQ(getApplication()->isConnected(), staysInitialised) << step;
        m_backend->ClearFaults();
    }
    m_backend->Serve(WTEXT("maths.sin"), platform::MakeVariant(0.5), kQualityBad);
    EXPECT_EQ(OutputOfReadItem(), "");
}
