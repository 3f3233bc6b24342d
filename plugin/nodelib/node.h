// The base classes of a driver's node tree: systems, their devices, and the devices' packets.
//
// The tree changes only when its configuration is loaded or cleared. In between, any thread may use the getters.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/variant.h"

#ifdef KxZelApi_EXPORTS
#define ZEL_API HVOPC_EXPORT
#else
#define ZEL_API HVOPC_IMPORT
#endif

// An opaque handle to a node's table in the configuration file.
struct IXMLDOMNode;

enum class NodeType { Configuration, System, Device, Packet };

// The type code that CreateChildNode is given for every child in a configuration file.
inline constexpr uint16_t kStandardChildType = 1;

// In UTF-16 units, without the terminator.
inline constexpr size_t kLongestTextParameter = 255;

class ZEL_API CNode {
public:
    CNode() = default;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode();

    // Reads the keys that this library gives a meaning. Any other key is a parameter, and the driver's to read.
    virtual HRESULT ReadPropertyList(IXMLDOMNode* table);
    virtual HRESULT ReadChildNodeList(IXMLDOMNode* table);

    virtual NodeType GetType() const = 0;
    virtual bool IsZelNode() const { return false; }
    virtual bool IsChannel() const { return false; }

    // For a driver to override. Loading calls Init once a node and its children are read, and InitLinks once its
    // siblings are too. The other two are a host's to call.
    virtual HRESULT Init() { return S_OK; }
    virtual HRESULT InitLinks() { return S_OK; }
    virtual HRESULT InitForAcquisition() { return S_OK; }
    virtual HRESULT ExitFromAcquisition() { return S_OK; }

    virtual uint16_t GetChildNodeCount() const { return static_cast<uint16_t>(m_children.size()); }
    virtual CNode* GetChildNode(uint16_t index) const {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }

    // Lets go of the node's table, after which it has no parameters.
    virtual void ReleaseXml() { m_table = nullptr; }

    virtual std::unique_ptr<CNode> CreateChildNode(uint16_t /*position*/, uint16_t /*type*/) { return nullptr; }

    bool IsValidAndActive() const { return m_active.load(std::memory_order_relaxed); }
    void SetActive(bool active) { m_active = active; }

    // Only packets have an id and a name.
    uint32_t GetId() const { return m_id; }
    const WCHAR* GetName() const { return m_name.c_str(); }

protected:
    std::vector<std::unique_ptr<CNode>> m_children;
    IXMLDOMNode* m_table = nullptr;
    uint32_t m_id = 0;
    WString m_name;

private:
    HRESULT Read(IXMLDOMNode* table);

    std::atomic<bool> m_active = true;
};

// A node below the root.
class ZEL_API CZelNode : public CNode {
public:
    // The host's name, which may be null, opens every trace line until ExitLibrary.
    static HRESULT InitLibrary(const WCHAR* hostName);
    static HRESULT ExitLibrary();

    // Nanoseconds since 1970, UTC.
    static void GetTimeStamp(int64_t* timeStamp);

    HRESULT ReadPropertyList(IXMLDOMNode* table) override;
    bool IsZelNode() const override { return true; }

    // A driver's override calls this first, and then ReadParameter for each key that it knows.
    virtual HRESULT ReadParameterList(IXMLDOMNode* table);
    virtual const WCHAR* GetClassNameW() const = 0;
    // Whether the node stands for a table of the loaded file.
    virtual bool IsInZel() const { return m_table != nullptr; }

    // In hertz; 0 where the file gives none.
    double GetSampleRate() const { return m_sampleRate; }

    // `value` comes with its type set: VT_UI1, VT_UI2, VT_UI4 or VT_BSTR. The caller releases a text. A key that is
    // missing only fails this call, while one whose value does not fit the type also fails the load in progress.
    HRESULT ReadParameter(const WCHAR* key, VARIANT* value) const;
    // Reaches the file with the next Save.
    HRESULT WriteParameter(const WCHAR* key, VARIANT value);

private:
    double m_sampleRate = 0;
};

class ZEL_API CSystem : public CZelNode {
public:
    NodeType GetType() const override { return NodeType::System; }
    const WCHAR* GetClassNameW() const override { return WTEXT("System"); }
};

class ZEL_API CZelSystem : public CSystem {
public:
    // A sample rate here would look as if the devices took it over, so a system has none.
    HRESULT ReadPropertyList(IXMLDOMNode* table) override { return CNode::ReadPropertyList(table); }
};

class ZEL_API CDevice : public CZelNode {
public:
    NodeType GetType() const override { return NodeType::Device; }
    const WCHAR* GetClassNameW() const override { return WTEXT("Device"); }
};

class ZEL_API CZelDevice : public CDevice {};

class ZEL_API CPacket : public CZelNode {
public:
    HRESULT ReadPropertyList(IXMLDOMNode* table) override;
    NodeType GetType() const override { return NodeType::Packet; }
    bool IsChannel() const override { return true; }
    const WCHAR* GetClassNameW() const override { return WTEXT("Packet"); }

    uint16_t GetDataType() const { return m_dataType; }

private:
    uint16_t m_dataType = 0;
};

class ZEL_API CZelPacket : public CPacket {};
