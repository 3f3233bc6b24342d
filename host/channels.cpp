#include "host/channels.h"

#include <cstring>
#include <fstream>

#include "host/options.h"
#include "hvopc_driver.h"
#include "platform/text.h"
#include "plugin/nodelib/data_types.h"
#include "plugin/nodelib/toml.h"

namespace {

// Calls `visit` with a zero of the C++ type behind a data type code, if it has one.
void VisitNumberType(uint16_t type, auto visit) {
    switch (type) {
        case HostDataType_Bool:
        case HostDataType_UINT8: return visit(uint8_t{});
        case HostDataType_INT8: return visit(int8_t{});
        case HostDataType_UINT16: return visit(uint16_t{});
        case HostDataType_INT16: return visit(int16_t{});
        case HostDataType_INT32: return visit(int32_t{});
        case HostDataType_UINT32: return visit(uint32_t{});
        case HostDataType_Float: return visit(float{});
        case HostDataType_Float64: return visit(double{});
        default: return;
    }
}

void ForEachChild(const toml::table& parent, const char* key, bool parentActive, auto visit) {
    if (const toml::array* children = parent[key].as_array()) {
        children->for_each(
            [&](const toml::table& child) { visit(child, parentActive && child["active"].value_or(true)); });
    }
}

std::string ComputerOf(const toml::table& server) {
    if (server["ipSelectHostBy"].value_or(0) != 0)
        return server["hostName"].value_or("");
    const uint32_t address = server["ipAddress"].value_or(uint32_t{});
    const auto octet = [address](int shift) { return platform::ToDecimal(address >> shift & 0xFF); };
    return address == 0 ? "localhost" : octet(24) + '.' + octet(16) + '.' + octet(8) + '.' + octet(0);
}

std::string Describe(const toml::table& server) {
    return '"' + server["opcServerName"].value_or(std::string()) + "\" on \"" + ComputerOf(server) + '"';
}

}  // namespace

std::string Channel::Format(const void* value) const {
    if (type == HostDataType_String)
        return platform::ToUtf8(static_cast<const WCHAR*>(value));
    std::string text;
    VisitNumberType(type, [&](auto number) {
        std::memcpy(&number, value, sizeof number);
        text = platform::ToDecimal(number);
    });
    return text;
}

std::vector<std::byte> Channel::Encode(const std::string& text) const {
    const auto badValue = [&] {
        return UsageError('"' + text + "\" is not a value that the type of " + name + " can hold");
    };
    if (type == HostDataType_Bool) {
        const bool truth = text == "1" || text == "true";
        if (!truth && text != "0" && text != "false")
            throw badValue();
        return {std::byte{truth}};
    }
    std::vector<std::byte> bytes;
    VisitNumberType(type, [&]<class Number>(Number) {
        const std::optional<Number> number = ParseNumber<Number>(text);
        if (!number)
            throw badValue();
        bytes.resize(sizeof(Number));
        std::memcpy(bytes.data(), &*number, bytes.size());
    });
    return bytes;
}

Setup ReadSetup(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const toml::table root = toml::parse(std::string(std::istreambuf_iterator<char>(stream), {}));
    Setup setup;
    ForEachChild(root, "server", true, [&](const toml::table& server, bool serverActive) {
        if (serverActive)
            setup.activeServers.push_back(Describe(server));
        ForEachChild(server, "group", serverActive, [&](const toml::table& group, bool groupActive) {
            const double hertz = group["sampleRate"].value_or(0.0);
            ForEachChild(group, "value", groupActive, [&](const toml::table& value, bool active) {
                const auto type = value["type"];
                setup.channels[value["id"].value_or(uint32_t{})] = {
                    .name = value["name"].value_or(""),
                    .type = DataTypeNamed(type.value_or("")).value_or(type.value_or(uint16_t{})),
                    .active = active,
                    .period = Seconds(hertz > 0 ? 1 / hertz : 1)};
            });
        });
    });
    return setup;
}
