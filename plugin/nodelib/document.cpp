#include "plugin/nodelib/document.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/files.h"

namespace fs = std::filesystem;
using platform::ToDecimal;

namespace {

// Where the text in quotes that opens at `start` closes.
size_t EndOfQuoted(std::string_view text, size_t start) {
    const char quote = text[start];
    const bool multiline = text.substr(start, 3) == std::string(3, quote);
    for (size_t i = start + (multiline ? 3 : 1); i < text.size(); ++i) {
        if (quote == '"' && text[i] == '\\')
            ++i;
        else if (text[i] == quote && !multiline)
            return i;
        else if (text[i] == quote && text.substr(i, 3) == std::string(3, quote))
            return std::min(text.find_first_not_of(quote, i), text.size()) - 1;
    }
    return text.size();
}

// The parser makes a table for each dot of a key, and would run out of stack on a key with very many.
// Answers the line of such a key, or 0.
uint32_t FindOverlongKey(std::string_view text) {
    constexpr int kMostDots = 8;
    int dots = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"' || text[i] == '\'')
            i = EndOfQuoted(text, i);
        else if (text[i] == '#')
            i = std::min(text.find('\n', i), text.size()) - 1;
        else if (text[i] == '\n' || text[i] == ',')
            dots = 0;
        else if (text[i] == '.' && ++dots > kMostDots)
            return static_cast<uint32_t>(std::ranges::count(text.substr(0, i), '\n') + 1);
    }
    return 0;
}

}  // namespace

toml::node* Table::Take(std::string_view key) {
    toml::node* node = m_table.get(key);
    if (node && std::ranges::count(m_taken, node) == 0)
        m_taken.push_back(node);
    return node;
}

template <class Value>
std::optional<Value> Table::TakeExactly(std::string_view key, const char* reason) {
    const toml::node* node = Take(key);
    if (node && !node->is<Value>())
        Refuse(key, reason);
    return node ? node->value_exact<Value>() : std::nullopt;
}

std::optional<bool> Table::Boolean(std::string_view key) { return TakeExactly<bool>(key, "must be true or false"); }

std::optional<double> Table::Number(std::string_view key) {
    if (m_table[key].is_integer())
        return static_cast<double>(Take(key)->as_integer()->get());
    return TakeExactly<double>(key, "must be a number");
}

std::optional<uint32_t> Table::Unsigned(std::string_view key, uint32_t largest) {
    const std::optional<int64_t> number = TakeExactly<int64_t>(key, "must be a whole number");
    if (!number)
        return std::nullopt;
    if (*number >= 0 && *number <= largest)
        return static_cast<uint32_t>(*number);
    Refuse(key, "must be between 0 and " + ToDecimal(largest));
    return std::nullopt;
}

std::optional<WString> Table::Text(std::string_view key, size_t longest) {
    const std::optional<std::string> narrow = TakeExactly<std::string>(key, "must be a text in quotes");
    if (!narrow)
        return std::nullopt;
    // A text that was cut, at its limit or at a zero, would name another computer or item.
    WString text = platform::FromUtf8(*narrow);
    if (text.size() > longest)
        Refuse(key, "is longer than " + ToDecimal(longest) + " characters");
    else if (text.find(WCHAR{0}) != text.npos)
        Refuse(key, "holds a zero character");
    else
        return text;
    return std::nullopt;
}

std::vector<Table*> Table::Children(std::string_view key) {
    std::vector<Table*> children;
    toml::node* node = Take(key);
    if (!node)
        return children;
    toml::array* array = node->as_array();
    if (!array || !std::ranges::all_of(*array, &toml::node::is_table)) {
        Refuse(key, "must be a list of tables, each under a [[double-bracketed]] heading");
    } else if (array->size() > UINT16_MAX) {
        Refuse(key, "has more than 65535 entries");
    } else {
        for (toml::node& child : *array)
            children.push_back(&m_document.m_tables.emplace_back(m_document, *child.as_table()));
    }
    return children;
}

void Table::Require(std::string_view key) {
    if (!m_table.contains(key))
        Refuse(key, "is missing");
}

void Table::RequireUnique(std::string_view key, uint32_t id) {
    const auto [first, isNew] = m_document.m_lineOfId.try_emplace(id, m_table.at(key).source().begin.line);
    if (!isNew)
        Refuse(key, ToDecimal(id) + " is already used in line " + ToDecimal(first->second));
}

void Table::RefuseUnreadKeys() {
    for (const auto& [key, node] : m_table) {
        if (std::ranges::count(m_taken, &node) == 0)
            Refuse(key, "is not a key that is known here");
    }
}

void Table::Refuse(std::string_view key, const std::string& reason) {
    const toml::node* node = m_table.get(key);
    m_document.Fail((node ? node : &m_table)->source().begin.line, '"' + std::string(key) + "\" " + reason);
}

HRESULT Table::Result() const { return m_document.Error() ? E_FAIL : S_OK; }

Document::Document(const WCHAR* path) : m_name(platform::ToUtf8(path)) {
    Parse(path);
    m_tables.emplace_back(*this, m_root);
}

void Document::Parse(const fs::path& path) {
    std::error_code unreachable;
    const fs::file_type type = fs::status(path, unreachable).type();
    if (type == fs::file_type::not_found)
        return Fail(0, "there is no such file");
    if (type != fs::file_type::regular)
        return Fail(0, unreachable ? unreachable.message() : "this is not a regular file");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(0, "the file cannot be opened");
    const std::string text(std::istreambuf_iterator<char>(file), {});
    if (const uint32_t line = FindOverlongKey(text))
        return Fail(line, "too many dots outside quotes");
    try {
        m_root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        Fail(error.source().begin.line, error.description());
    }
}

void Document::Fail(uint32_t line, std::string_view reason) {
    if (!m_error)
        m_error = m_name + (line > 0 ? ':' + ToDecimal(line) : "") + ": " + std::string(reason);
}

void Document::Save(const fs::path& path) {
    const fs::path target = fs::weakly_canonical(path);  // A link stays a link.
    const fs::path draft = fs::path(target) += '.' + ToDecimal(std::random_device()()) + ".tmp";
    try {
        std::ofstream file(draft, std::ios::binary);
        if (file && fs::exists(target))
            fs::permissions(draft, fs::status(target).permissions());
        file << m_root << '\n';
        file.close();
        if (!file || !platform::SyncFile(draft))
            throw std::runtime_error("the file cannot be written");
        fs::rename(draft, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(draft, ignored);
        throw;
    }
    m_changed = false;
}
