// hvopc-host: loads the acquisition plug-in, drives it through one run and records what it delivers.
#include <algorithm>
#include <thread>

#include "host/options.h"
#include "host/recorder.h"
#include "hvopc_driver.h"
#include "platform/files.h"
#include "plugin/nodelib/configuration.h"

using platform::ToDecimal;
using platform::WriteResult;

// Calls a driver function, and throws if it fails.
#define CALL(plugin, name, ...) Require(FIND_EXPORT(plugin, name)(__VA_ARGS__) >= 0, #name " failed")

namespace {

using Plugin = platform::SharedLibrary;

Recorder* g_recorder = nullptr;  // The data callback has no argument that could carry it.

void OnData(uint32_t nodeId, int32_t, const int64_t* timeStamp, const uint32_t*, const void* value) {
    g_recorder->Record(nodeId, *timeStamp, value);
}

void Say(const std::string& message) { platform::Write(platform::Stream::Error, "hvopc-host: " + message + '\n'); }

void Require(bool condition, const std::string& complaint) {
    if (!condition)
        throw std::runtime_error(complaint);
}

// The plug-in traces a failure, but does not tell which server it was.
void Connect(const Plugin& plugin, const std::vector<std::string>& servers) {
    if (FIND_EXPORT(plugin, PrepareAcquisition)(0) >= 0)
        return;
    std::string candidates;
    for (const std::string& server : servers)
        candidates += (candidates.empty() ? "" : " or ") + server;
    const std::string complaint = "PrepareAcquisition failed: " + candidates + " could not be connected";
    Require(servers.size() > 1, complaint);
    Say(complaint + "; recording the rest, if any");
}

// A write that fails here ends the run before it starts, so that either all are sent or none is.
void QueueWrite(const Plugin& plugin, const Setup& setup, const Options::Write& write) {
    const auto channel = setup.channels.find(write.id);
    if (channel == setup.channels.end())
        throw UsageError("no value has the id " + ToDecimal(write.id));
    const std::vector<std::byte> bytes = channel->second.Encode(write.value);
    Require(FIND_EXPORT(plugin, SetPacketValue)(write.id, 0, 0, static_cast<uint16_t>(bytes.size()), bytes.data()) >= 0,
            "the plug-in refused the write to value " + ToDecimal(write.id) + " (" + channel->second.name +
                "): only an active value of a number type can be written");
}

void WaitForTheEnd(const Options& options, Recorder& recorder) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const auto timeIsUp = [&] {
        return options.seconds && steady_clock::now() - start >= duration<double>(*options.seconds);
    };
    while (recorder.Output() == WriteResult::Written && !recorder.HasOverflowed() && !platform::IsInterrupted() &&
           !timeIsUp())
        std::this_thread::sleep_for(10ms);
}

void Acquire(const Plugin& plugin, const Options& options, std::optional<Recorder>& recorder) {
    const WString file = platform::FromUtf8(options.configuration);
    CALL(plugin, SetCallbacks, OnData, nullptr, nullptr, nullptr);
    CALL(plugin, InitHardware, file.c_str(), 0);
    const Setup setup = ReadSetup(file);
    Require(std::ranges::any_of(setup.channels, [](const auto& entry) { return entry.second.active; }),
            options.configuration + " has no active value, so there is nothing to record");

    Connect(plugin, setup.activeServers);
    for (const Options::Write& write : options.writes)
        QueueWrite(plugin, setup, write);

    g_recorder = &recorder.emplace(setup.channels);
    CALL(plugin, StartAcquisition, 0);
    WaitForTheEnd(options, *recorder);
    recorder->EndRun();
    CALL(plugin, StopAcquisition, 0);
    CALL(plugin, FinishAcquisition, 0);
}

// Waits for the output, and says what is missing from the recording. True if nothing is.
bool Conclude(Recorder& recorder) {
    if (recorder.HasOverflowed()) {
        Say("the run was stopped because the output is too slow: " + ToDecimal(Recorder::kMostWaitingMiB) +
            " MiB of rows were waiting for it");
    }
    recorder.Close();
    Require(recorder.Output() != WriteResult::Failed, "the output could not be written");

    const std::vector<std::string> holes = recorder.Holes();
    std::ranges::for_each(holes, Say);
    Require(!CZelConfiguration::HasTracedError(), "the run had errors: see above");
    return holes.empty() && !recorder.HasOverflowed();
}

bool Run(const Options& options) {
    const Plugin plugin(platform::ProgramFolder() / PLUGIN_FILE_NAME);
    std::optional<Recorder> recorder;  // outlives the driver, which is not kept waiting for a slow reader
    try {
        CALL(plugin, InitDriver, 0, WTEXT("hvopc-host"), 0);
        Acquire(plugin, options, recorder);
    } catch (...) {
        FIND_EXPORT(plugin, ExitDriver)(0);
        throw;
    }
    CALL(plugin, ExitDriver, 0);
    return Conclude(*recorder);
}

}  // namespace

int main(int argc, char** argv) try {
    platform::CatchInterrupts();
    const Options options = ParseOptions(platform::Arguments(argc, argv));
    if (options.help)
        return platform::Write(platform::Stream::Output, kHelp) == WriteResult::Failed;
    return Run(options) ? 0 : 1;
} catch (const UsageError& error) {
    Say(std::string(error.what()) + " (see --help)");
    return 2;
} catch (const std::exception& error) {
    Say(error.what());
    return 1;
}
