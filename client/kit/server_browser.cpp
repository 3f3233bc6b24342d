#include "client/kit/server_browser.h"

#include "client/kit/application.h"
#include "client/kit/backend.h"

namespace OpcKitClient {

HRESULT ServerBrowser::browse(tagEnumOPCSpecification, tagEnumServerBrowserData, ServerList& servers) const {
    std::vector<ServerUrl> found;
    if (const HRESULT result = getApplication()->getBackend()->browse(m_host, found); FAILED(result))
        return result;
    for (const ServerUrl& url : found)
        servers.push_back(std::make_unique<ServerBrowserData>(url.progId, url.toString()));
    return S_OK;
}

}  // namespace OpcKitClient
