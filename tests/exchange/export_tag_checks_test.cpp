// Storing export tags, their uniqueness across the task's lists, the first
// kind of the task, and the table of export values.

#include "core/messages/dialog_requests.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "exchange/export_tags.h"
#include "exchange/export_values.h"
#include "solver/export_target_fixture.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Streams S1 (A and B, own composition) and S2; T1, T2; P1; a reaction node.
class ExportTagChecks : public ::testing::Test {
protected:
    // Task, edit context and recorder are global, so each test starts from an empty task and a
    // cleared recorder. The node is added before the streams, which need its number; each stream
    // has 0 in place of a node at its other end.
    void SetUp() override
    {
        gTask = gTaskEmpty;
        gEdit = EditContext {};
        test::recorder().clear();
        test::AddComponent(QStringLiteral("A"), QString());
        test::AddComponent(QStringLiteral("B"), QString());
        n1_ = test::AddNode(QStringLiteral("N1"), QString());
        s1_ = test::AddStream(QStringLiteral("S1"), 0, n1_);
        s2_ = test::AddStream(QStringLiteral("S2"), n1_, 0);
        test::AddVariable(gTask.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 1, 1, QString());
        test::AddVariable(gTask.Temperatures, QStringLiteral("T2"), QStringLiteral("M"), 1, 1, QString());
        test::AddVariable(gTask.Pressures, QStringLiteral("P1"), QStringLiteral("M"), 1, 1, QString());
        gTask.Reactions.Count = 1;
        gTask.Reactors.Count = 1;
        // The counts of reactions and reactors are set by hand, so the arrays must be resized
        // before the elements below are written. Numbering starts at 1.
        ResizeModelArrays();
        gTask.Reactions.Name[1] = QStringLiteral("R1");
        gTask.Reactors.Node[1] = n1_;
        gTask.Reactors.ReactionCount[1] = 1;
        gTask.Reactors.Reactions(1, 1) = 1;
    }
    void TearDown() override
    {
        gTask = gTaskEmpty;
        gEdit = EditContext {};
    }
    int n1_ = 0, s1_ = 0, s2_ = 0;
};

// Each case pairs a kind code with the field that must receive the tag. Several codes share a
// field: S, MF, HF and M all end in the stream's tag, RE and NR both in the extent tag. For C the
// first index is the stream and the second the component.
TEST_F(ExportTagChecks, StoreExportTagByKindCode)
{
    TaskModel& t = gTask;
    const struct {
        const char* kind;
        int index, second;
        QString* field;
    } cases[] = {
        {"S", 1, 0, &t.Streams.ExportTag[1]},
        {"MF", 2, 0, &t.Streams.ExportTag[2]},
        {"HF", 1, 0, &t.Streams.ExportTag[1]},
        {"M", 2, 0, &t.Streams.ExportTag[2]},
        {"C", 1, 2, &t.Components.ConcExportTag(1, 2)},
        {"T", 2, 0, &t.Temperatures.ExportTag[2]},
        {"P", 1, 0, &t.Pressures.ExportTag[1]},
        {"RE", 1, 1, &t.Reactors.ExtentTag(1, 1)},
        {"NR", 1, 1, &t.Reactors.ExtentTag(1, 1)},
        {"QMIN", 0, 0, &t.QminTag},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new tag for each case: in a shared field, the tag left by an earlier case could
        // otherwise pass for a fresh one.
        const QString tag = QStringLiteral("TAG%1").arg(++n);
        StoreExportTag(ParseKind(QString::fromLatin1(c.kind)), c.index, c.second, tag);
        EXPECT_EQ(*c.field, tag) << c.kind;
    }
    // A stream that takes its composition from another keeps no concentration
    // tag; IMB and unknown codes change nothing.
    t.Master[s2_] = s1_;
    // A copy of the whole model lets one comparison after the three calls show that none of them
    // changed anything, anywhere in it.
    const TaskModel before = t;
    StoreExportTag(Kind::C, s2_, 1, QStringLiteral("X"));
    StoreExportTag(Kind::IMB, 1, 0, QStringLiteral("X"));
    StoreExportTag(Kind::None, 1, 0, QStringLiteral("X"));
    EXPECT_TRUE(t == before);
}

