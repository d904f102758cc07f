// Conversion of a whole task between its units and the internal units.

#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_factor_cache.h"
#include "properties/units/task_conversion.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

void setEntry(VariableList& list, int i, const char* type, double measured, double tolerance, double calculated,
              double error) {
    list.Type[i] = type;
    list.MeasuredValue[i] = measured;
    list.MaxError[i] = tolerance;
    list.CalculatedValue[i] = calculated;
    list.CalculatedError[i] = error;
}

// Streams: 1 material (own composition), 2 material taking its composition
// from 1, 3 stock, 4 energy. Every list holds values, one of them missing.
TaskModel exampleTask() {
    ClearModel();
    TaskModel& t = gTask;
    t.Units.FlowRate = "T/H";
    t.Units.Energy = "MJ";
    t.Units.Temperature = "F";
    t.Units.Pressure = "BARG";
    t.Units.Concentration = "PPM";
    t.Units.Wetness = "%";
    t.Units.Length = "FT";
    t.Units.Htc = "KCAL/HR/M^2/C";
    t.AtmPressure = 0;
    InitTaskUnits(t);
    t.PeriodFactor = 1;
    t.Streams.Count = 4;
    t.Components.Count = 2;
    t.Temperatures.Count = 2;
    t.Pressures.Count = 1;
    t.Wetnesses.Count = 1;
    t.Roughnesses.Count = 1;
    t.Auxiliaries.Count = 1;
    t.Nodes.Count = 2;
    t.Reactions.Count = 1;
    t.Reactors.Count = 1;
    t.HeatFunctions.Count = 3;
    t.Exchangers.Count = 2;
    ResizeModelArrays();
    ResizeComponentArrays(t.Streams.Count, t.Components.Count);
    ResizeReactorArrays(1, 1);
    // The generated wetness behind the task's own.
    ResizeWetnessArrays(2);

    setEntry(t.Streams, 1, "M", 36, -2, 35, 0.5);
    setEntry(t.Streams, 2, "N", 10, -5, kMissingValue, -1);
    setEntry(t.Streams, 3, "M", 5, 0.2, 5.1, 0.1);
    setEntry(t.Streams, 4, "F", 1, 0, 1, 0);
    t.Master = {0, 1, 1, 3, 4};
    t.Stock[3] = 1;
    t.Energy[4] = 1;
    t.Diameter[1].Value = 2;
    t.Diameter[2].Value = 0;
    t.Diameter[3].Value = -1;
    t.Hydraulic[1] = 1;
    t.PipeLength[1] = 100;
    t.PipeDiameter[1] = 0.5;
    t.Hydraulic[2] = 0;
    t.PipeLength[2] = 7;
    for (int k = 1; k <= 2; ++k) {
        for (int s = 1; s <= 2; ++s) {
            t.Components.ConcType(s, k) = "M";
            t.Components.ConcMeasured(s, k) = 1000.0 * k + s;
            t.Components.ConcMaxError(s, k) = -1;
            t.Components.ConcCalculated(s, k) = 990.0 * k;
            t.Components.ConcCalculatedError(s, k) = 3;
        }
    }
    setEntry(t.Temperatures, 1, "M", 212, -2, 210, 1);
    setEntry(t.Temperatures, 2, "N", kMissingValue, 0, 300, -1);
    setEntry(t.Pressures, 1, "M", 2, 0.1, 2.1, 0.05);
    setEntry(t.Wetnesses, 1, "F", 10, 0, 10, 0);
    setEntry(t.Wetnesses, 2, "N", 5, 0, 4, 0);
    setEntry(t.Roughnesses, 1, "M", 0.001, 0.0001, 0.001, 0);
    setEntry(t.Auxiliaries, 1, "M", 42, -10, 41, 2);
    t.Nodes.Hydraulic[1] = 1;
    t.Nodes.Elevation[1] = 30;
    t.Nodes.Elevation[2] = 40;
    t.Reactions.Heat[1] = -250;
    t.Reactors.ReactionCount[1] = 1;
    t.Reactors.Extent(1, 1) = 12;
    for (int f = 1; f <= 3; ++f) {
        t.HeatFunctions.Coef(f, 0) = f + 0.25;
        t.HeatFunctions.Coef(f, 3) = 3;
        t.HeatFunctions.Coef(f, 4) = 4;
    }
    t.Exchangers.HeatDuty[1] = 7.2;
    t.Exchangers.ColdHeatFlow[1] = 7.0;
    t.Exchangers.HotHeatFlow[1] = kMissingValue;
    t.Exchangers.Area[1] = 10.7639;
    t.Exchangers.Lmtd[1] = 18;
    t.Exchangers.Htc[1] = 860;
    t.Exchangers.Htc[2] = 430;  // a second exchanger takes the same conversions
    t.Exchangers.Lmtd[2] = 9;
    t.Exchangers.HeatDuty[2] = 3.6;
    return t;
}

