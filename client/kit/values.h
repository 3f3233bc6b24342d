// The form in which read and written values pass through the kit.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "client/kit/api.h"
#include "platform/variant.h"

// A VARIANT that owns what it holds. Whatever it was made from, the data bytes beyond a signed integer's width hold its
// sign, and those beyond any other number or a Bool are zero.
class OPCKIT_API Variant : public VARIANT {
public:
    Variant() : VARIANT{} {}
    explicit Variant(int32_t number) : Variant(platform::MakeVariant(number)) {}
    explicit Variant(WStringView text) : VARIANT(platform::MakeTextVariant(text)) {}
    Variant(const VARIANT& other) : Variant() { *this = other; }
    Variant(const Variant& other) : Variant() { *this = other; }
    virtual ~Variant();

    Variant& operator=(const VARIANT& other);
    Variant& operator=(const Variant& other) { return *this = static_cast<const VARIANT&>(other); }
};

class OPCKIT_API DateTime {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    // No time at all, whose text is empty.
    DateTime() = default;
    explicit DateTime(TimePoint time) : m_time(time) {}

    WString toString() const;

private:
    std::optional<TimePoint> m_time;
};

// Two bits of an OPC quality say how far the value can be trusted; the others say why.
enum tagEnumQuality : uint16_t {
    kQualityBad = 0x00,
    kQualityUncertain = 0x40,
    kQualityGood = 0xC0,
    kQualityMask = 0xC0,
    kQualityNotSet = 0xFFFF,
};

class OPCKIT_API ValueData {
public:
    explicit ValueData(const VARIANT& data) : m_data(data) {}
    virtual ~ValueData() = default;

    const Variant& getData() const { return m_data; }

private:
    Variant m_data;
};

// A value with its quality and time stamp.
class OPCKIT_API ValueQT : public ValueData {
public:
    ValueQT() : ValueQT(VARIANT{}, kQualityBad, DateTime()) {}
    ValueQT(const VARIANT& data, uint16_t quality, DateTime timeStamp)
        : ValueData(data), m_quality(quality), m_timeStamp(timeStamp) {}

    uint16_t getQuality() const { return m_quality; }

    // Such as "0.5 (quality 192, 2026-01-31T12:00:00.000Z)".
    WString toString() const;

private:
    uint16_t m_quality;
    DateTime m_timeStamp;
};

using ValueList = std::vector<std::unique_ptr<ValueQT>>;
