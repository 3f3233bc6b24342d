#include <atomic>
#include <fstream>
#include <future>

#include "client/kit/mutex.h"
#include "client/opc_client.h"
#include "hvopc_client.h"
#include "platform/threads.h"
#include "sample/sample_objects.h"

namespace {

constexpr DWORD kPauseMs = 1000;

std::atomic<int32_t> sampleStopRequested = 0;
const HANDLE sampleServerShutdownEvent = nullptr;  // never created, and so never signalled
Mutex sampleMutex;                                 // held by the report thread for as long as it uses the facade
HANDLE sampleThread = nullptr;

void WriteReport(std::ofstream& file, OpcClient& client, WString (OpcClient::*report)(), const WCHAR* failure) {
    std::string text;
    try {
        text = platform::ToUtf8((client.*report)());
    } catch (...) {
        text = platform::ToUtf8(failure);
    }
    file << text << '\n';
}

// The argument is the promise through which Start learns whether the file could be opened.
DWORD WINAPI sampleThreadProc(void* argument) {
    std::promise<bool> opened = std::move(*static_cast<std::promise<bool>*>(argument));
    OpcClient* client = OpcClient::getOpcClient();
    std::ofstream myFile("ClientDll.txt");
    if (!myFile.is_open()) {
        opened.set_value(false);
        return 1;
    }

    const std::scoped_lock lock(sampleMutex);
    opened.set_value(true);
    // The first pass is made whatever comes, so a report that Start has vouched for is never empty.
    do {
        WriteReport(myFile, *client, &OpcClient::readSampleItemValue, kReadFailed);
        WriteReport(myFile, *client, &OpcClient::getSampleConditionState, kConditionFailed);
        Sleep(kPauseMs);
    } while (sampleStopRequested == 0);
    myFile.close();
    return 0;
}

void joinSampleThread(HANDLE thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

// Null unless the thread runs and has its file.
HANDLE startSampleThread() {
    std::promise<bool> opened;
    std::future<bool> hasFile = opened.get_future();
    DWORD tID = 0;
    const HANDLE thread = CreateThread(nullptr, 0, sampleThreadProc, &opened, 0, &tID);
    if (!thread || hasFile.get())
        return thread;
    joinSampleThread(thread);
    return nullptr;
}

}  // namespace

int32_t Start() {
    if (sampleThread)
        return 0;
    OpcClient* client = OpcClient::startOpcClient();
    if (!client)
        return 1;

    HRESULT result = client->initializeSampleDaObjects();
    result |= client->initializeSampleAeObjects();
    if (FAILED(result))
        return result;

    sampleStopRequested = 0;
    sampleThread = startSampleThread();
    return sampleThread ? result : E_FAIL;
}

int32_t Stop() {
    OpcClient* client = OpcClient::getOpcClient();
    sampleStopRequested = 1;
    sampleMutex.lock(INFINITE);
    sampleMutex.unlock();
    // The report is complete by now, but the caller may unload the library next.
    if (sampleThread)
        joinSampleThread(std::exchange(sampleThread, nullptr));

    if (client) {
        client->terminate();
        OpcClient::destroyOpcClient();
    }
    return 1;
}

int32_t OpcServerInitiatedShutdown() { return WaitForSingleObject(sampleServerShutdownEvent, 0) == WAIT_OBJECT_0; }
