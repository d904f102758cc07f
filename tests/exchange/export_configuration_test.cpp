// The logic of the export configuration dialog without its window: the tabs
// of each scope, the cell write-back and the composed export tags, the
// exclusions a target refuses, the basis after OK and the first fault of OK.
#include "core/appinfo/appinfo.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "exchange/export_configuration.h"
#include "exchange/export_tags.h"
#include "solver/export_target_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

// Adds a measured value for the second temperature to the base fixture's task and gives each test
// a fresh gEdit. Both gTask and gEdit are globals, so whatever a test leaves in them would reach
// the next one.
class ExportConfigurationTest : public ExportLists {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the value below is written over the task it leaves
        // and is not lost to it.
        ExportLists::SetUp();
        gTask.Temperatures.MeasuredValue[2] = 50;
        gEdit = EditContext {};
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the edit context goes before the base fixture
        // takes its own state down.
        gEdit = EditContext {};
        ExportLists::TearDown();
    }
};

TEST_F(ExportConfigurationTest, TabsFollowTheScope)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    EXPECT_EQ(config.tabs(), QList<Kind>({Kind::S, Kind::T, Kind::RE, Kind::Q, Kind::HTC, Kind::QMIN}));
    // The answer is a position in tabs() counted from 0: S, T, RE, Q puts Q at 3. P has no tab in
    // this task and falls back to the first one.
    EXPECT_EQ(config.InitialTab(QStringLiteral("Q")), 3);
    EXPECT_EQ(config.InitialTab(QStringLiteral("P")), 0);
    config.Load(kScopeNode, 1);
    EXPECT_EQ(config.tabs(), QList<Kind>({Kind::S, Kind::RE}));
    config.Load(kScopeStream, 1);
    EXPECT_EQ(config.tabs(), QList<Kind>({Kind::S}));
    StringTable table;
    config.FillRates(Kind::S, table);
    // The stream scope shows one row, S1 at row 0, so the bound is the last index and not a count.
    EXPECT_EQ(table.Upper1(), 0);
    EXPECT_EQ(table.At(0, 0), QStringLiteral("S1"));
}

TEST(DefinitionTabKinds, OnlyTheUserListsCarryTheirOwnTypeAndTolerance)
{
    // The loop runs over the enumerators by number, so a kind added between None and Hash is
    // tested too and is expected not to be a list kind until it is named below.
    for (int k = int(Kind::None); k <= int(Kind::Hash); ++k) {
        const Kind kind = Kind(k);
        const bool listed = kind == Kind::S || kind == Kind::T || kind == Kind::P || kind == Kind::X ||
                            kind == Kind::EPS || kind == Kind::V;
        EXPECT_EQ(IsVariableListKind(kind), listed) << KindCode(kind).toStdString();
    }
}

TEST_F(ExportConfigurationTest, TheRequestedTabIsReadAsTheOldTextWas)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    const struct {
        // Blanks around the code and its case are ignored: " q " finds tab 3 just as "Q" does. A
        // kind without a tab, an unknown code and an empty text all give tab 0, never an invalid
        // index.
        const char* requested;
        int tab;
    } cases[] = {{"Q", 3}, {" q ", 3}, {"htc", 4}, {"QMIN", 5}, {"RE", 2}, {"P", 0}, {"ZZ", 0}, {"", 0}, {"CHI", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(config.InitialTab(QLatin1String(c.requested)), c.tab) << c.requested;
}

TEST_F(ExportConfigurationTest, EveryKindKeepsItsExclusionPosition)
{
    // The positions in OutOfExport are those of the kind codes in gKindList.
    for (int i = 0; i < gKindList.size(); ++i)
        EXPECT_EQ(ExportConfiguration::KindPosition(ParseKind(gKindList.at(i))), i) << gKindList.at(i).toStdString();
    // S is a tab but has no exclusion of its own, hence -1, which must not be used as an index
    // into OutOfExport. What can be excluded on that tab are MF, HF and M, while HTC stands for
    // itself and RE offers nothing.
    EXPECT_EQ(ExportConfiguration::KindPosition(Kind::S), -1);
    EXPECT_EQ(ExportConfiguration::KindPosition(Kind::None), -1);
    EXPECT_EQ(ExportConfiguration::KindPosition(Kind::Result), -1);
    EXPECT_EQ(ExportConfiguration::ExclusionKinds(Kind::S), QList<Kind>({Kind::MF, Kind::HF, Kind::M}));
    EXPECT_EQ(ExportConfiguration::ExclusionKinds(Kind::RE), QList<Kind>());
    EXPECT_EQ(ExportConfiguration::ExclusionKinds(Kind::HTC), QList<Kind>({Kind::HTC}));
}

// The sign of the stored number tells the two forms apart: a size is kept positive and a
// percentage negative. A minus typed by the user is dropped first, so "-4" is stored as 4, and
// "-3%" as -3 and not as 3.
TEST_F(ExportConfigurationTest, AnErrorCellStoresItsSizeOrMinusItsPercentage)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    StringTable table;
    config.FillRates(Kind::T, table);
    ASSERT_EQ(table.At(0, 0), QStringLiteral("T1"));
    // The cases build on each other, as all write to T1. The text "x" is no number and leaves the
    // 1.5 of the case before it, so moving a row changes what is expected.
    const struct {
        const char* text;
        double stored;
    } cases[] = {{"2.5%", -2.5}, {"", 0}, {"-4", 4}, {"1.5", 1.5}, {"x", 1.5}, {"-3%", -3}};
    for (const auto& c : cases) {
        table(0, 3) = QLatin1String(c.text);
        config.CommitMainCell(Kind::T, table, 0, 3);
        EXPECT_DOUBLE_EQ(gTask.Temperatures.MaxError[1], c.stored) << c.text;
    }
}

