#include "client/kit/com/da_server.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "client/kit/com/apartment.h"
#include "client/kit/com/opc_interfaces.h"
#include "client/kit/com/pointers.h"

#include <ocidl.h>

namespace OpcKitClient::com {
namespace {

// Not every server that reports success has filled its out arrays.
template <class... Elements>
HRESULT requireArrays(HRESULT result, const TaskMemory<Elements>&... arrays) {
    return FAILED(result) || (arrays.get() && ...) ? result : E_POINTER;
}

DateTime toDateTime(FILETIME time) {
    using namespace std::chrono;
    const uint64_t hundredNanoseconds = uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
    return DateTime(sys_days(1601y / January / 1) + milliseconds(hundredNanoseconds / 10'000));
}

// The states that a read returned, each of which owns a value.
struct ItemStates : TaskMemory<ItemState> {
    ~ItemStates() {
        for (DWORD i = 0; get() && i < filled; ++i)
            VariantClear(&get()[i].value);
    }
    DWORD filled = 0;
};

class Group final : public DaGroup {
public:
    explicit Group(IOPCServer& server) : m_server(server) {}

    HRESULT open(uint32_t updateRate) {
        return callInApartment([&] {
            ComPtr<IUnknown> group;
            HRESULT result = obtain(group, [&](IUnknown** out) {
                DWORD handle = 0;
                DWORD revisedRate = 0;
                const HRESULT added =
                    m_server.AddGroup(WTEXT(""), FALSE, updateRate, 0, nullptr, nullptr, LOCALE_SYSTEM_DEFAULT, &handle,
                                      &revisedRate, IOPCItemMgt::kId, out);
                if (SUCCEEDED(added))
                    m_handle = handle;
                return added;
            });
            if (SUCCEEDED(result))
                result = query(*group, m_items);
            return SUCCEEDED(result) ? query(*group, m_io) : result;
        });
    }

    HRESULT addItems(std::span<const WString> ids, std::span<AddedItem> items) override {
        std::vector<ItemDefinition> definitions;
        for (const WString& id : ids)
            definitions.push_back({WTEXT(""), id.c_str(), TRUE, ++m_lastClientHandle, 0, nullptr, VT_EMPTY, 0});
        return callInApartment([&] {
            const auto count = static_cast<DWORD>(definitions.size());
            TaskMemory<ItemResult> added;
            TaskMemory<HRESULT> errors;
            const HRESULT result = m_items->AddItems(count, definitions.data(), added.out(), errors.out());
            for (DWORD i = 0; SUCCEEDED(result) && added.get() && i < count; ++i) {
                const ItemResult& item = added.get()[i];
                CoTaskMemFree(item.blob);
                if (errors.get())
                    items[i] = {errors.get()[i], item.serverHandle, item.ownType};
            }
            return requireArrays(result, added, errors);
        });
    }

    HRESULT removeItem(ItemHandle item) override {
        // With the cable out, each item would wait out a time-out of its own. Those that are left go with the group.
        if (FAILED(m_lastRemoveCall))
            return m_lastRemoveCall;
        return callInApartment([&] {
            TaskMemory<HRESULT> errors;
            m_lastRemoveCall = requireArrays(m_items->RemoveItems(1, &item, errors.out()), errors);
            return FAILED(m_lastRemoveCall) ? m_lastRemoveCall : *errors.get();
        });
    }

    HRESULT read(std::span<const ItemHandle> items, std::span<std::unique_ptr<ValueQT>> values,
                 std::span<HRESULT> results) override {
        return callInApartment([&] {
            const auto count = static_cast<DWORD>(items.size());
            ItemStates states;
            TaskMemory<HRESULT> errors;
            HRESULT result = m_io->Read(DataSource::Device, count, items.data(), states.out(), errors.out());
            if (SUCCEEDED(result))
                states.filled = count;
            result = requireArrays(result, states, errors);
            for (DWORD i = 0; SUCCEEDED(result) && i < count; ++i) {
                const ItemState& state = states.get()[i];
                results[i] = errors.get()[i];
                // Any other value could hold an interface, which must not leave the apartment.
                if (SUCCEEDED(results[i]) && platform::IsNumberOrText(state.value))
                    values[i] = std::make_unique<ValueQT>(state.value, state.quality, toDateTime(state.timeStamp));
            }
            return result;
        });
    }

    HRESULT write(std::span<const ItemHandle> items, std::span<const VARIANT> values,
                  std::span<HRESULT> results) override {
        return callInApartment([&] {
            const auto count = static_cast<DWORD>(items.size());
            TaskMemory<HRESULT> errors;
            const HRESULT result = requireArrays(m_io->Write(count, items.data(), values.data(), errors.out()), errors);
            if (SUCCEEDED(result))
                std::copy_n(errors.get(), count, results.begin());
            return result;
        });
    }

    HRESULT close() noexcept override {
        return callInApartment([this] {
            // A server keeps a group for as long as anyone holds one of its interfaces.
            m_io.reset();
            m_items.reset();
            return m_handle ? m_server.RemoveGroup(*m_handle, FALSE) : S_OK;
        });
    }

private:
    IOPCServer& m_server;
    std::optional<DWORD> m_handle;
    ComPtr<IOPCItemMgt> m_items;
    ComPtr<IOPCSyncIO> m_io;
    std::atomic<DWORD> m_lastClientHandle = 0;
    HRESULT m_lastRemoveCall = S_OK;
};

class ShutdownSink final : public IOPCShutdown {
public:
    explicit ShutdownSink(ShutdownHandler handler) : m_handler(std::move(handler)) {}

    // Waits for a request that is being handled. The server may hold on to the sink, but reaches nobody through it.
    void detach() {
        const std::scoped_lock lock(m_mutex);
        m_handler = nullptr;
    }

    HRESULT STDMETHODCALLTYPE ShutdownRequest(const WCHAR* reason) override try {
        const std::scoped_lock lock(m_mutex);
        if (m_handler)
            m_handler(reason ? reason : WTEXT(""));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        *object = id == IID_IUnknown || id == kId ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_references = 1;
    std::mutex m_mutex;
    ShutdownHandler m_handler;
};

// Gives the object to the caller if it opens, and otherwise undoes what it had got done.
template <class Interface, class Object, class... Arguments>
HRESULT openInto(std::unique_ptr<Interface>& out, std::unique_ptr<Object> object, const Arguments&... arguments) {
    const HRESULT result = object->open(arguments...);
    if (FAILED(result))
        object->close();
    else
        out = std::move(object);
    return result;
}

class Server final : public DaServer {
public:
    HRESULT open(const ServerUrl& url, const ShutdownHandler& onShutdown) {
        return callInApartment([&] {
            m_keeper.emplace();
            CLSID classId{};
            HRESULT result = CLSIDFromString(url.classId.c_str(), &classId);
            if (SUCCEEDED(result))
                result = activate(url.host, classId, m_server);
            if (SUCCEEDED(result))
                listenForShutdown(onShutdown);
            return result;
        });
    }

    HRESULT addGroup(uint32_t updateRate, std::unique_ptr<DaGroup>& group) override {
        return openInto(group, std::make_unique<Group>(*m_server), updateRate);
    }

    HRESULT close() noexcept override {
        if (m_sink)
            m_sink->detach();
        return callInApartment([this] {
            if (m_shutdownPoint)
                m_shutdownPoint->Unadvise(m_cookie);
            // A server that has died cannot give back its references to the sink.
            if (m_sink)
                CoDisconnectObject(m_sink.get(), 0);
            m_shutdownPoint.reset();
            m_sink.reset();
            m_server.reset();
            return S_OK;
        });
    }

private:
    // A server is usable without this, and a remote one often may not call back at all.
    void listenForShutdown(const ShutdownHandler& onShutdown) {
        ComPtr<IConnectionPointContainer> container;
        ComPtr<IConnectionPoint> point;
        const auto find = [&](IConnectionPoint** out) {
            return container->FindConnectionPoint(IOPCShutdown::kId, out);
        };
        if (FAILED(query(*m_server, container, IID_IConnectionPointContainer)) || FAILED(obtain(point, find)))
            return;
        m_sink.reset(new ShutdownSink(onShutdown));
        if (SUCCEEDED(point->Advise(m_sink.get(), &m_cookie)))
            m_shutdownPoint = std::move(point);
    }

    std::optional<ApartmentKeeper> m_keeper;  // first, so that it goes last
    ComPtr<IOPCServer> m_server;
    ComPtr<ShutdownSink> m_sink;
    ComPtr<IConnectionPoint> m_shutdownPoint;
    DWORD m_cookie = 0;
};

}  // namespace

HRESULT connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<DaServer>& server) {
    if (url.scheme != ServerUrl::kDataAccess)
        return kUnknownServer;
    return openInto(server, std::make_unique<Server>(), url, onShutdown);
}

}  // namespace OpcKitClient::com
