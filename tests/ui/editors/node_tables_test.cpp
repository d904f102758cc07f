// The stream assignments of heat nodes and the reaction lists of reaction
// nodes as both node editors use them, and the write-back of the node editor.
#include "core/messages/language_texts.h"
#include "core/task/property_methods.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "editing/node/node_entries.h"
#include "ui/editors/node/node_tables.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Tests the functions beneath the node editors without opening a window. Stream tables are filled
// from gTask or built by hand, changed, checked and written back, and the result is read from
// gTask again. Reaction lists and node entries are changed through their own functions, with the
// extent references in the equations as the witness that the renumbering was right. SetUp builds
// the task anew for each test, so a test may change gTask freely.
class NodeTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({105, 108, 110, 112, 254, 255, 256, 257, 258, 817});
        test::BuildNodeTask();
        // The catalogue has to be loaded before the checks: an unknown name counts as a heat
        // function, so H2O(P,X) would be asked for a temperature instead of pressure and wetness.
        EnsurePropertyMethods();
        test::recorder().clear();
    }
    void TearDown() override { ResetLanguageTexts(); }

    static StringTable Row(const char* method, const char* t, const char* p, const char* x)
    {
        // The arguments are the last row and the last column, not counts, so this table has one
        // row.
        StringTable table(0, kNodeStreamColumns - 1);
        table(0, 0) = QStringLiteral("iS1");
        table(0, 1) = QLatin1String(method);
        table(0, 2) = QLatin1String(t);
        table(0, 3) = QLatin1String(p);
        table(0, 4) = QLatin1String(x);
        return table;
    }
    static int HeatVar(int node, const char* stream, int item)
    {
        // The heat entry is looked up through the node's name, because its number need not equal
        // the node number.
        const int h = FindHeatNodeByNode(gTask.Nodes.Id[node]);
        return gTask.HeatNodes.StreamVars.At(h, FindStreamOfNode(QLatin1String(stream), node), item);
    }
};

}  // namespace

TEST_F(NodeTablesTest, AssignmentChecksByMethod)
{
    // Heat functions need a temperature only; built-in methods what their flags say.
    struct Case {
        const char* method;
        const char* t;
        const char* p;
        const char* x;
        int text;    // 0: passes
        int column;
    };
    // Text and column go together: 255 is a missing method in column 1, 256 a temperature in 2,
    // 257 a pressure in 3 and 254 a wetness in 4. The first gap is reported: H2O(P,X) with X1
    // alone fails with 257, and with P1 alone with 254.
    const Case cases[] = {
        {"", "T1", "P1", "X1", 255, 1},
        {"F1", "", "", "", 256, 2},
        {"F1", "T1", "", "", 0, 0},
        {"H2O(P,X)", "", "", "X1", 257, 3},
        {"H2O(P,X)", "", "P1", "", 254, 4},
        {"H2O(P,X)", "", "P1", "X1", 0, 0},
        {"H2OL(T,P)", "", "P1", "", 256, 2},
        {"H2OL(T,P)", "T1", "", "", 257, 3},
        {"IG(T)", "T1", "", "", 0, 0},
        // A name of the method form that the catalogue does not know counts as a heat function.
        {"XYZ(T)", "", "", "", 256, 2},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since a passing case expects text and column to be still 0.
        StreamAssignmentFailure failure;
        const bool failed = FindStreamAssignmentFailure(Row(c.method, c.t, c.p, c.x), failure);
        EXPECT_EQ(failed, c.text != 0) << c.method << " " << c.t << " " << c.p;
        EXPECT_EQ(failure.text, c.text) << c.method;
        EXPECT_EQ(failure.column, c.column) << c.method;
    }
}

TEST_F(NodeTablesTest, TheCheckMessageNamesTheStream)
{
    StreamAssignmentFailure failure;
    EXPECT_FALSE(CheckStreamAssignments(GetText(258), Row("F1", "", "", ""), QStringLiteral("title"), failure));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    // The stream is named without its leading letter: the cell iS1 appears as S1.
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«258»S1' :\n«256»"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("title"));
}

