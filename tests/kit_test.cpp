#include <cmath>
#include <future>

#include "client/kit/data_access.h"
#include "client/kit/server_browser.h"
#include "client/kit/simulated/ae_server.h"
#include "client/kit/simulated_servers.h"
#include "tests/support/fake_backend.h"

using namespace OpcKitClient;
using namespace testing;
using platform::DataAs;
using platform::MakeVariant;
using platform::ToUtf8;

namespace {

class Kit : public BackendTest {
protected:
    Kit() { getApplication()->initialize(); }
    ~Kit() override { getApplication()->terminate(); }

    HRESULT Connect() { return m_session.connect(true, false, nullptr); }

    // Null if the item failed.
    std::unique_ptr<ValueQT> Read(const WString& id) {
        ValueList values;
        std::vector<HRESULT> results;
        EXPECT_GE(m_session.read(0, {id}, {{}}, values, results, nullptr), 0);
        EXPECT_EQ(values[0] != nullptr, SUCCEEDED(results[0]));
        return std::move(values[0]);
    }

    // The item's own result.
    HRESULT Write(const WString& id, const VARIANT& data) {
        const ValueQT value(data, kQualityNotSet, DateTime());
        std::vector<HRESULT> results;
        m_session.write({id}, {{}}, {&value}, results, nullptr);
        return results[0];
    }

    DaSession m_session{kSimulatedDaServerUrl};
};

HRESULT ReadItem(DaItem& item) {
    ValueQT value;
    HRESULT result = S_OK;
    item.read(0, value, result, nullptr);
    return result;
}

void TraceLine(tagEnumTraceLevel level, const WString& message) {
    getApplication()->trace(level, kTraceGroupKit, WTEXT("test"), WTEXT("%s"), message.c_str());
}

}  // namespace

TEST(SimulatedServer, IsListedOnlyForTheLocalHost) {
    for (const WString host : {WTEXT(""), WTEXT("localhost"), WTEXT("LocalHost"), WTEXT("127.0.0.1")}) {
        std::vector<ServerUrl> servers;
        ASSERT_EQ(makeSimulatedBackend()->browse(host, servers), S_OK);
        EXPECT_THAT(ToUtf8(servers.at(0).toString()), StartsWith("opcda://" + ToUtf8(host) + "/HV.Simulation.DA.1/{"));
    }
    std::vector<ServerUrl> servers;
    EXPECT_LT(makeSimulatedBackend()->browse(WTEXT("elsewhere"), servers), 0);
    EXPECT_THAT(servers, IsEmpty());
}

TEST(SimulatedServer, HasAConditionThatFollowsTheClock) {
    for (const auto& [second, state, name] : {std::tuple{9, 0x5u, "second half"},
                                              {10, 0x3u, "first half"},
                                              {20, 0x3u, "second half"},
                                              {30, 0x5u, "second half"}}) {
        const ConditionFields fields = simulatedConditionAt(DateTime::TimePoint(std::chrono::seconds(600 + second)));
        EXPECT_EQ(fields.state, state) << second;
        EXPECT_EQ(ToUtf8(fields.activeName), name) << second;
    }
}

TEST_F(Kit, TheSimulatedServerConvertsAWriteByItsTagOrRefusesIt) {
    ASSERT_EQ(Connect(), S_OK);
    for (const auto& [id, written, stored] :
         {std::tuple{WTEXT("static.Float"), MakeVariant(3), MakeVariant(3.0f)},
          {WTEXT("static.INT16"), MakeVariant(-2.6), MakeVariant<int16_t>(-3)},
          {WTEXT("static.Bool"), MakeVariant(0.5f), platform::MakeBoolVariant(true)}}) {
        EXPECT_EQ(Write(id, written), S_OK);
        EXPECT_EQ(Read(id)->getData().vt, stored.vt);
        EXPECT_EQ(Read(id)->getData().llVal, Variant(stored).llVal);
    }
    for (const auto& [id, written, refusal] : {std::tuple{WTEXT("static.UINT8"), MakeVariant(256), kOutOfRange},
                                               {WTEXT("static.UINT32"), MakeVariant(-1), kOutOfRange},
                                               {WTEXT("static.INT32"), MakeVariant(NAN), kOutOfRange},
                                               {WTEXT("static.Float"), MakeVariant(1e300), kOutOfRange},
                                               {WTEXT("static.INT32"), VARIANT{}, kBadType},
                                               {WTEXT("maths.sin"), MakeVariant(1), kBadRights},
                                               {WTEXT("counter.x"), MakeVariant(1), kUnknownItem}})
        EXPECT_EQ(Write(id, written), refusal) << ToUtf8(id);
    EXPECT_EQ(DataAs<float>(Read(WTEXT("static.Float"))->getData()), 3.0f);
}

