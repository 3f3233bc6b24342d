#pragma once

#include <utility>
#include <vector>

#include "client/kit/values.h"

namespace OpcKitClient {

// A set of bits, as in the OPC Alarms and Events standard.
enum tagEnumConditionState : uint32_t {
    kConditionEnabled = 0x1,
    kConditionActive = 0x2,
    kConditionAcknowledged = 0x4,
};

// A condition as a backend reports it.
struct ConditionFields {
    uint32_t state = 0;
    tagEnumQuality quality = kQualityBad;
    DateTime activeTime;
    DateTime inactiveTime;
    DateTime ackTime;
    WString acknowledgerId;
    WString acknowledgerComment;

    DateTime subConditionActiveTime;
    WString activeName;
    WString activeDescription;
    WString activeDefinition;
    uint32_t activeSeverity = 0;

    // One entry for each subcondition, if the server is sound.
    std::vector<WString> names;
    std::vector<WString> definitions;
    std::vector<WString> descriptions;
    std::vector<uint32_t> severities;
};

class AeConditionState {
public:
    AeConditionState() = default;
    explicit AeConditionState(ConditionFields fields) : m_fields(std::move(fields)) {}

    tagEnumConditionState getState() const { return tagEnumConditionState{m_fields.state}; }
    tagEnumQuality getQuality() const { return m_fields.quality; }
    DateTime getConditionActiveTime() const { return m_fields.activeTime; }
    DateTime getConditionInactiveTime() const { return m_fields.inactiveTime; }
    DateTime getConditionAckTime() const { return m_fields.ackTime; }
    const WString& getAcknowledgerId() const { return m_fields.acknowledgerId; }
    const WString& getAcknowledgerComment() const { return m_fields.acknowledgerComment; }

    DateTime getSubConditionActiveTime() const { return m_fields.subConditionActiveTime; }
    const WString& getActiveSubConditionName() const { return m_fields.activeName; }
    const WString& getActiveSubConditionDescription() const { return m_fields.activeDescription; }
    const WString& getActiveSubConditionDefinition() const { return m_fields.activeDefinition; }
    uint32_t getActiveSubConditionSeverity() const { return m_fields.activeSeverity; }

    const std::vector<WString>& getSubConditionsNames() const { return m_fields.names; }
    const std::vector<WString>& getSubConditionsDefinitions() const { return m_fields.definitions; }
    const std::vector<WString>& getSubConditionsDescriptions() const { return m_fields.descriptions; }
    const std::vector<uint32_t>& getSubConditionsSeverities() const { return m_fields.severities; }

private:
    ConditionFields m_fields;
};

}  // namespace OpcKitClient