// Kinds are taken away one after another, so each check shows the next in line: streams,
// temperatures, then reactions. Temperatures and pressures go together, so the place of P is not
// tested on its own.
TEST_F(ExportTagChecks, FirstVariableKindFollowsItsOrder)
{
    EXPECT_EQ(GetFirstVariableKind(), QStringLiteral("S"));
    gTask.Streams.Count = 0;
    EXPECT_EQ(GetFirstVariableKind(), QStringLiteral("T"));
    gTask.Temperatures.Count = gTask.Pressures.Count = 0;
    EXPECT_EQ(GetFirstVariableKind(), QStringLiteral("RE"));
    // Node N1 is still there, and IMB is what remains for it.
    gTask.Reactors.Count = 0;
    EXPECT_EQ(GetFirstVariableKind(), QStringLiteral("IMB"));
    // An exchanger comes before the balance of the nodes, although that is still available.
    gTask.Exchangers.Count = 1;
    EXPECT_EQ(GetFirstVariableKind(), QStringLiteral("Q"));
    gTask = gTaskEmpty;
    EXPECT_EQ(GetFirstVariableKind(), QString());
}

// Tags are compared without regard to case and only up to the [: t1 and T1[C] are the same tag. On
// a collision the function returns false and sets the column of the tag; the message names the
// holder only when it belongs to another grid than the one being edited.
TEST_F(ExportTagChecks, TagsCollideByTheirPartBeforeTheUnit)
{
    int column = 0;
    QString message;
    gTask.Temperatures.ExportTag[1] = QStringLiteral("t1");
    gTask.Temperatures.ExportTag[2] = QStringLiteral("T1[C]");
    gEdit.GridKind = QStringLiteral("T");
    EXPECT_FALSE(IsExportTagUnique(Kind::T, 1, column, message));
    EXPECT_EQ(column, kExportTagColumn);
    EXPECT_EQ(message, QString()) << "the holder stands in the grid being edited";

    // A stream holding the tag of a pressure: searched from the stream list on.
    gTask.Pressures.ExportTag[1] = QStringLiteral("FI1[BAR]");
    gTask.Streams.ExportTag[s2_] = QStringLiteral("FI1");
    gEdit.GridKind = QStringLiteral("S");
    EXPECT_FALSE(IsExportTagUnique(Kind::MF, s2_, column, message));
    EXPECT_EQ(message, QStringLiteral("Pressure 'P1':\n\n"));
    gEdit.GridKind = QStringLiteral("P");
    // The same two tags still collide, yet the search starts at the pressures and does not see the
    // stream. A clash between two lists is thus found only from the earlier list.
    EXPECT_TRUE(IsExportTagUnique(Kind::P, 1, column, message)) << "lists before its own are not searched";

    // QMIN is reserved; [, * and ? mean themselves.
    gTask.Temperatures.ExportTag[2] = QStringLiteral("qmin");
    EXPECT_FALSE(IsExportTagUnique(Kind::T, 2, column, message));
    EXPECT_EQ(message, QString());
    gTask.QminTag = QStringLiteral("QMIN");
    EXPECT_TRUE(IsExportTagUnique(Kind::QMIN, 0, column, message));
    // Read as a pattern, T* would match the t1 of the first temperature; read literally it matches
    // nothing.
    gTask.Temperatures.ExportTag[2] = QStringLiteral("T*");
    EXPECT_TRUE(IsExportTagUnique(Kind::T, 2, column, message));
    gTask.Temperatures.ExportTag[2] = QString();
    EXPECT_TRUE(IsExportTagUnique(Kind::T, 2, column, message)) << "an empty tag";
}

