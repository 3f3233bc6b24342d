#include "client/kit/item_io.h"

#include <algorithm>

#include "client/kit/application.h"

namespace OpcKitClient {
namespace {

// The items of a call that the server knows, and where each stands in the caller's lists.
struct Request {
    Request(std::span<const AddedItem> items, std::vector<HRESULT>& callerResults) {
        handles.reserve(items.size());
        positions.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (FAILED(items[i].result)) {
                callerResults[i] = items[i].result;
            } else {
                handles.push_back(items[i].handle);
                positions.push_back(i);
            }
        }
        results.assign(handles.size(), E_FAIL);
    }

    std::vector<ItemHandle> handles;
    std::vector<size_t> positions;
    std::vector<HRESULT> results;
};

HRESULT summarize(const std::vector<HRESULT>& results) {
    return std::ranges::all_of(results, [](HRESULT result) { return SUCCEEDED(result); }) ? S_OK : S_FALSE;
}

bool isAnnouncedType(VARTYPE type, VARTYPE announced) {
    const auto plain = [](VARTYPE tag) -> int {
        return tag == VT_INT ? VT_I4 : tag == VT_UINT ? VT_UI4 : VARENUM(tag);
    };
    return type == announced || announced == VT_EMPTY || announced == VT_VARIANT || plain(type) == plain(announced);
}

// Callers get a value's bytes without its quality or type, so whatever is not a measurement has to fail here.
HRESULT checkValue(const ValueQT* value, const AddedItem& item) {
    if (!value)
        return E_FAIL;
    const int quality = value->getQuality() & kQualityMask;
    if (quality != kQualityGood && quality != kQualityUncertain)
        return E_FAIL;
    const VARIANT& data = value->getData();
    return platform::IsNumberOrText(data) && isAnnouncedType(data.vt, item.type) ? S_OK : kBadType;
}

}  // namespace

HRESULT addItems(DaGroup& group, std::span<const WString> ids, std::span<AddedItem> items) {
    if (ids.empty())
        return S_OK;
    if (const HRESULT result = group.addItems(ids, items); FAILED(result))
        return result;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (FAILED(items[i].result)) {
            getApplication()->trace(tagEnumTraceLevel::Error, kTraceGroupKit, WTEXT("OpcKitClient::addItems"),
                                    WTEXT("The server refused the item \"%s\": result = %d"), ids[i].c_str(),
                                    items[i].result);
        }
    }
    return S_OK;
}

HRESULT readItems(DaGroup& group, std::span<const AddedItem> items, ValueList& values, std::vector<HRESULT>& results) {
    Request request(items, results);
    ValueList received(request.handles.size());
    if (!received.empty()) {
        if (const HRESULT result = group.read(request.handles, received, request.results); FAILED(result))
            return result;
    }
    for (size_t i = 0; i < received.size(); ++i) {
        const size_t position = request.positions[i];
        const HRESULT result = request.results[i];
        results[position] = FAILED(result) ? result : checkValue(received[i].get(), items[position]);
        if (SUCCEEDED(results[position]))
            values[position] = std::move(received[i]);
    }
    return summarize(results);
}

HRESULT writeItems(DaGroup& group, std::span<const AddedItem> items, std::span<const ValueQT* const> values,
                   std::vector<HRESULT>& results) {
    Request request(items, results);
    std::vector<VARIANT> borrowed;
    for (const size_t position : request.positions)
        borrowed.push_back(values[position]->getData());
    if (!borrowed.empty()) {
        if (const HRESULT result = group.write(request.handles, borrowed, request.results); FAILED(result))
            return result;
    }
    for (size_t i = 0; i < borrowed.size(); ++i)
        results[request.positions[i]] = request.results[i];
    return summarize(results);
}

void resetReadLists(size_t count, ValueList& values, std::vector<HRESULT>& results) {
    values.clear();
    values.resize(count);
    results.assign(count, E_FAIL);
}

}  // namespace OpcKitClient