void expectRel(double actual, double expected, const std::string& what) {
    EXPECT_LE(std::abs(actual - expected), 1e-12 * std::max(std::abs(expected), 1e-300))
        << what << ": " << actual << " vs " << expected;
}

void expectSameValues(const QList<double>& a, const QList<double>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (qsizetype i = 0; i < a.size(); ++i) expectRel(a[i], b[i], what + "[" + std::to_string(i) + "]");
}

void expectSameValues(const Table2D<double>& a, const Table2D<double>& b, const std::string& what) {
    ASSERT_EQ(a.Upper1(), b.Upper1()) << what;
    ASSERT_EQ(a.Upper2(), b.Upper2()) << what;
    for (int i = 0; i <= a.Upper1(); ++i)
        for (int j = 0; j <= a.Upper2(); ++j) expectRel(a(i, j), b(i, j), what);
}

void expectSameList(const VariableList& a, const VariableList& b, const std::string& what) {
    expectSameValues(a.MeasuredValue, b.MeasuredValue, what + " measured");
    expectSameValues(a.CalculatedValue, b.CalculatedValue, what + " calculated");
    expectSameValues(a.MaxError, b.MaxError, what + " tolerance");
    expectSameValues(a.CalculatedError, b.CalculatedError, what + " error");
}

}  // namespace

