#include "client/kit/hidden_group.h"

#include <algorithm>

#include "client/kit/item_io.h"

namespace OpcKitClient {

HRESULT HiddenGroup::find(const std::vector<WString>& ids, std::vector<AddedItem>& items) {
    if (const HRESULT result = open(); FAILED(result))
        return result;

    std::unique_lock lock(m_itemsMutex);
    m_itemsChanged.wait(lock, [&] {
        return std::ranges::all_of(ids, [&](const WString& id) {
            const auto entry = m_items.find(id);
            return entry == m_items.end() || entry->second.has_value();
        });
    });
    if (const HRESULT result = add(ids, lock); FAILED(result))
        return result;
    for (const WString& id : ids)
        items.push_back(*m_items.at(id));
    return S_OK;
}

HRESULT HiddenGroup::open() {
    constexpr uint32_t kUpdateRate = 1000;  // Any will do: the group is never active.
    const std::scoped_lock lock(m_groupMutex);
    return m_group ? S_OK : m_server.addGroup(kUpdateRate, m_group);
}

// Adds those of the ids that are new, giving up the lock while the server works.
HRESULT HiddenGroup::add(const std::vector<WString>& ids, std::unique_lock<std::mutex>& lock) {
    std::vector<WString> claimed;
    std::vector<AddedItem> added;
    // A call that failed as a whole says nothing about its ids, so the next caller tries them again.
    const auto settle = [&](bool succeeded) {
        if (!lock)
            lock.lock();
        for (size_t i = 0; i < claimed.size(); ++i) {
            if (succeeded)
                m_items.at(claimed[i]) = added[i];
            else
                m_items.erase(claimed[i]);
        }
        m_itemsChanged.notify_all();
    };

    try {
        for (const WString& id : ids) {
            if (!m_items.contains(id))
                m_items.try_emplace(claimed.emplace_back(id));
        }
        if (claimed.empty())
            return S_OK;
        added.resize(claimed.size());
        lock.unlock();
        const HRESULT result = addItems(*m_group, claimed, added);
        settle(SUCCEEDED(result));
        return result;
    } catch (...) {
        settle(false);
        throw;
    }
}

}  // namespace OpcKitClient
