// What a value costs, with the ticks called by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>

#include "bench/bench.h"
#include "client/kit/data_access.h"
#include "client/kit/simulated_servers.h"
#include "hvopc_client.h"
#include "plugin/client_configuration.h"
#include "plugin/group_node.h"

using namespace OpcKitClient;

namespace {

size_t g_delivered = 0;

void Count(uint32_t, int32_t, const int64_t*, const uint32_t*, const void*) { ++g_delivered; }
void Ignore(uint32_t, int32_t, const int64_t*, const uint32_t*, const void*) {}

void BareRead(benchmark::State& state, const std::vector<Item>& wanted) {
    DaSession session(kSimulatedDaServerUrl);
    DaSubscription group(1, &session);
    std::deque<DaItem> owned;
    std::vector<DaItem*> items;
    for (const Item& item : wanted)
        items.push_back(&owned.emplace_back(platform::FromUtf8(item.name), &group));
    Require(session.connect(true, false, nullptr) == S_OK, "the kit cannot connect");

    ValueList values;
    std::vector<HRESULT> results;
    for (auto _ : state)
        Require(group.read(1000, items, values, results, nullptr) == S_OK, "a bare read failed");
}

void Tick(benchmark::State& state, const std::vector<Item>& items) {
    Require(InitHardware(WriteConfiguration(items, 100), 0) == 0 && PrepareAcquisition(0) == 0, "no preparation");
    auto& group = dynamic_cast<CHVOPCGroup&>(*g_Configuration.GetChildNode(0)->GetChildNode(0));
    g_delivered = 0;
    SetCallbacks(Count, nullptr, nullptr, nullptr);
    Require(group.DoTimer() == S_OK && g_delivered == items.size(), "a tick does not deliver every value");

    SetCallbacks(Ignore, nullptr, nullptr, nullptr);
    for (auto _ : state)
        group.DoTimer();
}

void TracedTick(benchmark::State& state, const std::vector<Item>& items) {
    std::filesystem::create_directory("Daten");
    OPCInit();
    Tick(state, items);
    Require(std::filesystem::remove_all("Daten") > 1, "there was no trace file");
    OPCInit();
}

void LoadPrepareAndFinish(benchmark::State& state, const std::vector<Item>& items) {
    const WCHAR* file = WriteConfiguration(items, 100);
    const auto cycle = [file] {
        Require(InitHardware(file, 0) == 0 && PrepareAcquisition(0) == 0 && FinishAcquisition(0) == 0,
                "a cycle failed");
    };
    cycle();  // so that each measured one deletes a tree of its own size
    for (auto _ : state)
        cycle();
}

// Keeps each benchmark's nanoseconds per iteration, and prints nothing.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }

    double Median(const std::string& name) {
        std::vector<double>& times = m_times.at(name);
        std::ranges::sort(times);
        return times[times.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

}  // namespace

void MeasureCosts(bool quick, Figures& figures) {
    std::map<std::string, size_t> valuesOf;
    const auto add = [&](const char* name, auto body, const std::vector<Item>& items) {
        valuesOf[name] = items.size();
        benchmark::RegisterBenchmark(name, body, items)->UseRealTime()->MinTime(quick ? 0.001 : 0.2);
    };
    const std::vector<Item> words(100, {"static.UINT16", "UINT16"});
    add("read", BareRead, Counters(100));
    add("tick", Tick, Counters(100));
    add("traced tick", TracedTick, Counters(100));
    add("large tick", Tick, Counters(10'000));
    add("read of words", BareRead, words);
    add("tick of words", Tick, words);
    add("cycle", LoadPrepareAndFinish, Counters(100));
    add("large cycle", LoadPrepareAndFinish, Counters(10'000));

    // Round by round, so that a busy spell of the machine falls on both sides of a ratio.
    Collector collector;
    for (int round = 0; round < (quick ? 1 : 7); ++round)
        benchmark::RunSpecifiedBenchmarks(&collector, "all");

    const auto compare = [&](const char* what, const char* name, const char* base, double target) {
        const auto perValue = [&](const char* of) {
            return collector.Median(of) / static_cast<double>(valuesOf.at(of));
        };
        char detail[80];
        std::snprintf(detail, sizeof detail, "%.0f against %.0f ns a value", perValue(name), perValue(base));
        figures.push_back({what, perValue(name) / perValue(base), Figure::AtMost, target, "times", detail});
    };
    compare("tick against bare read, UINT32", "tick", "read", 3);
    compare("tick against bare read, UINT16", "tick of words", "read of words", 3);
    compare("tick with the trace file against without", "traced tick", "tick", 5);
    compare("tick, 10,000 values against 100", "large tick", "tick", 2);
    compare("load, prepare and finish, 10,000 values against 100", "large cycle", "cycle", 2);
}
