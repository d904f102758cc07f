// The variable groups: the row routines on the task's groups, the pick lists
// of the editor and the editor's logic (adding with and without a chosen
// group, the IMB rows, the component grid of an energy stream, moving round
// the ends of the member list, Cancel with its question).

#include "history/group_editing.h"
#include "history/group_lists.h"
#include "history/group_pick_lists.h"
#include "history/group_rows.h"

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "history/store_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Reads a group back in the notation MakeGroup takes, so a test can compare whole groups. Rows
// count from 1 in the task and from 0 in the returned list; a row without a second index ends in a
// comma, as in "S,1,".
QStringList Rows(int group)
{
    QStringList rows;
    const GroupList& g = gTask.Groups;
    for (int r = 1; r <= GetGroupRowCount(g, group); ++r)
        rows << g.Members.At(group, r, kGroupKind) + QLatin1Char(',') + g.Members.At(group, r, kGroupIndex)
                    + QLatin1Char(',') + g.Members.At(group, r, kGroupSubIndex);
    return rows;
}

// A new group named `name` holding the rows "kind,index,second".
int MakeGroup(const QString& name, const QStringList& rows)
{
    // Goes through FindGroupRow, which appends a row it does not find, so two equal strings would
    // give one row. A string needs both commas: "S,1," splits into three cells, the last one
    // empty, and cells.at(2) relies on that.
    const int group = AddGroup();
    gTask.Groups.Name[group] = name;
    for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char(','));
        int at = 0;
        FindGroupRow(group, ParseKind(cells.at(0)), cells.at(1), cells.at(2), at);
    }
    return group;
}

// Has to run before the Add that opens the name dialog. An empty name stands for Cancel. The
// handler holds its own copy of the name because it runs after this function has returned.
void AnswerName(const QString& name)
{
    test::recorder().onModal(QStringLiteral("frmName"), [name] {
        gNameDialog.Name = name;
        gCancelled = name.isEmpty();
    });
}

// The task, the application state and the recorder are global, so SetUp gives each test a known
// start and TearDown leaves an empty task behind.
class Groups : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        test::BuildStoreFixtureTask();
        gAppState = AppState {};
    }
    void TearDown() override
    {
        test::recorder().clear();
        test::StartEmptyTask();
    }
};

TEST_F(Groups, FindGroupRowFindsAnEqualRowAndRefusesThe33rd)
{
    const int g = MakeGroup(QStringLiteral("FLOWS"), {QStringLiteral("S,1,"), QStringLiteral("T,1,")});
    int row = 0;
    ASSERT_TRUE(FindGroupRow(g, Kind::S, QStringLiteral("1"), QString(), row));
    EXPECT_EQ(row, 1);
    // A blank row is refused without being added: the loop below still finds room for 30 rows
    // after the first two, and its last one lands on 32.
    EXPECT_FALSE(FindGroupRow(g, Kind::None, QStringLiteral(" "), QString(), row));
    for (int i = 3; i <= 32; ++i)
        ASSERT_TRUE(FindGroupRow(g, Kind::V, QString::number(i), QString(), row));
    EXPECT_EQ(row, 32);
    row = 7;
    EXPECT_FALSE(FindGroupRow(g, Kind::V, QStringLiteral("99"), QString(), row));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(GetGroupRowCount(gTask.Groups, g), 32);
}

TEST_F(Groups, RowsMoveAndTheLastRemovedDeletesTheGroupWithABeep)
{
    const int a = MakeGroup(QStringLiteral("A"), {QStringLiteral("S,1,"), QStringLiteral("S,2,"), QStringLiteral("C,3,1")});
    const int b = MakeGroup(QStringLiteral("B"), {QStringLiteral("T,1,")});
    const int c = MakeGroup(QStringLiteral("C"), {QStringLiteral("IMB,2,1"), QStringLiteral("IMB,2,2")});
    // The two rows change places and the one between them stays. Shifting the rows up instead
    // would give "S,2,", "C,3,1", "S,1,".
    MoveGroupRow(a, 1, 3);
    EXPECT_EQ(Rows(a), (QStringList {"C,3,1", "S,2,", "S,1,"}));
    MoveGroupRow(a, 1, 4);  // beyond the filled rows: nothing
    EXPECT_EQ(Rows(a).front(), QStringLiteral("C,3,1"));
    DeleteGroupRow(a, 2, true);
    EXPECT_EQ(Rows(a), (QStringList {"C,3,1", "S,1,"}));

    CopyGroupRows(c, a);
    EXPECT_EQ(Rows(a), (QStringList {"IMB,2,1", "IMB,2,2"}));
    // Row 1 is the whole of B, so the group goes with it and C moves from number 3 to 2. The index
    // c is stale from here on, hence the literal 2 below. The count of one beep also shows that
    // the earlier deletion in A, which left other rows, was silent.
    DeleteGroupRow(b, 1, true);
    EXPECT_EQ(test::recorder().beeps, 1);
    ASSERT_EQ(gTask.Groups.Count, 2);
    EXPECT_EQ(gTask.Groups.Name[2], QStringLiteral("C"));
    EXPECT_EQ(Rows(2), (QStringList {"IMB,2,1", "IMB,2,2"}));
    EXPECT_TRUE(Rows(3).isEmpty());
}

