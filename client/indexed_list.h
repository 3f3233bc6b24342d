// The lists of owned objects whose positions are the library's indexes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class Element>
using IndexedList = std::vector<std::unique_ptr<Element>>;

template <class List>
bool HasIndex(const List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Answers the new element's index.
template <class List, class Element>
int32_t Append(List& list, Element&& element) {
    list.push_back(std::forward<Element>(element));
    return static_cast<int32_t>(list.size() - 1);
}

// Calls an operation of the element at the index, if there is one.
template <class Element, class Result, class Operation, class... Arguments>
Result CallAt(const IndexedList<Element>& list, int32_t index, Result badIndex, Operation operation,
              Arguments... arguments) {
    return HasIndex(list, index) ? std::invoke(operation, *list[static_cast<size_t>(index)], arguments...) : badIndex;
}

// A vector does not promise the order in which it deletes.
template <class Element>
void DeleteInOrder(IndexedList<Element>& list) noexcept {
    for (auto& element : list)
        element.reset();
    list.clear();
}
