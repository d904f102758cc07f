#include "core/util/number_parse.h"
#include "core/util/number_text.h"
#include "core/util/written_number.h"

#include <QLocale>
#include <clocale>
#include <cmath>

#include <gtest/gtest.h>
#include <limits>

using namespace voran;

namespace {

struct PlainCase {
    double value;
    const char* str;       // plain conversion with its leading blank
    const char* cstr;      // text of a value
    const char* fileText;  // as files store numbers
};

const PlainCase kPlainCases[] = {
    {0.0, " 0", "0", "0"},
    {-0.0, " 0", "0", "0"},
    {12.5, " 12.5", "12.5", "12.5"},
    {0.5, " .5", "0.5", ".5"},
    {-0.25, "-.25", "-0.25", "-.25"},
    {100.0, " 100", "100", "100"},
    {-3.0, "-3", "-3", "-3"},
    {8e29, " 8E+29", "8E+29", "8E+29"},
    {-8e29, "-8E+29", "-8E+29", "-8E+29"},
    {1e15, " 1E+15", "1E+15", "1E+15"},
    {999999999999999.0, " 999999999999999", "999999999999999", "999999999999999"},
    {123456789012345678.0, " 1.23456789012346E+17", "1.23456789012346E+17", "1.23456789012346E+17"},
    {0.0001, " .0001", "0.0001", ".0001"},
    {0.00001, " 1E-05", "1E-05", "1E-05"},
    {-1.5e-7, "-1.5E-07", "-1.5E-07", "-1.5E-07"},
    {1.0 / 3.0, " .333333333333333", "0.333333333333333", ".333333333333333"},
    {2.0 / 3.0, " .666666666666667", "0.666666666666667", ".666666666666667"},
    {0.1 + 0.2, " .3", "0.3", ".3"},
    {1e100, " 1E+100", "1E+100", "1E+100"},
    {1e-300, " 1E-300", "1E-300", "1E-300"},
    {1e-14, " 1E-14", "1E-14", "1E-14"},
    {std::numeric_limits<double>::max(), " 1.79769313486232E+308", "1.79769313486232E+308", "1.79769313486232E+308"},
};

struct SingleCase {
    float value;
    const char* str;
};

const SingleCase kSingleCases[] = {
    {1.0f / 3.0f, " .3333333"},
    {1234567.0f, " 1234567"},
    {12345678.0f, " 1.234568E+07"},
    {10000000.0f, " 1E+07"},
    {0.1f, " .1"},
    {-2.5f, "-2.5"},
    {8e29f, " 8E+29"},
    {0.0f, " 0"},
};

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

const PatternCase kPatternCases[] = {
    // Examples of the adaptive formats
    {2.5e9, "0000E+00", "2500E+06"},
    {2.5e7, "0000E+0", "2500E+4"},
    {0.000125, "0.0000E+0", "1.2500E-4"},
    {2.5, "0.000", "2.500"},
    {5e-5, "0.0000E+0", "5.0000E-5"},
    {5e7, "0000E+0", "5000E+4"},
    {5e9, "0000E+00", "5000E+06"},
    {-12.3456, "0.00", "-12.35"},
    // Rounding at the last shown digit: half away from zero
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {3.5, "0", "4"},
    {0.125, "0.00", "0.13"},
    {1.005, "0.00", "1.01"},
    {9.9999, "0.00", "10.00"},
    {9.99999e9, "0.00E+00", "1.00E+10"},
    // Zero and negative zero; a negative number that rounds to zero has no sign
    {0.0, "0.000", "0.000"},
    {-0.0, "0.000", "0.000"},
    {-0.001, "0.00", "0.00"},
    {0.0, "0.00E+0", "0.00E+0"},
    {1e-20, "0.000", "0.000"},
    // Integer digits: all shown, zeros padded to the "0" positions
    {1234.5, "###0.00", "1234.50"},
    {12345.0, "0", "12345"},
    {5.0, "00.0", "05.0"},
    {0.5, ".000", ".500"},
    {0.5, "#.00", ".50"},
    {0.5, "##0.0", "0.5"},
    {1e20, "0", "100000000000000000000"},
    // Missing-value marker and the largest magnitudes
    {8e29, "0.000E+00", "8.000E+29"},
    {-8e29, "0.0E+0", "-8.0E+29"},
    {1e-300, "0.00E+000", "1.00E-300"},
    // Optional digits, grouping, percent, sections, literals
    {5.0, "#.##", "5."},
    {1.5, "0.0#", "1.5"},
    {1.25, "0.0#", "1.25"},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {0.256, "0%", "26%"},
    {-5.0, "0;(0)", "(5)"},
    {0.0, "0.0;-0.0;\"zero\"", "zero"},
    {3.14159, "T=0.00", "T=3.14"},
    {-3.14159, "0.00 \"kg\"", "-3.14 kg"},
    {0.05, "0.00E-0", "5.00E-2"},
    {500.0, "0.00E-0", "5.00E2"},
    // An empty pattern gives the text of the value
    {0.5, "", "0.5"},
};

}  // namespace

TEST(NumberText, PlainConversions)
{
    for (const PlainCase& c : kPlainCases) {
        EXPECT_EQ(StrNumber(c.value), QString::fromLatin1(c.str)) << c.value;
        EXPECT_EQ(CStrNumber(c.value), QString::fromLatin1(c.cstr)) << c.value;
        EXPECT_EQ(FileNumberText(c.value), QString::fromLatin1(c.fileText)) << c.value;
    }
}