TEST_F(Groups, PickListsFollowTheKind)
{
    const GroupPickList streams = GetVariablePickList(Kind::S);
    ASSERT_EQ(streams.count(), 7);
    EXPECT_EQ(streams.name(0), QStringLiteral("BRINE"));  // sorted by name
    // item() is the number in the task, not the place in the sorted list: BRINE comes first but is
    // stream 2.
    EXPECT_EQ(streams.item(0), 2);
    EXPECT_EQ(GetVariablePickList(Kind::RE).name(0), QStringLiteral("REACT"));
    EXPECT_EQ(GetVariablePickList(Kind::RE).count(), 1);
    EXPECT_EQ(GetVariablePickList(Kind::IMB).count(), 2);
    const GroupPickList statistics = GetGroupVariableList();
    EXPECT_EQ(statistics.name(0), QStringLiteral("QMIN"));
    for (int r = 0; r < statistics.count(); ++r) {
        EXPECT_NE(statistics.name(r), QStringLiteral("CHI"));
        EXPECT_NE(statistics.name(r), QStringLiteral("FREE"));
    }
    // The outlet is typed as the product whose composition it takes.
    const GroupPickList out = GetStreamComponentList(4);
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(TableRow(out.rows, 0), (QStringList {"WATER", "Water", "M", "%"}));
    EXPECT_EQ(GetStreamComponentList(5).count(), 0);  // the energy stream
    const GroupPickList units = GetImbalancePickList(1);
    EXPECT_EQ(TableRow(units.rows, 1), (QStringList {"2", GetText(2083), "N", "%"}));
}

// The base SetUp runs first because the editor works on the task built there. A test that makes
// groups later with MakeGroup calls FirstActivation again before it uses them.
class Editor : public Groups {
protected:
    void SetUp() override
    {
        Groups::SetUp();
        editor.Load();
        editor.FirstActivation();
    }
    void tab(const char* kind) { editor.SelectTab(int(editor.tabKinds().indexOf(ParseKind(QLatin1String(kind))))); }
    // The upper row of the item named `name`.
    void upper(const char* name)
    {
        // A name that is not in the current tab's list selects nothing and reports nothing, so the
        // earlier selection stays.
        for (int r = 0; r < editor.upper().count(); ++r)
            if (editor.upper().name(r) == QLatin1String(name))
                editor.SelectUpperRow(r);
    }

    GroupEditing editor;
};

TEST_F(Editor, TabsFollowTheTask)
{
    EXPECT_EQ(editor.tabKinds(),
              (QList<Kind> {Kind::S, Kind::T, Kind::P, Kind::EPS, Kind::V, Kind::RE, Kind::HTC, Kind::Q, Kind::IMB,
                            Kind::QMIN}));
    EXPECT_EQ(editor.kind(), Kind::S);
    EXPECT_EQ(editor.groupEntries(), QStringList {QLatin1Char('<') + GetText(547) + QLatin1Char('>')});
}

TEST_F(Editor, AddingWithoutAGroupAsksForANameAndCancelAddsNothing)
{
    AnswerName(QString());
    editor.Add();
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmName")));
    EXPECT_EQ(gTask.Groups.Count, 0);

    AnswerName(QStringLiteral("FLOWS"));
    upper("FEED");
    // One call makes the group, chooses it and adds the selected FEED. group() is the number in
    // the task, while groupEntry() is a place in the displayed list, where the no-group entry
    // counts too.
    editor.Add();
    ASSERT_EQ(gTask.Groups.Count, 1);
    EXPECT_EQ(editor.group(), 1);
    EXPECT_EQ(editor.groupEntries().at(editor.groupEntry()), QStringLiteral("FLOWS"));
    upper("OUT");
    editor.Add();
    EXPECT_EQ(editor.member(), 1);
    // A member already there is chosen again, not added twice.
    upper("FEED");
    editor.Add();
    EXPECT_EQ(Rows(1), (QStringList {"S,1,", "S,4,"}));
    EXPECT_EQ(editor.member(), 0);
    EXPECT_TRUE(editor.renameEnabled());
    EXPECT_TRUE(editor.deleteEnabled());
}