TEST_F(NodeTablesTest, TheStreamTableIsSortedAndLeavesOutEnergyStreams)
{
    const StringTable table = FillNodeStreamTable(1);
    ASSERT_EQ(ItemRowCount(table), 2);
    EXPECT_EQ(table.At(0, 0), QStringLiteral("iS1"));
    EXPECT_EQ(table.At(0, 1), QStringLiteral("F1"));
    // The leading letter takes part in the sorting, which puts iS1 before oS2.
    EXPECT_EQ(table.At(1, 0), QStringLiteral("oS2"));
    EXPECT_EQ(table.At(1, 1), QStringLiteral("H2OL(T,P)"));
    EXPECT_EQ(table.At(1, 3), QStringLiteral("P1"));
    EXPECT_TRUE(IsEmptyTable(FillNodeStreamTable(3)));
}

TEST_F(NodeTablesTest, TheWriteBackClearsWhatTheMethodDoesNotNeedAndSkipsStrangers)
{
    StringTable table = FillNodeStreamTable(1);
    // The outgoing S2 changes from H2OL(T,P), which needs temperature and pressure, to H2O(P,X),
    // which needs pressure and wetness.
    table(1, 1) = QStringLiteral("H2O(P,X)");
    table(1, 4) = QStringLiteral("X1");
    // The row has to exist before its cells are written. It names a stream that the task does not
    // have, and the write-back must pass over it.
    EnsureTableRow(table, 2, kNodeStreamColumns);
    table(2, 0) = QStringLiteral("iGONE");
    table(2, 1) = QStringLiteral("F1");
    WriteNodeStreamTable(1, table);
    // A built-in method is stored as a negative number, here -1, while a heat function such as F1
    // is stored as its positive number and 0 means none.
    EXPECT_EQ(HeatVar(1, "S2", kEndFunction), -1);
    // The method reads no temperature: the one assigned goes.
    EXPECT_EQ(HeatVar(1, "S2", kEndTemperature), 0);
    EXPECT_EQ(HeatVar(1, "S2", kEndPressure), 1);
    EXPECT_EQ(HeatVar(1, "S2", kEndWetness), 1);
    EXPECT_EQ(HeatVar(1, "S1", kEndTemperature), 1);
}

TEST_F(NodeTablesTest, AnEmptyNameRemovesTheAssignment)
{
    StringTable table = FillNodeStreamTable(1);
    table(0, 2).clear();
    // Writes the one cell in row 0, column 2. The empty name becomes 0 and the function beside it
    // stays.
    WriteNodeStreamCell(1, table, 0, 2);
    EXPECT_EQ(HeatVar(1, "S1", kEndTemperature), 0);
    EXPECT_EQ(HeatVar(1, "S1", kEndFunction), 1);
}

TEST_F(NodeTablesTest, RemovingReactionsRenumbersTheExtentsAndTheEntries)
{
    // The first of several reactions at N2: the later extents move up.
    EXPECT_EQ(RemoveReactionOfNode(2, QStringLiteral("R1")), ReactionRemoval::Removed);
    // The equation used the third reaction of N2, which is the second once R1 is gone.
    EXPECT_EQ(gTask.Equations.Code[1], QStringLiteral("[NR<2:2>]"));
    EXPECT_EQ(gTask.Reactors.ReactionCount[2], 2);
    // A reaction whose extent is used stays.
    EXPECT_EQ(RemoveReactionOfNode(2, QStringLiteral("R3")), ReactionRemoval::Refused);
    // R3 now stands at position 2, just where <2:2> points, so the refusal must leave the count as
    // it was.
    EXPECT_EQ(gTask.Reactors.ReactionCount[2], 2);
    // The last reaction of N1 takes its entry with it; N2's entry moves up.
    EXPECT_EQ(RemoveReactionOfNode(1, QStringLiteral("R3")), ReactionRemoval::EntryRemoved);
    EXPECT_EQ(gTask.Reactors.Count, 1);
    EXPECT_EQ(FindReactorByNode(QStringLiteral("N2")), 1);
    // Two shifts have added up: the position fell from 3 to 2 with R1, and the entry from 2 to 1
    // with N1.
    EXPECT_EQ(gTask.Equations.Code[1], QStringLiteral("[NR<1:2>]"));
    EXPECT_EQ(RemoveReactionOfNode(1, QStringLiteral("NONE")), ReactionRemoval::NotFound);
}

