// The checks of a node's tables on OK: the stream assignments of a heat node
// and the reaction list of a reaction node, each with the message its form
// shows and the place the form moves to.
#include "core/task/node_incidence.h"
#include "core/task/property_methods.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "editing/node/node_table_checks.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

using namespace voran;

namespace {

// Rows of a heat node's stream table: end name, method, T, P, X.
StringTable Rows(std::initializer_list<std::array<const char*, 5>> rows)
{
    // The table is built from its last indexes, so one row given means an upper bound of 0.
    StringTable table(int(rows.size()) - 1, kNodeStreamColumns - 1);
    int r = 0;
    for (const auto& row : rows) {
        // A row holds five cells and std::array doesn't check the index, so kNodeStreamColumns
        // must not grow beyond five without widening the array.
        for (int c = 0; c < kNodeStreamColumns; ++c)
            table(r, c) = QLatin1String(row[c]);
        ++r;
    }
    return table;
}

}  // namespace

// The rows are checked from the top and the method decides which cells are needed. The message
// names the stream by its end name without the leading i or o, so "iS1" appears as S1.
TEST(NodeTableChecks, TheFirstFailingAssignmentNamesItsStream)
{
    struct Case {
        const char* what;
        StringTable rows;
        const char* message;  // "" when every row passes
        int row;
        int column;
    };
    // F1 needs a temperature, H2OL(T,P) a temperature and a pressure, H2O(P,X) a pressure and a
    // wetness. The last case therefore fails in column 4 and not at its blank temperature in
    // column 2.
    const Case cases[] = {
        {"every row complete", Rows({{"iS1", "F1", "T1", "", ""}, {"oS2", "H2OL(T,P)", "T2", "P1", ""}}), "", 0, 0},
        {"no method", Rows({{"iS1", "", "T1", "", ""}}), "«258»S1' :\n«255»", 0, 1},
        {"a heat function without temperature", Rows({{"iS1", "F1", "", "", ""}}), "«258»S1' :\n«256»", 0, 2},
        {"the second row without pressure", Rows({{"iS1", "F1", "T1", "", ""}, {"oS2", "H2OL(T,P)", "T2", "", ""}}),
         "«258»S2' :\n«257»", 1, 3},
        {"no wetness", Rows({{"oS3", "H2O(P,X)", "", "P1", ""}}), "«258»S3' :\n«254»", 0, 4},
    };
    test::UseNumberedTexts({254, 255, 256, 257, 258});
    // The cases use H2OL(T,P) and H2O(P,X), so the property methods have to be set up before the
    // first check.
    EnsurePropertyMethods();
    for (const Case& c : cases) {
        const std::optional<StreamAssignmentFault> fault =
            CheckStreamAssignments(QStringLiteral("«258»"), c.rows, QStringLiteral("Node"));
        if (!*c.message) {
            EXPECT_FALSE(fault) << c.what;
            continue;
        }
        ASSERT_TRUE(fault) << c.what;
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(fault->title, QStringLiteral("Node")) << c.what;
        EXPECT_EQ(fault->failure.row, c.row) << c.what;
        EXPECT_EQ(fault->failure.column, c.column) << c.what;
    }
}

// The position is that of the failing reaction, counted from 1; 0 means that the list as a whole
// fails or that nothing does.
TEST(NodeTableChecks, AReactionListNeedsNamedReactionsOrTheElementBalance)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        int reactor;
        const char* message;  // "" when the list passes
        int position;
    };
    const Case cases[] = {
        {"two named reactions", [] {}, 1, "", 0},
        {"the second reaction without a name", [] { gTask.Reactions.Name[2].clear(); }, 1, "«110»N1':\n«108»", 2},
        {"no reactions", [] { gTask.Reactors.ReactionCount[1] = 0; }, 1, "«110»N1':\n«112»", 0},
        {"no reactions but the element balance",
         [] {
             // The same empty list fails in the case before; only the element balance set on the
             // next line lets it pass.
             gTask.Reactors.ReactionCount[1] = 0;
             gTask.Reactors.InvariantBalance[1] = 1;
         },
         1, "", 0},
        {"no entry", [] {}, 0, "«110»N1':\n«112»", 0},
    };
    test::UseNumberedTexts({108, 110, 112});
    for (const Case& c : cases) {
        // The changes are made in the global task, so it is built anew for each case and nothing
        // carries over.
        test::StartEmptyTask();
        gTask.Nodes.Count = 1;
        gTask.Reactions.Count = 2;
        ResizeModelArrays();
        gTask.Nodes.Id[1] = QStringLiteral("N1");
        gTask.Reactions.Name[1] = QStringLiteral("R1");
        gTask.Reactions.Name[2] = QStringLiteral("R2");
        // AddReactorOfNode hands back the number of the new entry through this variable. In a
        // fresh task the first entry is number 1, the one the changes and most cases refer to.
        int reactor = 0;
        AddReactorOfNode(1, reactor);
        AddReactionToReactor(reactor, 1);
        AddReactionToReactor(reactor, 2);
        // The change comes last because it edits entries that the steps above create: earlier,
        // there would be no name or reaction count to clear.
        c.change();
        const std::optional<ReactionListFault> fault = CheckReactionList(c.reactor, QStringLiteral("N1"), QStringLiteral("t"));
        if (!*c.message) {
            EXPECT_FALSE(fault) << c.what;
            continue;
        }
        ASSERT_TRUE(fault) << c.what;
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(fault->title, QStringLiteral("t")) << c.what;
        EXPECT_EQ(fault->position, c.position) << c.what;
    }
}

