#include "core/util/number_fields.h"
#include "core/util/number_stats.h"
#include "core/util/zero_tolerance.h"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Sets the zero tolerance for one test and puts the previous one back.
class ToleranceScope {
public:
    explicit ToleranceScope(double epsA) : saved_(ZeroTolerance()) { SetZeroTolerance(epsA); }
    ~ToleranceScope() { SetZeroTolerance(saved_); }

private:
    double saved_;
};

}  // namespace

TEST(ZeroTolerance, StrictlyBelowTolerance)
{
    ToleranceScope scope(1e-6);
    EXPECT_FALSE(IsNearZero(1e-6));
    EXPECT_TRUE(IsNearZero(9.9e-7));
    EXPECT_TRUE(IsNearZero(-9.9e-7));
    EXPECT_FALSE(IsPositive(5e-7));
    EXPECT_TRUE(IsNotNegative(-5e-7));
    EXPECT_TRUE(IsNotPositive(5e-7));
    EXPECT_FALSE(IsNegative(-5e-7));
    EXPECT_TRUE(IsNegative(-2e-6));
    EXPECT_EQ(SignWithTolerance(3.0), 1);
    EXPECT_EQ(SignWithTolerance(-3.0), -1);
    EXPECT_EQ(SignWithTolerance(1e-9), 0);
    EXPECT_TRUE(IsNotNearZero(2e-6));
}

TEST(ZeroTolerance, ZeroToleranceIsRepairedWhereItIsStored)
{
    double solverEpsA = 0.0;
    BindZeroTolerance(&solverEpsA);
    EXPECT_TRUE(IsNearZero(1e-15));
    EXPECT_EQ(solverEpsA, 1e-14);
    solverEpsA = -1e-3;  // the magnitude counts
    EXPECT_TRUE(IsNearZero(5e-4));
    solverEpsA = std::nan("");
    EXPECT_FALSE(IsNearZero(1e-13));
    EXPECT_EQ(solverEpsA, 1e-14);
    BindZeroTolerance(nullptr);
    EXPECT_TRUE(IsNearZero(1e-6, 1e-5));
    EXPECT_FALSE(IsNearZero(1e-5, -1e-5));
}

