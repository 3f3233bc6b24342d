#pragma once

#include <list>

#include "client/kit/api.h"

namespace OpcKitClient {

// A node in the tree of application, sessions, subscriptions and items.
//
// The tree owns nothing, and its elements may be deleted in any order: one that goes takes its children off the
// server and leaves them unconnected for good. An element is connected only while its parent is.
//
// Reads and writes may overlap each other. Making, connecting, disconnecting and deleting must overlap nothing.
class OPCKIT_API ObjectSpaceElement {
public:
    virtual ~ObjectSpaceElement();
    ObjectSpaceElement(const ObjectSpaceElement&) = delete;
    ObjectSpaceElement& operator=(const ObjectSpaceElement&) = delete;

    // Connects what is not yet connected: this element and, if `deep`, all below it. After a failure none of that is.
    // The kit subscribes to no notifications, so `active` changes nothing.
    HRESULT connect(bool deep, bool active, const ExecutionOptions* options);

    // Disconnects everything from here down even where a step fails, and answers the first failure.
    HRESULT disconnect(const ExecutionOptions* options) noexcept;

    virtual bool isConnected() const = 0;

protected:
    ObjectSpaceElement() = default;

    void attachTo(ObjectSpaceElement* parent);
    bool isChildOf(const ObjectSpaceElement* parent) const { return m_parent == parent; }
    const std::list<ObjectSpaceElement*>& children() const { return m_children; }

private:
    // Called only while the parent exists and is connected.
    virtual HRESULT open() = 0;
    virtual HRESULT close() noexcept = 0;
    virtual HRESULT connectChildren();

    ObjectSpaceElement* m_parent = nullptr;
    std::list<ObjectSpaceElement*>::iterator m_placeInParent;
    std::list<ObjectSpaceElement*> m_children;
};

}  // namespace OpcKitClient