TEST(TaskConversion, RoundTripGivesTheTaskBack) {
    TaskModel original = exampleTask();
    // Heat functions of types 2 and 3 lose coefficients 3 and 4 in either direction.
    for (int f = 2; f <= 3; ++f) original.HeatFunctions.Coef(f, 3) = original.HeatFunctions.Coef(f, 4) = 0;
    TaskModel t = exampleTask();
    PrepareUnitFactors(t.Units, t.AtmPressure);
    ASSERT_TRUE(ConvertTaskValues(t, true, false));
    EXPECT_NE(t.Streams.MeasuredValue[1], original.Streams.MeasuredValue[1]);
    ASSERT_TRUE(ConvertTaskValues(t, false, false));

    for (auto [a, b, name] : {std::tuple{&t.Streams, &original.Streams, "streams"},
                              {&t.Temperatures, &original.Temperatures, "temperatures"},
                              {&t.Pressures, &original.Pressures, "pressures"},
                              {&t.Wetnesses, &original.Wetnesses, "wetnesses"},
                              {&t.Roughnesses, &original.Roughnesses, "roughnesses"},
                              {&t.Auxiliaries, &original.Auxiliaries, "auxiliaries"}})
        expectSameList(*a, *b, name);
    const ComponentList& c = t.Components;
    const ComponentList& oc = original.Components;
    expectSameValues(c.ConcMeasured, oc.ConcMeasured, "concentrations");
    expectSameValues(c.ConcCalculated, oc.ConcCalculated, "calculated concentrations");
    expectSameValues(c.ConcMaxError, oc.ConcMaxError, "concentration tolerances");
    expectSameValues(c.ConcCalculatedError, oc.ConcCalculatedError, "concentration errors");
    expectSameValues(t.PipeLength, original.PipeLength, "pipe lengths");
    expectSameValues(t.PipeDiameter, original.PipeDiameter, "pipe diameters");
    for (int i = 0; i <= 4; ++i) expectRel(t.Diameter[i].Value, original.Diameter[i].Value, "diameter");
    expectSameValues(t.Nodes.Elevation, original.Nodes.Elevation, "elevations");
    expectSameValues(t.Reactions.Heat, original.Reactions.Heat, "reaction heats");
    expectSameValues(t.Reactors.Extent, original.Reactors.Extent, "extents");
    expectSameValues(t.HeatFunctions.Coef, original.HeatFunctions.Coef, "heat functions");
    for (const auto& [a, b] : {std::pair{&t.Exchangers.HeatDuty, &original.Exchangers.HeatDuty},
                               {&t.Exchangers.ColdHeatFlow, &original.Exchangers.ColdHeatFlow},
                               {&t.Exchangers.HotHeatFlow, &original.Exchangers.HotHeatFlow},
                               {&t.Exchangers.Area, &original.Exchangers.Area},
                               {&t.Exchangers.Lmtd, &original.Exchangers.Lmtd},
                               {&t.Exchangers.Htc, &original.Exchangers.Htc}})
        expectSameValues(*a, *b, "exchanger");
    // Missing values are untouched, not scaled.
    EXPECT_EQ(t.Streams.CalculatedValue[2], kMissingValue);
    EXPECT_EQ(t.Temperatures.MeasuredValue[2], kMissingValue);
    EXPECT_EQ(t.Exchangers.HotHeatFlow[1], kMissingValue);
}

TEST(TaskConversion, ValuesInInternalUnits) {
    TaskModel t = exampleTask();
    PrepareUnitFactors(t.Units, t.AtmPressure);
    ASSERT_TRUE(ConvertTaskValues(t, true, true));
    // 212 F with -2 % is 373.15 K with 2 % of 212 F = 4.24 F = 4.24 / 1.8 K.
    expectRel(t.Temperatures.MeasuredValue[1], 373.15, "temperature");
    expectRel(t.Temperatures.MaxError[1], 4.24 / 1.8, "temperature tolerance");
    expectRel(t.Temperatures.CalculatedError[1], 1 / 1.8, "temperature error");
    EXPECT_EQ(t.Temperatures.CalculatedError[2], -1);
    // Gauge pressure with one standard atmosphere (the barometric pressure of the task).
    expectRel(t.Pressures.MeasuredValue[1], 2e5 + 101325, "pressure");
    expectRel(t.Pressures.MaxError[1], 1e4, "pressure tolerance");
    // Flows: 36 T/H with -2 % is 10 kg/s with 0.2 kg/s; the unmeasured stream keeps its relative tolerance.
    expectRel(t.Streams.MeasuredValue[1], 10, "material flow");
    expectRel(t.Streams.MaxError[1], 0.2, "flow tolerance");
    EXPECT_EQ(t.Streams.MaxError[2], -5);
    expectRel(t.Streams.MeasuredValue[3], 5000, "stock");
    expectRel(t.Streams.MeasuredValue[4], 1e6 / 3600, "energy stream");
    // Lengths; diameters of 0 and below are left alone.
    expectRel(t.Diameter[1].Value, 0.6096, "diameter");
    EXPECT_EQ(t.Diameter[2].Value, 0);
    EXPECT_EQ(t.Diameter[3].Value, -1);
    expectRel(t.PipeLength[1], 30.48, "pipe length");
    EXPECT_EQ(t.PipeLength[2], 7);
    expectRel(t.Nodes.Elevation[1], 9.144, "elevation");
    EXPECT_EQ(t.Nodes.Elevation[2], 40);
    // Concentrations only at the stream that owns its composition.
    expectRel(t.Components.ConcMeasured(1, 2), 2001e-6, "concentration");
    expectRel(t.Components.ConcMaxError(1, 2), 2001e-6 / 100, "concentration tolerance");
    EXPECT_EQ(t.Components.ConcMeasured(2, 2), 2002);
    // The wetness that a run generates behind the task's own is converted too.
    expectRel(t.Wetnesses.MeasuredValue[2], 0.05, "generated wetness");
    expectRel(t.Auxiliaries.MaxError[1], 4.2, "auxiliary tolerance");
    // Reaction heat per amount of the flow unit, extents per second.
    expectRel(t.Reactions.Heat[1], -250e6 / 1000, "reaction heat");
    expectRel(t.Reactors.Extent(1, 1), 12000.0 / 3600, "extent");
    // Exchangers.
    expectRel(t.Exchangers.HeatDuty[1], 7.2e6 / 3600, "heat duty");
    expectRel(t.Exchangers.Area[1], 10.7639 * 0.09290304, "area");
    expectRel(t.Exchangers.Lmtd[1], 10, "lmtd");
    expectRel(t.Exchangers.Htc[1], 860 * 4186.8 / 3600, "htc");
    expectRel(t.Exchangers.Htc[2], 430 * 4186.8 / 3600, "second htc");
    expectRel(t.Exchangers.Lmtd[2], 5, "second lmtd");
    expectRel(t.Exchangers.HeatDuty[2], 3.6e6 / 3600, "second heat duty");
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(t.HeatFunctions.Coef(f, 3), f == 1 ? 3 : 0) << f;
        EXPECT_EQ(t.HeatFunctions.Coef(f, 4), f == 1 ? 4 : 0) << f;
    }
}

