#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "client/kit/application.h"
#include "client/kit/simulated/simulated_backend.h"
#include "tests/support/support.h"

// Keeps the calls that reach it waiting until it is opened.
class Gate {
public:
    HRESULT Pass() {
        m_reached = true;
        return Eventually([this] { return m_open.load(); }) ? S_OK : E_FAIL;
    }
    [[nodiscard]] bool WaitUntilReached() const {
        return Eventually([this] { return m_reached.load(); });
    }
    void Open() { m_open = true; }

private:
    std::atomic<bool> m_reached = false;
    std::atomic<bool> m_open = false;
};

// The simulated servers on every host, with faults to order. No host text gets past it.
//
// Each call is logged as its name and arguments: "initialize", "terminate", "browse HOST", "connect HOST",
// "addGroup RATE", "addItems ID...", "removeItem ID", "read ID...", "write ID", "closeGroup", "close HOST",
// "connectAe", "refresh", "condition", "closeAe". A fault applies to the calls that start with its text.
class FakeBackend final : public OpcKitClient::Backend {
public:
    // A negative result of the action takes the call's place.
    void On(const std::string& call, std::function<HRESULT()> action);
    void Fail(const std::string& call, HRESULT result = E_FAIL);
    void Throw(const std::string& call);
    std::shared_ptr<Gate> Hold(const std::string& call);
    void ClearFaults();

    // An item, new or not, that always reads as this value.
    void Serve(const WString& id, const VARIANT& value, uint16_t quality = kQualityGood, VARTYPE announced = VT_EMPTY);
    void ServeCondition(const OpcKitClient::ConditionFields& fields) { m_condition = fields; }
    // A server that browsing finds ahead of the simulated one, and that is connected as "connect ALIAS".
    void List(const WString& progId, const WString& alias);
    void RequestShutdown(const WString& reason) { m_onShutdown(reason); }

    Lines Calls(const std::string& call = "");
    void ForgetCalls();
    VARIANT LastWritten();
    int OpenObjects() const { return m_openObjects; }

    HRESULT initialize() override { return Enter("initialize"); }
    void terminate() override { Enter("terminate"); }
    HRESULT browse(const WString& host, std::vector<OpcKitClient::ServerUrl>& servers) override;
    HRESULT connect(const OpcKitClient::ServerUrl& url, OpcKitClient::ShutdownHandler onShutdown,
                    std::unique_ptr<OpcKitClient::DaServer>& server) override;
    HRESULT connect(const OpcKitClient::ServerUrl& url, OpcKitClient::ShutdownHandler onShutdown,
                    std::unique_ptr<OpcKitClient::AeServer>& server) override;

private:
    class Group;
    class Server;
    class AlarmServer;

    HRESULT Enter(const std::string& call);

    const std::unique_ptr<Backend> m_simulated = OpcKitClient::makeSimulatedBackend();
    std::atomic<int> m_openObjects = 0;
    OpcKitClient::ShutdownHandler m_onShutdown;
    std::optional<OpcKitClient::ConditionFields> m_condition;
    std::vector<OpcKitClient::ServerUrl> m_listed;

    std::mutex m_mutex;  // guards all that follows
    Lines m_calls;
    std::map<std::string, std::function<HRESULT()>> m_faults;
    std::map<WString, std::pair<ValueQT, VARTYPE>> m_served;
    VARIANT m_lastWritten{};
};

// Runs a test on a fresh fake backend in a scratch folder, and checks that it leaves nothing open.
class BackendTest : public testing::Test {
protected:
    BackendTest();
    ~BackendTest() override;

    // Sends the kit's trace to the scratch folder. Call it after initialising.
    static void StartTrace();
    // The lines since the last call, as "LEVEL OBJECT: MESSAGE".
    static Lines TakeTrace();

    const ScratchFolder m_folder;
    const std::shared_ptr<FakeBackend> m_backend = std::make_shared<FakeBackend>();
};
