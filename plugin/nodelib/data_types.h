#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The names that a configuration may use in place of a data type's code.
inline constexpr std::pair<std::string_view, uint16_t> kDataTypeNames[] = {
    {"Bool", 0},  {"UINT8", 1},  {"INT8", 2},  {"UINT16", 3},   {"INT16", 4},
    {"INT32", 5}, {"UINT32", 6}, {"Float", 9}, {"Float64", 10}, {"String", 0x1001},
};

constexpr std::optional<uint16_t> DataTypeNamed(std::string_view wanted) {
    for (const auto& [name, code] : kDataTypeNames) {
        if (name == wanted)
            return code;
    }
    return std::nullopt;
}
