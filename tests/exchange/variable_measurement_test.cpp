// The measurement definitions of task variables: read and stored by kind
// code, concentrations always at the master stream, and the walk over every
// defined variable.

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/measurements/variable_measurement.h"
#include "spec_print.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Streams FEED (own composition), ALIAS (takes FEED's), HEAT (energy);
// components N2, CO2; temperature T1; auxiliary V1; one exchanger.
class VariableMeasurement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Items are numbered from 1. Streams 1 and 3 are their own masters, while stream 2 points
        // at stream 1 and so has no composition of its own.
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Units.FlowRate = "T/H";
        t.Units.Mass = "T";
        t.Units.Energy = "GJ";
        t.Units.Concentration = "%";
        t.Units.Temperature = "C";
        t.Streams.Count = 3;
        t.Components.Count = 2;
        t.Temperatures.Count = 1;
        t.Auxiliaries.Count = 1;
        t.Exchangers.Count = 1;
        // The counts have to be set before this call and the items filled after it, since the
        // arrays are sized from the counts.
        ResizeModelArrays();
        const char* names[] = {"", "FEED", "ALIAS", "HEAT"};
        for (int s = 1; s <= 3; ++s)
            t.Streams.Name[s] = names[s];
        t.Master[1] = 1;
        t.Master[2] = 1;
        t.Master[3] = 3;
        t.Energy[3] = 1;
        t.Components.Name[1] = "N2";
        t.Components.Name[2] = "CO2";
        t.Temperatures.Name[1] = "T1";
        t.Auxiliaries.Name[1] = "V1";
        // The recorder starts empty, so a test that counts shown messages counts only its own.
        test::recorder().clear();
    }
};

TEST_F(VariableMeasurement, ReadsTheDefinitionWithTheVariablesTaskUnitAsDefault)
{
    TaskModel& t = gTask;
    t.Streams.Source[1] = "PI1:F1[]";
    // The star in the brackets stands for the default unit just as empty brackets do, and the 2
    // behind them is read as the factor.
    t.Streams.Source[3] = "PI1:Q1[*]2";
    // Source and unit come back in upper case while the tag keeps its case, and the stream number
    // in S<1> comes back as the name FEED.
    t.Temperatures.Source[1] = "pi1:t1[k][S<1>]";
    t.Components.ConcSource(1, 2) = "LAB:CO2[]0.5L";

    EXPECT_EQ(GetVariableMeasurement(Kind::S, 1), (MeasurementSpec{"PI1", "F1", "T/H", "", "", ""}));
    EXPECT_EQ(GetVariableMeasurement(Kind::MF, 1).Unit, "T/H");
    // Stream 3 is marked as energy, so its default is the energy unit per hour, GJ giving GJ/H,
    // instead of the flow unit.
    EXPECT_EQ(GetVariableMeasurement(Kind::S, 3), (MeasurementSpec{"PI1", "Q1", "GJ/H", "2", "", ""}));
    EXPECT_EQ(GetVariableMeasurement(Kind::T, 1), (MeasurementSpec{"PI1", "t1", "K", "", "", "[S<FEED>]"}));
    // The alias stream reads its master's concentrations.
    const MeasurementSpec conc{"LAB", "CO2", "%", "0.5", "L", ""};
    EXPECT_EQ(GetVariableMeasurement(Kind::C, 1, 2), conc);
    EXPECT_EQ(GetVariableMeasurement(Kind::C, 2, 2), conc);
    EXPECT_TRUE(GetVariableMeasurement(Kind::C, 2, 1).IsEmpty());
}

TEST_F(VariableMeasurement, ARecordsDefinitionTakesTheRecordsUnitsAndNames)
{
    // The program's task has other units and another name for stream 1.
    TaskModel record = gTask;
    // The copy was taken before the task's units and name change below, so a result such as K or
    // OTHER would show that the wrong model was asked.
    record.Streams.Source[1] = "PI1:F1[]";
    record.Temperatures.Source[1] = "PI1:t1[][S<1>]";
    record.Components.ConcSource(1, 2) = "LAB:CO2[]";
    gTask.Units.Mass = "KG";
    gTask.Units.Temperature = "K";
    gTask.Units.Concentration = "PPM";
    gTask.Units.Energy = "MJ";
    gTask.Streams.Name[1] = "OTHER";
    EXPECT_EQ(GetVariableMeasurement(record, Kind::S, 1).Unit, "T/H");
    EXPECT_EQ(GetVariableMeasurement(record, Kind::T, 1), (MeasurementSpec{"PI1", "t1", "C", "", "", "[S<FEED>]"}));
    // Stream 2 has no row of its own, so the lookup must also follow the master within the record,
    // to row 1.
    EXPECT_EQ(GetVariableMeasurement(record, Kind::C, 2, 2).Unit, "%");
    EXPECT_EQ(GetVariableMeasurement(record, Kind::Q, 1).Unit, "GJ/H");
}

