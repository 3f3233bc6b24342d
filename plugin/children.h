// Walking the node tree.
#pragma once

#include <iterator>
#include <typeinfo>

#include "plugin/nodelib/node.h"

// A node's children as a range, which asks for their count again before each one.
class Children {
public:
    explicit Children(const CNode& parent) : m_parent(parent) {}

    Children begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

    CNode* operator*() const { return m_parent.GetChildNode(m_position); }
    void operator++() { ++m_position; }
    bool operator==(std::default_sentinel_t) const { return m_position >= m_parent.GetChildNodeCount(); }

private:
    const CNode& m_parent;
    uint16_t m_position = 0;
};

// The node if its class is exactly this one, else null. No node at all throws std::bad_typeid.
template <class Node>
Node* Exactly(CNode* node) {
    return typeid(*node) == typeid(Node) ? static_cast<Node*>(node) : nullptr;
}

// The same for a node that also takes part in the acquisition.
template <class Node>
Node* Active(CNode* node) {
    Node* exact = Exactly<Node>(node);
    return exact && exact->IsValidAndActive() ? exact : nullptr;
}

// Visits the children of exactly this class, active or not, and passes over a position without a node.
template <class Node, class Visitor>
void ForEachChild(const CNode& parent, Visitor visit) {
    for (CNode* child : Children(parent)) {
        if (Node* node = child ? Exactly<Node>(child) : nullptr)
            visit(*node);
    }
}

template <class Node>
std::unique_ptr<CNode> CreateStandardChild(uint16_t type) {
    return type == kStandardChildType ? std::make_unique<Node>() : nullptr;
}

// What became of a host's write that was offered to a branch of the tree.
enum class Dispatch : int32_t { Refused = -1, NotHere = 0, Taken = 1 };

// Offers a write to one child after another, until it has found its node.
template <class Offer>
Dispatch DispatchAmong(const CNode& parent, Offer offer) {
    for (CNode* child : Children(parent)) {
        if (const Dispatch result = offer(child); result != Dispatch::NotHere)
            return result;
    }
    return Dispatch::NotHere;
}
