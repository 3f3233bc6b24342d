// The host's view of a configuration: the plug-in speaks only of ids and bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using Seconds = std::chrono::duration<double>;

struct Channel {
    std::string name;
    uint16_t type = 0;
    bool active = false;  // and so are its group and its server
    Seconds period{1};    // of its group

    // The text of a value that the plug-in delivered.
    std::string Format(const void* value) const;
    // The bytes that write `text`; none for a type that has no numbers. Throws UsageError.
    std::vector<std::byte> Encode(const std::string& text) const;
};

struct Setup {
    std::map<uint32_t, Channel> channels;    // by node id
    std::vector<std::string> activeServers;  // each by its ProgID and its computer
};

// For a file that the plug-in has accepted.
Setup ReadSetup(const std::filesystem::path& file);
