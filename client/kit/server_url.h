#pragma once

#include <optional>

#include "client/kit/api.h"

namespace OpcKitClient {

// A server's address: "scheme://host/ProgID/{CLSID}".
struct OPCKIT_API ServerUrl {
    static constexpr const WCHAR* kDataAccess = WTEXT("opcda");

    static std::optional<ServerUrl> parse(WStringView url);
    WString toString() const;

    WString scheme;
    WString host;
    WString progId;
    WString classId;  // with its braces
};

bool isLocalHost(WStringView host);

}  // namespace OpcKitClient
