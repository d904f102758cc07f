// The safe arithmetic of the yields with the markers A = 8E+29 (not
// available) and E = 9E+29 (not computable), and the ends of a stream
// against the envelope of a macronode.
#include "reports/yields/yield_values.h"

#include <limits>

#include <gtest/gtest.h>

using namespace voran;

namespace {

constexpr double A = kNotAvailable;
constexpr double E = kNotComputable;

}  // namespace

TEST(YieldValues, SafeArithmeticPassesTheMarkersOn)
{
    const double big = std::numeric_limits<double>::max();
    const struct {
        double (*op)(double, double);
        const char* name;
        double a, b, expected;
    } cases[] = {
        {AddValues, "add", 2, 3, 5},       {AddValues, "add", A, 3, 3},      {AddValues, "add", 2, A, 2},
        {AddValues, "add", A, A, A},       {AddValues, "add", E, 3, E},      {AddValues, "add", A, E, E},
        {AddValues, "add", big, big, E},   {SubtractValues, "sub", 5, 3, 2}, {SubtractValues, "sub", 5, A, 5},
        {SubtractValues, "sub", A, 3, -3}, {SubtractValues, "sub", E, A, E}, {SubtractValues, "sub", 5, E, E},
        {MultiplyValues, "mul", 2, 3, 6},  {MultiplyValues, "mul", A, 3, E}, {MultiplyValues, "mul", 2, E, E},
        {DivideValues, "div", 6, 3, 2},    {DivideValues, "div", 6, 0, E},   {DivideValues, "div", A, 3, E},
        {DivideValues, "div", 6, E, E},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.name << " " << c.a << " " << c.b;
}

// Nodes MIX and SPLIT form the macronode.
TEST(YieldValues, StreamEndsAgainstTheEnvelope)
{
    const QStringList nodes {QStringLiteral("MIX"), QStringLiteral(" split ")};
    const struct {
        const char* from;
        const char* to;
        int expected;
    } cases[] = {
        {"MIX", "SPLIT", 0},   // internal
        {"MIX", "mix", 0},     // a loop on one node
        {"FEED", "MIX", 1},    // input
        {"SPLIT", "TANK", -1}, // output
        {"FEED", "TANK", 0},   // outside
        {"", "MIX", 1},        // from the environment
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyStreamEnds(QString::fromLatin1(c.from), QString::fromLatin1(c.to), nodes), c.expected)
            << c.from << " -> " << c.to;
}

// The proposal for two macronodes closing 31.01.2024; YIELDS3 and the day
// after tomorrow are refused, tomorrow is accepted.
TEST(YieldValues, BookNamesCarryAPlausibleDateCode)
{
    const QDate today(2024, 2, 10);
    EXPECT_EQ(YieldBookProposal(2, QDate(2024, 1, 31)), QStringLiteral("YIELDS2240131"));
    EXPECT_EQ(YieldBookNameRefusal(QStringLiteral("YIELDS2240131"), today), QString());
    EXPECT_EQ(YieldBookNameRefusal(QStringLiteral("YIELDS2240211"), today), QString());
    EXPECT_TRUE(YieldBookNameRefusal(QStringLiteral("YIELDS2240212"), today).endsWith(QStringLiteral("Bad date code in file name.")));
    EXPECT_EQ(YieldBookNameRefusal(QStringLiteral("YIELDS3"), today),
              QStringLiteral("File 'YIELDS3':\nDate code 'IELDS3':\n\nBad date code in file name."));
    EXPECT_EQ(YieldBookNameRefusal(QStringLiteral("a|b240101"), today), QStringLiteral("File 'a|b240101':\nInvalid file name."));
}
