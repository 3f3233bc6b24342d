#include "client/kit/server_url.h"

#include <algorithm>

namespace OpcKitClient {

bool isLocalHost(WStringView host) {
    const auto toLower = [](WCHAR c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : int{c}; };
    return host.empty() || host == WTEXT("127.0.0.1") ||
           std::ranges::equal(host, WStringView(WTEXT("localhost")), {}, toLower);
}

std::optional<ServerUrl> ServerUrl::parse(WStringView url) {
    const size_t schemeEnd = url.find(WTEXT("://"));
    if (schemeEnd == url.npos)
        return std::nullopt;
    const WStringView rest = url.substr(schemeEnd + 3);
    const size_t hostEnd = rest.find('/');
    const size_t progIdEnd = rest.rfind('/');
    if (hostEnd == progIdEnd)
        return std::nullopt;
    return ServerUrl{.scheme = WString(url.substr(0, schemeEnd)),
                     .host = WString(rest.substr(0, hostEnd)),
                     .progId = WString(rest.substr(hostEnd + 1, progIdEnd - hostEnd - 1)),
                     .classId = WString(rest.substr(progIdEnd + 1))};
}

WString ServerUrl::toString() const {
    return scheme + WTEXT("://") + host + WTEXT("/") + progId + WTEXT("/") + classId;
}

}  // namespace OpcKitClient