TEST_F(Editor, ImbalanceRowsAndTheComponentGridOfEachStream)
{
    MakeGroup(QStringLiteral("NODES"), {});
    editor.FirstActivation();
    editor.ChooseGroupEntry(1);
    tab("IMB");
    EXPECT_FALSE(editor.addVisible());
    upper("MIX");
    ASSERT_TRUE(editor.lowerVisible());
    // The lower list starts on row 0, while the stored second index counts from 1: row 0 of MIX
    // gives "IMB,1,1" and row 1 gives "IMB,1,2".
    editor.AddLower();
    editor.SelectLowerRow(1);
    editor.AddLower();
    EXPECT_EQ(Rows(1), (QStringList {"IMB,1,1", "IMB,1,2"}));
    editor.AddFromGrid();  // a double-click in the node list only beeps
    EXPECT_EQ(test::recorder().beeps, 1);

    tab("S");
    upper("STEAM");
    EXPECT_FALSE(editor.lowerVisible());
    upper("OUT");
    EXPECT_TRUE(editor.lowerVisible());
    EXPECT_FALSE(editor.addLowerVisible());
    upper("BRINE");
    EXPECT_TRUE(editor.addLowerVisible());
    editor.SelectLowerRow(1);
    editor.AddLower();
    tab("RE");
    // Nothing is selected after the tab change, so this adds from the tab's starting rows. The two
    // rows after the IMB ones also show that the double-click added none.
    editor.AddLower();
    EXPECT_EQ(Rows(1).mid(2), (QStringList {"C,2,2", "RE,2,1"}));
}

TEST_F(Editor, UpAndDownWrapRoundTheEnds)
{
    MakeGroup(QStringLiteral("G"), {QStringLiteral("S,1,"), QStringLiteral("S,2,"), QStringLiteral("S,3,")});
    editor.FirstActivation();
    EXPECT_EQ(editor.member(), 0);
    // Up from the first member exchanges it with the last, and the selection follows it to place
    // 2. MoveDown from there exchanges the same two rows again, which restores the order.
    editor.MoveUp();
    EXPECT_EQ(Rows(1), (QStringList {"S,3,", "S,2,", "S,1,"}));
    EXPECT_EQ(editor.member(), 2);
    editor.MoveDown();
    EXPECT_EQ(Rows(1), (QStringList {"S,1,", "S,2,", "S,3,"}));
    EXPECT_EQ(editor.member(), 0);

    // Removing every member deletes the group and takes it out of the list.
    for (int i = 0; i < 3; ++i)
        editor.RemoveMember();
    // The third removal takes the last row and the group with it, which gives the single beep. The
    // editor then falls back to 0, no group.
    EXPECT_EQ(gTask.Groups.Count, 0);
    EXPECT_EQ(editor.groupEntries().size(), 1);
    EXPECT_EQ(editor.group(), 0);
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(Editor, CancelAfterChangesAsksAndNoKeepsTheEdits)
{
    AnswerName(QStringLiteral("FLOWS"));
    editor.Add();
    ASSERT_EQ(gTask.Groups.Count, 1);
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_FALSE(editor.Cancel(QStringLiteral("Groups")));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown.front().text, GetText(894) + QLatin1Char('\n') + GetText(938));
    EXPECT_EQ(test::recorder().shown.front().title, QStringLiteral("Groups"));
    EXPECT_EQ(gTask.Groups.Count, 1);

    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(editor.Cancel(QStringLiteral("Groups")));
    EXPECT_EQ(gTask.Groups.Count, 0);
    // The name dialog set this to false when it was answered with FLOWS, so the true was set after
    // that.
    EXPECT_TRUE(gCancelled);
}

TEST_F(Editor, OkKeepsTheGroupsAndMarksTheTaskChanged)
{
    AnswerName(QStringLiteral("FLOWS"));
    editor.Add();
    editor.Accept();
    EXPECT_EQ(gTask.Groups.Count, 1);
    EXPECT_TRUE(gAppState.TaskModified);
}

}  // namespace
}  // namespace voran