// A pair tag belongs to two things, a stream with a component or a node with a reaction, and the
// message names both. GridKind decides how the first argument is read: a stream for S, a reaction
// node for RE. Unlike the check of single tags, the holder is named even if it stands in the same
// grid.
TEST_F(ExportTagChecks, PairTagsNameTheirHolder)
{
    int column = 0;
    QString message;
    ComponentList& c = gTask.Components;
    c.ConcExportTag(s1_, 1) = QStringLiteral("XA");
    c.ConcExportTag(s2_, 2) = QStringLiteral("XA[%]");
    gEdit.GridKind = QStringLiteral("S");
    EXPECT_FALSE(IsPairExportTagUnique(s1_, 1, column, message));
    EXPECT_EQ(message, QStringLiteral("Stream 'S2':\nComponent 'B':\n\n"));

    c.ConcExportTag(s2_, 2) = QString();
    EXPECT_TRUE(IsPairExportTagUnique(s1_, 1, column, message)) << "its own cell is no holder";

    gTask.Reactors.ExtentTag(1, 1) = QStringLiteral("XA");
    EXPECT_FALSE(IsPairExportTagUnique(s1_, 1, column, message));
    EXPECT_EQ(message, QStringLiteral("Reaction node 'N1':\nReaction 'R1':\n\n"));
    gEdit.GridKind = QStringLiteral("RE");
    // Seen from the reaction, the concentrations are searched as well, so a clash between the two
    // pair lists is found from either side.
    EXPECT_FALSE(IsPairExportTagUnique(n1_, 1, column, message)) << "the concentration of S1 holds it";

    gEdit.GridKind = QStringLiteral("IMB");
    // IMB has no pair tags: the answer is true, with a beep. The single beep recorded also shows
    // that the collisions above made no sound.
    EXPECT_TRUE(IsPairExportTagUnique(n1_, 1, column, message));
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(ExportTagChecks, ShiftIntervalMovesBothEnds)
{
    QDateTime start(QDate(2024, 2, 28), QTime(23, 0)), end(QDate(2024, 2, 29), QTime(23, 0));
    // The shift is in seconds and changes both times in place. One hour from 23:00 crosses
    // midnight twice: into the leap day 29 February, and from there into March.
    ShiftInterval(3600, start, end);
    EXPECT_EQ(start, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(end, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

// The export values of the small solved task: what the export would write.
TEST_F(ExportLists, ExportValuesListWhatTheExportWrites)
{
    RegisterTrg();
    const QList<QStringList> rows = GetExportValues(5, ExportValuesMode::Listing).Rows;
    // The fixed indexes below need rows to exist, so a short list ends the test here.
    ASSERT_GE(rows.size(), 3);
    // The columns of a listing are export tag, description, unit, type and import tag. The lookup
    // mode checked next shortens the description to its code and the type to a letter: Measured
    // becomes M.
    EXPECT_EQ(rows.at(0), (QStringList{QStringLiteral("P_F:S1.M"), QStringLiteral("[S<S1>] - Stream S1"),
                                       QStringLiteral("T/H"), QStringLiteral("Measured"), QStringLiteral("FI1")}));
    const QList<QStringList> lookup = GetExportValues(5, ExportValuesMode::Lookup).Rows;
    EXPECT_EQ(lookup.at(0).mid(1, 3), (QStringList{QStringLiteral("[S<S1>]"), QStringLiteral("T/H"), QStringLiteral("M")}));
    // Mode 2: only values with an import tag, the two tag columns swapped.
    const QList<QStringList> imports = GetExportValues(5, ExportValuesMode::Import).Rows;
    // An empty list would let the loop below pass without checking a single row.
    ASSERT_FALSE(imports.isEmpty());
    for (const QStringList& row : imports)
        EXPECT_FALSE(row.at(0).isEmpty());
    EXPECT_EQ(imports.at(0).at(0), QStringLiteral("FI1"));
    EXPECT_EQ(imports.at(0).at(4), QStringLiteral("P_F:S1.M"));

    // Without a registered target no list: a single empty cell.
    gTask.Target = QStringLiteral("NOSUCH");
    EXPECT_EQ(GetExportValues(5, ExportValuesMode::Listing).Rows, QList<QStringList>{QStringList{QString()}});
}

}  // namespace
}  // namespace voran