TEST_F(Kit, DeliversOnlyMeasurements) {
    ASSERT_EQ(Connect(), S_OK);
    const struct {
        const WCHAR* id;
        VARIANT value;
        uint16_t quality;
        VARTYPE announced;
        bool delivered;
    } cases[] = {
        {WTEXT("good, overridden"), MakeVariant(1), 0xD8, VT_I4, true},
        {WTEXT("uncertain"), MakeVariant(1), 0x44, VT_I4, true},
        {WTEXT("bad"), MakeVariant(1), 0x1C, VT_I4, false},
        {WTEXT("empty"), VARIANT{}, 0xC0, VT_EMPTY, false},
        {WTEXT("array"), MakeVariant(0, VT_ARRAY | VT_I4), 0xC0, VT_ARRAY | VT_I4, false},
        {WTEXT("not as announced"), MakeVariant(1), 0xC0, VT_R4, false},
        {WTEXT("not announced"), MakeVariant(1), 0xC0, VT_EMPTY, true},
    };
    for (const auto& item : cases) {
        m_backend->Serve(item.id, item.value, item.quality, item.announced);
        EXPECT_EQ(Read(item.id) != nullptr, item.delivered) << ToUtf8(item.id);
    }

    m_backend->Serve(WTEXT("dirty"), MakeVariant(0x1122334455667788, VT_UI2));
    EXPECT_EQ(Read(WTEXT("dirty"))->getData().llVal, 0x7788);
}

TEST_F(Kit, TracesAnUnknownItemOnceAndNeverAsksForIt) {
    DaSubscription mixed(1, &m_session), useless(1, &m_session);
    DaItem unknown(WTEXT("100% unknown"), &mixed), known(WTEXT("counter.1"), &mixed), alone(WTEXT("x"), &useless);
    StartTrace();
    ASSERT_EQ(Connect(), S_OK);

    ValueList values;
    std::vector<HRESULT> results;
    EXPECT_EQ(mixed.read(0, {&unknown, &known, &alone}, values, results, nullptr), S_FALSE);
    EXPECT_THAT(results, ElementsAre(kUnknownItem, S_OK, kInvalidHandle));
    EXPECT_THAT(values, ElementsAre(IsNull(), NotNull(), IsNull()));
    EXPECT_EQ(ReadItem(alone), kUnknownItem);

    EXPECT_THAT(m_backend->Calls("addItems"), ElementsAre("addItems 100% unknown counter.1", "addItems x"));
    EXPECT_THAT(m_backend->Calls("read"), ElementsAre("read counter.1"));
    EXPECT_THAT(TakeTrace(), ElementsAre(AllOf(StartsWith("0 "), HasSubstr("100% unknown")), HasSubstr("\"x\"")));
}

TEST_F(Kit, AConnectThatFailsHalfWayLeavesNothingOpen) {
    DaSubscription first(1, &m_session), second(2, &m_session);
    DaItem one(WTEXT("counter.1"), &first), two(WTEXT("counter.2"), &second);
    for (const char* step : {"connect", "addGroup 2", "addItems counter.2"}) {
        m_backend->Fail(step, kHostUnavailable);
        EXPECT_EQ(Connect(), kHostUnavailable) << step;
        m_backend->Throw(step);
        EXPECT_ANY_THROW(Connect()) << step;
        EXPECT_EQ(m_backend->OpenObjects(), 0) << step;
        EXPECT_LT(ReadItem(one), 0) << step;
        m_backend->ClearFaults();
    }
    ASSERT_EQ(Connect(), S_OK);
    EXPECT_EQ(ReadItem(two), S_OK);
}