TEST(NumberText, SinglePrecisionHasSevenDigits)
{
    for (const SingleCase& c : kSingleCases)
        EXPECT_EQ(StrSingle(c.value), QString::fromLatin1(c.str)) << c.value;
    EXPECT_EQ(CStrSingle(0.5f), "0.5");
}

TEST(NumberText, Patterns)
{
    for (const PatternCase& c : kPatternCases)
        EXPECT_EQ(FormatPattern(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " with " << c.pattern;
}

// 15 significant digits: the text reads back to within one part in 1E15.
TEST(NumberText, PlainTextsReadBack)
{
    const double values[] = {0.1, 1.0 / 3.0, 8e29, 123.456, -7.25e-9, 1e15, 65535.0};
    for (double v : values) {
        double back = 0;
        ASSERT_TRUE(TryParseNumber(StrNumber(v), back)) << v;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-15);
        ASSERT_TRUE(TryParseNumber(FileNumberText(v), back)) << v;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-15);
    }
}

// Values that leave the program as numbers: 15 significant digits, written as
// the shortest text that reads back to that double.
TEST(NumberText, WrittenValuesCarryNoNoise)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {30000.000000000004, "30000"}, {63.75000000000001, "63.75"}, {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"}, {-7.25e-9, "-7.25e-09"}, {1e20, "1e+20"}, {0, "0"}, {65535, "65535"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestNumberText(c.value), QString::fromLatin1(c.text)) << c.text;
        double back = 0;
        ASSERT_TRUE(TryParseNumber(ShortestNumberText(c.value), back)) << c.text;
        EXPECT_EQ(back, WrittenValue(c.value)) << c.text;
    }
    EXPECT_EQ(WrittenValue(30000.000000000004), 30000.0);
    EXPECT_EQ(WrittenValue(63.75000000000001), 63.75);
}

TEST(NumberText, RoundHalfEven)
{
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-0.4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST(NumberText, ValueTexts)
{
    EXPECT_EQ(ValueText(QVariant()), "");
    EXPECT_EQ(ValueText(QVariant(0.5)), "0.5");
    EXPECT_EQ(ValueText(QVariant(8e29)), "8E+29");
    EXPECT_EQ(ValueText(QVariant(42)), "42");
    EXPECT_EQ(ValueText(QVariant(true)), "True");
    EXPECT_EQ(ValueText(QVariant(QStringLiteral(" a "))), " a ");
}

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    double value;
};

const ParseCase kParseCases[] = {
    {"12.5", true, 12.5},
    {"12,5", true, 12.5},
    {" 12,5 ", true, 12.5},
    {"1e3", true, 1000},
    {"1E-3", true, 0.001},
    {"-.5", true, -0.5},
    {"+4", true, 4},
    {"5.", true, 5},
    {" 8E+29", true, 8e29},
    // The later of "." and "," is the decimal separator, in every locale
    {"1,234.5", true, 1234.5},
    {"1.234,5", true, 1234.5},
    {"1.234.567,5", true, 1234567.5},
    // The decimal separator twice is no number
    {"1.234.5", false, 0},
    {"1.234.567", false, 0},
    {"1,234,567", false, 0},
    {"abc", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"1 000", false, 0},
    {"1e", false, 0},
    {"e3", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"12a", false, 0},
    {"0x10", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"1e400", false, 0},
    {"\xd9\xa3", false, 0},  // an Arabic-Indic digit is not read
};

}  // namespace

TEST(NumberParse, Table)
{
    for (const ParseCase& c : kParseCases) {
        double v = 99;
        EXPECT_EQ(TryParseNumber(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumberParse, Values)
{
    double v = 0;
    EXPECT_TRUE(TryParseNumber(QVariant(2.5), v));
    EXPECT_EQ(v, 2.5);
    EXPECT_TRUE(TryParseNumber(QVariant(true), v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(TryParseNumber(QVariant(QStringLiteral("3,25")), v));
    EXPECT_EQ(v, 3.25);
    EXPECT_FALSE(TryParseNumber(QVariant(), v));
    EXPECT_EQ(v, 0);
}

TEST(NumberParse, NormalizeDecimalPoint)
{
    struct Case {
        const char* in;
        const char* result;
        const char* argumentAfter;
    };
    const Case cases[] = {
        {"1,5", "1.5", "1.5"},
        {"1.234,5", "1234.5", "1234.5"},
        {"1,234.5", "1234.5", "1234.5"},
        {"  7  ", "  7  ", "7"},
        {" 2.5 ", " 2.5 ", "2.5"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString arg = QString::fromLatin1(c.in);
        EXPECT_EQ(NormalizeDecimalPoint(arg), QString::fromLatin1(c.result)) << c.in;
        EXPECT_EQ(arg, QString::fromLatin1(c.argumentAfter)) << c.in;
    }
    EXPECT_EQ(GetDecimalSeparator(), ".");
}

// A German locale must not leak into the texts or the parser.
TEST(NumberText, IndependentOfLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cBefore = std::setlocale(LC_ALL, nullptr);
    const std::string saved = cBefore ? cBefore : "C";
    // Applied when the machine has the locale; QLocale's default is German in any case.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    EXPECT_EQ(StrNumber(12.5), " 12.5");
    EXPECT_EQ(CStrNumber(-0.5), "-0.5");
    EXPECT_EQ(FormatPattern(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(FormatPattern(5e-5, "0.0000E+0"), "5.0000E-5");
    double v = 0;
    EXPECT_TRUE(TryParseNumber(QStringLiteral("1,234.5"), v));
    EXPECT_EQ(v, 1234.5);
    EXPECT_TRUE(TryParseNumber(QStringLiteral("12.5"), v));
    EXPECT_EQ(v, 12.5);

    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(before);
}
