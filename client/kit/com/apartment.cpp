#include "client/kit/com/apartment.h"

#include <stdexcept>

namespace OpcKitClient::com {
namespace {

// This thread's stay in the multithreaded apartment.
class Visit {
public:
    Visit() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~Visit() {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    HRESULT result() const { return m_result; }

private:
    const HRESULT m_result;
};

}  // namespace

HRESULT callInApartment(const std::function<HRESULT()>& call) noexcept try {
    const Visit visit;
    if (visit.result() != RPC_E_CHANGED_MODE)
        return FAILED(visit.result()) ? visit.result() : call();

    // A thread for each call, so that a slow call holds up no other.
    HRESULT result = E_FAIL;
    {
        const ScopedThread thread([&] { result = callInApartment(call); });
    }
    return result;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
} catch (...) {
    return E_FAIL;
}

ScopedThread::ScopedThread(std::function<void()> work)
    : m_work(std::move(work)), m_thread(CreateThread(nullptr, 0, run, this, 0, nullptr)) {
    if (!m_thread)
        throw std::runtime_error("cannot start a thread");
}

ScopedThread::~ScopedThread() {
    if (DWORD index; FAILED(CoWaitForMultipleHandles(0, INFINITE, 1, &m_thread, &index)))
        WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
}

DWORD WINAPI ScopedThread::run(void* self) {
    static_cast<ScopedThread*>(self)->m_work();
    return 0;
}

ApartmentKeeper::ApartmentKeeper()
    : m_thread([this, leave = m_leave.get_future().share()] {
          const Visit visit;
          m_entered.set_value(visit.result());
          if (SUCCEEDED(visit.result()))
              leave.wait();
      }) {
    if (FAILED(m_entered.get_future().get()))
        throw std::runtime_error("cannot initialise COM");
}

}  // namespace OpcKitClient::com
