// The lists around the task's variable groups: the group list with its
// no-group entry, the member codes and item texts of every row kind, the
// member list with its tag, components, reactions of a reaction node and the
// member nodes of a macronode entry.

#include "history/group_lists.h"

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <iterator>

namespace voran {
namespace {

class GroupLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 2;
        t.Components.Count = 2;
        t.Nodes.Count = 5;
        t.Reactions.Count = 2;
        t.Reactors.Count = 1;
        t.Exchangers.Count = 1;
        t.Temperatures.Count = 1;
        // The counts are set first because the arrays are sized from them; the names below need
        // their elements to exist.
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("FEED");
        t.Streams.Name[2] = QStringLiteral("PROD");
        t.Components.Name[1] = QStringLiteral("H2O");
        t.Components.Name[2] = QStringLiteral("NACL");
        for (int n = 1; n <= 5; ++n)
            t.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
        t.Reactions.Name[1] = QStringLiteral("BURN");
        t.Reactions.Name[2] = QStringLiteral("SHIFT");
        t.Reactors.Node[1] = 2;
        t.Reactors.ReactionCount[1] = 2;
        // The reactor on node 2 holds its reactions in the order 2, 1, so a test can tell the
        // reactor's order from the task's.
        t.Reactors.Reactions(1, 1) = 2;
        t.Reactors.Reactions(1, 2) = 1;
        t.Exchangers.Id[1] = QStringLiteral("E1");
        t.Temperatures.Name[1] = QStringLiteral("T1");
    }
    void TearDown() override { test::StartEmptyTask(); }

    // A group of the given name with rows "kind,index,second".
    int group(const QString& name, const QStringList& rows)
    {
        GroupList& g = gTask.Groups;
        ++g.Count;
        // The arrays must reach the new count before the name and cells are stored. The cells are
        // written directly, not through FindGroupRow, so a group can hold equal rows and unknown
        // kinds.
        ResizeGroupArrays(g.Count);
        g.Name[g.Count] = name;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split(QLatin1Char(','));
            for (int c = 0; c < 3; ++c)
                g.Members(g.Count, r + 1, c) = cells.value(c);
        }
        return g.Count;
    }
};

TEST_F(GroupLists, MemberCodesAndTextsOfEveryRowKind)
{
    // With two indices, the first is the owner shown in brackets and the second the item: "C,2,1"
    // is component 1 in stream 2, so H2O<PROD>. In "NR,2,1" the 1 is the reaction's number in the
    // task, so BURN, not SHIFT, which stands first in the reactor. An unknown kind keeps its code
    // and gets an empty text.
    const struct {
        const char* row;
        const char* code;
        const char* text;
    } cases[] = {
        {"S,1,", "S", "FEED"},         {"MF,2,", "MF", "PROD"},      {"C,2,1", "C<S>", "H2O<PROD>"},
        {"T,1,", "T", "T1"},           {"RE,2,2", "R<N>", "SHIFT<N2>"}, {"NR,2,1", "R<N>", "BURN<N2>"},
        {"HTC,1,", "HTC", "E1"},       {"Q,1,", "Q", "E1"},          {"QMIN,9,", "QMIN", "QMIN2"},
        {"IMB,5,2", "IMB", "2<N5>"},   {"XYZ,1,", "XYZ", ""},
    };
    QStringList rows;
    for (const auto& c : cases)
        rows.append(QString::fromLatin1(c.row));
    const int g = group(QStringLiteral("ALL"), rows);
    QStringList codes, texts;
    ListGroupMembers(g, codes, texts);
    ASSERT_EQ(codes.size(), int(std::size(cases)));
    ASSERT_EQ(texts.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(codes.at(i), QString::fromLatin1(cases[i].code)) << cases[i].row;
        EXPECT_EQ(texts.at(i), QString::fromLatin1(cases[i].text)) << cases[i].row;
    }
}

TEST_F(GroupLists, TheGroupListStartsWithTheNoGroupEntry)
{
    const QString none = QLatin1Char('<') + GetText(547) + QLatin1Char('>');
    EXPECT_EQ(GroupListEntries(), QStringList {none});
    // Added against the alphabet to show that the names are sorted below the no-group entry.
    group(QStringLiteral("ZETA"), {});
    group(QStringLiteral("ALPHA"), {});
    MemoryListControl list;
    list.addItem(QStringLiteral("old"));
    FillGroupList(list);
    EXPECT_EQ(list.texts(), (QStringList {none, "ALPHA", "ZETA"}));
}

TEST_F(GroupLists, TheMemberListShowsCodesAndTextsAndKeepsTheGroupInItsTag)
{
    const int empty = group(QStringLiteral("EMPTY"), {});
    const int g = group(QStringLiteral("MIXED"), {"S,1,", "C,2,1", "IMB,5,2"});
    QStringList codes, texts;
    ListGroupMembers(empty, codes, texts);
    // An empty group gives one empty string in both lists here, while FillGroupMemberList below
    // adds no item and clears the tag.
    EXPECT_EQ(codes, QStringList {QString()});
    EXPECT_EQ(texts, QStringList {QString()});

    MemoryListControl list;
    list.addItem(QStringLiteral("old"));
    QString tag = QStringLiteral("9");
    FillGroupMemberList(list, empty, tag);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(tag.isEmpty());
    FillGroupMemberList(list, g, tag);
    // The code is padded to four characters and followed by a blank, so the texts line up: "S"
    // gets four blanks, "C<S>" one.
    EXPECT_EQ(list.texts(), (QStringList {"S    FEED", "C<S> H2O<PROD>", "IMB  2<N5>"}));
    EXPECT_EQ(tag, QString::number(g));
}

TEST_F(GroupLists, AFullGroupCountsEveryRow)
{
    QStringList rows;
    for (int r = 1; r <= gLimits.MaxGroupRows; ++r)
        rows.append(QStringLiteral("T,1,"));
    const int g = group(QStringLiteral("FULL"), rows);
    EXPECT_EQ(GetGroupRowCount(gTask.Groups, g), gLimits.MaxGroupRows);
    // Counting stops at the first row with an empty kind, so the filled rows after row 3 no longer
    // count. In the full group the row limit ends the count instead.
    gTask.Groups.Members(g, 3, kGroupKind).clear();
    EXPECT_EQ(GetGroupRowCount(gTask.Groups, g), 2);
}

TEST_F(GroupLists, ComponentsAndTheReactionsOfAReactionNode)
{
    MemoryListControl list;
    FillComponentList(list);
    EXPECT_EQ(list.texts(), (QStringList {"H2O", "NACL"}));
    FillReactorReactionList(1, list);
    EXPECT_EQ(list.texts(), (QStringList {"SHIFT", "BURN"}));
    // The argument is a reactor number, not a node number: 2 is the node of reactor 1, but there
    // is no reactor 2, so the list is emptied.
    FillReactorReactionList(2, list);
    EXPECT_EQ(list.count(), 0);
}

TEST(MacroNodeMembers, TheNodesBetweenTheBrackets)
{
    // Place 0 of the result is an empty string, so the nodes count from 1. Blanks and line ends
    // around a name are dropped, and a second pair of brackets is ignored.
    EXPECT_EQ(GetMacroNodeMembers(QStringLiteral("[ A, B, \r\n    C ]")), (QStringList {"", "A", "B", "C"}));
    EXPECT_EQ(GetMacroNodeMembers(QStringLiteral("Group [N1,N2] [N3]")), (QStringList {"", "N1", "N2"}));
    EXPECT_EQ(GetMacroNodeMembers(QStringLiteral("no group")), QStringList {QString()});
}

}  // namespace
}  // namespace voran