namespace {

// The nodes N1 and N2, each with a heat node and a reaction node entry: S1
// runs into N1, S2 from N1 into N2; N1's streams have their methods (S1 the
// heat function F1 at T1), N2's S2 none. N1 lists the reaction R1, N2 none.
void BuildNodeListTask()
{
    test::UseNumberedTexts({108, 110, 112, 253, 255, 258});
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Nodes.Count = 2;
    t.Streams.Count = 2;
    t.Temperatures.Count = 1;
    t.HeatFunctions.Count = 1;
    t.Reactions.Count = 1;
    ResizeModelArrays();
    t.Nodes.Id[1] = QStringLiteral("N1");
    t.Nodes.Id[2] = QStringLiteral("N2");
    const char* streams[] = {"S1", "S2"};
    // Node 0 means that the stream has no node at that end, so S1 comes in from outside.
    const int from[] = {0, 1};
    const int to[] = {1, 2};
    for (int s = 1; s <= 2; ++s) {
        t.Streams.Name[s] = QLatin1String(streams[s - 1]);
        t.FromNode[s] = from[s - 1];
        t.ToNode[s] = to[s - 1];
        t.Master[s] = s;
    }
    // The incidence is built from the stream ends, so FromNode and ToNode must be complete by now.
    BuildNodeIncidence();
    t.Temperatures.Name[1] = QStringLiteral("T1");
    t.HeatFunctions.Name[1] = QStringLiteral("F1");
    t.Reactions.Name[1] = QStringLiteral("R1");
    // N1 goes first and so gets heat node 1 and reaction node entry 1; N2 gets number 2 of each,
    // which the test below expects.
    for (int n = 1; n <= 2; ++n) {
        int h = 0;
        AddHeatNodeOfNode(n, h);
        int reactor = 0;
        AddReactorOfNode(n, reactor);
        if (n == 1)
            AddReactionToReactor(reactor, 1);
    }
    for (const char* stream : {"S1", "S2"}) {
        // The methods belong to a stream's place at a node, not to the stream itself. S2 gets its
        // function and temperature at N1 only and stays without a method where it enters N2.
        const int k = FindStreamOfNode(QLatin1String(stream), 1);
        // Both values are list numbers, here of F1 and T1.
        t.HeatNodes.StreamVars(1, k, kEndFunction) = 1;
        t.HeatNodes.StreamVars(1, k, kEndTemperature) = 1;
    }
}

StringTable NodeIds(std::initializer_list<const char*> ids)
{
    // One column of ids; a last column index of 0 means a single column.
    StringTable table(int(ids.size()) - 1, 0);
    int r = 0;
    for (const char* id : ids)
        table(r++, 0) = QLatin1String(id);
    return table;
}

}  // namespace

TEST(NodeTableChecks, TheNodeListStopsAtTheFirstNodeThatFails)
{
    BuildNodeListTask();
    EXPECT_EQ(NodeIndex(QStringLiteral("N2")), 2);
    // An unknown id gives 0, which is no node because the nodes count from 1.
    EXPECT_EQ(NodeIndex(QStringLiteral("N3")), 0);
    // Only the nodes in the table are checked: N2 would fail, but it isn't listed here.
    EXPECT_FALSE(CheckHeatNodeList(NodeIds({"N1"}), QStringLiteral("t")));
    const std::optional<HeatNodeListFault> heat = CheckHeatNodeList(NodeIds({"N1", "N2"}), QStringLiteral("t"));
    ASSERT_TRUE(heat);
    // The row counts from 0 in the list of nodes, while the column below belongs to the failing
    // node's own stream table.
    EXPECT_EQ(heat->nodeRow, 1);
    EXPECT_EQ(heat->endName, QStringLiteral("iS2"));
    // The node list puts the node in front of the message for the stream, so one line names both
    // N2 and S2.
    EXPECT_EQ(heat->fault.message, QStringLiteral("«253»N2'  -  «258»S2' :\n«255»"));
    EXPECT_EQ(heat->fault.failure.column, 1);

    EXPECT_FALSE(CheckReactionNodeList(NodeIds({"N1"}), QStringLiteral("t")));
    const std::optional<ReactionNodeListFault> reaction =
        CheckReactionNodeList(NodeIds({"N1", "N2"}), QStringLiteral("t"));
    ASSERT_TRUE(reaction);
    EXPECT_EQ(reaction->nodeRow, 1);
    // This is the number of N2's reaction node entry, counted from 1, and not its row in the list.
    EXPECT_EQ(reaction->reactor, 2);
    EXPECT_EQ(reaction->fault.message, QStringLiteral("«110»N2':\n«112»"));
    // N2 lists no reactions at all, so no single reaction is to blame and the position stays 0.
    EXPECT_EQ(reaction->fault.position, 0);
}
