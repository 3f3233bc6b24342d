#include "host/attendance.h"

#include "tests/support/support.h"

TEST(Attendance, NamesASilenceOfMoreThanASecondAndThreePeriodsAnywhereInTheRun) {
    const auto at = [](int tenths) { return Attendance::Clock::time_point(std::chrono::milliseconds(100 * tenths)); };
    constexpr int kEnd = 60;
    const struct {
        std::vector<int> arrivals;
        Lines holes;
    } cases[] = {
        {{25, 50}, {}},
        {{26, 50}, {"value 7 (item) fell silent for 2.6 s"}},
        {{5, 35, 40, 55}, {"value 7 (item) fell silent for 3 s"}},
        {{5, 14}, {"value 7 (item) fell silent for 4.6 s"}},
        {{25, 50, 200}, {}},
        {{}, {"value 7 (item) never arrived: check its name and its type"}},
    };
    for (const auto& [arrivals, holes] : cases) {
        Attendance attendance({{7, {.name = "item", .active = true, .period = Seconds(0.5)}}}, at(0));
        for (const int arrival : arrivals) {
            if (arrival > kEnd)
                attendance.End(at(kEnd));
            attendance.Note(7, at(arrival));
        }
        attendance.End(at(kEnd));
        EXPECT_EQ(attendance.Holes(), holes) << testing::PrintToString(arrivals);
    }
}
