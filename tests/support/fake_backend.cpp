#include "tests/support/fake_backend.h"

#include "client/kit/simulated_servers.h"

using namespace OpcKitClient;
using platform::ToUtf8;

class FakeBackend::Group final : public DaGroup {
public:
    Group(FakeBackend& backend, std::unique_ptr<DaGroup> real) : m_backend(backend), m_real(std::move(real)) {
        ++m_backend.m_openObjects;
    }

    HRESULT addItems(std::span<const WString> ids, std::span<AddedItem> items) override {
        std::string call = "addItems";
        for (const WString& id : ids)
            call += ' ' + ToUtf8(id);
        if (const HRESULT result = m_backend.Enter(call); FAILED(result))
            return result;

        const std::scoped_lock lock(m_backend.m_mutex);
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto served = m_backend.m_served.find(ids[i]);
            const WString realId = served == m_backend.m_served.end() ? ids[i] : WTEXT("static.INT32");
            m_real->addItems({&realId, 1}, items.subspan(i, 1));
            if (served != m_backend.m_served.end())
                items[i].type = served->second.second;
            if (SUCCEEDED(items[i].result))
                m_ids[items[i].handle] = ids[i];
        }
        return S_OK;
    }

    HRESULT removeItem(ItemHandle item) override {
        const HRESULT result = Enter("removeItem", {&item, 1});
        return FAILED(result) ? result : m_real->removeItem(item);
    }

    HRESULT read(std::span<const ItemHandle> items, std::span<std::unique_ptr<ValueQT>> values,
                 std::span<HRESULT> results) override {
        if (const HRESULT result = Enter("read", items); FAILED(result))
            return result;
        m_real->read(items, values, results);
        const std::scoped_lock lock(m_backend.m_mutex);
        for (size_t i = 0; i < items.size(); ++i) {
            if (const auto served = m_backend.m_served.find(m_ids[items[i]]); served != m_backend.m_served.end())
                *values[i] = served->second.first;
        }
        return S_OK;
    }

    HRESULT write(std::span<const ItemHandle> items, std::span<const VARIANT> values,
                  std::span<HRESULT> results) override {
        if (const HRESULT result = Enter("write", items); FAILED(result))
            return result;
        const std::scoped_lock lock(m_backend.m_mutex);
        m_backend.m_lastWritten = values.back();
        return m_real->write(items, values, results);
    }

    HRESULT close() noexcept override {
        --m_backend.m_openObjects;
        return m_backend.Enter("closeGroup");
    }

private:
    HRESULT Enter(std::string call, std::span<const ItemHandle> items) {
        {
            const std::scoped_lock lock(m_backend.m_mutex);
            for (const ItemHandle item : items)
                call += ' ' + ToUtf8(m_ids[item]);
        }
        return m_backend.Enter(call);
    }

    FakeBackend& m_backend;
    const std::unique_ptr<DaGroup> m_real;
    std::map<ItemHandle, WString> m_ids;
};

class FakeBackend::Server final : public DaServer {
public:
    Server(FakeBackend& backend, std::string host) : m_backend(backend), m_host(std::move(host)) {
        m_backend.m_simulated->connect(*ServerUrl::parse(kSimulatedDaServerUrl), nullptr, m_real);
        ++m_backend.m_openObjects;
    }

    HRESULT addGroup(uint32_t updateRate, std::unique_ptr<DaGroup>& group) override {
        if (const HRESULT result = m_backend.Enter("addGroup " + platform::ToDecimal(updateRate)); FAILED(result))
            return result;
        m_real->addGroup(updateRate, group);
        group = std::make_unique<Group>(m_backend, std::move(group));
        return S_OK;
    }

    HRESULT close() noexcept override {
        --m_backend.m_openObjects;
        return m_backend.Enter("close " + m_host);
    }

private:
    FakeBackend& m_backend;
    const std::string m_host;
    std::unique_ptr<DaServer> m_real;
};

class FakeBackend::AlarmServer final : public AeServer {
public:
    explicit AlarmServer(FakeBackend& backend) : m_backend(backend) {
        m_backend.m_simulated->connect(*ServerUrl::parse(kSimulatedAeServerUrl), nullptr, m_real);
        ++m_backend.m_openObjects;
    }

    HRESULT refreshConditions() override { return m_backend.Enter("refresh"); }

