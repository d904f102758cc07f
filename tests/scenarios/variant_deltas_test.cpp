// A variant as rows of differences from the base task: written, applied,
// merged.
#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "scenarios/variant_fixture.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_rows.h"
#include "support/test_env.h"

#include <functional>

namespace voran {
namespace {

using test::VariantFixture;
using Deltas = VariantFixture;

// One edit and the rows it must produce. The text in what is printed when the case fails.
struct RowCase {
    const char* what;
    // Receives the base as well, because some cases need a setting that is the same on both sides
    // and so is no difference itself.
    std::function<void(TaskModel& base, TaskModel& task)> change;
    // Fields of a row text: kind, item, name, component, component name, unit, type, function
    // switch, error, value.
    QStringList rows;
};

TEST_F(Deltas, RowsHoldExactlyTheDifferencesFromTheBase)
{
    // Stream S1 is measured, 100.142857 T/H with error 1.25; T1..T3 are
    // measured, error 0; the concentrations are measured with error 0.5.
    const RowCase cases[] = {
        {"a change in the sixth significant digit", [](TaskModel&, TaskModel& t) {
             // 100.142857 becomes about 100.143157. Both are 100.14 at five digits, so no row may
             // appear.
             t.Streams.MeasuredValue[1] *= 1 + 3e-6;
         }, {}},
        {"measured to not measured", [](TaskModel&, TaskModel& t) { t.Streams.Type[1] = QStringLiteral("N"); },
         {"MF|1|S1|0||T/H|N|||"}},
        {"a new value, rounded to five digits", [](TaskModel&, TaskModel& t) {
             // A new value takes the unchanged error 1.25 along into its row, whereas a new error
             // alone, in the next case, leaves the value field empty.
             t.Streams.MeasuredValue[1] = 123.456789;
         }, {"MF|1|S1|0||T/H|M||1.25|123.46"}},
        {"a new error only", [](TaskModel&, TaskModel& t) { t.Streams.MaxError[1] = 2; },
         {"MF|1|S1|0||T/H|M||2|"}},
        {"a function switched on", [](TaskModel&, TaskModel& t) { t.Equations.Kind[1] = kEquationPreprocessing; },
         {"UDE|1|F1|0||1|N|0||"}},
        {"a concentration of a stream with its own composition", [](TaskModel&, TaskModel& t) {
             t.Components.ConcType(3, 2) = QStringLiteral("F");
         }, {"C|3|S3|2|C2|%|F|||"}},
        {"a concentration of a stream without its own composition", [](TaskModel& b, TaskModel& t) {
             // With Master[2] = 1, stream 2 has no composition of its own, so a changed
             // concentration type there gives no row. Master is set on both sides to keep it from
             // being a difference.
             b.Master[2] = t.Master[2] = 1;
             t.Components.ConcType(2, 1) = QStringLiteral("N");
         }, {}},
        {"a name beyond 16 characters and an apostrophe", [](TaskModel& b, TaskModel& t) {
             // The name has 21 characters and must come out whole.
             b.Temperatures.Name[2] = t.Temperatures.Name[2] = QStringLiteral("O'NEILL-OUTLET-TEMP-2");
             t.Temperatures.Type[2] = QStringLiteral("Z");
         }, {"T|2|O'NEILL-OUTLET-TEMP-2|0||C|Z|||"}},
    };
    for (const RowCase& c : cases) {
        // Fresh copies for each case; otherwise the edits of earlier cases would add up and give
        // extra rows.
        TaskModel b = base;
        gTask = base;
        c.change(b, gTask);
        EXPECT_EQ(texts(VariantRowsOf(gTask, b, 4)), c.rows) << c.what;
    }
}

TEST_F(Deltas, AFailedWriteKeepsThePreviousRows)
{
    storeVariant(1, 0, {});
    // WriteVariantRows takes the variant to write from the task itself, so the id must match the
    // one stored above and read back below.
    gTask.Variant.Id = 1;
    gTask.Temperatures.Name[2] = base.Temperatures.Name[2] = QStringLiteral("O'NEILL-OUTLET-TEMP-2");
    gTask.Temperatures.Type[2] = QStringLiteral("N");
    gTask.Streams.MeasuredValue[1] = 99;
    ASSERT_TRUE(WriteVariantRows(gTask, base));
    const QStringList written = texts(ReadVariantRows(1));
    ASSERT_EQ(written, (QStringList {"MF|1|S1|0||T/H|M||1.25|99", "T|2|O'NEILL-OUTLET-TEMP-2|0||C|N|||"}));
    // A type the file refuses fails the second row of the next write.
    gTask.Streams.MeasuredValue[1] = 98;
    gTask.Temperatures.Type[3] = QStringLiteral("MM");
    EXPECT_FALSE(WriteVariantRows(gTask, base));
    // The change to 98 would be valid by itself, yet the row with 99 must still be there: a write
    // replaces all rows or none.
    EXPECT_EQ(texts(ReadVariantRows(1)), written);
}

TEST_F(Deltas, ApplyingSetsTypesErrorsAndValuesByKind)
{
    QStringList calls;
    // Stands in for the evaluation of functions: it notes each call and leaves 77 as the measured
    // value of the temperature.
    variantEngine().evaluatePreprocessing = [&](Kind kind, int item, int component) {
        calls << QStringLiteral("%1 %2 %3").arg(KindCode(kind)).arg(item).arg(component);
        gTask.Temperatures.MeasuredValue[item] = 77;
        return true;
    };
    // The error "0,3" is written with a decimal comma and must be read as 0.3. WRONG and C9 do not
    // match the names in the base at their positions.
    const QList<VariantValue> rows = {
        row(1, "MF", 1, "S1", 0, "", "M", "", "2", "150"),      row(1, "T", 2, "T2", 0, "", "Z", "", "", ""),
        row(1, "T", 3, "T3", 0, "", "N", "", "", ""),           row(1, "C", 1, "S1", 1, "C1", "M", "", "0,3", "40"),
        row(1, "MF", 2, "WRONG", 0, "", "N", "", "", ""),       row(1, "UDE", 1, "F1", 0, "", "N", "0", "", ""),
        row(1, "C", 2, "S2", 2, "C9", "F", "", "", "")};
    // The stored kind comes back as Variant.Param and decides about calculated values: with 0 they
    // stay as in the base, with 2 they take the new measured value.
    for (int kind : {0, 2}) {
        storeVariant(1, kind, rows);
        gTask.Streams.CalculatedValue[1] = 5;
        base.Streams.CalculatedValue[1] = 5;
        // 5 differs from the 40 in the row, so either outcome can be told apart. It is set only in
        // the base, which shows that loading starts from there and not from the old gTask.
        base.Components.ConcCalculated(1, 1) = 5;
        calls.clear();
        ASSERT_TRUE(LoadVariant(gTask, 1, base)) << kind;
        const TaskModel& t = gTask;
        EXPECT_EQ(t.Variant.Id, 1);
        EXPECT_EQ(t.Variant.Param, kind);
        EXPECT_EQ(t.Variant.Description, QStringLiteral("Variant '1'"));
        EXPECT_DOUBLE_EQ(t.Streams.MeasuredValue[1], 150);
        EXPECT_DOUBLE_EQ(t.Streams.MaxError[1], 2);
        EXPECT_DOUBLE_EQ(t.Streams.CalculatedValue[1], kind == 0 ? 5 : 150);
        EXPECT_EQ(t.Temperatures.Type[2], QStringLiteral("Z"));
        // Type Z clears both value and error, although the row gives neither.
        EXPECT_DOUBLE_EQ(t.Temperatures.MeasuredValue[2], 0);
        EXPECT_DOUBLE_EQ(t.Temperatures.MaxError[2], 0);
        EXPECT_EQ(t.Temperatures.Type[3], QStringLiteral("N"));
        EXPECT_DOUBLE_EQ(t.Components.ConcMeasured(1, 1), 40);
        EXPECT_DOUBLE_EQ(t.Components.ConcMaxError(1, 1), 0.3);
        EXPECT_DOUBLE_EQ(t.Components.ConcCalculated(1, 1), kind == 0 ? 5 : 40);
        // The row of a stream that is no longer named so is skipped.
        EXPECT_EQ(t.Streams.Type[2], base.Streams.Type[2]);
        EXPECT_EQ(t.Components.ConcType(2, 2), base.Components.ConcType(2, 2));
        // F1 switched on feeds T1, evaluated once every row is in place.
        EXPECT_EQ(t.Equations.Kind[1], kEquationPreprocessing);
        EXPECT_EQ(calls, QStringList {"T 1 0"});
        // The 77 was left in MeasuredValue by the evaluation above; loading has to carry it over
        // to CalculatedValue, for both kinds.
        EXPECT_DOUBLE_EQ(t.Temperatures.CalculatedValue[1], 77);
    }
    const QString log = runLog();
    EXPECT_TRUE(log.contains("Variant #1: Variable [MF<WRONG>] not found !")) << log.toStdString();
    EXPECT_TRUE(log.contains("Variant #1: Variable [C<S2,C9>] not found !")) << log.toStdString();
}

TEST_F(Deltas, WrittenRowsAppliedToTheBaseGiveTheTaskBack)
{
    storeVariant(2, 0, {});
    gTask.Variant.Id = 2;
    // This value and 61.25 below fit into five digits, so the rounding of the rows loses nothing
    // and the comparison can be exact.
    gTask.Streams.MeasuredValue[1] = 101.5;
    gTask.Streams.Type[2] = QStringLiteral("M");
    gTask.Streams.MaxError[2] = 3;
    gTask.Temperatures.Type[3] = QStringLiteral("F");
    gTask.Components.ConcMeasured(3, 1) = 61.25;
    ASSERT_TRUE(WriteVariantRows(gTask, base));
    // LoadVariant overwrites gTask, so the edited state has to be copied first.
    const TaskModel edited = gTask;
    ASSERT_TRUE(LoadVariant(gTask, 2, base));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(gTask.Streams.Type[s], edited.Streams.Type[s]) << s;
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[s], edited.Streams.MeasuredValue[s]) << s;
        EXPECT_DOUBLE_EQ(gTask.Streams.MaxError[s], edited.Streams.MaxError[s]) << s;
        EXPECT_EQ(gTask.Temperatures.Type[s], edited.Temperatures.Type[s]) << s;
    }
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(3, 1), 61.25);
}