TEST_F(VariableMeasurement, KindsWithoutADefinitionGiveOnlyTheirUnit)
{
    EXPECT_EQ(GetVariableMeasurement(Kind::Q, 1), (MeasurementSpec{"", "", "GJ/H", "", "", ""}));
    EXPECT_EQ(GetVariableMeasurement(Kind::IMB, 1), MeasurementSpec{});
    EXPECT_EQ(GetVariableMeasurement(Kind::N, 1), MeasurementSpec{});
    EXPECT_EQ(GetVariableMeasurement(ParseKind("ZZ"), 1), MeasurementSpec{});
}

TEST_F(VariableMeasurement, AnItemOutsideItsListIsReportedAndGivesNothing)
{
    EXPECT_TRUE(GetVariableMeasurement(Kind::T, 7).IsEmpty());
    // The size is kept to show that a store to item 7 of a list of one doesn't grow the list.
    const qsizetype before = gTask.Temperatures.Source.size();
    SetMeasurementTextByKind(Kind::T, 7, 0, "PI1:X[C]");
    EXPECT_EQ(gTask.Temperatures.Source.size(), before);
    // One message comes from the refused read and one from the refused store.
    EXPECT_EQ(test::recorder().shown.size(), 2u);
}

TEST_F(VariableMeasurement, StoresByKindAndConcentrationsOnlyAtTheirOwnMaster)
{
    const TaskModel& t = gTask;
    SetMeasurementTextByKind(Kind::HF, 3, 0, "PI1:Q1[GJ/H]");
    SetMeasurementTextByKind(Kind::V, 1, 0, "PI1:V[1]");
    SetMeasurementTextByKind(Kind::C, 1, 1, "LAB:N2[%]");
    // The store isn't redirected to the master: neither row 1 nor row 2 may hold the text
    // afterwards, although a read for stream 2 would use row 1.
    SetMeasurementTextByKind(Kind::C, 2, 2, "LAB:CO2[%]");  // ALIAS takes FEED's composition
    SetMeasurementTextByKind(Kind::UE, 1, 0, "PI1:U[1]");
    EXPECT_EQ(t.Streams.Source[3], "PI1:Q1[GJ/H]");
    EXPECT_EQ(t.Auxiliaries.Source[1], "PI1:V[1]");
    EXPECT_EQ(t.Components.ConcSource(1, 1), "LAB:N2[%]");
    EXPECT_EQ(t.Components.ConcSource(1, 2), "");
    EXPECT_EQ(t.Components.ConcSource(2, 2), "");
    // An empty text removes the definition.
    SetMeasurementTextByKind(Kind::S, 3, 0, "");
    EXPECT_EQ(t.Streams.Source[3], "");
}

TEST_F(VariableMeasurement, TheWalkVisitsEveryDefinedVariableOnceInKindOrder)
{
    TaskModel& t = gTask;
    // The definitions are set in another order than the expected one, so the order seen comes from
    // the walk itself.
    t.Auxiliaries.Source[1] = "A:V[1]";
    t.Temperatures.Source[1] = "A:T[C]";
    t.Streams.Source[2] = "A:F[T/H]";
    // A text of blanks counts as no definition, so stream 3 is missing from the expected list.
    t.Streams.Source[3] = "   ";
    t.Components.ConcSource(1, 2) = "A:C[%]";
    t.Components.ConcSource(2, 1) = "A:STALE[%]";  // not a master row: never used
    QList<DefinedVariable> seen;
    QStringList names;
    // The const model hands its texts out read-only; the walk further down takes the model as
    // mutable and may edit them.
    ForEachMeasurementDefinition(std::as_const(t), [&](const DefinedVariable& v, const QString&) {
        seen.append(v);
        names.append(DefinedVariableName(t, v));
    });
    // The third number is the component and stays 0 for kinds that have none.
    const QList<DefinedVariable> expected = {{Kind::S, 2, 0}, {Kind::C, 1, 2}, {Kind::T, 1, 0}, {Kind::V, 1, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(names, QStringList({"ALIAS", "FEED: CO2", "T1", "V1"}));

    // The callback gets the stored text by reference, so lowering it changes the model. The stale
    // row keeps its capitals, which shows that the walk skipped it.
    ForEachMeasurementDefinition(t, [](const DefinedVariable&, QString& d) { d = d.toLower(); });
    EXPECT_EQ(t.Streams.Source[2], "a:f[t/h]");
    EXPECT_EQ(t.Components.ConcSource(1, 2), "a:c[%]");
    EXPECT_EQ(t.Components.ConcSource(2, 1), "A:STALE[%]");
}

}  // namespace