TEST_F(ExportConfigurationTest, TagsTakeTheVariableUnitAndPowerUnitsPerSecond)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    StringTable table;
    config.FillRates(Kind::Q, table);
    table(0, 5) = QStringLiteral("QE9");
    table(0, 6) = QStringLiteral("gw");
    // Committing the tag column also reads the unit beside it. The power unit "gw" is written as
    // energy per second, so "QE9" becomes QE9[GJ/S].
    config.CommitMainCell(Kind::Q, table, 0, 5);
    EXPECT_EQ(gTask.Exchangers.HeatDutyTag[1], QStringLiteral("QE9[GJ/S]"));
    config.FillRates(Kind::T, table);
    // Table rows count from 0 and the task's variables from 1, so row 1 is the second temperature.
    table(1, 5) = QStringLiteral("TT2");
    table(1, 6).clear();
    // With the unit left empty the commit takes the variable's own, C, and writes it back into the
    // table. Column 4 shows the target as long as there is a tag.
    config.CommitMainCell(Kind::T, table, 1, 5);
    EXPECT_EQ(gTask.Temperatures.ExportTag[2], QStringLiteral("TT2[C]"));
    EXPECT_EQ(table(1, 6), QStringLiteral("C"));
    EXPECT_EQ(table(1, 4), QStringLiteral("TRG"));
    // Clearing the tag must empty the stored text altogether. Composing it from the unit still in
    // column 6 would leave a bare [C] behind.
    table(1, 5).clear();
    config.CommitMainCell(Kind::T, table, 1, 5);
    EXPECT_EQ(gTask.Temperatures.ExportTag[2], QString());
    EXPECT_EQ(table(1, 4), QString());
}

TEST_F(ExportConfigurationTest, ConcentrationsChangeOnlyAtTheirOwnMaster)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    StringTable table;
    // Stream 3 takes its composition from another stream. Its table can be filled, but neither the
    // value nor the tag typed there may reach the task: 60 stays 60 and no tag appears under
    // stream 3.
    config.FillSecondTable(Kind::S, 3, table);
    table(1, 2) = QStringLiteral("70");
    table(1, 5) = QStringLiteral("XB3");
    config.CommitSecondCell(Kind::S, 3, table, 1, 2);
    config.CommitSecondCell(Kind::S, 3, table, 1, 5);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 2), 60);
    EXPECT_EQ(gTask.Components.ConcExportTag.At(3, 2), QString());
    // The table is filled anew for stream 1, whose composition is its own; the same two texts are
    // now stored, the tag with its unit %.
    config.FillSecondTable(Kind::S, 1, table);
    table(1, 2) = QStringLiteral("70");
    table(1, 5) = QStringLiteral("XB1");
    config.CommitSecondCell(Kind::S, 1, table, 1, 2);
    config.CommitSecondCell(Kind::S, 1, table, 1, 5);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 2), 70);
    EXPECT_EQ(gTask.Components.ConcExportTag(1, 2), QStringLiteral("XB1[%]"));
}

