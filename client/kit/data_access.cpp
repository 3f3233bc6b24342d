#include "client/kit/data_access.h"

#include <algorithm>
#include <utility>

#include "client/kit/hidden_group.h"
#include "client/kit/item_io.h"
#include "client/kit/session_link.h"

namespace OpcKitClient {

DaSession::DaSession(const WString& url) : m_url(url) { attachTo(getApplication()); }

DaSession::~DaSession() { disconnect(nullptr); }

HRESULT DaSession::open() {
    const HRESULT result = openServer(*this, m_url, m_server);
    if (SUCCEEDED(result))
        m_hiddenGroup = std::make_unique<HiddenGroup>(*m_server);
    return result;
}

HRESULT DaSession::close() noexcept {
    const HRESULT groupResult = m_hiddenGroup ? std::exchange(m_hiddenGroup, nullptr)->close() : S_OK;
    const HRESULT serverResult = std::exchange(m_server, nullptr)->close();
    return FAILED(groupResult) ? groupResult : serverResult;
}

HRESULT DaSession::findItems(const std::vector<WString>& ids, const std::vector<WString>& paths,
                             std::vector<AddedItem>& items) {
    if (!isConnected())
        return kNotConnected;
    if (paths.size() != ids.size() || !std::ranges::all_of(paths, &WString::empty))
        return E_INVALIDARG;
    return ids.empty() ? S_OK : m_hiddenGroup->find(ids, items);
}

HRESULT DaSession::read(uint32_t /*maximumAge*/, const std::vector<WString>& itemIds,
                        const std::vector<WString>& itemPaths, ValueList& values, std::vector<HRESULT>& results,
                        const ExecutionOptions*) {
    resetReadLists(itemIds.size(), values, results);
    std::vector<AddedItem> items;
    if (const HRESULT result = findItems(itemIds, itemPaths, items); FAILED(result) || items.empty())
        return result;
    return readItems(m_hiddenGroup->group(), items, values, results);
}

HRESULT DaSession::write(const std::vector<WString>& itemIds, const std::vector<WString>& itemPaths,
                         const std::vector<const ValueQT*>& values, std::vector<HRESULT>& results,
                         const ExecutionOptions*) {
    results.assign(itemIds.size(), E_FAIL);
    if (values.size() != itemIds.size() || std::ranges::count(values, nullptr) > 0)
        return E_INVALIDARG;
    std::vector<AddedItem> items;
    if (const HRESULT result = findItems(itemIds, itemPaths, items); FAILED(result) || items.empty())
        return result;
    return writeItems(m_hiddenGroup->group(), items, values, results);
}

DaSubscription::DaSubscription(uint32_t updateRate, DaSession* parent) : m_updateRate(updateRate), m_session(parent) {
    attachTo(parent);
}

DaSubscription::~DaSubscription() { disconnect(nullptr); }

HRESULT DaSubscription::open() { return m_session->m_server->addGroup(m_updateRate, m_group); }

HRESULT DaSubscription::close() noexcept { return std::exchange(m_group, nullptr)->close(); }

// One call to the server for all items, rather than one for each.
HRESULT DaSubscription::connectChildren() {
    std::vector<DaItem*> items;
    for (ObjectSpaceElement* child : children()) {
        if (!child->isConnected())
            items.push_back(&dynamic_cast<DaItem&>(*child));
    }
    return add(items);
}

HRESULT DaSubscription::add(const std::vector<DaItem*>& items) {
    std::vector<WString> ids;
    ids.reserve(items.size());
    for (const DaItem* item : items)
        ids.push_back(item->getId());
    std::vector<AddedItem> added(items.size());
    if (const HRESULT result = addItems(*m_group, ids, added); FAILED(result))
        return result;
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->m_added = added[i];
    return S_OK;
}

bool DaSubscription::owns(const DaItem* item) const { return item && item->isChildOf(this); }

HRESULT DaSubscription::read(uint32_t /*maximumAge*/, const std::vector<DaItem*>& items, ValueList& values,
                             std::vector<HRESULT>& results, const ExecutionOptions*) {
    resetReadLists(items.size(), values, results);
    if (!isConnected())
        return kNotConnected;
    // Another group's handle could name a different item here.
    std::vector<AddedItem> added(items.size(), {.result = kInvalidHandle});
    for (size_t i = 0; i < items.size(); ++i) {
        if (owns(items[i]) && items[i]->m_added)
            added[i] = *items[i]->m_added;
    }
    return readItems(*m_group, added, values, results);
}

HRESULT DaSubscription::removeDaItem(DaItem* item) {
    if (!owns(item))
        return E_INVALIDARG;
    const std::optional<AddedItem> added = std::exchange(item->m_added, std::nullopt);
    return added && SUCCEEDED(added->result) ? m_group->removeItem(added->handle) : S_OK;
}

DaItem::DaItem(WString id, DaSubscription* parent) : m_id(std::move(id)), m_subscription(parent) { attachTo(parent); }

HRESULT DaItem::open() { return m_subscription->add({this}); }

// The server's side of the item goes with its group, which spares a call for each item.
HRESULT DaItem::close() noexcept {
    m_added.reset();
    return S_OK;
}

HRESULT DaItem::read(uint32_t maximumAge, ValueQT& value, HRESULT& result, const ExecutionOptions* options) {
    result = E_FAIL;
    if (!isConnected())
        return kNotConnected;
    ValueList values;
    std::vector<HRESULT> results;
    const HRESULT callResult = m_subscription->read(maximumAge, {this}, values, results, options);
    result = results.front();
    if (values.front())
        value = *values.front();
    return callResult;
}

}  // namespace OpcKitClient