TEST_F(NodeTablesTest, ReactionListChecks)
{
    // Starts at -1 so that the 0 expected below proves that a passing check sets the position too.
    int position = -1;
    EXPECT_TRUE(CheckReactionList(2, QStringLiteral("N2"), QStringLiteral("t"), position));
    EXPECT_EQ(position, 0);
    gTask.Reactions.Name[2].clear();
    EXPECT_FALSE(CheckReactionList(2, QStringLiteral("N2"), QStringLiteral("t"), position));
    // Positions count from 1: N2 lists R1, R2 and R3, so the reaction whose name was cleared is
    // the second.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("«110»N2':\n«108»"));
    // A reaction node without reactions and without element balance, and none at all.
    gTask.Reactors.ReactionCount[1] = 0;
    EXPECT_FALSE(CheckReactionList(1, QStringLiteral("N1"), QStringLiteral("t"), position));
    EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("«110»N1':\n«112»"));
    gTask.Reactors.InvariantBalance[1] = 1;
    EXPECT_TRUE(CheckReactionList(1, QStringLiteral("N1"), QStringLiteral("t"), position));
    // Entry 0 stands for a node without a reactor entry, and the check fails for it as well.
    EXPECT_FALSE(CheckReactionList(0, QStringLiteral("N3"), QStringLiteral("t"), position));
}

TEST_F(NodeTablesTest, AnElementBalanceDropsTheListAndTakesDatabaseHeatsOnAHeatNode)
{
    NodeEntries e = ReadNodeEntries(1);
    EXPECT_TRUE(e.heatNode);
    EXPECT_TRUE(e.reactionNode);
    e.elements = true;
    // Switched off on purpose: on a node that is also a heat node the element balance must store 1
    // all the same.
    e.databaseHeat = false;
    AcceptNodeEntries(e, 1);
    const int reactor = FindReactorByNode(QStringLiteral("N1"));
    // The look-up gives 0 when there is no entry, and the checks below would then read the wrong
    // element.
    ASSERT_GT(reactor, 0);
    EXPECT_EQ(gTask.Reactors.InvariantBalance[reactor], 1);
    EXPECT_EQ(gTask.Reactors.ReactionCount[reactor], 0);
    EXPECT_EQ(gTask.Reactors.DatabaseHeat[reactor], 1);
}

TEST_F(NodeTablesTest, ClearedBoxesRemoveTheEntries)
{
    NodeEntries e = ReadNodeEntries(1);
    e.reactionNode = false;
    e.heatNode = false;
    AcceptNodeEntries(e, 1);
    // Both look-ups give 0 for a node that has no entry.
    EXPECT_EQ(FindReactorByNode(QStringLiteral("N1")), 0);
    EXPECT_EQ(FindHeatNodeByNode(QStringLiteral("N1")), 0);
    // The entry of N2 moved up: its extent references follow.
    EXPECT_EQ(gTask.Equations.Code[1], QStringLiteral("[NR<1:3>]"));
}

TEST_F(NodeTablesTest, ExportTablesSeparateTheNodes)
{
    StringTable nodes(1, 0);
    nodes(0, 0) = QStringLiteral("N1");
    nodes(1, 0) = QStringLiteral("N2");
    const StringTable streams = NodeStreamExportTable(nodes);
    // Row 0 stays blank. N1 fills rows 1 and 2, row 3 separates, and N2 begins at row 4.
    EXPECT_TRUE(streams.At(0, 0).isEmpty());
    EXPECT_EQ(streams.At(1, 0), QStringLiteral("N1"));
    EXPECT_EQ(streams.At(1, 1), QStringLiteral("iS1"));
    EXPECT_EQ(streams.At(2, 1), QStringLiteral("oS2"));
    EXPECT_TRUE(streams.At(3, 0).isEmpty());
    EXPECT_EQ(streams.At(4, 0), QStringLiteral("N2"));
    // With an element balance N1 gets a single row, with a dash and text 817 in place of its
    // reactions. Row 2 is then the separator and rows 3 to 5 hold the three reactions of N2.
    gTask.Reactors.InvariantBalance[1] = 1;
    const StringTable reactions = NodeReactionExportTable(nodes);
    EXPECT_EQ(reactions.At(1, 1), QStringLiteral("Mixer"));
    EXPECT_EQ(reactions.At(1, 2), QStringLiteral("-"));
    EXPECT_EQ(reactions.At(1, 3), QStringLiteral("«817»"));
    EXPECT_TRUE(reactions.At(2, 0).isEmpty());
    EXPECT_EQ(reactions.At(3, 2), QStringLiteral("R1"));
    EXPECT_EQ(reactions.At(5, 3), QStringLiteral("Reaction 3"));
}
