// The built plug-in, loaded at run time, with its timers running.
#include "tests/support/driver.h"

#include <cmath>
#include <future>
#include <thread>

#include "tests/support/fake_backend.h"

using namespace testing;

namespace {

class Driver : public BackendTest, protected LoadedDriver {
protected:
    ~Driver() override { EXPECT_EQ(ExitDriver(0), 0); }

    void Start() {
        ASSERT_EQ(PrepareAcquisition(0), 0);
        ASSERT_EQ(StartAcquisition(0), 0);
    }

    Deliveries m_deliveries;
};

int64_t Now() { return std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(1); }

}  // namespace

TEST_F(Driver, TracesItsVersionAndItsExit) {
    internal::CaptureStderr();
    InitDriver(0, WTEXT("bench"), 0), ExitDriver(0);
    EXPECT_THAT(
        SplitLines(internal::GetCapturedStderr()),
        ElementsAre("bench: info: HV_OPC: Version 01.00.00 Build 2", "bench: info: HV_OPC: ExitDriver: Start OPCDeInit",
                    "bench: info: HV_OPC: ExitDriver: OPCDeInit finished"));
    EXPECT_THAT((std::array{GetPacketValue(0, 0, 0, 0), ExecuteCommand(0, 0, 0, 0)}), Each(E_FAIL));
}

TEST_F(Driver, EveryHardwareFunctionLoadsOnlyItsOwnFiles) {
    for (const auto load : {DetectHardware, InitHardware, ResetHardware, SyncHardware}) {
        EXPECT_EQ(load(ConfigurationFile("driver = '6B2E9A71-0003-2618-7C3F-91D0A5E6B482'"), 0), 0);
        EXPECT_EQ(load(ConfigurationFile("driver = '6B2E9A71-0003-2618-7C3F-91D0A5E6B483'"), 0), E_FAIL);
    }
}

TEST_F(Driver, WritesEveryTypeBeforeTheReadAndDeliversItWithOneTimeStamp) {
    Load(ServerNode() + GroupNode() + TypedValues() + ValueNode(99, "static.String", "String"));
    std::vector<std::string> expected;
    for (uint32_t id = 0; const TypedSample& sample : kTypedSamples) {
        EXPECT_EQ(Write(id++, sample.type == "Bool" ? "\x05" : sample.bytes), 0) << sample.type;
        expected.push_back(sample.bytes);
    }
    expected.emplace_back(reinterpret_cast<const char*>(WTEXT("Grüße ✓")), 16);

    int64_t earliest = Now();
    Start();
    ASSERT_TRUE(m_deliveries.WaitForMore(99, 2));
    StopAcquisition(0);

    const std::vector<Delivery> all = m_deliveries.Take();
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t position = i % expected.size();
        EXPECT_EQ(all[i].id, position < kTypedSamples.size() ? position : 99);
        EXPECT_EQ(all[i].bytes, expected[position]) << "value " << all[i].id;
        EXPECT_EQ(all[i].timeStamp, all[i - position].timeStamp);
        EXPECT_GE(all[i].timeStamp, earliest);
        earliest = all[i].timeStamp;
    }
    EXPECT_LE(earliest, Now());
}

TEST_F(Driver, RunsAgainAfterFinishAndSendsTheWriteThatWasLeft) {
    Load(ServerNode() + GroupNode() + ValueNode(1, "static.UINT32"));
    for (const uint32_t run : {0, 1, 2}) {
        Start();
        ASSERT_TRUE(m_deliveries.WaitForMore(1));
        EXPECT_EQ(StopAcquisition(0), 0);
        EXPECT_EQ(m_deliveries.Take().front().As<uint32_t>(), run);
        EXPECT_EQ(Write(1, BytesOf(run + 1)), 0);
        EXPECT_EQ(FinishAcquisition(0), 0);
        EXPECT_EQ(m_backend->OpenObjects(), 0);
    }
}

TEST_F(Driver, WhateverNeedsTheTimersStoppedWaitsForTheTickInProgress) {
    const std::function<int32_t()> calls[] = {[&] { return StopAcquisition(0); }, [&] { return FinishAcquisition(0); },
                                              [&] { return PrepareAcquisition(0); }, [&] { return ExitDriver(0); },
                                              [&] { return SyncHardware(WTEXT("setup.toml"), 0); }};
    for (const auto& call : calls) {
        Load(ServerNode() + GroupNode("1000") + ValueNode(1, "counter.1"));
        const auto gate = m_backend->Hold("read");
        Start();
        EXPECT_EQ(StartAcquisition(0), 0);
        ASSERT_TRUE(gate->WaitUntilReached());

        auto pending = std::async(std::launch::async, call);
        EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
        gate->Open();
        EXPECT_EQ(pending.get(), 0);
        EXPECT_THAT(m_deliveries.Take(), Not(IsEmpty()));

        // The wait can only hide a fault, never make one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_THAT(m_deliveries.Take(), IsEmpty());
    }
}

TEST_F(Driver, SlowAndFailingServersLeaveTheOthersTicking) {
    Load(ServerNode("absent") + GroupNode() + ValueNode(1, "counter.1") + ServerNode("slow") + GroupNode() +
         ValueNode(2, "counter.2") + ServerNode("failing") + GroupNode() + ValueNode(3, "counter.3") +
         ServerNode("sound") + GroupNode() + ValueNode(4, "counter.4"));
    m_backend->Fail("browse absent");
    m_backend->Fail("read counter.3");
    const auto gate = m_backend->Hold("read counter.2");
    EXPECT_EQ(PrepareAcquisition(0), E_FAIL);
    EXPECT_EQ(StartAcquisition(0), 0);
    ASSERT_TRUE(gate->WaitUntilReached());
    EXPECT_TRUE(m_deliveries.WaitForMore(4, 5));
    EXPECT_THAT(m_deliveries.Take(), Each(Field(&Delivery::id, 4)));

    gate->Open();
    m_backend->ClearFaults();
    EXPECT_TRUE(m_deliveries.WaitForMore(2) && m_deliveries.WaitForMore(3));
}

TEST_F(Driver, WritesThatRaceWithTicksAndStopsArriveWholeAndInOrder) {
    Load(ServerNode() + GroupNode("1000") + ValueNode(1, "static.Float64", "Float64") + GroupNode("1000") +
         ValueNode(2, "counter.1"));
    constexpr double kStep = 0x1'0000'0001;  // changes both halves of the number
    double last = 0;
    {
        const std::jthread writer([&](const std::stop_token& stop) {
            for (int count = 1; !stop.stop_requested() && count < 1'000'000; ++count, std::this_thread::yield())
                EXPECT_EQ(Write(1, BytesOf(last = count * kStep)), 0);
        });
        for (int run = 0; run < 20; ++run) {
            Start();
            ASSERT_TRUE(m_deliveries.WaitForMore(1));
            StopAcquisition(0);
        }
    }
    StartAcquisition(0);
    ASSERT_TRUE(m_deliveries.WaitForMore(1));

    double previous = 0;
    for (const Delivery& delivery : m_deliveries.Of(1)) {
        EXPECT_EQ(std::fmod(delivery.As<double>(), kStep), 0);
        EXPECT_GE(delivery.As<double>(), previous);
        previous = delivery.As<double>();
    }
    EXPECT_EQ(previous, last);
}
