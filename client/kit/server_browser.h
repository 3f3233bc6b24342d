#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "client/kit/api.h"

namespace OpcKitClient {

// Either code lists all Data Access servers, since nearly all of version 3 speak version 2 as well.
enum class tagEnumOPCSpecification : uint32_t { DataAccess2 = 0x04, DataAccess3 = 0x10 };

enum class tagEnumServerBrowserData : uint32_t { All = 0xFF };

class ServerBrowserData {
public:
    ServerBrowserData(WString progId, WString url) : m_progId(std::move(progId)), m_url(std::move(url)) {}

    const WString& getProgId() const { return m_progId; }
    const WString& getUrl() const { return m_url; }

private:
    WString m_progId;
    WString m_url;
};

using ServerList = std::vector<std::unique_ptr<ServerBrowserData>>;

// Needs no initialised application.
class OPCKIT_API ServerBrowser {
public:
    explicit ServerBrowser(WString host) : m_host(std::move(host)) {}

    HRESULT browse(tagEnumOPCSpecification standard, tagEnumServerBrowserData selection, ServerList& servers) const;

private:
    WString m_host;
};

}  // namespace OpcKitClient
