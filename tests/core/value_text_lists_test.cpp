#include "core/task/measurement_text.h"
#include "core/task/task_model.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

// The small task with units set and the value texts of the streams, the
// concentrations of stream 1 and the first temperature.
class ValueTextLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        TaskUnits& u = gTask.Units;
        u.FlowRate = "T/H";
        u.Mass = "T";
        u.Energy = "KJ";
        u.Concentration = "%";
        u.Temperature = "K";
        u.Pressure = "KPA";
        u.Wetness = "%";
        u.Length = "M";
    }
    VariableList& streams() { return gTask.Streams; }
    ComponentList& comps() { return gTask.Components; }
};

TEST_F(ValueTextLists, ApplyReadsEveryTextIntoItsItem)
{
    streams().ValueText[1] = "M:2000:100[KG/H]";
    streams().ValueText[2] = "n:0[T/H]";
    streams().ValueText[4] = "not a value text";
    comps().ConcValueText(1, 2) = "M:0.5:-3[%/100]";
    comps().ConcValueText(3, 2) = "M:0.9:1[%/100]";  // stream 3 takes its composition from stream 2
    gTask.Temperatures.ValueText[1] = "F:20[C]";
    gTask.Auxiliaries.ValueText[1] = "M:7:0.5[1]";

    EXPECT_TRUE(ApplyMeasurementTexts());
    EXPECT_EQ(streams().Type[1], "M");
    EXPECT_DOUBLE_EQ(streams().MeasuredValue[1], 2);
    EXPECT_DOUBLE_EQ(streams().MaxError[1], 0.1);
    EXPECT_EQ(streams().Type[2], "N");
    EXPECT_DOUBLE_EQ(streams().MeasuredValue[2], 0);
    EXPECT_DOUBLE_EQ(streams().MaxError[2], 2);  // an unmeasured text carries no error
    EXPECT_EQ(streams().Type[4], "M");           // left as it was
    EXPECT_DOUBLE_EQ(streams().MeasuredValue[4], 40);
    EXPECT_DOUBLE_EQ(comps().ConcMeasured(1, 2), 50);
    EXPECT_DOUBLE_EQ(comps().ConcMaxError(1, 2), -3);
    EXPECT_DOUBLE_EQ(comps().ConcMeasured(3, 2), 3.2);  // not a stream of its own composition
    EXPECT_EQ(gTask.Temperatures.Type[1], "F");
    EXPECT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[1], 293.15);
    EXPECT_DOUBLE_EQ(gTask.Auxiliaries.MeasuredValue[1], 7);
}

TEST_F(ValueTextLists, RefreshWritesTheCurrentUnitOfEachItem)
{
    gTask.Stock[4] = 1;
    streams().Type[2] = "N";
    streams().MeasuredValue[5] = 12.5;
    gTask.Temperatures.Type[1] = "M";
    gTask.Temperatures.MeasuredValue[1] = 300;
    gTask.Temperatures.MaxError[1] = 0.5;

    EXPECT_TRUE(RefreshMeasurementTexts());
    EXPECT_EQ(streams().ValueText[1], "M:10:1[T/H]");
    EXPECT_EQ(streams().ValueText[2], "N:20[T/H]");
    EXPECT_EQ(streams().ValueText[4], "M:40:4[T]");      // stock stream: amount
    EXPECT_EQ(streams().ValueText[5], "M:12.5:5[KJ/H]");  // energy stream: heat flow
    EXPECT_EQ(comps().ConcValueText(1, 2), "M:1.2:0[%]");
    EXPECT_EQ(comps().ConcValueText(3, 2), "");  // follows its master
    EXPECT_EQ(gTask.Temperatures.ValueText[1], "M:300:.5[K]");
    EXPECT_EQ(gTask.Auxiliaries.ValueText[1], ":0[1]");
}

TEST_F(ValueTextLists, UnitUpdateRewritesOnlyTextsInAnotherUnit)
{
    streams().ValueText[1] = "M:2000:100[KG/H]";
    streams().ValueText[2] = "M:5:1[t/h]";      // the current unit, ignoring case
    streams().ValueText[3] = "garbage";
    gTask.Temperatures.ValueText[1] = "M:20:1[C]";
    gTask.Temperatures.ValueText[2] = "M:20:-2[C]";  // a relative tolerance stays
    const double before = streams().MeasuredValue[1];

    EXPECT_TRUE(UpdateMeasurementTextUnits());
    EXPECT_EQ(streams().ValueText[1], "M:2:.1[T/H]");
    EXPECT_EQ(streams().ValueText[2], "M:5:1[t/h]");
    EXPECT_EQ(streams().ValueText[3], "garbage");
    EXPECT_EQ(gTask.Temperatures.ValueText[1], "M:293.15:1[K]");
    EXPECT_EQ(gTask.Temperatures.ValueText[2], "M:293.15:-2[K]");
    EXPECT_EQ(streams().MeasuredValue[1], before);  // the items' own values stay
}

TEST_F(ValueTextLists, UnitUpdateStopsAtAUnitWithoutConversion)
{
    streams().ValueText[1] = "M:2000:100[KG/H]";
    streams().ValueText[2] = "M:5:1[FURLONGS]";
    gTask.Temperatures.ValueText[1] = "M:20:1[C]";

    EXPECT_FALSE(UpdateMeasurementTextUnits());
    EXPECT_EQ(streams().ValueText[1], "M:2:.1[T/H]");       // rewritten before the failure
    EXPECT_EQ(streams().ValueText[2], "M:5:1[FURLONGS]");   // the failing text is kept
    EXPECT_EQ(gTask.Temperatures.ValueText[1], "M:20:1[C]");  // not reached
}
