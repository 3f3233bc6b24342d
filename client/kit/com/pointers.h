// Ownership of what COM hands out, and the one way in which the kit comes by an interface.
#pragma once

#include <memory>

#include "platform/variant.h"

namespace OpcKitClient::com {

struct ReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};

template <class Interface>
using ComPtr = std::unique_ptr<Interface, ReleaseInterface>;

// An array or a text that a callee allocates for its caller.
template <class Element>
class TaskMemory {
public:
    TaskMemory() = default;
    ~TaskMemory() { CoTaskMemFree(m_elements); }
    TaskMemory(const TaskMemory&) = delete;
    TaskMemory& operator=(const TaskMemory&) = delete;

    Element** out() { return &m_elements; }
    Element* get() const { return m_elements; }

private:
    Element* m_elements = nullptr;
};

// Has a proxy call with packet integrity, as the caller's own identity. An object in the process needs nothing.
HRESULT secure(IUnknown& object);

// Secures and keeps the interface that `call` gives through its argument. Success without one is a failure.
template <class Interface, class Call>
HRESULT obtain(ComPtr<Interface>& pointer, Call call) {
    Interface* given = nullptr;
    if (const HRESULT result = call(&given); FAILED(result))
        return result;
    pointer.reset(given);
    return given ? secure(*given) : E_POINTER;
}

template <class Interface>
HRESULT query(IUnknown& object, ComPtr<Interface>& pointer, REFIID id = Interface::kId) {
    return obtain(pointer, [&](Interface** out) { return object.QueryInterface(id, reinterpret_cast<void**>(out)); });
}

HRESULT createInstance(const WString& host, REFCLSID classId, REFIID id, void** object);

template <class Interface>
HRESULT activate(const WString& host, REFCLSID classId, ComPtr<Interface>& pointer, REFIID id = Interface::kId) {
    return obtain(pointer,
                  [&](Interface** out) { return createInstance(host, classId, id, reinterpret_cast<void**>(out)); });
}

}  // namespace OpcKitClient::com