TEST(TaskConversion, RelativeTolerancesStayRelativeWhenUnitsChange) {
    TaskModel t = exampleTask();
    t.Units.Temperature = "C";
    t.Temperatures.MeasuredValue[1] = 100;
    PrepareUnitFactors(t.Units, t.AtmPressure);
    ASSERT_TRUE(ConvertTaskValues(t, true, false));
    EXPECT_EQ(t.Temperatures.MaxError[1], -2);
    EXPECT_EQ(t.Streams.MaxError[1], -2);
    t.Units.FlowRate = "KG/H";
    InitTaskUnits(t);
    PrepareUnitFactors(t.Units, t.AtmPressure);
    ASSERT_TRUE(ConvertTaskValues(t, false, false));
    EXPECT_EQ(t.Temperatures.MaxError[1], -2);
    expectRel(t.Streams.MaxError[3], 200, "stock tolerance 0.2 T in KG");
    expectRel(t.Streams.MeasuredValue[1], 36000, "flow in KG/H");

    // With the absolute-tolerance flag: 100 C, -2 % -> 373.15 K, 2 K -> 100 C, 2.
    TaskModel c = exampleTask();
    c.Units.Temperature = "C";
    c.Temperatures.MeasuredValue[1] = 100;
    PrepareUnitFactors(c.Units, c.AtmPressure);
    ASSERT_TRUE(ConvertTaskValues(c, true, true));
    expectRel(c.Temperatures.MeasuredValue[1], 373.15, "100 C");
    expectRel(c.Temperatures.MaxError[1], 2, "2 K");
    ASSERT_TRUE(ConvertTaskValues(c, false, false));
    expectRel(c.Temperatures.MeasuredValue[1], 100, "back to C");
    expectRel(c.Temperatures.MaxError[1], 2, "absolute 2");
}

