#include "plugin/nodelib/node.h"

#include <chrono>

#include "plugin/nodelib/data_types.h"
#include "plugin/nodelib/document.h"

namespace {

// The key under which a node's children stand in the file.
const char* ChildKeyOf(NodeType type) {
    switch (type) {
        case NodeType::Configuration: return "server";
        case NodeType::System: return "group";
        case NodeType::Device: return "value";
        case NodeType::Packet: break;
    }
    return nullptr;
}

// Nothing for a type that parameters cannot have.
std::optional<uint32_t> LargestOf(VARTYPE type) {
    switch (type) {
        case VT_UI1: return UINT8_MAX;
        case VT_UI2: return UINT16_MAX;
        case VT_UI4: return UINT32_MAX;
        default: return std::nullopt;
    }
}

uint16_t ReadDataType(Table& table) {
    if (!table.HoldsText("type"))
        return static_cast<uint16_t>(table.Unsigned("type", UINT16_MAX).value_or(0));
    const std::optional<uint16_t> code = DataTypeNamed(platform::ToUtf8(table.Text("type").value_or(WString())));
    if (!code) {
        std::string names;
        for (const auto& entry : kDataTypeNames)
            names.append(entry.first).append(", ");
        table.Refuse("type", "must be one of " + names + "or a code");
    }
    return code.value_or(0);
}

}  // namespace

CNode::~CNode() = default;

HRESULT CNode::ReadPropertyList(IXMLDOMNode* table) {
    m_active = Table::Of(table).Boolean("active").value_or(true);
    return Table::Of(table).Result();
}

HRESULT CNode::ReadChildNodeList(IXMLDOMNode* table) {
    const char* key = ChildKeyOf(GetType());
    if (!key)
        return S_OK;
    for (Table* childTable : Table::Of(table).Children(key)) {
        std::unique_ptr<CNode> child = CreateChildNode(static_cast<uint16_t>(m_children.size()), kStandardChildType);
        if (!child || FAILED(child->Read(childTable->Handle()))) {
            Table::Of(table).Refuse(key, "was refused by the driver");
            return E_FAIL;
        }
        m_children.push_back(std::move(child));
    }
    for (const auto& child : m_children) {
        if (FAILED(child->InitLinks()))
            Table::Of(table).Refuse(key, "was refused by the driver");
    }
    return Table::Of(table).Result();
}

HRESULT CNode::Read(IXMLDOMNode* table) {
    auto* zelNode = dynamic_cast<CZelNode*>(this);
    if (FAILED(ReadPropertyList(table)) || (zelNode && FAILED(zelNode->ReadParameterList(table))) ||
        FAILED(ReadChildNodeList(table)))
        return E_FAIL;
    Table::Of(table).RefuseUnreadKeys();
    return FAILED(Table::Of(table).Result()) ? E_FAIL : Init();
}

void CZelNode::GetTimeStamp(int64_t* timeStamp) {
    *timeStamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
}

HRESULT CZelNode::ReadPropertyList(IXMLDOMNode* table) {
    m_sampleRate = Table::Of(table).Number("sampleRate").value_or(0);
    return CNode::ReadPropertyList(table);
}

HRESULT CZelNode::ReadParameterList(IXMLDOMNode* table) {
    m_table = table;
    return table ? S_OK : E_INVALIDARG;
}

HRESULT CZelNode::ReadParameter(const WCHAR* key, VARIANT* value) const {
    if (!m_table)
        return E_FAIL;
    if (value->vt == VT_BSTR) {
        const std::optional<WString> text = Table::Of(m_table).Text(platform::ToUtf8(key), kLongestTextParameter);
        if (text)
            *value = platform::MakeTextVariant(*text);
        return text ? S_OK : E_FAIL;
    }
    const std::optional<uint32_t> largest = LargestOf(value->vt);
    if (!largest)
        return E_INVALIDARG;
    const std::optional<uint32_t> number = Table::Of(m_table).Unsigned(platform::ToUtf8(key), *largest);
    if (number)
        *value = platform::MakeVariant(*number, value->vt);
    return number ? S_OK : E_FAIL;
}

HRESULT CZelNode::WriteParameter(const WCHAR* key, VARIANT value) {
    if (!m_table)
        return E_FAIL;
    // What could not be loaded again is not written.
    if (value.vt == VT_BSTR && SysStringLen(value.bstrVal) <= kLongestTextParameter)
        Table::Of(m_table).Write(platform::ToUtf8(key), platform::ToUtf8(platform::TextOf(value.bstrVal)));
    else if (const std::optional<uint32_t> mask = LargestOf(value.vt))
        Table::Of(m_table).Write(platform::ToUtf8(key), platform::DataAs<uint32_t>(value) & *mask);
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CPacket::ReadPropertyList(IXMLDOMNode* handle) {
    Table& table = Table::Of(handle);
    for (const char* key : {"id", "name", "type"})
        table.Require(key);
    if (const std::optional<uint32_t> id = table.Unsigned("id", UINT32_MAX)) {
        table.RequireUnique("id", *id);
        m_id = *id;
    }
    m_name = table.Text("name").value_or(WString());
    m_dataType = ReadDataType(table);
    return CNode::ReadPropertyList(handle);
}