// A cell's text the task does not take is told apart, and what the cell's
// variable held before puts back what an earlier key of the edit wrote.
TEST_F(ExportConfigurationTest, ARefusedCellTextIsToldAndWhatTheCellHeldGoesBack)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    const struct {
        bool second;
        int row, column;
        const char* text;
        // The same text can be judged differently by kind: "-5" is refused as a concentration but
        // taken as a temperature. An empty error is taken, while an empty type or value is not.
        bool taken;
    } cases[] = {
        {true, 0, 1, "", false},  {true, 0, 1, "n", true},   {true, 0, 2, "-5", false}, {true, 0, 2, "-", false},
        {true, 0, 2, "", false},  {true, 0, 2, "45", true},  {true, 0, 3, "x", false},  {true, 0, 3, "", true},
        {false, 0, 2, "-5", true}, {false, 0, 2, "", false}, {false, 0, 1, "", false},  {false, 0, 3, "2%", true},
    };
    for (const auto& c : cases) {
        const std::string trace = std::string(c.second ? "C " : "T ") + std::to_string(c.column) + " '" + c.text + "'";
        // Every case starts from a newly made task, since a case whose text was taken leaves its
        // value behind.
        test::MakeSolvedExportTask();
        StringTable table;
        if (c.second)
            config.FillSecondTable(Kind::S, 1, table);
        else
            config.FillRates(Kind::T, table);
        // The hold has to come before the writes below; taken later, it would keep the 4 of the
        // earlier key and put that back.
        const ExportConfiguration::HeldCell held =
            c.second ? ExportConfiguration::HoldSecondCell(Kind::S, 1, table, c.row, c.column)
                     : ExportConfiguration::HoldMainCell(Kind::T, table, c.row, c.column);
        ASSERT_NE(held.kind, Kind::None) << trace;
        // An earlier key of the edit wrote 4 (type N); the last text is the case's.
        const Kind kind = c.second ? Kind::C : Kind::T;
        // A concentration is addressed by stream and component, both 1 here; a temperature has no
        // second index and passes 0.
        const int index = 1, second = c.second ? 1 : 0;
        // Type, value and error are all overwritten with something other than their first content,
        // so that putting back is seen to work whichever column the case edits.
        SetMeasurementText(kind, index, second, QStringLiteral("N"));
        SetMeasuredValue(kind, index, second, 4);
        SetMeasurementError(kind, index, second, 4);
        table(c.row, c.column) = QLatin1String(c.text);
        const bool taken = c.second ? config.CommitSecondCell(Kind::S, 1, table, c.row, c.column)
                                    : config.CommitMainCell(Kind::T, table, c.row, c.column);
        EXPECT_EQ(taken, c.taken) << trace;
        // A text that was taken stands, so there is nothing to put back.
        if (taken)
            continue;
        ExportConfiguration::PutBack(held);
        // Looked up by column - 1. The leading 0 only fills the place of the type column, which is
        // compared as text; column 2 of a concentration gives before[1], that is 40.
        const double before[] = {0, c.second ? 40.0 : 100.0, c.second ? 1.0 : 3.0};
        if (c.column == 1)
            EXPECT_EQ(GetMeasurementText(kind, index, second), QStringLiteral("M")) << trace;
        else
            EXPECT_DOUBLE_EQ(c.column == 2 ? GetMeasuredValue(kind, index, second)
                                           : GetMeasurementError(kind, index, second),
                             before[c.column - 1])
                << trace;
    }
    // A stream with the composition of another writes nothing, so holds nothing.
    StringTable table;
    config.FillSecondTable(Kind::S, 3, table);
    EXPECT_EQ(ExportConfiguration::HoldSecondCell(Kind::S, 3, table, 0, 2).kind, Kind::None);
    // The commit still answers true: a cell that writes nothing is not a refused text, and there
    // is nothing held to put back.
    EXPECT_TRUE(config.CommitSecondCell(Kind::S, 3, table, 0, 2));
}

