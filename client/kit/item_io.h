// The kit's rules for adding, reading and writing items, whether they are a group's own or are named by id.
// The lists of one call have the same length. A result of S_FALSE says that some or all items failed.
#pragma once

#include <span>

#include "client/kit/backend.h"

namespace OpcKitClient {

// An item that the server refuses is traced, and does not fail the call.
HRESULT addItems(DaGroup& group, std::span<const WString> ids, std::span<AddedItem> items);

// Items that were refused are not sent to the server, and fail with the refusal.
HRESULT readItems(DaGroup& group, std::span<const AddedItem> items, ValueList& values, std::vector<HRESULT>& results);
HRESULT writeItems(DaGroup& group, std::span<const AddedItem> items, std::span<const ValueQT* const> values,
                   std::vector<HRESULT>& results);

// Empties the out lists of a read, so that however it ends they hold nothing of an earlier one.
void resetReadLists(size_t count, ValueList& values, std::vector<HRESULT>& results);

}  // namespace OpcKitClient
