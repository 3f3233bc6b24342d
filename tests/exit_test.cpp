// The end of a process that still has the libraries loaded, with tracing on. Each case is a process of its own.
#include <atomic>
#include <cstdlib>
#include <thread>

#include "hvopc_client.h"
#include "platform/memory.h"
#include "tests/support/driver.h"

using namespace testing;

namespace {

// Exit handlers and the destructors of global objects are one list, which runs from its newest entry to its oldest.
enum class Registered { BeforeLoading, AfterLoading };

const LoadedDriver* g_driver = nullptr;
Deliveries* g_deliveries = nullptr;

void Require(bool condition) {
    if (!condition)
        std::_Exit(1);
}

void ExitWhileTicking(Registered when, void (*handler)()) {
    if (when == Registered::BeforeLoading)
        std::atexit(handler);
    g_driver = &platform::MakePermanent<LoadedDriver>();
    if (when == Registered::AfterLoading)
        std::atexit(handler);

    g_deliveries = &platform::MakePermanent<Deliveries>();
    g_driver->Load(ServerNode() + GroupNode("1000") + ValueNode(1, "counter.1"));
    // A name so long that it is kept on the heap.
    Require(g_driver->InitDriver(0, WTEXT("a host that is about to end"), 0) == 0);
    Require((g_driver->PrepareAcquisition(0) | g_driver->StartAcquisition(0)) == 0 && g_deliveries->WaitForMore(1));
    std::exit(0);
}

class ProcessExit : public TestWithParam<Registered> {
protected:
    ~ProcessExit() override {
        if (m_traceFolderIsOurs)
            std::filesystem::remove_all(m_trace.parent_path());
    }

    const ScratchFolder m_folder;
    const std::filesystem::path m_trace = platform::NativePath(WTEXT("C:\\Daten\\Trace.txt"));
    const bool m_traceFolderIsOurs = std::filesystem::create_directory(m_trace.parent_path());
};

using ProcessEnd = ProcessExit;

}  // namespace

TEST_P(ProcessExit, AHandlerMayEndTheClientLibrary) {
    const auto run = [] {
        static const platform::SharedLibrary* client = nullptr;
        const auto handler = [] { Require(FIND_EXPORT(*client, OPCDeInit)() == 1); };
        if (GetParam() == Registered::BeforeLoading)
            std::atexit(handler);
        client = new platform::SharedLibrary(platform::ProgramFolder() / CLIENT_FILE_NAME);
        if (GetParam() == Registered::AfterLoading)
            std::atexit(handler);
        std::exit(FIND_EXPORT(*client, OPCInit)());
    };
    EXPECT_EXIT(run(), ExitedWithCode(0), "");
    EXPECT_THAT(ReadAll(m_trace), EndsWith("OPC client detroyed\n"));
}

TEST_P(ProcessExit, AHandlerMayEndTheDriver) {
    const auto handler = [] { Require((g_driver->FinishAcquisition(0) | g_driver->ExitDriver(0)) == 0); };
    EXPECT_EXIT(ExitWhileTicking(GetParam(), handler), ExitedWithCode(0),
                "a host that is about to end: info: HV_OPC: ExitDriver: OPCDeInit finished");
    EXPECT_THAT(ReadAll(m_trace), EndsWith("OPC client detroyed\n"));
}

TEST_P(ProcessExit, MayComeWhileGroupsTick) {
    const auto handler = [] {
        if (GetParam() == Registered::AfterLoading || ON_WINDOWS)
            return Require(g_deliveries->WaitForMore(1, 3));
        // What the callback uses may be gone by now. The wait can only hide a fault, never make one.
        g_deliveries->Take();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Require(g_deliveries->Take().empty());
    };
    EXPECT_EXIT(ExitWhileTicking(GetParam(), handler), ExitedWithCode(0), "");
    // Windows may have ended a thread in the middle of a line, and then the last ones are lost.
    EXPECT_TRUE(ON_WINDOWS || ReadAll(m_trace).ends_with("OpcClient::getOpcClient: Start\n"));
}

TEST_F(ProcessEnd, MayComeInTheMiddleOfATick) {
    const auto handler = [] {
        static std::atomic<bool> inTick = false;
        const auto slow = [](auto...) { inTick = true, std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
        g_driver->SetCallbacks(slow, nullptr, nullptr, nullptr);
        Require(Eventually([] { return inTick.load(); }));
    };
    EXPECT_EXIT(ExitWhileTicking(Registered::AfterLoading, handler), ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(, ProcessExit, Values(Registered::BeforeLoading, Registered::AfterLoading));
