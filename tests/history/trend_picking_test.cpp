// The texts of a picked trend point: its value and its date.
#include "history/trend_picking.h"

#include "core/task/measurement_text.h"
#include "core/util/date_text.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(TrendPicking, ValueTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1E+40, "1.000000E+40"},
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {0, "0"},
        {12.5, "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickedValueText(c.value), QLatin1String(c.text)) << c.value;
    // Its single text "1.234568E-05" is longer than 11 characters.
    EXPECT_EQ(PickedValueText(1.2345678E-05), FormatSignificant(1.2345678E-05, 11));
    EXPECT_LE(PickedValueText(1.2345678E-05).size(), 11);
}

TEST(TrendPicking, AMonthlyPointShowsItsStoredDate)
{
    const double plotted = DateSerial(2024, 2, 28);
    EXPECT_EQ(PickedDateText(plotted, QStringLiteral("M")), QStringLiteral("01.02.2024"));
    EXPECT_EQ(PickedDateText(plotted + 0.5, QStringLiteral("M")), QStringLiteral("01.02.2024 12:00"));
    EXPECT_EQ(PickedDateText(plotted + 0.5, QStringLiteral("D")), QStringLiteral("28.02.2024 12:00"));
}

}  // namespace
}  // namespace voran
