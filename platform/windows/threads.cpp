#include "platform/threads.h"

#include <algorithm>

DWORD platform::WaitUntil(HANDLE handle, std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    // Windows counts a wait in clock interrupts, so it can end a little before its time.
    for (;;) {
        const int64_t remaining = ceil<milliseconds>(deadline - steady_clock::now()).count();
        const auto wait = static_cast<DWORD>(std::clamp<int64_t>(remaining, 0, INFINITE - 1));
        const DWORD result = WaitForSingleObject(handle, wait);
        if (result != WAIT_TIMEOUT || steady_clock::now() >= deadline)
            return result;
    }
}
