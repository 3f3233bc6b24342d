#include "client/kit/simulated/da_server.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace OpcKitClient {
namespace {

using platform::MakeVariant;

// Converts as servers do: to the nearest whole number, and never beyond the type's range.
template <class Number>
std::optional<Number> narrow(double number) {
    using Limits = std::numeric_limits<Number>;
    if constexpr (Limits::is_integer)
        number = std::nearbyint(number);
    const bool inRange =
        number >= static_cast<double>(Limits::lowest()) && number <= static_cast<double>(Limits::max());
    if (inRange || (!Limits::is_integer && !std::isfinite(number)))
        return static_cast<Number>(number);
    return std::nullopt;
}

HRESULT convert(const VARIANT& source, VARTYPE type, VARIANT& converted) {
    double number = 0;
    if (!platform::VisitNumber(source, [&](auto n) { number = static_cast<double>(n); }))
        return kBadType;
    if (type == VT_BOOL) {
        converted = platform::MakeBoolVariant(number != 0);
        return S_OK;
    }
    HRESULT result = kOutOfRange;
    platform::VisitNumber(MakeVariant(0, type), [&]<class Number>(Number) {
        if (const std::optional<Number> narrowed = narrow<Number>(number)) {
            converted = MakeVariant(*narrowed, type);
            result = S_OK;
        }
    });
    return result;
}

class Item {
public:
    enum class Kind { Sine, Counter, Static, Text };

    Item(Kind kind, VARTYPE type) : m_kind(kind), m_type(type) {}

    VARTYPE type() const { return m_type; }

    std::unique_ptr<ValueQT> read(DateTime::TimePoint now) {
        const auto good = [&](const VARIANT& data) {
            return std::make_unique<ValueQT>(data, kQualityGood, DateTime(now));
        };
        switch (m_kind) {
            case Kind::Sine: {
                constexpr std::chrono::seconds kPeriod(10);
                const std::chrono::duration<double> phase = now.time_since_epoch() % kPeriod;
                return good(MakeVariant(std::sin(2 * std::numbers::pi * (phase / kPeriod))));
            }
            case Kind::Counter: return good(MakeVariant(static_cast<uint32_t>(++m_data)));
            case Kind::Static: return good(MakeVariant(m_data.load(), m_type));
            case Kind::Text: return good(Variant(WTEXT("Grüße ✓")));
        }
        return nullptr;
    }

    HRESULT write(const VARIANT& value) {
        if (m_kind != Kind::Static)
            return kBadRights;
        VARIANT converted{};
        const HRESULT result = convert(value, m_type, converted);
        if (SUCCEEDED(result))
            m_data = converted.llVal;
        return result;
    }

private:
    const Kind m_kind;
    const VARTYPE m_type;
    std::atomic<int64_t> m_data = 0;  // the data bytes of a VARIANT
};

bool isCounter(WStringView id) {
    constexpr WStringView kPrefix = WTEXT("counter.");
    return id.size() > kPrefix.size() && id.starts_with(kPrefix) &&
           std::ranges::all_of(id.substr(kPrefix.size()), [](WCHAR c) { return c >= '0' && c <= '9'; });
}

}  // namespace

class SimulatedItems {
public:
    SimulatedItems() {
        m_items.try_emplace(WTEXT("maths.sin"), Item::Kind::Sine, VT_R8);
        m_items.try_emplace(WTEXT("static.String"), Item::Kind::Text, VT_BSTR);
        for (const auto& [id, type] : {std::pair{WTEXT("static.Bool"), VT_BOOL},
                                       {WTEXT("static.INT8"), VT_I1},
                                       {WTEXT("static.UINT8"), VT_UI1},
                                       {WTEXT("static.INT16"), VT_I2},
                                       {WTEXT("static.UINT16"), VT_UI2},
                                       {WTEXT("static.INT32"), VT_I4},
                                       {WTEXT("static.UINT32"), VT_UI4},
                                       {WTEXT("static.Float"), VT_R4},
                                       {WTEXT("static.Float64"), VT_R8}})
            m_items.try_emplace(id, Item::Kind::Static, type);
    }

    // An item, once found, stays where it is.
    Item* find(const WString& id) {
        const std::scoped_lock lock(m_mutex);
        if (isCounter(id))
            return &m_items.try_emplace(id, Item::Kind::Counter, VT_UI4).first->second;
        const auto entry = m_items.find(id);
        return entry == m_items.end() ? nullptr : &entry->second;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<WString, Item> m_items;
};

namespace {

class Group final : public DaGroup {
public:
    explicit Group(SimulatedItems& source) : m_source(source) {}

    HRESULT addItems(std::span<const WString> ids, std::span<AddedItem> items) override {
        const std::scoped_lock lock(m_mutex);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (Item* item = m_source.find(ids[i])) {
                items[i] = {S_OK, static_cast<ItemHandle>(m_items.size()), item->type()};
                m_items.push_back(item);
            } else {
                items[i].result = kUnknownItem;
            }
        }
        return S_OK;
    }

    HRESULT removeItem(ItemHandle item) override {
        const std::scoped_lock lock(m_mutex);
        if (!find(item))
            return kInvalidHandle;
        m_items[item] = nullptr;
        return S_OK;
    }

    HRESULT read(std::span<const ItemHandle> items, std::span<std::unique_ptr<ValueQT>> values,
                 std::span<HRESULT> results) override {
        const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
        return forEach(items, results, [&](Item& item, size_t i) {
            values[i] = item.read(now);
            return S_OK;
        });
    }

    HRESULT write(std::span<const ItemHandle> items, std::span<const VARIANT> values,
                  std::span<HRESULT> results) override {
        return forEach(items, results, [&](Item& item, size_t i) { return item.write(values[i]); });
    }

    HRESULT close() noexcept override { return S_OK; }

private:
    Item* find(ItemHandle handle) const { return handle < m_items.size() ? m_items[handle] : nullptr; }

    template <class Action>
    HRESULT forEach(std::span<const ItemHandle> items, std::span<HRESULT> results, Action action) {
        const std::scoped_lock lock(m_mutex);
        for (size_t i = 0; i < items.size(); ++i) {
            Item* item = find(items[i]);
            results[i] = item ? action(*item, i) : kInvalidHandle;
        }
        return S_OK;
    }

    SimulatedItems& m_source;
    std::mutex m_mutex;
    std::vector<Item*> m_items;  // by handle
};

class Server final : public DaServer {
public:
    explicit Server(std::shared_ptr<SimulatedItems> items) : m_items(std::move(items)) {}

    HRESULT addGroup(uint32_t /*updateRate*/, std::unique_ptr<DaGroup>& group) override {
        group = std::make_unique<Group>(*m_items);
        return S_OK;
    }

    HRESULT close() noexcept override { return S_OK; }

private:
    const std::shared_ptr<SimulatedItems> m_items;
};

}  // namespace

std::shared_ptr<SimulatedItems> makeSimulatedItems() { return std::make_shared<SimulatedItems>(); }

std::unique_ptr<DaServer> makeSimulatedDaServer(std::shared_ptr<SimulatedItems> items) {
    return std::make_unique<Server>(std::move(items));
}

}  // namespace OpcKitClient
