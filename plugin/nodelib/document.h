// A configuration file while it is loaded. Private to the library, which keeps toml++ out of its headers.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugin/nodelib/node.h"
#include "plugin/nodelib/toml.h"

class Document;

// One table of the file. A key that is missing gives nothing; so does one that is wrong, which is also reported to
// the document. The table remembers what was asked for, so that it can tell of the keys that nobody knows.
class Table {
public:
    Table(Document& document, toml::table& table) : m_document(document), m_table(table) {}

    static Table& Of(IXMLDOMNode* handle) { return *reinterpret_cast<Table*>(handle); }
    IXMLDOMNode* Handle() { return reinterpret_cast<IXMLDOMNode*>(this); }

    std::optional<bool> Boolean(std::string_view key);
    std::optional<double> Number(std::string_view key);
    std::optional<uint32_t> Unsigned(std::string_view key, uint32_t largest);
    std::optional<WString> Text(std::string_view key, size_t longest = WString::npos);
    std::vector<Table*> Children(std::string_view key);
    bool HoldsText(std::string_view key) const { return m_table[key].is_string(); }

    void Require(std::string_view key);
    void RequireUnique(std::string_view key, uint32_t id);
    void RefuseUnreadKeys();
    void Refuse(std::string_view key, const std::string& reason);

    // Negative once anything in the whole document has been refused.
    HRESULT Result() const;

    void Write(std::string_view key, int64_t number) { Assign(key, number); }
    void Write(std::string_view key, const std::string& text) { Assign(key, text); }

private:
    toml::node* Take(std::string_view key);

    template <class Value>
    std::optional<Value> TakeExactly(std::string_view key, const char* reason);

    template <class Value>
    void Assign(std::string_view key, const Value& value);

    Document& m_document;
    toml::table& m_table;
    std::vector<const toml::node*> m_taken;
};

class Document {
public:
    // A file that cannot be read or parsed leaves an empty document and an error.
    explicit Document(const WCHAR* path);

    Table& Root() { return m_tables.front(); }

    // Only the first error is kept, as "file:line: reason": the later ones tend to follow from it.
    const std::optional<std::string>& Error() const { return m_error; }

    bool IsChanged() const { return m_changed; }
    // Leaves either the old file or the new one, whatever happens. Throws if it is the old one.
    void Save(const std::filesystem::path& path);

private:
    friend class Table;

    void Parse(const std::filesystem::path& path);
    void Fail(uint32_t line, std::string_view reason);

    const std::string m_name;
    toml::table m_root;
    std::deque<Table> m_tables;
    std::unordered_map<uint32_t, uint32_t> m_lineOfId;
    std::optional<std::string> m_error;
    bool m_changed = false;
};

template <class Value>
void Table::Assign(std::string_view key, const Value& value) {
    if (m_table[key].value_exact<Value>() == value)
        return;
    m_table.insert_or_assign(key, value);
    m_document.m_changed = true;
}
