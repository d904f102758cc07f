/*
 * Checks how the task's variables are reached by kind, name and number, and how kind codes
 * translate to Kind values and back. The usual path is ParseKind for the code, FindVariableIndex
 * for the number, then a getter or setter with that number; the tests often look into gTask
 * directly to see which field was really touched. The fixture's tests work on the global gTask,
 * made anew before each of them, so they may rename streams or set flags freely. A number of 0
 * stands for not found, and refused operations are noticed by the beeps the recorder counts.
 */
#include "core/task/kind_codes.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "support/test_env.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

#include <utility>

using namespace voran;

class VariableAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        // Cleared after the task is made, so that the beep counts in the tests start from zero
        // whatever the making recorded.
        test::recorder().clear();
    }
};

TEST_F(VariableAccess, FindsEveryKindByCodeAndName)
{
    // The second name picks a component or a reaction, and the index then refers to that one: kind
    // C with S1 and co2 gives 2, the component, not stream 1. For NR and RE it is the reaction's
    // place at the node, where R2 comes first and R1 second at N3.
    struct Case { const char* kind; const char* name; const char* second; int index; };
    // Names match in any case, unlike the codes. Several kinds search the same list, such as T,
    // SP, & and ~ for temperatures. ENVIRON gives 0 like a name that is not there, so the index
    // alone does not tell them apart.
    const Case cases[] = {
        {"S", "s3", "", 3},      {"MF", "S2", "", 2},     {"HF", "S5", "", 5},    {"M", "S4", "", 4},
        {"MW", "S1", "", 1},     {"C", "S1", "co2", 2},   {"C", "H2O", "", 0},    {"MWC", "H2O", "", 1},
        {"T", "t1", "", 1},      {"SP", "T1&PZ", "", 2},  {"&", "T1", "", 1},     {"~", "T1", "", 1},
        {"P", "P1", "", 1},      {"ST", "p1", "", 1},     {"X", "X1", "", 1},     {"EPS", "EPS1", "", 1},
        {"V", "V1", "", 1},      {"@", "v1", "", 1},      {"E", "e1", "", 1},     {"Q", "E1", "", 1},
        {"HTC", "E1", "", 1},    {"N", "N2", "", 2},      {"N", "ENVIRON", "", 0}, {"IMB", "n3", "", 3},
        {"RN", "N3", "", 1},     {"NR", "N3", "R1", 2},   {"RE", "n3", "r2", 1},  {"R", "R2", "", 2},
        {"UE", "bal", "", 2},    {"UDE", "F1", "", 1},    {"UF", "F1", "", 1},    {"XYZ", "S1", "", 0},
        {"S", "none", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindVariableIndex(ParseKind(c.kind), c.name, c.second), c.index) << c.kind << " " << c.name;
    // A name or code that is not found gives 0 without a beep; Kind::Hash below gives 0 with one.
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_EQ(FindVariableIndex(Kind::Hash, "S1"), 0);
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(VariableAccess, FirstOfTwoEqualNamesWinsAndSlotsAfterCountAreFound)
{
    // Streams 2 and 4 now have the same name but for case, and the lower number must win.
    gTask.Streams.Name[4] = "s2";
    EXPECT_EQ(FindVariableIndex(Kind::S, "S2"), 2);
    // Only the name list grows here, not Count, so the search has to follow the length of the
    // list. Item 0 is a placeholder and V1 is item 1, which makes the new slot number 2.
    gTask.Auxiliaries.Name.append("RUNVAR");  // a slot a run added
    EXPECT_EQ(FindVariableIndex(Kind::V, "runvar"), 2);
}

TEST_F(VariableAccess, ReadersAndWritersReachTheirFields)
{
    SetMeasuredValue(Kind::T, 1, 0, 20);
    SetReconciledValue(Kind::T, 1, 0, 21);
    SetMeasurementError(Kind::T, 1, 0, 0.5);
    SetVariableExtraValue(Kind::T, 1, 0, 0.2);
    SetMeasurementText(Kind::T, 1, 0, "F");
    // Read from the array itself, so that a setter and a getter agreeing on a wrong field would
    // not pass.
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 20);
    EXPECT_EQ(GetReconciledValue(Kind::T, 1), 21);
    EXPECT_EQ(GetMeasurementError(Kind::T, 1), 0.5);
    EXPECT_EQ(GetVariableExtraValue(Kind::T, 1), 0.2);
    EXPECT_EQ(GetMeasurementText(Kind::T, 1), "F");
    // The last argument chooses the measured value when true and the reconciled one when false.
    EXPECT_EQ(GetVariableValue(Kind::MF, 2, 0, true), 20);
    EXPECT_EQ(GetVariableValue(Kind::MF, 2, 0, false), 21);

    // Exchanger results: written through the extra value, types read "N".
    SetVariableExtraValue(Kind::HTC, 1, 0, 3.5);
    // The value written as the extra value comes back as the reconciled one; for these kinds the
    // extra value itself reads 0, as E shows below.
    EXPECT_EQ(GetReconciledValue(Kind::HTC, 1), 3.5);
    EXPECT_EQ(GetReconciledValue(Kind::Q, 1), 7);
    EXPECT_EQ(GetMeasurementText(Kind::E, 1), "N");
    EXPECT_EQ(GetVariableExtraValue(Kind::E, 1), 0);
    // Reaction extents at a reaction node.
    EXPECT_EQ(GetVariableName(Kind::RE, 1, 1), "R2");
    // The first number is the reaction node, the second the place of a reaction at it: N3 is
    // reaction node 1, and its first reaction is R2.
    EXPECT_EQ(GetReconciledValue(Kind::NR, 1, 1), 0.25);
    SetVariableExtraValue(Kind::RE, 1, 2, 0.75);
    EXPECT_EQ(gTask.Reactors.Extent(1, 2), 0.75);
    // Value-only kinds: names read only.
    SetVariableName(Kind::SP, 1, 0, "other");
    EXPECT_EQ(GetVariableName(Kind::SP, 1), "T1");
    // At and V reach the same item, so a value written through one is read through the other.
    SetMeasuredValue(Kind::At, 1, 0, 4);
    EXPECT_EQ(GetMeasuredValue(Kind::V, 1), 4);
    EXPECT_EQ(GetVariableName(Kind::RN, 1), "N3");
    // A user function's kind through the measured value, rounded.
    SetMeasuredValue(Kind::UDE, 2, 0, 2.6);
    EXPECT_EQ(gTask.Equations.Kind[2], 3);
    // The same write through UE changes nothing; the function's kind is settable through UDE.
    SetMeasuredValue(Kind::UE, 2, 0, 1);
    EXPECT_EQ(gTask.Equations.Kind[2], 3);
}

TEST_F(VariableAccess, ConcentrationOfAnAliasStreamIsTheMasters)
{
    // Stream 3 has 3.1 in its own row, but the read is redirected to row 2 and gives 2.1.
    EXPECT_EQ(GetMeasuredValue(Kind::C, 3, 1), 2.1);  // S3's master is S2
    // A value written through the alias is dropped: neither the master's row nor its own changes.
    // The error is likewise kept from the master, but the type below does go through.
    SetMeasuredValue(Kind::C, 3, 1, 99);
    EXPECT_EQ(gTask.Components.ConcMeasured(2, 1), 2.1);
    EXPECT_EQ(gTask.Components.ConcMeasured(3, 1), 3.1);
    SetMeasurementError(Kind::C, 3, 1, 5);
    EXPECT_EQ(gTask.Components.ConcMaxError(2, 1), 0);
    SetMeasurementText(Kind::C, 3, 1, "N");  // the type is written at the master row
    EXPECT_EQ(gTask.Components.ConcType(2, 1), "N");
    // A write to the master itself is accepted and shows through the alias at once.
    SetMeasuredValue(Kind::C, 2, 1, 50);
    EXPECT_EQ(GetMeasuredValue(Kind::C, 3, 1), 50);
}

// The type of a variable in a copy of the task (a solved record) is read in
// that copy, at its own master rows, and leaves the task as it is.
TEST_F(VariableAccess, TypesOfARecordAreReadInTheRecord)
{
    TaskModel record = gTask;
    // The record gets types that differ from the task's, so that a read from gTask by mistake
    // would show.
    record.Temperatures.Type[1] = QStringLiteral("MC");
    record.Components.ConcType(2, 1) = QStringLiteral("NN");
    record.Components.ConcType(3, 1) = QStringLiteral("NO");
    const TaskModel before = gTask;
    EXPECT_EQ(GetRecordMeasType(record, Kind::T, 1, 0), "MC");
    EXPECT_EQ(GetRecordMeasType(record, Kind::C, 3, 1), "NN");  // S3's master is S2
    // Once stream 3 is its own master in the record, its own row counts and the answer changes
    // from NN to NO. The link in gTask still points to stream 2, so this also shows whose links
    // are followed.
    record.Master[3] = 3;
    EXPECT_EQ(GetRecordMeasType(record, Kind::C, 3, 1), "NO");
    EXPECT_EQ(GetRecordMeasType(record, Kind::E, 1, 0), "N");
    // A stream number past the end gives an empty type instead of reading outside the table.
    EXPECT_EQ(GetRecordMeasType(record, Kind::C, 40, 1), "");
    EXPECT_TRUE(gTask == before);
}

TEST_F(VariableAccess, NumbersOutsideTheListReadNothingAndWriteNothing)
{
    // The whole model is compared at the end, so a stray write anywhere in it would be noticed,
    // not just one in the fields named here.
    const TaskModel before = gTask;
    EXPECT_EQ(GetMeasuredValue(Kind::S, 99), 0);
    EXPECT_EQ(GetVariableName(Kind::T, -1), "");
    // Stream 2 exists but component 9 does not: each of the two numbers is checked.
    EXPECT_EQ(GetMeasuredValue(Kind::C, 2, 9), 0);
    SetMeasuredValue(Kind::P, 5, 0, 1);
    SetMeasurementText(Kind::C, 40, 1, "M");
    SetVariableName(Kind::RN, 7, 0, "x");
    EXPECT_TRUE(gTask == before);
}

TEST_F(VariableAccess, CountsByKind)
{
    struct Case { const char* kind; int count; };
    // S and HF count the same streams, and C counts components. Kinds without a list of their own,
    // such as F and SP, give 0.
    const Case cases[] = {{"S", 5}, {"HF", 5}, {"C", 2}, {"T", 2}, {"EPS", 1}, {"Q", 1}, {"RE", 2},
                          {"UDE", 2}, {"N", 3}, {"RN", 1}, {"F", 0}, {"SP", 0}, {"XYZ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetVariableCount(ParseKind(c.kind)), c.count) << c.kind;
    SetVariableCount(Kind::T, 4);
    EXPECT_EQ(gTask.Temperatures.Count, 4);
    SetVariableCount(Kind::SP, 4);
    // One beep in all: setting the count of SP is refused aloud, while the reads above and the
    // setting for T were silent.
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(GetFirstVariableKindCode(), "S");
}

TEST_F(VariableAccess, NetValueOfAStockStreamSubtractsItsCompanion)
{
    gTask.Stock[1] = 1;
    // The name with "&PZ" makes stream 4 the companion of S1. Both are marked as stock, so the net
    // of stream 1 is 10 - 40 = -30, and the companion gives 0 so that the amount is not counted
    // twice.
    gTask.Streams.Name[4] = "S1&PZ";
    gTask.Stock[4] = 1;
    EXPECT_EQ(GetNetStreamValue(1, true), 10 - 40);
    EXPECT_EQ(GetNetStreamValue(4, true), 0);
    // Stream 2 is no stock stream, so its reconciled value comes back as it is.
    EXPECT_EQ(GetNetStreamValue(2, false), 21);
    EXPECT_EQ(GetStreamValue(5, true), 50);  // energy stream, kind HF
    EXPECT_EQ(GetStreamValue(99, false), 0);  // no such stream
    EXPECT_EQ(GetNetStreamValue(99, true), 0);
}

TEST_F(VariableAccess, StockMarkerCopiesTheValueToTheNamedItem)
{
    int item = 0;
    // The marker is taken off the name and T1, item 1, is found; item 2, given by number, is the
    // source whose type F is copied to it.
    FindVariableWithStockMarker(Kind::T, "T1&PZ", 2, 0, item);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(gTask.Temperatures.Type[1], "F");
    // Without a marker the item found is the source itself. Its measured 20 becomes the calculated
    // value, and its error is set to 0.
    FindVariableWithStockMarker(Kind::S, "S2", 2, 0, item);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(gTask.Streams.CalculatedValue[2], 20);
    EXPECT_EQ(gTask.Streams.MaxError[2], 0);
}

TEST(KindCodes, FixedTexts)
{
    EXPECT_EQ(gKinds.KindEPS, "EPS");
    EXPECT_EQ(gKinds.KindCP, "CP");
    EXPECT_EQ(ParseKind("QMIN"), Kind::QMIN);
    // Result codes such as INDEP share one Kind, while QMIN has its own.
    EXPECT_EQ(ParseKind("INDEP"), Kind::Result);
    EXPECT_EQ(ParseKind("s"), Kind::None);
}

TEST(KindCodes, EveryCodeAndNoNearMiss)
{
    const std::pair<const char*, Kind> codes[] = {
        {"S", Kind::S},       {"MF", Kind::MF},     {"HF", Kind::HF},         {"M", Kind::M},
        {"C", Kind::C},       {"T", Kind::T},       {"P", Kind::P},           {"X", Kind::X},
        {"EPS", Kind::EPS},   {"V", Kind::V},       {"E", Kind::E},           {"Q", Kind::Q},
        {"HTC", Kind::HTC},   {"N", Kind::N},       {"IMB", Kind::IMB},       {"RN", Kind::RN},
        {"R", Kind::R},       {"NR", Kind::NR},     {"RE", Kind::RE},         {"F", Kind::F},
        {"F2", Kind::F2},     {"F3", Kind::F3},     {"F4", Kind::F4},         {"UE", Kind::UE},
        {"UDE", Kind::UDE},   {"UF", Kind::UF},     {"SP", Kind::SP},         {"&", Kind::Amp},
        {"~", Kind::Tilde},   {"ST", Kind::ST},     {"MW", Kind::MW},         {"MWC", Kind::MWC},
        {"@", Kind::At},      {"SRC", Kind::SRC},   {"QMIN", Kind::QMIN},     {"CHI", Kind::Result},
        {"IT", Kind::Result}, {"STAT", Kind::Result}, {"FREE", Kind::Result}, {"RED", Kind::Result},
        {"UO", Kind::Result}, {"VARI", Kind::Result}, {"QMIN2", Kind::Result}, {"INDEP", Kind::Result},
        {"#", Kind::Hash},
    };
    for (const auto& [code, kind] : codes)
        EXPECT_EQ(ParseKind(QString::fromLatin1(code)), kind) << code;
    // Every kind but the results is written with the one code it is read from.
    for (const auto& [code, kind] : codes)
        if (kind != Kind::Result)
            EXPECT_EQ(KindCode(kind), QString::fromLatin1(code)) << code;
    // Many codes lead to Result, so there is no single code to write back, and the text is empty.
    EXPECT_EQ(KindCode(Kind::Result), QString());
    EXPECT_EQ(KindCode(Kind::None), QString());
    // Only the exact upper-case text: neither a part, nor more, nor spaces,
    // nor a character outside ASCII that shares its low byte with a code.
    for (const QString& text : {QString(), QStringLiteral("mf"), QStringLiteral(" MF"), QStringLiteral("MF "),
                                QStringLiteral("QMI"), QStringLiteral("QMIN22"), QStringLiteral("INDEPENDENT"),
                                QStringLiteral("HFHFHFHFHF"), QString(QChar(0x153)), QString(QChar(0x0)) + QStringLiteral("S"),
                                QStringLiteral("S") + QChar(0x0), QStringLiteral("F5"), QStringLiteral("FF")})
        EXPECT_EQ(ParseKind(text), Kind::None) << text.toStdString();
}
