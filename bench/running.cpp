// What the plug-in does over time, with its timers running.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/bench.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kValuesPerGroup = 100;
constexpr size_t kMostGroups = 64;

std::array<std::atomic<size_t>, kMostGroups> g_ticks;

// A tick counts when its last value has arrived.
void CountTicks(uint32_t id, int32_t, const int64_t*, const uint32_t*, const void*) {
    if (id % kValuesPerGroup == kValuesPerGroup - 1)
        ++g_ticks[id / kValuesPerGroup];
}

// The ticks of the group that had the fewest, against those of a loop beside it that does nothing but sleep until the
// same due times. Like the timer, the loop makes up no ticks that it slept through.
Figure CompareWithBareLoop(const std::string& what, int hertz, size_t groups, Clock::duration length, double target) {
    Require(InitHardware(WriteConfiguration(Counters(kValuesPerGroup), hertz, groups), 0) == 0, "no configuration");
    Require(PrepareAcquisition(0) == 0, "no preparation");
    SetCallbacks(CountTicks, nullptr, nullptr, nullptr);
    StartAcquisition(0);

    std::ranges::fill(g_ticks, 0);
    const Clock::duration period = Clock::duration(1s) / hertz;
    const Clock::time_point start = Clock::now();
    size_t bareTicks = 0;
    for (Clock::time_point due = start + period; due <= start + length; ++bareTicks) {
        std::this_thread::sleep_until(due);
        due += ((Clock::now() - due) / period + 1) * period;
    }
    const size_t fewest = *std::min_element(g_ticks.begin(), g_ticks.begin() + static_cast<ptrdiff_t>(groups));
    FinishAcquisition(0);

    return {
        what,
        100.0 * static_cast<double>(fewest) / static_cast<double>(bareTicks),
        Figure::AtLeast,
        target,
        "%",
        std::to_string(fewest) + " against " + std::to_string(bareTicks) + " of " + std::to_string(length / period)};
}

struct Usage {
    static double Entries(const char* folder) {
        return static_cast<double>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    static double ResidentMiB() {
        double total = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> total >> resident;
        return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
    }

    double memory = ResidentMiB();
    double threadsAndHandles = Entries("/proc/self/task") + Entries("/proc/self/fd");
};

// Each cycle lasts until so many ticks have arrived, with a write waiting for each of them.
void RunCycles(size_t cycles, size_t ticksPerCycle) {
    for (size_t cycle = 0; cycle < cycles; ++cycle) {
        Require(PrepareAcquisition(0) == 0, "no preparation");
        g_ticks[0] = 0;
        StartAcquisition(0);
        for (double written = 0; g_ticks[0] < ticksPerCycle; ++written) {
            Require(SetPacketValue(0, 0, 0, sizeof written, &written) == 0, "a write was refused");
            std::this_thread::sleep_for(200us);
        }
        StopAcquisition(0);
        FinishAcquisition(0);
    }
}

}  // namespace

void MeasureTickRates(bool quick, Figures& figures) {
    const Clock::duration length = quick ? 100ms : 10s;
    figures.push_back(CompareWithBareLoop("ticks at 100 Hz against a bare loop", 100, 1, length, 99.5));
    figures.push_back(CompareWithBareLoop("ticks at 1000 Hz against a bare loop", 1000, 1, length, 98));
    figures.push_back(CompareWithBareLoop("ticks of the worst of 64 groups at 100 Hz", 100, kMostGroups, length, 99));
}

void MeasureGrowth(bool quick, Figures& figures) {
    std::vector<Item> items = Counters(kValuesPerGroup);
    items[0] = {"static.Float64", "Float64"};
    std::fill_n(items.begin() + 1, 20, Item{"static.String", "String"});
    Require(InitHardware(WriteConfiguration(items, 1000), 0) == 0, "no configuration");
    SetCallbacks(CountTicks, nullptr, nullptr, nullptr);

    const size_t scale = quick ? 10 : 1000;
    RunCycles(scale / 10, 2);
    const Usage before;
    RunCycles(1, scale * 10);
    RunCycles(scale, 1);
    const Usage after;

    const std::string detail =
        std::to_string(scale * 10 * kValuesPerGroup) + " values, then " + std::to_string(scale) + " cycles";
    figures.push_back({"growth of resident memory", after.memory - before.memory, Figure::AtMost, 1, "MiB", detail});
    figures.push_back({"threads and handles left over", after.threadsAndHandles - before.threadsAndHandles,
                       Figure::AtMost, 0, "", detail});
}
