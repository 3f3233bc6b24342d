#include "platform/text.h"
#include "tests/support/support.h"

using namespace platform;

TEST(Text, SurvivesTheWayToUtf8AndBack) {
    const WString wide = WTEXT("a ü ✓ \U0001F600");
    EXPECT_EQ(ToUtf8(wide), "a ü ✓ \xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(wide)), wide);
}

TEST(Text, ReplacesWhatIsNotValidAndKeepsTheRest) {
    // Cut short, a stray continuation, too long a form, a surrogate, beyond Unicode.
    for (const std::string bad : {"\xE2\x9C", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(FromUtf8("a" + bad + "z"), WTEXT("a\uFFFDz"));
    EXPECT_EQ(ToUtf8(WString{0xDC00, 'a', 0xD800, 'z', 0xD800}), "\uFFFDa\uFFFDz\uFFFD");
}

TEST(Text, FormatsAsWindowsDoes) {
    WCHAR buffer[64];
    swprintf_s(buffer, std::size(buffer), WTEXT("%02u.%02u %u %i %d %s 100%%"), 3u, 123u, UINT32_MAX, -1, INT32_MIN,
               WTEXT("%d"));
    EXPECT_EQ(ToUtf8(buffer), "03.123 4294967295 -1 -2147483648 %d 100%");
}

TEST(Text, WritesTimesWithAllTheirDecimals) {
    using namespace std::chrono;
    const auto time = sys_days(2024y / February / 29) + 23h + 5min + 9s;
    EXPECT_EQ(ToIsoTime(time + 7ms), "2024-02-29T23:05:09.007Z");
    EXPECT_EQ(ToIsoTime(time + 999'999'001ns), "2024-02-29T23:05:09.999999001Z");
}