TEST(TaskConversion, PeriodFactorOfAStockTask) {
    TaskModel t = exampleTask();
    t.Units.Energy = "KJ";
    t.PeriodFactor = 3600;
    PrepareUnitFactors(t.Units, t.AtmPressure);
    gFactorMassFlow *= t.PeriodFactor;
    gFactorHeatFlow *= t.PeriodFactor;
    ASSERT_TRUE(ConvertTaskValues(t, true, true));
    expectRel(t.Streams.MeasuredValue[1], 36000, "material flow per period");
    expectRel(t.Streams.MeasuredValue[3], 5000, "stock");
    expectRel(t.Streams.MeasuredValue[4], 1000, "energy stream per period");
    // A run leaves exchanger heat flows per second; they come back in the task's unit.
    t.Exchangers.HeatDuty[1] = 2000;  // J/s
    ASSERT_TRUE(ConvertTaskValues(t, false, false));
    expectRel(t.Exchangers.HeatDuty[1], 7200, "heat duty in KJ/H");
    expectRel(t.Streams.MeasuredValue[1], 36, "material flow back");
    expectRel(t.Streams.MeasuredValue[4], 1, "energy stream back");
}

TEST(TaskConversion, MaterialStreamsOfTwoBasesTakeTheFactorOfTheirOwn) {
    TaskModel t = exampleTask();
    t.Units.Volume = "M^3";
    t.FlowBasis[2] = kBasisVolume;  // 10 M^3/H between two mass streams
    setEntry(t.Streams, 2, "M", 10, 1, 10, 0.5);
    PrepareUnitFactors(t.Units, t.AtmPressure);
    ASSERT_TRUE(ConvertTaskValues(t, true, true));
    expectRel(t.Streams.MeasuredValue[1], 10, "mass flow");
    expectRel(t.Streams.MeasuredValue[2], 10.0 / 3600, "volume flow");
    expectRel(t.Streams.MaxError[2], 1.0 / 3600, "volume flow tolerance");
    expectRel(t.Streams.MeasuredValue[3], 5000, "stock");
    ASSERT_TRUE(ConvertTaskValues(t, false, false));
    expectRel(t.Streams.MeasuredValue[2], 10, "volume flow back");
    expectRel(t.Streams.MeasuredValue[1], 36, "mass flow back");
}

TEST(TaskConversion, UnknownUnitLeavesTheTaskAsItWas) {
    for (const char* which : {"concentration", "length", "htc", "flow"}) {
        TaskModel t = exampleTask();
        if (QString(which) == "concentration") t.Units.Concentration = "XX";
        if (QString(which) == "length") t.Units.Length = "FURLONG";
        if (QString(which) == "htc") t.Units.Htc = "KCAL/HR/M^2";
        if (QString(which) == "flow") t.Units.FlowRate = "XX/H";
        PrepareUnitFactors(t.Units, t.AtmPressure);
        const TaskModel before = t;
        TaskConversionError error;
        EXPECT_FALSE(ConvertTaskValues(t, true, true, &error)) << which;
        EXPECT_FALSE(error.unit.isEmpty()) << which;
        EXPECT_TRUE(t == before) << which;
    }
    // The global form beeps.
    gTask = exampleTask();
    gTask.Units.Length = "FURLONG";
    PrepareUnitFactors();
    const TaskModel before = gTask;
    const int beeps = test::recorder().beeps;
    EXPECT_FALSE(ConvertTaskValues(true, true));
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_TRUE(gTask == before);
}

TEST(TaskConversion, ToleranceRules) {
    EXPECT_EQ(ConvertMeasurementValue(-2, "M", 100, 1, true, true), 2);
    EXPECT_EQ(ConvertMeasurementValue(-2, "m", -100, 10, true, true), 20);
    EXPECT_EQ(ConvertMeasurementValue(-2, "N", 100, 10, true, true), -2);
    EXPECT_EQ(ConvertMeasurementValue(-2, "M", 100, 10, true, false), -2);
    EXPECT_EQ(ConvertMeasurementValue(3, "M", 100, 10, false, true), 0.3);
    EXPECT_EQ(ConvertMeasurementValue(-2, "M", kMissingValue, 10, true, true), -2);
    EXPECT_EQ(ScaleCalculatedError(-1, 10, true), -1);
    EXPECT_EQ(ScaleCalculatedError(2, 10, true), 20);
    EXPECT_EQ(ScaleCalculatedError(20, 10, false), 2);
}
