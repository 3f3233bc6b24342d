// Loading and saving, with the plug-in's own nodes.
#include "plugin/client_configuration.h"
#include "plugin/group_node.h"
#include "tests/support/driver.h"

using namespace testing;
using platform::ToUtf8;

namespace {

class Configuration : public Test {
protected:
    HRESULT Load(const std::string& content) { return m_root.Load(ConfigurationFile(content), WTEXT("our-id")); }
    CHVOPCSystem& FirstServer() { return dynamic_cast<CHVOPCSystem&>(*m_root.GetChildNode(0)); }
    CHVOPCGroup& FirstGroup() { return dynamic_cast<CHVOPCGroup&>(*FirstServer().GetChildNode(0)); }

    const ScratchFolder m_folder;
    CHVOPCClientConfiguration m_root;
};

std::string Repeated(const std::string& text, size_t count) {
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

}  // namespace

TEST_F(Configuration, BuildsTheTreeOfAFile) {
    const std::string longestName = Repeated("ü.x", 85);
    ASSERT_EQ(Load("driver = 'our-id'\n" + ServerNode(longestName) + GroupNode("2.5") +
                   ValueNode(UINT32_MAX, "Grüße", "String") + ValueNode(0, "", "7") + kInactive + "[[server]]\n"),
              S_OK);
    EXPECT_EQ(m_root.GetChildNodeCount(), 2);
    EXPECT_EQ(ToUtf8(FirstServer().GetHostName()), longestName);
    EXPECT_EQ(FirstGroup().GetSampleRate(), 2.5);

    std::vector<std::tuple<uint32_t, std::string, int, bool>> values;
    ForEachChild<CHVOPCValue>(FirstGroup(), [&](const CHVOPCValue& value) {
        values.emplace_back(value.GetId(), ToUtf8(value.GetName()), value.GetDataType(), value.IsValidAndActive());
    });
    EXPECT_THAT(values, ElementsAre(FieldsAre(UINT32_MAX, "Grüße", 0x1001, true), FieldsAre(0, "", 7, false)));
}

TEST_F(Configuration, RefusesBadInputWithOneTraceAndKeepsTheEarlierTree) {
    const std::string group = "[[server]]\n[[server.group]]\n";
    const std::string value = group + "[[server.group.value]]\n";
    const std::pair<std::string, std::string> cases[] = {
        {"\n[[server]\n", "2: Error while parsing"},
        {"[[.server]]", "1: Error while parsing"},
        {"[[server]]\nGrüße = 1", "2: Error while parsing"},
        {"# don't\n" + Repeated("a.'#'.", 100'000) + "a = 1", "2: too many dots"},
        {"driver = 'another'", "1: \"driver\" names another driver"},
        {"[server]", "1: \"server\" must be a list of tables"},
        {"server = [1]", "1: \"server\" must be a list of tables"},
        {"[[servers]]", "1: \"servers\" is not a key"},
        {"[[server]]\nhostname = 'plc'", "2: \"hostname\" is not a key"},
        {"[[server]]\nsampleRate = 1", "2: \"sampleRate\" is not a key"},
        {"[[server]]\n\"two\\nlines\" = 1", "2: \"two lines\" is not a key"},
        {"[[server]]\nhostName = 5", "2: \"hostName\" must be a text"},
        {"[[server]]\nhostName = \"a\\u0000b\"", "2: \"hostName\" holds a zero"},
        {"[[server]]\nhostName = '" + Repeated("x", 256) + "'", "2: \"hostName\" is longer than 255"},
        {"[[server]]\nipAddress = '10.0.0.1'", "2: \"ipAddress\" must be a whole number"},
        {"[[server]]\nipPort = 65536", "2: \"ipPort\" must be between 0 and 65535"},
        {"[[server]]\nactive = 1", "2: \"active\" must be true or false"},
        {group + "readMode = -1", "3: \"readMode\" must be between 0 and 255"},
        {group + "sampleRate = '10'", "3: \"sampleRate\" must be a number"},
        {value + "name = 'a'\ntype = 1", "3: \"id\" is missing"},
        {value + "id = 1\nname = 'a'\ntype = 'float'", "6: \"type\" must be one of Bool, "},
        {value + "id = 1\nname = 'a'\ntype = 65536", "6: \"type\" must be between"},
        {group + ValueNode(1, "a") + group + ValueNode(1, "b"), "10: \"id\" 1 is already used in line 4"},
        {"server = [" + Repeated("{},", 65536) + "]", "1: \"server\" has more than 65535"},
    };
    ASSERT_EQ(Load(ServerNode("earlier")), S_OK);
    const CNode* earlier = &FirstServer();
    for (const auto& [content, error] : cases) {
        EXPECT_THAT(ErrorsDuring([&] { EXPECT_LT(Load(content), 0); }),
                    ElementsAre(StartsWith("configuration: setup.toml:" + error)));
    }
    for (const WCHAR* path : std::array<const WCHAR*, 4>{WTEXT("missing.toml"), WTEXT("."), WTEXT(""), nullptr})
        EXPECT_THAT(ErrorsDuring([&] { EXPECT_LT(m_root.Load(path, WTEXT("")), 0); }), SizeIs(1));

    ASSERT_EQ(m_root.GetChildNode(0), earlier);
    EXPECT_EQ(FirstServer().SetIpPort(1), S_OK);
}

TEST_F(Configuration, SavesOnlyWhatASetterChanged) {
    const std::string content = "# a comment\n" + ServerNode("plc") + GroupNode("0.1") + ValueNode(1, "a");
    ASSERT_EQ(Load(content), S_OK);
    EXPECT_EQ(FirstServer().SetHostName(WTEXT("plc")), S_OK);
    EXPECT_LT(FirstServer().SetHostName(WString(256, 'x').c_str()), 0);
    EXPECT_EQ(m_root.Save(WTEXT("setup.toml")), S_OK);
    EXPECT_EQ(ReadAll("setup.toml"), content);

    EXPECT_THAT((std::array{FirstServer().SetIpAddress(UINT32_MAX), FirstServer().SetIpPort(135),
                            FirstServer().SetOpcServerName(WTEXT("A.\"B\"")), FirstServer().SetIpSelectHostBy(0),
                            FirstServer().SetHostName(WTEXT("Grüße")), FirstGroup().SetReadMode(2)}),
                Each(S_OK));
    EXPECT_THAT(ErrorsDuring([&] { EXPECT_LT(m_root.Save(WTEXT("missing/setup.toml")), 0); }), SizeIs(1));
    ASSERT_EQ(m_root.Save(WTEXT("setup.toml")), S_OK);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    EXPECT_THAT(ReadAll("setup.toml"), AllOf(HasSubstr("ipPort = 135"), HasSubstr("readMode = 2")));

    ASSERT_EQ(m_root.Load(WTEXT("setup.toml"), WTEXT("")), S_OK);
    EXPECT_EQ(FirstServer().GetIpAddress(), UINT32_MAX);
    EXPECT_EQ(FirstServer().GetIpSelectHostBy(), 0);
    EXPECT_EQ(ToUtf8(FirstServer().GetOpcServerName()), "A.\"B\"");
    EXPECT_EQ(ToUtf8(FirstServer().GetHostName()), "Grüße");
    EXPECT_EQ(FirstGroup().GetSampleRate(), 0.1);
}
