#include "tests/support/driver.h"

#include <utility>

namespace {

Deliveries* g_deliveries = nullptr;

}  // namespace

std::string ServerNode(const std::string& host, const std::string& progId) {
    return "[[server]]\nopcServerName = '" + progId + "'\nipSelectHostBy = 1\nhostName = '" + host + "'\n";
}

std::string GroupNode(const std::string& sampleRate) { return "[[server.group]]\nsampleRate = " + sampleRate + '\n'; }

std::string ValueNode(uint32_t id, const std::string& name, const std::string& type) {
    const std::string quote = std::isdigit(type.front()) ? "" : "'";
    return "[[server.group.value]]\nid = " + platform::ToDecimal(id) + "\nname = '" + name + "'\ntype = " + quote +
           type + quote + '\n';
}

const WCHAR* ConfigurationFile(const std::string& content) {
    WriteAll("setup.toml", content);
    return WTEXT("setup.toml");
}

Deliveries::Deliveries() { g_deliveries = this; }

Deliveries::~Deliveries() { g_deliveries = nullptr; }

void Deliveries::Collect(uint32_t id, int32_t count, const int64_t* timeStamp, const uint32_t* size,
                         const void* value) {
    EXPECT_EQ(count, 1);
    const std::scoped_lock lock(g_deliveries->m_mutex);
    g_deliveries->m_all.push_back({id, *timeStamp, std::string(static_cast<const char*>(value), *size)});
}

std::vector<Delivery> Deliveries::Take() {
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_all, {});
}

std::vector<Delivery> Deliveries::Of(uint32_t id) {
    const std::scoped_lock lock(m_mutex);
    std::vector<Delivery> found;
    std::ranges::copy_if(m_all, std::back_inserter(found), [id](const Delivery& one) { return one.id == id; });
    return found;
}

bool Deliveries::WaitForMore(uint32_t id, size_t count) {
    const size_t wanted = Of(id).size() + count;
    return Eventually([&] { return Of(id).size() >= wanted; });
}

void LoadedDriver::Load(const std::string& configuration) const {
    ASSERT_EQ(InitDriver(0, WTEXT("test"), 0), 0);
    ASSERT_EQ(SetCallbacks(Deliveries::Collect, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(InitHardware(ConfigurationFile(configuration), 0), 0);
}

int32_t LoadedDriver::Write(uint32_t id, const std::string& bytes) const {
    return SetPacketValue(id, 0, 0, static_cast<uint16_t>(bytes.size()), bytes.data());
}

const std::vector<TypedSample> kTypedSamples{
    {"Bool", BytesOf<uint8_t>(1)},
    {"UINT8", BytesOf<uint8_t>(255)},
    {"INT8", BytesOf<int8_t>(-128)},
    {"UINT16", BytesOf<uint16_t>(65535)},
    {"INT16", BytesOf<int16_t>(-2)},
    {"INT32", BytesOf<int32_t>(INT32_MIN)},
    {"UINT32", BytesOf<uint32_t>(UINT32_MAX)},
    {"Float", BytesOf(1.0f)},
    {"Float64", BytesOf(-0.1)},
};

std::string TypedValues() {
    std::string values;
    for (uint32_t id = 0; id < kTypedSamples.size(); ++id)
        values += ValueNode(id, kTypedSamples[id].Item(), kTypedSamples[id].type);
    return values;
}
