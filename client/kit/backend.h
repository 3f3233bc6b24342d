// The one interface between the kit and the servers that it reaches.
//
// A backend only carries calls. What counts as a usable value, what is traced and how items are reached by id is
// the kit's business, and so the same for every backend.
//
// The lists of one call have the same length, which is never 0. Per-item results go in as E_FAIL, and count only if
// the call itself succeeds. Calls on the groups of one server, addGroup among them, may run at the same time. The kit
// calls close once before it deletes an object, and closes a server's groups before the server.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "client/kit/condition_state.h"
#include "client/kit/server_url.h"
#include "client/kit/values.h"

namespace OpcKitClient {

using ItemHandle = DWORD;

// What a server said when it was asked to add an item.
struct AddedItem {
    HRESULT result = E_FAIL;
    ItemHandle handle = 0;
    VARTYPE type = VT_EMPTY;  // empty where the server does not commit itself
};

class DaGroup {
public:
    virtual ~DaGroup() = default;

    virtual HRESULT addItems(std::span<const WString> ids, std::span<AddedItem> items) = 0;
    virtual HRESULT removeItem(ItemHandle item) = 0;
    // Always from the device, never from a cache.
    virtual HRESULT read(std::span<const ItemHandle> items, std::span<std::unique_ptr<ValueQT>> values,
                         std::span<HRESULT> results) = 0;
    virtual HRESULT write(std::span<const ItemHandle> items, std::span<const VARIANT> values,
                          std::span<HRESULT> results) = 0;
    // Removes the group from its server, with the items that it still has.
    virtual HRESULT close() noexcept = 0;
};

class DaServer {
public:
    virtual ~DaServer() = default;

    virtual HRESULT addGroup(uint32_t updateRate, std::unique_ptr<DaGroup>& group) = 0;
    virtual HRESULT close() noexcept = 0;
};

class AeServer {
public:
    virtual ~AeServer() = default;

    virtual HRESULT refreshConditions() = 0;
    virtual HRESULT getConditionState(const WString& source, const WString& name, ConditionFields& state) = 0;
    virtual HRESULT close() noexcept = 0;
};

// May be called on any thread, until the server's close returns.
using ShutdownHandler = std::function<void(const WString& reason)>;

// A call that fails leaves its out argument as it was.
class Backend {
public:
    virtual ~Backend() = default;

    // Called with the application's own. Browsing must work without them.
    virtual HRESULT initialize() { return S_OK; }
    virtual void terminate() {}

    // Appends the host's Data Access servers.
    virtual HRESULT browse(const WString& host, std::vector<ServerUrl>& servers) = 0;
    virtual HRESULT connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<DaServer>& server) = 0;
    virtual HRESULT connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<AeServer>& server) = 0;
};

// Every server that this system can reach. The build picks the definition.
std::unique_ptr<Backend> makeDefaultBackend();

}  // namespace OpcKitClient
