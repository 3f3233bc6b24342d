#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "client/kit/backend.h"

namespace OpcKitClient {

// Data Access 2 reads and writes only through groups. This is the one behind a session's calls by item id: it is
// added to the server when first needed, and each id is added to it once.
class HiddenGroup {
public:
    explicit HiddenGroup(DaServer& server) : m_server(server) {}

    // From any thread. A slow server holds up only the callers that need the very ids it is adding.
    HRESULT find(const std::vector<WString>& ids, std::vector<AddedItem>& items);

    // Exists once a find has succeeded.
    DaGroup& group() { return *m_group; }

    HRESULT close() noexcept { return m_group ? m_group->close() : S_OK; }

private:
    HRESULT open();
    HRESULT add(const std::vector<WString>& ids, std::unique_lock<std::mutex>& lock);

    DaServer& m_server;

    std::mutex m_groupMutex;
    std::unique_ptr<DaGroup> m_group;

    std::mutex m_itemsMutex;
    std::condition_variable m_itemsChanged;
    std::unordered_map<WString, std::optional<AddedItem>> m_items;  // empty while some thread is adding the id
};

}  // namespace OpcKitClient
