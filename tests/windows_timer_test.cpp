// Wine's waits are fine enough however they are made, so this watches what the timer's thread asks of the system.
// The linker puts the pointers below in the place of the imported ones.
#include <atomic>

#include "plugin/data_timer.h"
#include "tests/support/support.h"

namespace {

bool g_refuseTimer = false;
HANDLE g_timer = nullptr;
std::atomic<int> g_waitsOnTimer = 0;
std::atomic<UINT> g_clockHeld = 0;

}  // namespace

extern "C" {

extern decltype(&CreateWaitableTimerExW) __real___imp_CreateWaitableTimerExW;
extern decltype(&WaitForMultipleObjects) __real___imp_WaitForMultipleObjects;

auto __wrap___imp_CreateWaitableTimerExW = +[](SECURITY_ATTRIBUTES* security, LPCWSTR name, DWORD flags, DWORD access) {
    EXPECT_EQ(flags, 0x2u) << "not of high resolution";
    return g_timer = g_refuseTimer ? nullptr : __real___imp_CreateWaitableTimerExW(security, name, flags, access);
};
auto __wrap___imp_WaitForMultipleObjects = +[](DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds) {
    g_waitsOnTimer += handles[count - 1] == g_timer;
    return __real___imp_WaitForMultipleObjects(count, handles, all, milliseconds);
};
auto __wrap___imp_timeBeginPeriod = +[](UINT period) -> MMRESULT { return g_clockHeld += period, TIMERR_NOERROR; };
auto __wrap___imp_timeEndPeriod = +[](UINT period) -> MMRESULT { return g_clockHeld -= period, TIMERR_NOERROR; };
}

TEST(WindowsTimer, WaitsOnAHighResolutionTimerOrElseHoldsAFineClock) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "granted");
        g_refuseTimer = refused;
        g_waitsOnTimer = 0;
        std::atomic<int> ticks = 0;
        const auto count = [](void* counter) { ++*static_cast<std::atomic<int>*>(counter); };
        CHV_OXA_DataTimer timer;
        ASSERT_EQ(timer.Start(100, &ticks, count, false, CHV_OXA_DataTimer::kOwnThread), S_OK);
        ASSERT_TRUE(Eventually([&] { return ticks >= 10; }));
        EXPECT_EQ(g_clockHeld, refused ? 1u : 0u);
        timer.Stop();

        EXPECT_EQ(g_waitsOnTimer > 0, !refused);
        EXPECT_LE(g_waitsOnTimer, 3 * ticks) << "busy waiting";
        EXPECT_EQ(g_clockHeld, 0u);
        DWORD flags = 0;
        EXPECT_FALSE(GetHandleInformation(g_timer, &flags)) << "the timer is still open";
    }
}
