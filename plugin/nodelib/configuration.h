#pragma once

#include "plugin/nodelib/node.h"

class Document;

// The root of a driver's node tree.
class ZEL_API CZelConfigurationBase : public CNode {
public:
    CZelConfigurationBase();
    ~CZelConfigurationBase() override;

    // The root has none: it is always active.
    HRESULT ReadPropertyList(IXMLDOMNode* /*table*/) override { return S_OK; }
    NodeType GetType() const override { return NodeType::Configuration; }

    void Clear();

protected:
    std::unique_ptr<Document> m_document;  // holds the tables of the nodes, so they go first
};

class ZEL_API CZelConfiguration : public CZelConfigurationBase {
public:
    // Replaces the tree with that of a TOML file. A file that is wrong in any way, or is for another driver, gives one
    // error trace and leaves the tree as it was.
    HRESULT Load(const WCHAR* path, const WCHAR* driverId);

    // Does nothing unless a parameter has been changed. Otherwise it replaces the file in one step, without the
    // comments that it had.
    HRESULT Save(const WCHAR* path);

    // One whole line on standard error, from any thread.
    static void TraceError(const WCHAR* source, const WCHAR* message);
    static void TraceInformation(const WCHAR* source, const WCHAR* message);
    // Since this library was loaded. It is how a host learns of failures that no driver function answers.
    static bool HasTracedError();
};
