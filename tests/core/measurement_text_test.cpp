#include "core/task/measurement_text.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

class MeasurementText : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        gTask.Units.Temperature = "K";
        gTask.Units.Concentration = "%";
        gTask.Units.Pressure = "KPA";
        gTask.Units.Length = "M";
        gTask.Units.Wetness = "%";
    }
};

TEST_F(MeasurementText, BuildWritesTheErrorOnlyForTypeM)
{
    EXPECT_EQ(BuildValueText("M", 12.5, 0.3, "T/H"), "M:12.5:.3[T/H]");
    EXPECT_EQ(BuildValueText("N", 0, 5, "C"), "N:0[C]");
    EXPECT_EQ(BuildValueText("m", 1, 5, "C"), "m:1[C]");
    EXPECT_EQ(BuildValueText("F", 8E+29, 0, "1"), "F:8E+29[1]");
}

TEST_F(MeasurementText, SplitAcceptsCommaAndLowerCase)
{
    ParsedValueText p;
    ASSERT_TRUE(SplitValueText("m:12,5:0.3[t/h]", p));
    EXPECT_EQ(p.type, "M");
    EXPECT_EQ(p.value, 12.5);
    EXPECT_EQ(p.error, 0.3);
    EXPECT_EQ(p.unit, "T/H");
    ASSERT_TRUE(SplitValueText("N:0[C]", p));
    EXPECT_EQ(p.type, "N");
    EXPECT_EQ(p.unit, "C");
    EXPECT_FALSE(SplitValueText("M12", p));
    EXPECT_FALSE(SplitValueText("M:abc:1[C]", p));
    EXPECT_FALSE(SplitValueText("M:5:abc[C]", p));
}

TEST_F(MeasurementText, ParseConvertsIntoTheTaskUnitAllOrNothing)
{
    QString type = "N", unit;
    double value = 1, error = 2;
    ASSERT_TRUE(ParseMeasurementText(Kind::T, 1, "M:20:1[C]", type, value, error, unit));
    EXPECT_EQ(type, "M");
    EXPECT_NEAR(value, 293.15, 1e-9);
    EXPECT_NEAR(error, 1, 1e-9);  // a difference
    EXPECT_EQ(unit, "C");

    // A negative error is a relative tolerance and is never converted.
    ASSERT_TRUE(ParseMeasurementText(Kind::C, 1, "M:0.5:-3[%/100]", type, value, error, unit));
    EXPECT_NEAR(value, 50, 1e-9);
    EXPECT_EQ(error, -3);

    // Half a text changes nothing.
    type = "N";
    value = 1;
    error = 2;
    EXPECT_FALSE(ParseMeasurementText(Kind::T, 1, "M:5:abc[C]", type, value, error, unit));
    EXPECT_FALSE(ParseMeasurementText(Kind::T, 1, "no colon", type, value, error, unit));
    EXPECT_EQ(type, "N");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(error, 2);
    // A unit without a factor changes nothing either.
    EXPECT_FALSE(ParseMeasurementText(Kind::C, 1, "M:5:1[FURLONG]", type, value, error, unit));
    EXPECT_EQ(value, 1);
}

TEST_F(MeasurementText, DefaultStartValues)
{
    struct Case { const char* kind; const char* type; const char* unit; double start; double expected; };
    const Case cases[] = {
        {"C", "N", "%", 0, 50},      {"C", "N", "%/100", 0, 0.5}, {"EPS", "N", "M", 0, 0.001},
        {"T", "N", "C", 0, 0},       {"C", "M", "%", 0, 0},       {"V", "N", "", 0, 1},
        {"C", "N", "%", 3, 3},       {"MF", "N", "", 0, 0},       {"C", "N", "", 0, 50},
    };
    for (const Case& c : cases) {
        double v = c.start;
        DefaultUnmeasuredValue(ParseKind(c.kind), c.type, c.unit, v);
        EXPECT_NEAR(v, c.expected, 1e-12) << c.kind << " " << c.unit;
    }
}

TEST_F(MeasurementText, MarkAsUnmeasured)
{
    gTask.Temperatures.Type[1] = "Z";
    MarkAsUnmeasured(Kind::T, 1, 0);
    EXPECT_EQ(gTask.Temperatures.Type[1], "Z");
    gTask.Temperatures.Type[1] = "M";
    gTask.Temperatures.MaxError[1] = 2;
    MarkAsUnmeasured(Kind::T, 1, 0);
    EXPECT_EQ(gTask.Temperatures.Type[1], "N");
    EXPECT_EQ(gTask.Temperatures.MaxError[1], 0);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 0);
    gTask.Components.ConcMeasured(1, 2) = 0;
    gTask.Components.ConcMaxError(1, 2) = 1;
    MarkAsUnmeasured(Kind::C, 1, 2);
    EXPECT_EQ(gTask.Components.ConcType(1, 2), "N");
    EXPECT_EQ(gTask.Components.ConcMaxError(1, 2), 0);
    EXPECT_NEAR(gTask.Components.ConcMeasured(1, 2), 50, 1e-9);
    MarkAsUnmeasured(Kind::C, 3, 2);  // not its own master
    EXPECT_EQ(gTask.Components.ConcType(2, 2), "M");
}

TEST(FormatSignificant, FitsTheWidth)
{
    EXPECT_EQ(FormatSignificant(3, 14), "3");
    EXPECT_EQ(FormatSignificant(123456.789012345678, 8), "123456.8");
    EXPECT_EQ(FormatSignificant(0.000123456789123, 8), "0.000123");
}

TEST_F(MeasurementText, StreamTextsConvertIntoTheStreamsUnit)
{
    gTask.Units.FlowRate = "T/H";
    gTask.Units.Mass = "T";
    QString type, unit;
    double value = 0, error = 0;
    ASSERT_TRUE(ParseMeasurementText(Kind::S, 1, "m:1000:100[kg/h]", type, value, error, unit));
    EXPECT_EQ(type, "M");
    EXPECT_NEAR(value, 1, 1e-12);
    EXPECT_NEAR(error, 0.1, 1e-12);
}
