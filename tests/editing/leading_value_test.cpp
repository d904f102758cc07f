// The value of a typed number: the number at the start of the text.
#include "editing/grid/leading_value.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(LeadingValue, TheNumberAtTheStartOfTheText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5}, {"  -3", -3}, {"2.5e3 kg", 2500}, {"7abc", 7}, {"", 0}, {"abc", 0}, {".5", 0.5},
        {"1,5", 1}, {"1D2", 100}, {"4e", 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingValue(QLatin1String(c.text)), c.value) << c.text;
}
