// One variable of a whole copy of the task read and written by kind: each
// kind reaches its own field of the copy and nothing of the task.
#include "core/task/task_model.h"
#include "scenarios/variant_fixture.h"
#include "scenarios/variants/variant_records.h"

namespace voran {
namespace {

using Records = test::VariantFixture;

// A copy of the chain task whose stream 3 takes its composition from
// stream 2, with a value, an error and a type of its own in every field
// the cases read.
TaskModel distinctRecord()
{
    TaskModel r = gTask;
    r.Master[3] = 2;
    for (int i = 1; i <= 3; ++i) {
        r.Streams.MeasuredValue[i] = 10 + i;
        r.Streams.MaxError[i] = 0.1 * i;
        r.Temperatures.MeasuredValue[i] = 30 + i;
        r.Temperatures.MaxError[i] = 0.3 * i;
        for (int c = 1; c <= 2; ++c) {
            r.Components.ConcMeasured(i, c) = 5 * i + c;
            r.Components.ConcMaxError(i, c) = 0.01 * (5 * i + c);
        }
    }
    r.Equations.Kind[1] = 3;
    return r;
}

TEST_F(Records, EveryKindReadsItsOwnFieldOfTheRecord)
{
    struct Case { Kind kind; int first; int second; double value; double error; int count; };
    const Case cases[] = {
        {Kind::S, 2, 0, 12, 0.2, 3},     {Kind::MF, 1, 0, 11, 0.1, 3},  {Kind::HF, 3, 0, 13, 0.3, 3},
        {Kind::M, 2, 0, 12, 0.2, 3},     {Kind::T, 3, 0, 33, 0.9, 3},   {Kind::C, 2, 1, 11, 0.11, 2},
        {Kind::C, 3, 2, 12, 0.12, 2},    // stream 3 reads at its master
        {Kind::UDE, 1, 0, 3, 0, 1},      {Kind::UE, 1, 0, 3, 0, 1},     {Kind::UF, 1, 0, 3, 0, 1},
        {Kind::Q, 1, 0, 0, 0, 0},        {Kind::N, 1, 0, 0, 0, 0},      {Kind::Result, 1, 0, 0, 0, 0},
        {Kind::None, 1, 0, 0, 0, 0},
    };
    const TaskModel record = distinctRecord();
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(GetRecordVariableValue(record, c.kind, c.first, c.second), c.value) << KindCode(c.kind).toStdString();
        EXPECT_DOUBLE_EQ(GetRecordMaxError(record, c.kind, c.first, c.second), c.error) << KindCode(c.kind).toStdString();
        EXPECT_EQ(GetRecordCount(record, c.kind), c.count) << KindCode(c.kind).toStdString();
    }
}

TEST_F(Records, WritesReachTheRecordOnlyWhereTheKindAddressesAField)
{
    TaskModel record = distinctRecord();
    const TaskModel task = gTask;
    SetRecordMeasuredValue(record, Kind::MF, 2, 0, 50);
    SetRecordReconciledValue(record, Kind::T, 1, 0, 51);
    SetRecordMaxError(record, Kind::C, 2, 1, 0.7);
    SetRecordMeasType(record, Kind::C, 3, 2, QStringLiteral("F"));  // at the master row
    SetRecordMeasuredValue(record, Kind::C, 3, 1, 99);             // not its own master: nothing
    SetRecordMeasuredValue(record, Kind::UDE, 1, 0, 1.6);          // the use kind, rounded
    SetRecordMaxError(record, Kind::UDE, 1, 0, 4);
    SetRecordMeasType(record, Kind::Q, 1, 0, QStringLiteral("M"));
    EXPECT_EQ(record.Streams.MeasuredValue[2], 50);
    EXPECT_EQ(record.Temperatures.CalculatedValue[1], 51);
    EXPECT_EQ(record.Components.ConcMaxError(2, 1), 0.7);
    EXPECT_EQ(record.Components.ConcType(2, 2), "F");
    EXPECT_EQ(record.Components.ConcMeasured(3, 1), 16);
    EXPECT_EQ(record.Equations.Kind[1], 2);
    EXPECT_EQ(GetRecordMaxError(record, Kind::UDE, 1), 0);
    EXPECT_TRUE(gTask == task);
}

}  // namespace
}  // namespace voran
