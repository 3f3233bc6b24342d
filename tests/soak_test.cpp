// Bad input at random. By default a short run that is always the same; for a long one that differs each time:
//   build/asan/bin/soak_test --gtest_shuffle --gtest_repeat=200
// A failed round can be run again with the --gtest_random_seed that it printed.
#include <random>
#include <thread>

#include "tests/support/driver.h"
#include "tests/support/fake_backend.h"

using namespace testing;

namespace {

class Soak : public BackendTest, protected LoadedDriver {
protected:
    size_t Below(size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(m_random); }
    const auto& OneOf(const auto& choices) { return choices[Below(std::size(choices))]; }

    std::string Mutated(std::string text) {
        static const std::string kPieces[] = {"[",        "]",          "[[",
                                              "]]",       "{",          "}",
                                              "=",        ".",          ",",
                                              "\"",       "'",          "'''",
                                              "\\",       "#",          "\n",
                                              "\r",       " ",          "-",
                                              "0x",       "1e999",      "4294967296",
                                              "nan",      "inf",        "true",
                                              "\xFF",     "ü",          "\\u00",
                                              "server",   "group",      "value",
                                              "07:32:00", "1979-05-27", std::string(1, 0)};
        for (size_t edits = 1 + Below(3); edits > 0; --edits) {
            const size_t at = Below(text.size() + 1);
            switch (Below(4)) {
                case 0: text.erase(at, Below(20)); break;
                case 1: text.insert(at, OneOf(kPieces)); break;
                case 2: text.replace(at, 1, 1, static_cast<char>(Below(256))); break;
                default: text.insert(at, text.substr(Below(text.size() + 1), Below(60))); break;
            }
        }
        return text;
    }

    std::mt19937 m_random{GTEST_FLAG_GET(shuffle) ? static_cast<uint32_t>(UnitTest::GetInstance()->random_seed()) : 1};
    const std::string m_configuration = ServerNode() + GroupNode("1000") + ValueNode(1, "static.UINT32") +
                                        ValueNode(2, "static.String", "String") + ServerNode("other") +
                                        GroupNode("500.5") + ValueNode(3, "counter.1") + ValueNode(4, "unknown");
    Deliveries m_deliveries;
};

}  // namespace

TEST_F(Soak, AMutatedFileIsLoadedOrRefusedWithOneTraceAndNeverChanged) {
    Load(m_configuration);
    for (int round = 0; round < 1000; ++round) {
        const std::string content = Mutated(m_configuration);
        int32_t result = 0;
        const Lines errors = ErrorsDuring([&] { result = InitHardware(ConfigurationFile(content), 0); });
        ASSERT_EQ(errors.size(), result == 0 ? 0u : 1u) << content;
        ASSERT_EQ(ReadAll("setup.toml"), content);
        if (result == 0)
            ErrorsDuring([&] { PrepareAcquisition(0), StartAcquisition(0), FinishAcquisition(0); });
    }
    ExitDriver(0);
}

TEST_F(Soak, CallsInAnyOrderLeaveADriverThatWorks) {
    const char* const faults[] = {"browse", "connect", "addGroup", "addItems", "removeItem", "read", "write"};
    const std::function<void()> steps[] = {
        [&] { InitDriver(0, nullptr, 0); },
        [&] { ExitDriver(0); },
        [&] { SetCallbacks(Below(4) ? Deliveries::Collect : nullptr, nullptr, nullptr, nullptr); },
        [&] { ResetHardware(ConfigurationFile(Below(4) ? m_configuration : Mutated(m_configuration)), 0); },
        [&] { PrepareAcquisition(0); },
        [&] { StartAcquisition(0); },
        [&] { StopAcquisition(0); },
        [&] { FinishAcquisition(0); },
        [&] { Write(static_cast<uint32_t>(Below(6)), std::string(Below(2) ? 4 : Below(10), 'x')); },
        [&] { m_backend->Fail(OneOf(faults)); },
        [&] { m_backend->Throw(OneOf(faults)); },
        [&] { m_backend->ClearFaults(); },
        // Left to chance alone, the timers would seldom be running, and never for long.
        [&] { Load(m_configuration), PrepareAcquisition(0), StartAcquisition(0); },
        [&] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); },
    };
    ErrorsDuring([&] {
        for (int round = 0; round < 2000; ++round)
            OneOf(steps)();
        StopAcquisition(0);
    });

    m_backend->ClearFaults();
    Load(m_configuration);
    ASSERT_EQ(PrepareAcquisition(0) | StartAcquisition(0), 0);
    EXPECT_TRUE(m_deliveries.WaitForMore(1) && m_deliveries.WaitForMore(3));
    ExitDriver(0);
}
