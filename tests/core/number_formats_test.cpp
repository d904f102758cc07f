#include "core/platform/number_formats.h"
#include "core/platform/pick_lists.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace voran;

TEST(NumberFormats, AdaptiveTexts)
{
    struct Case {
        double x;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {0.000003, "0", "0"},
        {0.00001, "0", "0"},
        {0.00005, "5.0000E-5", "5.000E-5"},
        {0.005, "0.005000", "0.00500"},
        {0.05, "0.05000", "0.0500"},
        {0.5, "0.5000", "0.500"},
        {5, "5.000", "5.00"},
        {50, "50.00", "50.0"},
        {500, "500.0", "500"},
        {5000, "5000", "5000"},
        {5e7, "5000E+4", "5000E+4"},
        {5e9, "5000E+06", "5000E+06"},
        {-12.3456, "-12.35", "-12.3"},
        {12.345, "12.35", "12.3"},
        {1.2345, "1.235", "1.23"},
        {150, "150.0", "150"},
        {8e29, "8000E+26", "8000E+26"},
        {9.99999, "10.000", "10.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatAdaptive(c.x), c.first) << c.x;
        EXPECT_EQ(FormatAdaptive2(c.x), c.second) << c.x;
    }
    EXPECT_EQ(GetAdaptiveFormat(5e-10, 0), "0.000E+00");
    EXPECT_EQ(GetAdaptiveFormat2(5e-10, 1e-12), "0.000E+00");
    EXPECT_EQ(GetAdaptiveFormat(0.5, 1), "0");

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatAdaptive(0.5), "0.5000");
    QLocale::setDefault(before);
}

TEST(NumberFormats, Rounding)
{
    struct Case {
        double x;
        int digits;
        double result;
    };
    const Case significant[] = {
        {123.456, 5, 123.46}, {0.0123456, 5, 0.012346}, {0, 5, 0},      {1234.5, 4, 1234},
        {1235.5, 4, 1236},    {0.125, 2, 0.12},         {-2.5, 1, -2},  {123456789.0, 5, 123460000.0},
        {0.5, 5, 0.5},        {-0.0123456, 3, -0.0123},
    };
    for (const Case& c : significant)
        EXPECT_DOUBLE_EQ(RoundToSignificant(c.x, c.digits), c.result) << c.x << " " << c.digits;
    const Case decimals[] = {
        {2.5, 0, 3}, {-2.5, 0, -3}, {1.23456, 3, 1.235}, {1.005, 2, 1.01}, {0.0004, 3, 0}, {-1e-9, 2, 0},
    };
    for (const Case& c : decimals)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.digits), c.result) << c.x << " " << c.digits;
    EXPECT_EQ(LimitValueRange(0), 0.01f);
    EXPECT_EQ(LimitValueRange(5000), 1080.0f);
    EXPECT_EQ(LimitValueRange(12.5), 12.5f);
}

TEST(NumberFormats, Tolerances)
{
    struct Case {
        const char* status;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"M", "2%", -2}, {"m", " 2.5 % ", -2.5}, {"M", "0,5", 0.5}, {"M", "abc", 0}, {"MC", "5", 0},
        {"M", "-5%", 0},  // refused: a negative percentage
        {"M", "-2", -2}, {"M", "%", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTolerance(c.status, c.text), c.value) << c.status << " " << c.text;
    EXPECT_EQ(FormatTolerance("M", 2), "2");
    EXPECT_EQ(FormatTolerance("m", -2), "2%");
    EXPECT_EQ(FormatTolerance("M", -0.5), ".5%");
    EXPECT_EQ(FormatTolerance("M", -1e-20), "-1E-20");  // within the zero tolerance: not negative, no "%"
    EXPECT_EQ(FormatTolerance("N", 2), "");
    for (double tolerance : {2.0, -2.0, 0.25, -7.5, 1234.5}) {
        EXPECT_EQ(ParseTolerance("M", FormatTolerance("M", tolerance)), tolerance) << tolerance;
    }
    EXPECT_FALSE(TryParseTolerance("M", "-5%").has_value());
    EXPECT_FALSE(TryParseTolerance("M", "x").has_value());
    EXPECT_EQ(TryParseTolerance("N", "x").value(), 0);
}

TEST(NumberFormats, TypedTolerances)
{
    // The number as written and whether one "%" stood at the end; -1 marks a
    // text that gives no tolerance.
    struct Case {
        const char* text;
        double number;
        int relative;
    };
    const Case cases[] = {
        {"2", 2, 0},       {" 2.5 ", 2.5, 0}, {"2,5%", 2.5, 1}, {"-3%", -3, 1}, {"-4", -4, 0},
        {" 7 % ", 7, 1},   {"1E-2%", 0.01, 1}, {"%", 0, -1},    {"", 0, -1},    {"5%%", 0, -1},
        {"%5", 0, -1},     {"5% x", 0, -1},   {"x", 0, -1},
    };
    for (const Case& c : cases) {
        const std::optional<TypedTolerance> typed = TryParseTolerance(QString::fromLatin1(c.text));
        ASSERT_EQ(typed.has_value(), c.relative >= 0) << c.text;
        if (!typed)
            continue;
        EXPECT_EQ(typed->number, c.number) << c.text;
        EXPECT_EQ(typed->relative, c.relative == 1) << c.text;
    }
}

TEST(NumberFormats, PowerUnits)
{
    struct Case {
        const char* unit;
        const char* watt;
        const char* joule;
    };
    const Case cases[] = {
        {"kJ/s", "KW", "KJ/S"},   {"MWh/h", "MW", "MJ/S"},      {"kW", "KW", "KJ/S"},
        {"GWh/hr", "GW", "GJ/S"}, {"W/m2K", "W/M2K", "J/S/M2K"}, {"J/s", "W", "J/S"},
        {"t/h", "T/H", "T/H"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWattUnit(c.unit), c.watt) << c.unit;
        EXPECT_EQ(ToJoulePerSecondUnit(c.unit), c.joule) << c.unit;
    }
    EXPECT_EQ(NormalizePowerUnitText("kWh/hr"), "KW");
}

TEST(NumberFormats, WrapFormula)
{
    EXPECT_EQ(WrapFormulaText("A+B*C-D", 4), (QStringList {"", "A+B", "*C-D"}));
    EXPECT_EQ(WrapFormulaText("A+B*C-D", 3), (QStringList {"", "A", "+B", "*C", "-D"}));
    EXPECT_EQ(WrapFormulaText("ABCDEFGH", 3), (QStringList {"", "ABC", "DEF", "GH"}));
    EXPECT_EQ(WrapFormulaText(" A+B ", 0), (QStringList {"A+B"}));
    EXPECT_EQ(WrapFormulaText("A+B", 3), (QStringList {"A+B"}));
    EXPECT_EQ(WrapFormulaText("-ABC", 2), (QStringList {"", "-A", "BC"}));
}

TEST(PickLists, TubePasses)
{
    const Table2D<QString> list = ListTubePassOptions([](int n) { return QString::number(n); });
    ASSERT_EQ(list.Upper1(), 5);
    ASSERT_EQ(list.Upper2(), 1);
    const char* passes[] = {" 1 - 1", " 1 - 2", " 2 - 4", " 3 - 6", " 4 - 8", " 5 -10"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(list(row, 0), passes[row]);
        EXPECT_EQ(list(row, 1), row == 0 ? "2247" : "1632");
    }
}
