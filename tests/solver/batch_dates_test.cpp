#include "solver/batch/batch_dates.h"
#include "core/util/date_text.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

double at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return DateSerial(y, mo, d) + TimeSerial(h, mi, 0);
}

}  // namespace

TEST(BatchDates, Alignment)
{
    struct Case {
        int step, period;
        double startingHour;
        int stock;
        double start, end;
        const char* alignedStart;
        const char* alignedEnd;
        bool daily;
        bool endBeforeStart;
    };
    const Case cases[] = {
        // A daily task with starting hour 6.
        {0, 1440, 6, 0, at(2027, 1, 5, 10, 30), at(2027, 1, 7, 8, 0), "05.01.2027 06:00", "07.01.2027 06:00", false, false},
        {1440, 1440, 0, 0, at(2028, 2, 28, 10, 30), at(2028, 3, 1, 8, 0), "28.02.2028 00:00", "01.03.2028 00:00", false, false},
        {0, 1440, 0, 0, at(2026, 12, 31, 23, 0), at(2026, 12, 31, 23, 0), "31.12.2026 00:00", "31.12.2026 00:00", false, false},
        // An hourly task without stock streams stepped by whole days.
        {1440, 60, 0, 0, at(2027, 1, 5, 10, 30), at(2027, 1, 7, 8, 0), "05.01.2027 10:00", "07.01.2027 10:00", true, false},
        {1440, 15, 0, 0, at(2026, 12, 30, 23, 50), at(2027, 1, 1, 8, 0), "30.12.2026 23:00", "01.01.2027 23:00", true, false},
        // With a stock stream, or stepped by its own period: unchanged.
        {1440, 60, 0, 1, at(2027, 1, 5, 10, 30), at(2027, 1, 7, 8, 0), "05.01.2027 10:30", "07.01.2027 08:00", false, false},
        {60, 60, 0, 0, at(2027, 1, 5, 10, 30), at(2027, 1, 7, 8, 0), "05.01.2027 10:30", "07.01.2027 08:00", false, false},
        {1440, 120, 0, 0, at(2027, 1, 5, 10, 30), at(2027, 1, 7, 8, 0), "05.01.2027 10:30", "07.01.2027 08:00", false, false},
        // The end's day before the start's day.
        {1440, 60, 0, 0, at(2027, 1, 7, 10, 30), at(2027, 1, 5, 8, 0), "07.01.2027 10:00", "05.01.2027 10:00", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignedStart);
        const BatchDateRange r = AlignBatchDateRange(c.step, c.start, c.end, c.period, c.startingHour, c.stock);
        EXPECT_EQ(FormatDateTime16(r.start), QString::fromLatin1(c.alignedStart));
        EXPECT_EQ(FormatDateTime16(r.end), QString::fromLatin1(c.alignedEnd));
        EXPECT_EQ(r.dailyStepping, c.daily);
        EXPECT_EQ(r.endBeforeStart, c.endBeforeStart);
    }
}
