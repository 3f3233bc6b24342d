// This program links none of the libraries, so they really come and go.
#include "hvopc_client.h"
#include "tests/support/driver.h"

using platform::SharedLibrary;

namespace {

class Unloading : public testing::Test {
protected:
    ~Unloading() override {
        for (const char* name : {PLUGIN_FILE_NAME, CLIENT_FILE_NAME, KIT_FILE_NAME, NODE_LIBRARY_FILE_NAME})
            EXPECT_FALSE(SharedLibrary::IsLoaded(platform::ProgramFolder() / name)) << name;
    }

    const ScratchFolder m_folder;
};

}  // namespace

TEST_F(Unloading, ThePlugInLeavesNothingBehind) {
    for (int round = 0; round < 3; ++round) {
        Deliveries deliveries;
        const LoadedDriver driver;
        ASSERT_TRUE(SharedLibrary::IsLoaded(platform::ProgramFolder() / KIT_FILE_NAME));
        driver.Load(ServerNode() + GroupNode() + ValueNode(1, "counter.1"));
        ASSERT_EQ(driver.PrepareAcquisition(0), 0);
        driver.StartAcquisition(0);
        EXPECT_TRUE(deliveries.WaitForMore(1));
        EXPECT_EQ(driver.ExitDriver(0), 0);
        EXPECT_EQ(deliveries.Of(1).at(0).As<uint32_t>(), 1u);
    }
}

TEST_F(Unloading, MayFollowAStopRightAfterStart) {
    const WCHAR* progId = nullptr;
    {
        const SharedLibrary client(platform::ProgramFolder() / CLIENT_FILE_NAME);
        progId = FIND_EXPORT(client, OPCReadServer)(WTEXT("localhost"));
        ASSERT_EQ(FIND_EXPORT(client, Start)(), 0);
        FIND_EXPORT(client, Stop)();
    }
    EXPECT_THAT(SplitLines(ReadAll("ClientDll.txt")), testing::Contains(" Number of subconditions: 2"));
    EXPECT_THAT(platform::ToUtf8(progId), testing::HasSubstr("."));
}