TEST_F(ExportConfigurationTest, LeavingAStreamWritesItsRowsBackByTheRulesOfTheirCells)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    // The row of component A in S1 (M, 40, 1) as the window left it.
    const struct {
        const char* type;
        const char* value;
        const char* error;
        const char* storedType;
        // Each cell is judged by itself. In the row " ", "-0.5", "2" the type and value are
        // refused and keep M and 40, yet the error 2 is stored. A small "n" is stored as N, and
        // the F row ends with an error of 0 although its text is 1.
        double storedValue, storedError;
    } cases[] = {
        {"M", "40", "1", "M", 40, 1},    {"", "40", "1", "M", 40, 1},     {"M", "-5", "1", "M", 40, 1},
        {" ", "-0.5", "2", "M", 40, 2},  {"n", "45", "", "N", 45, 0},     {"M", "x", "2.5%", "M", 40, -2.5},
        {"F", "0", "1", "F", 0, 0},
    };
    for (const auto& c : cases) {
        ComponentList& k = gTask.Components;
        // Resets the one row that all cases write to; otherwise a refused cell would keep the
        // value of the case before instead of M, 40 and 1.
        k.ConcType(1, 1) = QStringLiteral("M");
        k.ConcMeasured(1, 1) = 40;
        k.ConcMaxError(1, 1) = 1;
        StringTable table;
        config.FillSecondTable(Kind::S, 1, table);
        ASSERT_EQ(table.At(0, 0), QStringLiteral("A"));
        table(0, 1) = QLatin1String(c.type);
        table(0, 2) = QLatin1String(c.value);
        table(0, 3) = QLatin1String(c.error);
        // Writes back all rows of the table in one call, so the untouched row of component B
        // passes through the same rules and must come out with F and 60.
        config.WriteBackSecondRows(Kind::S, 1, table);
        const std::string trace = std::string(c.type) + '|' + c.value + '|' + c.error;
        EXPECT_EQ(k.ConcType(1, 1), QLatin1String(c.storedType)) << trace;
        EXPECT_DOUBLE_EQ(k.ConcMeasured(1, 1), c.storedValue) << trace;
        EXPECT_DOUBLE_EQ(k.ConcMaxError(1, 1), c.storedError) << trace;
        // Component B's row was left as it was shown.
        EXPECT_EQ(k.ConcType(1, 2), QStringLiteral("F")) << trace;
        EXPECT_DOUBLE_EQ(k.ConcMeasured(1, 2), 60) << trace;
        // The tag is split into its columns when filled and composed again here, so its unit must
        // appear once and not be added a second time.
        EXPECT_EQ(k.ConcExportTag(1, 1), QStringLiteral("XA1[%]")) << trace;
    }
}

TEST_F(ExportConfigurationTest, EmptyTargetCodesRefuseTheirKinds)
{
    RegisterTrg({{QStringLiteral("ERR"), QString()}, {QStringLiteral("A"), QString()}});
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    // Stops the test when no target was found, since the refusals below are answers about that
    // target.
    ASSERT_TRUE(config.HasTarget());
    EXPECT_TRUE(config.TargetRefusesValue(2));
    EXPECT_FALSE(config.TargetRefusesValue(0));
    EXPECT_TRUE(config.TargetRefusesKind(Kind::V));
    EXPECT_FALSE(config.TargetRefusesKind(Kind::T));
    EXPECT_FALSE(config.TargetRefusesKind(Kind::QMIN));
}

TEST_F(ExportConfigurationTest, TheBasisAfterOkIsTheChosenItemPlusOne)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    // The window's item counts from 0, while the stored basis counts from 1 and keeps 0 for none:
    // item 1 gives 2. Item -2 must also give 0, where adding one alone would give -1.
    EXPECT_EQ(config.BasisAfterOk(true, 1), 2);
    EXPECT_EQ(config.BasisAfterOk(true, -1), 0);
    EXPECT_EQ(config.BasisAfterOk(true, -2), 0);
    EXPECT_EQ(config.BasisAfterOk(false, 1), 0);
    config.SetOut(Kind::C, true);
    // SetOut marks the kind in the configuration, and AcceptOuts brings the marks into the task.
    // With concentrations excluded the basis is 0 even though an item is chosen.
    config.AcceptOuts();
    EXPECT_EQ(gTask.OutOfExport[3], 1);
    EXPECT_EQ(config.BasisAfterOk(true, 1), 0);
}

TEST_F(ExportConfigurationTest, OkFindsTheFirstFaultInTabOrder)
{
    ExportConfiguration config;
    config.Load(kScopeTask, 0);
    EXPECT_FALSE(config.Validate().has_value());
    // Two faults are set, the later tab's first, to show that the order of the tabs decides which
    // one is reported and not the order in which they arose.
    gTask.Temperatures.MaxError[1] = 0;
    gTask.Components.ConcMaxError(1, 1) = 0;
    std::optional<ExportConfigFault> fault = config.Validate();
    ASSERT_TRUE(fault.has_value());
    // The concentration of S1 on tab S comes first.
    EXPECT_EQ(fault->tab, 0);
    EXPECT_EQ(fault->row, 0);
    // Row 0 is S1 in the main table and second row 0 is component A in the table beside it; column
    // 3 holds the error.
    EXPECT_EQ(fault->secondRow, 0);
    EXPECT_EQ(fault->column, 3);
    EXPECT_TRUE(fault->message.startsWith(GetText(132) + QStringLiteral(" 'S1':\r\n") + GetText(126) +
                                          QStringLiteral(" 'A':\r\n\r\n") + GetText(3)));
    // With the concentration mended, the fault that was there all along on tab T is reported. Its
    // second row is -1, as it lies in the main table.
    gTask.Components.ConcMaxError(1, 1) = 1;
    fault = config.Validate();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->tab, 1);
    EXPECT_EQ(fault->secondRow, -1);
    EXPECT_EQ(fault->column, 3);
}

}  // namespace
}  // namespace voran