TEST_F(Kit, ObjectsMayGoInAnyOrderAndAfterTheApplication) {
    std::array order{0, 1, 2, 3};
    do {
        getApplication()->initialize();
        auto session = std::make_unique<DaSession>(kSimulatedDaServerUrl);
        auto group = std::make_unique<DaSubscription>(1, session.get());
        auto item = std::make_unique<DaItem>(WTEXT("counter.1"), group.get());
        ASSERT_EQ(session->connect(true, false, nullptr), S_OK);
        const std::function<void()> steps[] = {[&] { session.reset(); }, [&] { group.reset(); }, [&] { item.reset(); },
                                               [] { getApplication()->terminate(), releaseApplication(); }};
        for (const int step : order) {
            steps[step]();
            EXPECT_TRUE(!item || FAILED(ReadItem(*item)));
        }
        EXPECT_EQ(m_backend->OpenObjects(), 0);
    } while (std::ranges::next_permutation(order).found);
}

TEST_F(Kit, AddsAnIdOnceAndASlowOneHoldsUpNoOther) {
    ASSERT_EQ(Connect(), S_OK);
    m_backend->Fail("addItems");
    EXPECT_LT(Write(WTEXT("static.INT8"), MakeVariant(1)), 0);
    m_backend->ClearFaults();
    m_backend->ForgetCalls();

    const auto gate = m_backend->Hold("addItems static.INT32");
    const auto writeSlowItem = [this] { return Write(WTEXT("static.INT32"), MakeVariant(1)); };
    auto first = std::async(std::launch::async, writeSlowItem), second = std::async(std::launch::async, writeSlowItem);
    ASSERT_TRUE(gate->WaitUntilReached());
    EXPECT_EQ(Write(WTEXT("static.INT8"), MakeVariant(1)), S_OK);
    EXPECT_TRUE(Read(WTEXT("static.INT8")));
    gate->Open();

    EXPECT_EQ(first.get(), S_OK);
    EXPECT_EQ(second.get(), S_OK);
    EXPECT_THAT(m_backend->Calls("add"), ElementsAre("addItems static.INT32", "addItems static.INT8"));
}

TEST_F(Kit, BuffersTheTraceUntilAFailureOrTheEnd) {
    StartTrace();
    TraceLine(tagEnumTraceLevel::Debug, WTEXT("Grüße %s"));
    EXPECT_EQ(ReadAll("trace.txt"), "");
    TraceLine(tagEnumTraceLevel::Error, WTEXT("failure"));
    EXPECT_THAT(SplitLines(ReadAll("trace.txt")),
                ElementsAre(AllOf(StartsWith("20"), EndsWith("Z 3 test: Grüße %s")), EndsWith("Z 0 test: failure")));

    TraceLine(tagEnumTraceLevel::Debug, WTEXT("before"));
    getApplication()->terminate();
    EXPECT_THAT(ReadAll("trace.txt"), EndsWith("before\n"));
    releaseApplication();
    TraceLine(tagEnumTraceLevel::Debug, WTEXT("after"));
    EXPECT_THAT(ReadAll("trace.txt"), EndsWith("after\n"));
}

TEST_F(Kit, KeepsTheTraceWithinItsLimit) {
    constexpr uint32_t kLimit = 1000;
    const auto all = kTraceGroupKit;
    WriteAll("trace.txt", std::string(kLimit - 1, '\n'));
    getApplication()->enableTracing(all, all, all, all, WTEXT("trace.txt"), kLimit, 0);
    for (size_t length = 0; length < 2 * kLimit; length += 37) {
        TraceLine(tagEnumTraceLevel::Debug, WString(length, 'x'));
        TraceLine(tagEnumTraceLevel::Error, WTEXT("newest"));
        ASSERT_LE(std::filesystem::file_size("trace.txt"), kLimit);
        ASSERT_THAT(ReadAll("trace.txt"), EndsWith("newest\n"));
    }

    getApplication()->enableTracing(all, all, all, all, WTEXT("missing\\trace.txt"), kLimit, 0);
    EXPECT_FALSE(getApplication()->isTracing(tagEnumTraceLevel::Error, all));
}
