// An in-process OPC Data Access server for tests, as strict and as untidy as real ones are.
//
// It has the static items of the simulated server, and these:
//   readOnly, uncertain   a VT_I4 of 7
//   bad, empty, array, object, liar, failing   none of which gives a measurement
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/variant.h"

#ifdef fixture_server_EXPORTS
#define FIXTURE_API HVOPC_EXPORT
#else
#define FIXTURE_API HVOPC_IMPORT
#endif

inline constexpr CLSID kFixtureClass{0x5B0F6A21, 0x93C4, 0x4E7D, {0x8A, 0x10, 0x2F, 0x6D, 0x41, 0xB7, 0xC3, 0x01}};
// A class whose registration has no ProgID.
inline constexpr CLSID kBrokenClass{0x5B0F6A21, 0x93C4, 0x4E7D, {0x8A, 0x10, 0x2F, 0x6D, 0x41, 0xB7, 0xC3, 0x00}};

struct Fixture {
    // Asked before each method, by name. Anything but S_OK is answered in the method's place, with no out argument set.
    std::function<HRESULT(const std::string& method)> fault;
    bool offersShutdown = true;
    bool offersSyncIo = true;

    std::atomic<int> objects = 0;
    std::atomic<int> groups = 0;  // added and not removed
    std::atomic<int> callsOutsideTheMta = 0;

    std::mutex mutex;  // also guards the server's items and objects
    std::vector<std::string> calls;

    std::mutex buffersMutex;  // taken inside COM's allocator, so never held around it
    std::set<void*> buffers;  // handed out and not freed
};

// Starts afresh, with the items at 0.
FIXTURE_API Fixture& ResetFixture();
FIXTURE_API HRESULT RequestShutdown(const WCHAR* reason);
// The class object of a server enumerator, which lists the fixture as "Enumerated.Fixture".
FIXTURE_API IUnknown& EnumeratorClassObject();
