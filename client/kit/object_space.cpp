#include "client/kit/object_space.h"

namespace OpcKitClient {

ObjectSpaceElement::~ObjectSpaceElement() {
    for (ObjectSpaceElement* child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        m_parent->m_children.erase(m_placeInParent);
}

void ObjectSpaceElement::attachTo(ObjectSpaceElement* parent) {
    if (parent)
        m_placeInParent = parent->m_children.insert(parent->m_children.end(), this);
    m_parent = parent;
}

HRESULT ObjectSpaceElement::connect(bool deep, bool /*active*/, const ExecutionOptions* options) try {
    if (!m_parent || !m_parent->isConnected())
        return kNotConnected;
    HRESULT result = isConnected() ? S_OK : open();
    if (SUCCEEDED(result) && deep)
        result = connectChildren();
    if (SUCCEEDED(result))
        return S_OK;
    disconnect(options);
    return result;
} catch (...) {
    disconnect(options);
    throw;
}

HRESULT ObjectSpaceElement::connectChildren() {
    for (ObjectSpaceElement* child : m_children) {
        if (const HRESULT result = child->connect(true, false, nullptr); FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT ObjectSpaceElement::disconnect(const ExecutionOptions* options) noexcept {
    if (!isConnected())
        return S_OK;
    HRESULT outcome = S_OK;
    const auto keepFirstFailure = [&](HRESULT result) {
        if (FAILED(result) && SUCCEEDED(outcome))
            outcome = result;
    };
    for (ObjectSpaceElement* child : m_children)
        keepFirstFailure(child->disconnect(options));
    keepFirstFailure(close());
    return outcome;
}

}  // namespace OpcKitClient
