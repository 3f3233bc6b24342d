// A host's side of the plug-in, for tests.
#pragma once

#include <mutex>

#include "hvopc_driver.h"
#include "platform/files.h"
#include "tests/support/support.h"

// Pieces of a configuration file.
std::string ServerNode(const std::string& host = "localhost", const std::string& progId = "HV.Simulation.DA.1");
std::string GroupNode(const std::string& sampleRate = "200");
std::string ValueNode(uint32_t id, const std::string& name, const std::string& type = "UINT32");
inline const std::string kInactive = "active = false\n";

// Writes the file, and answers its name.
const WCHAR* ConfigurationFile(const std::string& content);

struct Delivery {
    uint32_t id;
    int64_t timeStamp;
    std::string bytes;  // as many as the plug-in said

    template <class Number>
    Number As() const {
        Number number{};
        EXPECT_EQ(bytes.size(), sizeof number) << "value " << id;
        bytes.copy(reinterpret_cast<char*>(&number), sizeof number);
        return number;
    }
};

template <class Number>
std::string BytesOf(Number number) {
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

// What Collect has been given while this object lives. There is one at a time.
class Deliveries {
public:
    Deliveries();
    ~Deliveries();

    static void Collect(uint32_t id, int32_t count, const int64_t* timeStamp, const uint32_t* size, const void* value);

    std::vector<Delivery> Take();
    std::vector<Delivery> Of(uint32_t id);
    // Waits for so many deliveries of that id beyond those that are there.
    [[nodiscard]] bool WaitForMore(uint32_t id, size_t count = 1);

private:
    std::mutex m_mutex;
    std::vector<Delivery> m_all;
};

// The built plug-in, loaded as a host loads it.
struct LoadedDriver {
    static std::filesystem::path File() { return platform::ProgramFolder() / PLUGIN_FILE_NAME; }

    // Initialises the driver, with Deliveries::Collect as its callback, and loads the configuration.
    void Load(const std::string& configuration) const;
    int32_t Write(uint32_t id, const std::string& bytes) const;

    const platform::SharedLibrary library{File()};

#define DRIVER_FUNCTION(name) decltype(::name)* const name = FIND_EXPORT(library, name)
    DRIVER_FUNCTION(InitDriver);
    DRIVER_FUNCTION(ExitDriver);
    DRIVER_FUNCTION(SetCallbacks);
    DRIVER_FUNCTION(DetectHardware);
    DRIVER_FUNCTION(InitHardware);
    DRIVER_FUNCTION(ResetHardware);
    DRIVER_FUNCTION(SyncHardware);
    DRIVER_FUNCTION(PrepareAcquisition);
    DRIVER_FUNCTION(StartAcquisition);
    DRIVER_FUNCTION(StopAcquisition);
    DRIVER_FUNCTION(FinishAcquisition);
    DRIVER_FUNCTION(GetPacketValue);
    DRIVER_FUNCTION(SetPacketValue);
    DRIVER_FUNCTION(ExecuteCommand);
#undef DRIVER_FUNCTION
};

// One value of every number type, with its item's name on the simulated server and the bytes of an awkward number.
struct TypedSample {
    std::string type;
    std::string bytes;

    std::string Item() const { return "static." + type; }
};
extern const std::vector<TypedSample> kTypedSamples;

// The values of those samples, with their positions as ids.
std::string TypedValues();
