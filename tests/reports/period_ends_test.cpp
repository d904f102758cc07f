// The ends of a report period chosen by hand: the caption of the question
// and the days of the day list that the period covers.

#include "core/messages/language_texts.h"
#include "reports/manager/period_ends.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(PeriodEnds, TheCaptionNotesThatNoTaskIsOpen)
{
    EXPECT_EQ(PeriodEndCaption(QStringLiteral("Opening"), true), QStringLiteral("Opening"));
    // The note is appended after a colon, and the caption itself stays whole.
    EXPECT_EQ(PeriodEndCaption(QStringLiteral("Opening"), false), QStringLiteral("Opening: ") + GetText(483));
}

// The answer has one flag per listed day, in list order. Both end days count whatever their hour:
// closing at 05:00 on 3 May still covers 3 May. Reversed, empty or unreadable ends cover nothing.
TEST(PeriodEnds, TheDaysFromTheOpeningToTheClosingDayAreCovered)
{
    // The invalid date in fourth place is never covered, yet keeps its place, so 4 May is the
    // fifth flag.
    const QList<QDate> days = {QDate(2024, 5, 1), QDate(2024, 5, 2), QDate(2024, 5, 3), QDate(), QDate(2024, 5, 4)};
    using L = QList<bool>;
    const struct {
        const char* opening;
        const char* closing;
        L inside;
    } cases[] = {
        {"02.05.2024 06:00", "03.05.2024 05:00", L {false, true, true, false, false}},
        {"01.05.2024", "04.05.2024 23:00", L {true, true, true, false, true}},
        {"03.05.2024 06:00", "03.05.2024 23:00", L {false, false, true, false, false}},
        {"04.05.2024 06:00", "02.05.2024 05:00", L {false, false, false, false, false}},
        {"", "03.05.2024 05:00", L {false, false, false, false, false}},
        {"02.05.2024 06:00", "no day", L {false, false, false, false, false}},
    };
    // The two texts are printed on failure, as the loop alone would not tell which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(DaysOfPeriod(QString::fromLatin1(c.opening), QString::fromLatin1(c.closing), days), c.inside)
            << c.opening << " " << c.closing;
    EXPECT_TRUE(DaysOfPeriod(QStringLiteral("01.05.2024"), QStringLiteral("04.05.2024"), {}).isEmpty());
}

}  // namespace
}  // namespace voran
