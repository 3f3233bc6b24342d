#include "sample/sample_objects.h"

#include <cstdio>

#include "client/kit/simulated_servers.h"
#include "client/opc_client.h"
#include "hvopc_client.h"

using namespace OpcKitClient;

namespace {

constexpr const WCHAR* sampleDaServerUrl = kSimulatedDaServerUrl;
constexpr const WCHAR* sampleAeServerUrl = kSimulatedAeServerUrl;

constexpr const WCHAR* kSampleItemId = WTEXT("maths.sin");
constexpr uint32_t kSampleUpdateRate = 1000;

constexpr size_t kLineBufferSize = 200;
constexpr size_t kLongestAckId = kLineBufferSize - std::size(WTEXT(" Ack id: "));

WString Line(const WCHAR* label, const WString& value) { return label + value + WTEXT("\n"); }

WString FormattedLine(const WCHAR* format, auto value) {
    WCHAR buffer[kLineBufferSize];
    swprintf_s(buffer, std::size(buffer), format, value);
    return Line(buffer, {});
}

// A server's lists of subconditions need not all be as long as its list of their names.
template <class Entry>
Entry EntryOf(const std::vector<Entry>& list, size_t index) {
    return index < list.size() ? list[index] : Entry();
}

WString DescribeSubConditions(const AeConditionState& state) {
    const std::vector<WString>& names = state.getSubConditionsNames();
    WString text = FormattedLine(WTEXT(" Number of subconditions: %d"), static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        text += Line(WTEXT("\tSubcondition name: "), names[i]);
        text += Line(WTEXT("\tSubcondition definition: "), EntryOf(state.getSubConditionsDefinitions(), i));
        text += Line(WTEXT("\tActive subcondition description: "), EntryOf(state.getSubConditionsDescriptions(), i));
        text += FormattedLine(WTEXT("\tSubcondition severity: %d"), EntryOf(state.getSubConditionsSeverities(), i));
    }
    return text;
}

}  // namespace

HRESULT OpcClient::initializeSampleDaObjects() {
    // What an earlier set-up left, children first.
    m_sampleDaItem.reset();
    m_sampleDaSubscription.reset();
    m_sampleDaSession.reset();

    m_sampleDaSession = std::make_unique<HV_OPC_DaSession>(sampleDaServerUrl);
    m_sampleDaSubscription = std::make_unique<HV_OPC_DaSubscription>(kSampleUpdateRate, m_sampleDaSession.get());
    m_sampleDaItem = std::make_unique<HV_OPC_DaItem>(kSampleItemId, m_sampleDaSubscription.get());
    const ExecutionOptions executionOptions;
    return m_sampleDaSession->connect(/*deep=*/true, /*active=*/false, &executionOptions);
}

HRESULT OpcClient::initializeSampleAeObjects() {
    m_sampleAeSubscription.reset();
    m_sampleAeSession.reset();

    m_sampleAeSession = std::make_unique<HV_OPC_AeSession>(sampleAeServerUrl);
    m_sampleAeSubscription = std::make_unique<HV_OPC_AeSubscription>(m_sampleAeSession.get());
    const ExecutionOptions executionOptions;
    const HRESULT result = m_sampleAeSession->connect(/*deep=*/true, /*active=*/true, &executionOptions);
    m_sampleAeSubscription->refreshAeConditions(&executionOptions);
    return result;
}

WString OpcClient::readSampleItemValue() {
    const std::vector<DaItem*> itemsToRead{m_sampleDaItem.get()};
    ValueList valuesToRead(1);
    std::vector<HRESULT> readResults{E_FAIL};
    const ExecutionOptions executionOptions;
    if (FAILED(m_sampleDaSubscription->read(0, itemsToRead, valuesToRead, readResults, &executionOptions)))
        return kReadFailed;

    const WString message = WTEXT(" \nRead item synchronously using subscription \n");
    if (FAILED(readResults.front()) || !valuesToRead.front())
        return message + kReadFailed;
    return message + m_sampleDaItem->getId() + Line(WTEXT(" - "), valuesToRead.front()->toString());
}

WString OpcClient::getSampleConditionState() {
    if (!m_sampleAeSession)
        return {};
    const WString sourcePath = WTEXT("computer.clock.time slot 1");
    const WString conditionName = WTEXT("between");
    const std::vector<AeAttribute*> attributes;
    AeConditionState conditionState;
    const ExecutionOptions executionOptions;
    if (FAILED(m_sampleAeSession->getAeConditionState(sourcePath, conditionName, attributes, conditionState,
                                                      &executionOptions)))
        return kConditionFailed;

    WString message = WTEXT("The condition state is: \n");
    message += WTEXT(" Source Path: computer.clock.time slot 1 \n");
    message += WTEXT(" Condition Name: between \n");
    message += Line(WTEXT(" State: "), sampleStateToString(conditionState.getState()));
    message += FormattedLine(WTEXT(" Quality: %d"), int{conditionState.getQuality()});
    message += Line(WTEXT(" ActiveTime: "), conditionState.getConditionActiveTime().toString());
    message += Line(WTEXT(" InactiveTime: "), conditionState.getConditionInactiveTime().toString());
    message += Line(WTEXT(" AckTime: "), conditionState.getConditionAckTime().toString());
    message += FormattedLine(WTEXT(" Ack id: %s"), conditionState.getAcknowledgerId().substr(0, kLongestAckId).c_str());
    message += Line(WTEXT(" Ack comment: "), conditionState.getAcknowledgerComment());
    message += Line(WTEXT(" Active subcondition time: "), conditionState.getSubConditionActiveTime().toString());
    message += Line(WTEXT(" Active subcondition name: "), conditionState.getActiveSubConditionName());
    message += Line(WTEXT(" Active subcondition description: "), conditionState.getActiveSubConditionDescription());
    message += Line(WTEXT(" Active subcondition definition: "), conditionState.getActiveSubConditionDefinition());
    message +=
        FormattedLine(WTEXT(" Active subcondition severity: %d"), conditionState.getActiveSubConditionSeverity());
    return message + DescribeSubConditions(conditionState);
}

WString OpcClient::sampleStateToString(tagEnumConditionState state) {
    if (state == 0)
        return WTEXT("DIS");
    WString stateToString;
    if (state & kConditionActive)
        stateToString += WTEXT(" ACT");
    if (state & kConditionEnabled)
        stateToString += WTEXT(" ENA");
    if (state & kConditionAcknowledged)
        stateToString += WTEXT(" ACK");
    return stateToString;
}

void OPCReadItem() {
    constexpr uint32_t kMaximumAge = 100;
    if (FAILED(getApplication()->initialize()))
        return;

    DaSession session(sampleDaServerUrl);
    DaSubscription subscription(kSampleUpdateRate, &session);
    DaItem item(kSampleItemId, &subscription);
    const ExecutionOptions executionOptions;
    if (FAILED(session.connect(/*deep=*/true, /*active=*/false, &executionOptions)))
        return;

    ValueQT itemValue;
    HRESULT itemResult = E_FAIL;
    if (SUCCEEDED(item.read(kMaximumAge, itemValue, itemResult, &executionOptions)) && SUCCEEDED(itemResult)) {
        std::fputs(" \nRead item \n", stdout);
        std::fflush(stdout);
    }
    getApplication()->terminate();
    releaseApplication();
}
