#include "client/kit/simulated/simulated_backend.h"

#include "client/kit/simulated/ae_server.h"
#include "client/kit/simulated/da_server.h"
#include "client/kit/simulated_servers.h"

namespace OpcKitClient {
namespace {

bool names(const ServerUrl& url, const WCHAR* simulatedUrl) {
    const ServerUrl simulated = *ServerUrl::parse(simulatedUrl);
    return isLocalHost(url.host) && url.scheme == simulated.scheme && url.classId == simulated.classId;
}

class SimulatedBackend final : public Backend {
public:
    HRESULT browse(const WString& host, std::vector<ServerUrl>& servers) override {
        if (!isLocalHost(host))
            return kHostUnavailable;
        servers.emplace_back(*ServerUrl::parse(kSimulatedDaServerUrl)).host = host;
        return S_OK;
    }

    HRESULT connect(const ServerUrl& url, ShutdownHandler, std::unique_ptr<DaServer>& server) override {
        if (!names(url, kSimulatedDaServerUrl))
            return kUnknownServer;
        server = makeSimulatedDaServer(m_items);
        return S_OK;
    }

    HRESULT connect(const ServerUrl& url, ShutdownHandler, std::unique_ptr<AeServer>& server) override {
        if (!names(url, kSimulatedAeServerUrl))
            return kUnknownServer;
        server = makeSimulatedAeServer();
        return S_OK;
    }

private:
    const std::shared_ptr<SimulatedItems> m_items = makeSimulatedItems();
};

}  // namespace

std::unique_ptr<Backend> makeSimulatedBackend() { return std::make_unique<SimulatedBackend>(); }

bool isSimulated(const ServerUrl& url) {
    return names(url, kSimulatedDaServerUrl) || names(url, kSimulatedAeServerUrl);
}

}  // namespace OpcKitClient
