#include "client/kit/com/browse.h"
#include "client/kit/com/da_server.h"
#include "client/kit/simulated/simulated_backend.h"

namespace OpcKitClient {
namespace {

// Real Data Access servers, with the simulated servers behind them.
class ComBackend final : public Backend {
public:
    HRESULT browse(const WString& host, std::vector<ServerUrl>& servers) override {
        const HRESULT result = com::browse(host, servers);
        return SUCCEEDED(m_simulated->browse(host, servers)) ? S_OK : result;
    }

    HRESULT connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<DaServer>& server) override {
        return isSimulated(url) ? m_simulated->connect(url, onShutdown, server) : com::connect(url, onShutdown, server);
    }

    HRESULT connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<AeServer>& server) override {
        return m_simulated->connect(url, onShutdown, server);
    }

private:
    const std::unique_ptr<Backend> m_simulated = makeSimulatedBackend();
};

}  // namespace

std::unique_ptr<Backend> makeDefaultBackend() { return std::make_unique<ComBackend>(); }

}  // namespace OpcKitClient