TEST_F(Deltas, MergingCopiesOnlyWhatWasEdited)
{
    // Three states take part: loaded is the task before editing, current the task after it, and
    // merged the target that is changed in place.
    TaskModel loaded = base;
    TaskModel merged = base;
    merged.Streams.MeasuredValue[3] = 555;  // from the variant, not edited
    TaskModel current = loaded;
    current.Streams.Type[1] = QStringLiteral("N");
    current.Temperatures.MeasuredValue[2] = 40;
    current.Components.ConcMaxError(1, 2) = 0.7;
    current.Equations.Kind[1] = kEquationPreprocessing;
    // An entry is copied from current only where it differs from loaded, whatever merged holds
    // there.
    MergeVariantChanges(current, loaded, merged);
    EXPECT_EQ(merged.Streams.Type[1], QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(merged.Temperatures.MeasuredValue[2], 40);
    EXPECT_DOUBLE_EQ(merged.Components.ConcMaxError(1, 2), 0.7);
    EXPECT_EQ(merged.Equations.Kind[1], kEquationPreprocessing);
    // Current still has the base value here, equal to loaded, so nothing was edited and the 555 of
    // the target must survive.
    EXPECT_DOUBLE_EQ(merged.Streams.MeasuredValue[3], 555);
}

}  // namespace
}  // namespace voran
