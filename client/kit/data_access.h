// The client side of OPC Data Access.
//
// A read gives one value and one result for each item. An item that failed has a null value and a negative result;
// an empty value, an array, a value of bad quality and one of another type than the server announced count as
// failed. The call itself answers S_FALSE if items failed, and a negative result only if it failed as a whole.
//
// Every read asks the device, which satisfies any maximum age.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/kit/backend.h"
#include "client/kit/object_space.h"

namespace OpcKitClient {

class DaItem;
class HiddenGroup;

class OPCKIT_API DaSession : public virtual ObjectSpaceElement {
public:
    explicit DaSession(const WString& url);
    ~DaSession() override;

    bool isConnected() const override { return m_server != nullptr; }

    // Access paths are not supported: each must be empty.
    HRESULT read(uint32_t maximumAge, const std::vector<WString>& itemIds, const std::vector<WString>& itemPaths,
                 ValueList& values, std::vector<HRESULT>& results, const ExecutionOptions* options);
    HRESULT write(const std::vector<WString>& itemIds, const std::vector<WString>& itemPaths,
                  const std::vector<const ValueQT*>& values, std::vector<HRESULT>& results,
                  const ExecutionOptions* options);

    // Called on a thread of the server's choosing.
    virtual bool handleShutdownRequest(const WString& /*reason*/) { return false; }

private:
    friend class DaSubscription;

    HRESULT open() override;
    HRESULT close() noexcept override;
    HRESULT findItems(const std::vector<WString>& ids, const std::vector<WString>& paths,
                      std::vector<AddedItem>& items);

    const WString m_url;
    std::unique_ptr<DaServer> m_server;
    std::unique_ptr<HiddenGroup> m_hiddenGroup;
};

// An OPC group.
class OPCKIT_API DaSubscription : public virtual ObjectSpaceElement {
public:
    DaSubscription(uint32_t updateRate, DaSession* parent);
    ~DaSubscription() override;

    bool isConnected() const override { return m_group != nullptr; }

    HRESULT read(uint32_t maximumAge, const std::vector<DaItem*>& items, ValueList& values,
                 std::vector<HRESULT>& results, const ExecutionOptions* options);

    // Takes the item out of the server's group. Its reads fail until it is connected again.
    HRESULT removeDaItem(DaItem* item);

private:
    friend class DaItem;

    HRESULT open() override;
    HRESULT close() noexcept override;
    HRESULT connectChildren() override;
    HRESULT add(const std::vector<DaItem*>& items);
    bool owns(const DaItem* item) const;

    const uint32_t m_updateRate;
    DaSession* const m_session;
    std::unique_ptr<DaGroup> m_group;
};

// An item that the server refuses counts as connected all the same: its reads fail, and the others work.
class OPCKIT_API DaItem : public virtual ObjectSpaceElement {
public:
    DaItem(WString id, DaSubscription* parent);

    bool isConnected() const override { return m_added.has_value(); }
    const WString& getId() const { return m_id; }

    // Leaves `value` as it was unless `result` is a success.
    HRESULT read(uint32_t maximumAge, ValueQT& value, HRESULT& result, const ExecutionOptions* options);

private:
    friend class DaSubscription;

    HRESULT open() override;
    HRESULT close() noexcept override;

    const WString m_id;
    DaSubscription* const m_subscription;
    std::optional<AddedItem> m_added;
};

}  // namespace OpcKitClient
