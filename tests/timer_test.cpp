#include <cmath>
#include <future>

#include "plugin/data_timer.h"
#include "tests/support/fake_backend.h"

using namespace std::chrono_literals;
using Timer = CHV_OXA_DataTimer;

namespace {

struct Ticker {
    HRESULT Start(double hertz, bool measure, int32_t mode) {
        return timer.Start(
            hertz, this,
            [](void* owner) {
                auto& self = *static_cast<Ticker*>(owner);
                ++self.ticks;
                self.action();
            },
            measure, mode);
    }

    std::function<void()> action = [] {};
    std::atomic<int> ticks = 0;
    Timer timer;
};

class EveryMeans : public testing::TestWithParam<Timer::Mode> {};

}  // namespace

TEST(DataTimer, RoundsThePeriodToWholeMilliseconds) {
    for (auto [hertz, period] : {std::pair{3.0, 333u}, {7.0, 143u}, {400.0, 3u}, {2000.0, 1u}, {0.5, 2000u}})
        EXPECT_EQ(Timer::PeriodOf(hertz), period) << hertz << " Hz";
}

TEST(DataTimer, DoesNotStartWithoutAPeriodOf32Bits) {
    for (const double hertz : {2001.0, double{INFINITY}, double{NAN}, 2e-7, 1e-300, 0.0, -1.0}) {
        Ticker ticker;
        EXPECT_EQ(ticker.Start(hertz, false, Timer::kOwnThread), E_FAIL) << hertz;
        EXPECT_FALSE(ticker.timer.IsRunning());
        EXPECT_EQ(ticker.timer.Stop(), S_OK);
    }
}

TEST(DataTimer, CountsFromTheDueTimeAndStartsAgainAfterAnOverrun) {
    const std::chrono::milliseconds tickLengths[] = {0ms, 4ms, 25ms, 0ms};
    Timer::Clock::time_point now;
    std::vector<int64_t> dueTimes;
    const auto wakeLate = [&](Timer::Clock::time_point due) {
        dueTimes.push_back(due.time_since_epoch() / 1ms);
        now = due + 2ms;
        return dueTimes.size() <= std::size(tickLengths);
    };
    Timer::TickEvery(
        10ms, [&] { return now; }, wakeLate, [&] { now += tickLengths[dueTimes.size() - 1]; });
    EXPECT_THAT(dueTimes, testing::ElementsAre(10, 20, 30, 58, 68));
}

TEST(DataTimer, FirstTicksAfterOnePeriodAndStopsWithoutWaitingForIt) {
    Ticker ticker;
    ASSERT_EQ(ticker.Start(1e-6, false, Timer::kOwnThread), S_OK);
    ticker.timer.Stop();

    const auto start = Timer::Clock::now();
    ASSERT_EQ(ticker.Start(20, false, Timer::kOwnThread), S_OK);
    ASSERT_TRUE(Eventually([&] { return ticker.ticks > 0; }));
    EXPECT_GE(Timer::Clock::now() - start, 50ms);
}

TEST_P(EveryMeans, TicksOnAfterAnExceptionAndCanBeStartedAgain) {
    Ticker ticker;
    ticker.action = [] { throw std::runtime_error("a bad tick"); };
    for (const bool measure : {false, true}) {
        ticker.ticks = 0;
        ASSERT_EQ(ticker.Start(200, measure, GetParam()), S_OK);
        EXPECT_TRUE(Eventually([&] { return ticker.ticks >= 3; }));
        EXPECT_EQ(ticker.timer.Stop(), S_OK);
    }
}

TEST_P(EveryMeans, StopWaitsForATickThatOverranAndCheckLoadTellsOfIt) {
    Gate gate;
    Ticker ticker;
    ticker.action = [&] { gate.Pass(), Sleep(40); };
    ASSERT_EQ(ticker.Start(100, true, GetParam()), S_OK);
    ASSERT_TRUE(gate.WaitUntilReached());

    auto stop = std::async(std::launch::async, [&] { ticker.timer.Stop(); });
    EXPECT_EQ(stop.wait_for(50ms), std::future_status::timeout);
    gate.Open();
    stop.get();
    EXPECT_FALSE(ticker.timer.CheckLoad());
    EXPECT_TRUE(ticker.timer.CheckLoad());
}

INSTANTIATE_TEST_SUITE_P(DataTimer, EveryMeans,
                         testing::Values(Timer::kMultimediaTimer, Timer::kTimerQueue, Timer::kOwnThread));