    HRESULT getConditionState(const WString& source, const WString& name, ConditionFields& state) override {
        HRESULT result = m_backend.Enter("condition");
        if (SUCCEEDED(result))
            result = m_real->getConditionState(source, name, state);
        state = m_backend.m_condition.value_or(state);
        return result;
    }

    HRESULT close() noexcept override {
        --m_backend.m_openObjects;
        return m_backend.Enter("closeAe");
    }

private:
    FakeBackend& m_backend;
    std::unique_ptr<AeServer> m_real;
};

HRESULT FakeBackend::Enter(const std::string& call) {
    std::function<HRESULT()> action;
    {
        const std::scoped_lock lock(m_mutex);
        m_calls.push_back(call);
        for (const auto& [start, fault] : m_faults) {
            if (call.starts_with(start))
                action = fault;
        }
    }
    return action ? action() : S_OK;
}

void FakeBackend::On(const std::string& call, std::function<HRESULT()> action) {
    const std::scoped_lock lock(m_mutex);
    m_faults[call] = std::move(action);
}

void FakeBackend::Fail(const std::string& call, HRESULT result) {
    On(call, [result] { return result; });
}

void FakeBackend::Throw(const std::string& call) {
    On(call, []() -> HRESULT { throw std::runtime_error("a fault to order"); });
}

std::shared_ptr<Gate> FakeBackend::Hold(const std::string& call) {
    auto gate = std::make_shared<Gate>();
    On(call, [gate] { return gate->Pass(); });
    return gate;
}

void FakeBackend::ClearFaults() {
    const std::scoped_lock lock(m_mutex);
    m_faults.clear();
}

void FakeBackend::Serve(const WString& id, const VARIANT& value, uint16_t quality, VARTYPE announced) {
    const std::scoped_lock lock(m_mutex);
    m_served[id] = {ValueQT(value, quality, DateTime(DateTime::TimePoint())), announced};
}

void FakeBackend::List(const WString& progId, const WString& alias) {
    m_listed.push_back({ServerUrl::kDataAccess, alias, progId, WTEXT("{}")});
}

Lines FakeBackend::Calls(const std::string& call) {
    const std::scoped_lock lock(m_mutex);
    Lines calls;
    std::ranges::copy_if(m_calls, std::back_inserter(calls), [&](const auto& made) { return made.starts_with(call); });
    return calls;
}

void FakeBackend::ForgetCalls() {
    const std::scoped_lock lock(m_mutex);
    m_calls.clear();
}

VARIANT FakeBackend::LastWritten() {
    const std::scoped_lock lock(m_mutex);
    return m_lastWritten;
}

HRESULT FakeBackend::browse(const WString& host, std::vector<ServerUrl>& servers) {
    if (const HRESULT result = Enter("browse " + ToUtf8(host)); FAILED(result))
        return result;
    servers = m_listed;
    m_simulated->browse(WTEXT(""), servers);
    servers.back().host = host;
    return S_OK;
}

HRESULT FakeBackend::connect(const ServerUrl& url, ShutdownHandler onShutdown, std::unique_ptr<DaServer>& server) {
    if (const HRESULT result = Enter("connect " + ToUtf8(url.host)); FAILED(result))
        return result;
    m_onShutdown = std::move(onShutdown);
    server = std::make_unique<Server>(*this, ToUtf8(url.host));
    return S_OK;
}

HRESULT FakeBackend::connect(const ServerUrl&, ShutdownHandler onShutdown, std::unique_ptr<AeServer>& server) {
    if (const HRESULT result = Enter("connectAe"); FAILED(result))
        return result;
    m_onShutdown = std::move(onShutdown);
    server = std::make_unique<AlarmServer>(*this);
    return S_OK;
}

BackendTest::BackendTest() { getApplication()->setBackend(m_backend); }

BackendTest::~BackendTest() {
    EXPECT_EQ(m_backend->OpenObjects(), 0);
    getApplication()->setBackend(nullptr);
}

void BackendTest::StartTrace() {
    constexpr tagEnumTraceGroup kAll{0xFFFF000F};
    getApplication()->enableTracing(kAll, kAll, kAll, kAll, WTEXT("trace.txt"), 1000000, 0);
}

Lines BackendTest::TakeTrace() {
    StartTrace();  // flushes
    Lines lines = SplitLines(ReadAll("trace.txt"));
    std::filesystem::remove("trace.txt");
    for (std::string& line : lines)
        line.erase(0, line.find(' ') + 1);
    return lines;
}