TEST(NumberFields, Table)
{
    ToleranceScope scope(1e-14);
    struct Case {
        double x;
        int intDigits;
        int decimals;
        const char* prefix;
        int prefixWidth;
        const char* field;
        const char* autoField;
        const char* patternField;
    };
    const Case cases[] = {
        {3.14159, 4, 3, "", 0, "   3.142", "   3.142", "   3.142"},
        {3.14159, 4, 3, "T=", 4, "T=     3.142", "T=     3.142", "T=     3.142"},
        {0.0005, 6, 3, "", 0, " 5.0000E-4", "   5.00E-4", "     0.001"},
        {1e-20, 4, 3, "", 0, "   0.000", "1.00E-20", "   0.000"},
        {0.05, 4, 3, "", 0, "   0.050", " 5.00E-2", "   0.050"},
        {0.0, 4, 3, "", 0, "   0.000", " 0.00E+0", "   0.000"},
        {-12.5, 4, 1, "", 0, " -12.5", " -12.5", " -12.5"},
        {123456.0, 3, 1, "", 0, "123456.0", "123456.0", "123456.0"},
        {8e29, 4, 2, "", 0, "800000000000000000000000000000.00", "800000000000000000000000000000.00",
         "800000000000000000000000000000.00"},
        {2.5, 4, 0, "", 0, "   3", "   3", "   3"},
        {2.5, -1, 2, "P", 0, "P", "P", "P"},
        {2.5, 3, 1, "  ", 3, "     2.5", "  2.5", "  2.5"},
        // A scientific text that would not fit gives up decimals, never its exponent
        {0.05, 4, 1, "", 0, "5.0E-2", "  5E-2", "   0.1"},
        {-1.234e-7, 2, 2, "", 0, "-1E-7", "-1E-7", " 0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumberField(c.x, c.intDigits, c.decimals, c.prefix, c.prefixWidth), c.field) << c.x;
        EXPECT_EQ(FormatNumberFieldAuto(c.x, c.intDigits, c.decimals, c.prefix, c.prefixWidth), c.autoField) << c.x;
        EXPECT_EQ(FormatNumberPattern(c.x, c.intDigits, c.decimals, c.prefix, c.prefixWidth), c.patternField)
            << c.x;
    }
    EXPECT_EQ(BuildNumberFormat(1234.5, 4, 2, 0), "1234.50");
    EXPECT_EQ(BuildNumberFormat(0.5, 0, 3, 0), ".500");
    EXPECT_EQ(BuildNumberFormat(0.00123, 1, 2, 1), "1.23E-3");
    EXPECT_EQ(BuildNumberFormat(2.5, -1, 2, 0), "");
}

// The fixed-point field is written in place for the common digit counts; it
// must give the text of the pattern's general formatting for every number:
// halves at every position, carries into a new digit, numbers of more digits
// than the 15 kept, and numbers too long for the field.
TEST(NumberFields, FixedPointFieldsAsTheirPattern)
{
    std::vector<double> values {0.0,     -0.0,      0.5,       1.5,       2.5,        0.0625,    0.0005,
                                0.00049999, 0.0004, 0.000999, 1.0005,    9.9995,     999.9995,  0.9995,
                                99.95,   0.05,      0.15,      0.25,      0.35,       1e-300,    1e15,
                                1e16,    123456789012345.6, 9999999999999999.0, 8e29,  1e40,      1e300,
                                5e-324,  0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 305.489398, 1234.5,    0.045};
    std::mt19937_64 random(20261220);
    for (int k = 0; k < 4000; ++k) {
        const double mantissa = double(random() % 10000000000000ULL) / 1e12;
        const int exponent = int(random() % 30) - 10;
        values.push_back(mantissa * std::pow(10.0, exponent));
        // numbers that end in a half at the third decimal
        values.push_back(double(random() % 2000000) / 1000.0 + 0.0005);
    }
    const std::pair<int, int> counts[] = {{1, 0}, {1, 3}, {4, 3}, {11, 3}, {3, 1}, {2, 2}, {6, 5}, {1, 15}, {0, 3}};
    for (double v : values) {
        for (const double x : {v, -v}) {
            for (auto [intDigits, decimals] : counts) {
                const int width = intDigits + (decimals > 0 ? decimals + 1 : 0);
                const QString general = BuildNumberFormat(x, intDigits, decimals, 0).rightJustified(width, ' ');
                ASSERT_EQ(FormatNumberPattern(x, intDigits, decimals), general)
                    << x << " " << intDigits << " " << decimals;
                // A blank prefix adds nothing and takes the general formatting.
                const QString field = FormatNumberField(x, intDigits, decimals);
                ASSERT_EQ(field, FormatNumberField(x, intDigits, decimals, " ", 0)) << x;
                NumberFieldChars chars;
                if (FixedNumberField(x, intDigits, decimals, chars)) {
                    ASSERT_EQ(QString::fromLatin1(chars.text, chars.size), field) << x;
                }
            }
        }
    }
}

TEST(NumberStats, Aggregates)
{
    const QVariantList texts {"1", "2", "3", "x"};
    int count = -1;
    auto sd = StdDevOfNumbers(0, texts, count);
    ASSERT_TRUE(sd.has_value());
    EXPECT_DOUBLE_EQ(*sd, 1.0);  // the sample standard deviation of 1, 2, 3
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(StdDevOfNumbers(0, QVariantList {"4"}, count).has_value());
    EXPECT_EQ(count, 1);

    const QVariantList mixed {"9", "1", "a", "5"};
    EXPECT_EQ(MaxOfNumbers(1, mixed, count).value(), 5);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(MinOfNumbers(0, mixed, count).value(), 1);
    EXPECT_EQ(SumNumbers(0, mixed, count).value(), 15);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(MeanOfNumbers(0, QVariantList {"1,5", 2.5}, count).value(), 2);
    EXPECT_FALSE(SumNumbers(0, QVariantList {"a", QVariant()}, count).has_value());
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(SumNumbers(0, QVariantList(), count).has_value());
    EXPECT_EQ(count, 0);
}

TEST(NumberStats, AggregateByMethodName)
{
    const QVariantList values {"1", "2", "6", "", "txt", ""};
    bool ok = false;
    EXPECT_EQ(AggregateNumbers(0, "AVG", false, values, ok), "3");
    EXPECT_TRUE(ok);
    EXPECT_EQ(AggregateNumbers(0, "MAX", false, values, ok), "6");
    EXPECT_EQ(AggregateNumbers(0, "MIN", false, values, ok), "1");
    EXPECT_EQ(AggregateNumbers(0, "SUM", false, values, ok), "9");
    EXPECT_EQ(AggregateNumbers(0, "avg", false, values, ok), "3");  // names compare exactly: the mean
    EXPECT_EQ(AggregateNumbers(0, "avg", true, values, ok), "txt");
    EXPECT_EQ(AggregateNumbers(0, "LAST", true, QVariantList {"1", " 2.5 "}, ok), "2.5");
    EXPECT_EQ(AggregateNumbers(0, "AVG", false, QVariantList(), ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(AggregateNumbers(0, "AVG", false, QVariantList {"a"}, ok), "");
    EXPECT_TRUE(ok);
}

TEST(NumberStats, LastNonEmptyAndExtremes)
{
    int index = 7;
    const QVariantList values {"a", "3", " ", QVariant()};
    EXPECT_EQ(LastNonEmptyBefore(3, values, index), QVariant(3.0));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(LastNonEmptyBefore(0, values, index), QVariant("a"));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(LastNonEmptyBefore(1, QVariantList {"", " "}, index).isValid());
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(LastNonEmptyBefore(4, QVariantList(), index).isValid());
    EXPECT_EQ(index, 3);

    EXPECT_EQ(MaxOfArray({QVariant(), 3, 10.5, 2}), QVariant(10.5));
    EXPECT_EQ(MinOfArray({QVariant(), 3, 10.5, 2}), QVariant(2));
    EXPECT_EQ(MaxOfArray({"pear", "Apple", QVariant()}), QVariant("pear"));
    EXPECT_EQ(MinOfArray({"pear", "Apple"}), QVariant("Apple"));
    EXPECT_FALSE(MaxOfArray({QVariant(), QVariant()}).isValid());
}
