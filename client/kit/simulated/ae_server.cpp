#include "client/kit/simulated/ae_server.h"

namespace OpcKitClient {
namespace {

class Server final : public AeServer {
public:
    // The state is worked out whenever it is asked for, so it is always fresh.
    HRESULT refreshConditions() override { return S_OK; }

    HRESULT getConditionState(const WString& source, const WString& name, ConditionFields& state) override {
        if (source != WTEXT("computer.clock.time slot 1") || name != WTEXT("between"))
            return E_INVALIDARG;
        state = simulatedConditionAt(std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
        return S_OK;
    }

    HRESULT close() noexcept override { return S_OK; }
};

}  // namespace

std::unique_ptr<AeServer> makeSimulatedAeServer() { return std::make_unique<Server>(); }

ConditionFields simulatedConditionAt(DateTime::TimePoint now) {
    using namespace std::chrono_literals;
    const auto latest = [now](std::chrono::seconds second) {
        return std::chrono::floor<std::chrono::minutes>(now - second) + second;
    };
    const auto begin = latest(10s);
    const auto end = latest(30s);
    const size_t half = now - begin < 10s ? 0 : 1;

    ConditionFields fields;
    fields.state = kConditionEnabled | (begin > end ? kConditionActive : kConditionAcknowledged);
    fields.quality = kQualityGood;
    fields.activeTime = DateTime(begin);
    fields.inactiveTime = fields.ackTime = DateTime(end);
    fields.acknowledgerId = WTEXT("clock");
    fields.acknowledgerComment = WTEXT("The time slot is over");

    fields.names = {WTEXT("first half"), WTEXT("second half")};
    fields.definitions = {WTEXT("10 <= second < 20"), WTEXT("20 <= second < 30")};
    fields.descriptions = {WTEXT("The time slot has begun"), WTEXT("The time slot is about to end")};
    fields.severities = {200, 600};

    fields.subConditionActiveTime = DateTime(half == 0 ? begin : begin + 10s);
    fields.activeName = fields.names[half];
    fields.activeDefinition = fields.definitions[half];
    fields.activeDescription = fields.descriptions[half];
    fields.activeSeverity = fields.severities[half];
    return fields;
}

}  // namespace OpcKitClient
