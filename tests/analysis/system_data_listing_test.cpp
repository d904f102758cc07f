// The system data listing (.DTA): golden files of the shipped examples and of
// a task that fills every section, and the layout rules a user would notice.

#include "analysis/golden_files.h"
#include "analysis/listing/system_data_listing.h"
#include "solver/export_target_fixture.h"
#include "core/config/app_state.h"
#include "core/messages/message_service.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/node_incidence.h"
#include "core/task/task_sizing.h"
#include "support/example_run.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace voran {
namespace test {
inline QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}
}  // namespace test
namespace {

// Gives each test a fresh folder and a cleared recorder, and puts the global task back to empty
// afterwards. SetUp leaves gTask alone, so a test that builds on an empty task assigns gTaskEmpty
// itself. The usual path is write, which names the result files, saves the listing and hands back
// its lines; lineAfter then picks a row by the title above it.
class SystemDataListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        gAppState = AppState {};
        folder_ = test::freshFolder(QStringLiteral("DTA"));
        test::recorder().clear();
    }
    void TearDown() override
    {
        gAppState = AppState {};
        gTask = gTaskEmpty;
    }

    // Writes the listing of gTask named like the task and returns its lines.
    QStringList write(const char* name = "PLANT")
    {
        gTaskFile.Folder = folder_;
        gTaskFile.Name = QLatin1String(name);
        SetResultFileNames(folder_, gTaskFile.Name);
        path_ = SystemDataListingPath();
        // An ASSERT macro needs a void function, so a failed save is recorded here and the file is
        // read all the same.
        EXPECT_TRUE(DTA_Save(path_));
        return lines();
    }
    QStringList lines() const
    {
        QString text = QString::fromUtf8(test::readFile(path_));
        // The two counts agree only if a CR stands before each LF; a lone LF would make the first
        // one larger.
        EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n"))) << "every line ends with CR LF";
        QStringList all = text.split(QStringLiteral("\r\n"));
        // The text ends with CR LF, so split yields one empty string too many: two lines a and b
        // give a, b and an empty entry.
        all.removeLast();
        return all;
    }
    // The line that follows the first line starting with `start`.
    static QString lineAfter(const QStringList& lines, const QString& start, int offset = 1)
    {
        // The first match decides, even when a later line starts the same. An offset past the end
        // gives an empty string through value(), so a check for an empty line also passes at the
        // end of the list.
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(start))
                return lines.value(i + offset);
        // A missing title yields this text rather than an empty string, so that a check for an
        // empty row cannot pass by accident and the failure names the title.
        return QStringLiteral("<no line starting with ") + start + QLatin1Char('>');
    }

    QString folder_;
    QString path_;
};

TEST_F(SystemDataListing, ShippedExamplesMatchTheirGoldenFiles)
{
    for (const char* name : {"MASSBAL", "STEAM", "HEATER", "FURNACE"}) {
        SCOPED_TRACE(name);
        // ASSERT leaves the whole test, so the examples after a failing one are not compared; the
        // trace says which one it was.
        ASSERT_TRUE(test::loadExampleForRun(folder_, QLatin1String(name)));
        const TaskModel before = gTask;
        path_ = SystemDataListingPath();
        ASSERT_EQ(path_, folder_ + QLatin1String(name) + QStringLiteral(".DTA"));
        ASSERT_TRUE(DTA_Save(path_));
        EXPECT_TRUE(gTask == before) << "the listing changes nothing of the task";
        test::expectGolden(path_, (QByteArray(name) + ".DTA").constData());
    }
}

// The task of the task-file tests fills every section; its exchanger and
// heat-node ends are made real references here, with an unbalanced exchanger
// and a second heat node whose end of S2 differs.
void buildListingTask()
{
    test::BuildFullTask();
    TaskModel& t = gTask;
    // One row per exchanger end, in the order hot in, hot out, cold in, cold out, with the four
    // entries of that end. Heat nodes 1 and 2 reuse the first two rows further down.
    const int ends[4][4] = {{-3, 1, 1, 0}, {-3, 2, 1, 1}, {1, 1, 0, 0}, {1, 2, 0, 0}};
    for (int k = 0; k <= 3; ++k) {
        t.Exchangers.HotIn(1, k) = ends[0][k];
        t.Exchangers.HotOut(1, k) = ends[1][k];
        t.Exchangers.ColdIn(1, k) = ends[2][k];
        t.Exchangers.ColdOut(1, k) = ends[3][k];
    }
    // Both counts are raised before ResizeModelArrays, which sizes the arrays by them; after that
    // there is an entry 2 to write to.
    t.Exchangers.Count = 2;
    t.HeatNodes.Count = 2;
    ResizeModelArrays();
    t.Exchangers.Id[2] = QStringLiteral("E0");
    t.Exchangers.Balancing[2] = 0;
    t.HeatNodes.Node[2] = 2;
    // Measurement definitions: with unit, with threshold, flag and reference,
    // without a unit bracket; the other definitions of the task are no
    // definitions and write no row.
    t.Streams.Source[1] = QStringLiteral("DCS:FI101[T/H]");
    t.Components.ConcSource(1, 1) = QStringLiteral("LAB:XA1[%]0.5L[S<2>]");
    t.Temperatures.Source[1] = QStringLiteral("DCS:TI1[C]");
    t.Auxiliaries.Source[1] = QStringLiteral("PI:V1.PV");
    // Each stream at heat node h gets the same four entries: row 0 for heat node 1, row 1 for heat
    // node 2. The number of streams is looked up with h itself as node number, which fits heat
    // node 2 because its Node is set to 2 above.
    for (int h = 1; h <= 2; ++h)
        for (int k = 1; k <= t.Nodes.StreamCount.value(h); ++k)
            for (int c = 0; c <= 3; ++c)
                t.HeatNodes.StreamVars(h, k, c) = ends[h - 1][c];
}

TEST_F(SystemDataListing, TaskWithEverySectionMatchesItsGoldenFile)
{
    buildListingTask();
    write("FULL");
    test::expectGolden(path_, "FULL.DTA");
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(SystemDataListing, LongComponentItemSplitsOntoTwoLines)
{
    gTask = gTaskEmpty;
    test::AddComponent(QStringLiteral("WATER"), QString());
    test::AddComponent(QStringLiteral("SALT"), QString());
    const int feed = test::AddStream(QStringLiteral("FEED"), 0, 0);
    // The definition is split at the colon and the bracket: DCS, FI1 and an empty unit here, LAB,
    // XW and % for the concentration.
    gTask.Streams.Source[feed] = QStringLiteral("DCS:FI1[]");
    gTask.Components.ConcSource(feed, 1) = QStringLiteral("LAB:XW[%]");
    const QStringList l = write();
    const QString title = QStringLiteral(" M E A S U R E M E N T   D E F I N I T I O N");
    // The tag column is 33 wide, FI1 with 30 blanks and XW with 31. The unit column is 11 wide,
    // either empty or holding % and 10 blanks.
    EXPECT_EQ(lineAfter(l, title, 4), QStringLiteral(" FEED       MF   DCS        FI1") + test::Blanks(30) +
                                          test::Blanks(11) + test::Blanks(15));
    EXPECT_EQ(lineAfter(l, title, 5), QStringLiteral(" FEED       C    LAB        XW") + test::Blanks(31) +
                                          QStringLiteral("%") + test::Blanks(10) + test::Blanks(15));
    EXPECT_EQ(lineAfter(l, title, 6), QStringLiteral(" ...<WATER>      "));
    EXPECT_EQ(lineAfter(l, title, 7), QString()) << "SALT has no definition";
}

TEST_F(SystemDataListing, EmptyTaskHasTitleSummaryAndComponentsHeadingOnly)
{
    gTask = gTaskEmpty;
    QStringList l = write();
    // Replaces the caption for the failure printout only, because the comparison starts at entry
    // 2.
    l[0] = QStringLiteral(" <program caption>");
    EXPECT_EQ(l.mid(2), (QStringList{QString(), QString(), QStringLiteral(" G e n e r a l   d a t a"), QString(),
                                     QString(), QString(), QStringLiteral(" C o m p o n e n t s"), QString(),
                                     QStringLiteral(" ID         Description                    name in the components database"),
                                     QStringLiteral(" -------------------------------------------------------------------------")}))
        << l.join(QLatin1Char('\n')).toStdString();

    // With a period end the balance header follows the title block.
    gTask.BalanceEnd = QStringLiteral("02.01.2026 00:00");
    gTask.BalancingPeriod = 1440;
    // Entry 3 was empty in the first listing and now carries the balance header.
    l = write();
    EXPECT_TRUE(l.at(3).startsWith(QStringLiteral(" Balance: ["))) << l.at(3).toStdString();
}

// Widths follow the longest name; measured values and errors take the
// automatic field; a damaged reference ends the listing with its message.
class SmallPlant : public SystemDataListing {
protected:
    // Builds a chain of two streams: A runs from the environment, node 0, to N1, and B from N1 to
    // the node with the 17-character id. The base class does not empty gTask, so this is done here
    // before anything is added.
    void SetUp() override
    {
        SystemDataListing::SetUp();
        gTask = gTaskEmpty;
        gTask.Units.FlowRate = QStringLiteral("T/H");
        gTask.Units.Mass = QStringLiteral("T");
        gTask.Units.Concentration = QStringLiteral("%");
        gTask.Units.Temperature = QStringLiteral("C");
        gTask.Units.Length = QStringLiteral("M");
        feed_ = test::AddComponent(QStringLiteral("WATER"), QString(40, QLatin1Char('d')));
        in_ = test::AddNode(QStringLiteral("N1"), QStringLiteral("Inlet"));
        long_ = test::AddNode(QStringLiteral("VERY_LONG_NODE_ID"), QStringLiteral("Long"));
        gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
        a_ = test::AddStream(QStringLiteral("A"), 0, in_);
        b_ = test::AddStream(QStringLiteral("B"), in_, long_);
        // A negative error is listed as a percentage, so -2 appears as 2.0000%, whereas the 0.5 of
        // B is listed as the plain number 0.5000.
        test::SetStreamValue(a_, QStringLiteral("M"), 0.05, -2, QString());
        test::SetStreamValue(b_, QStringLiteral("M"), 0, 0.5, QString());
        test::AddVariable(gTask.Auxiliaries, QStringLiteral("LOSS"), QStringLiteral("N"), 1, 0, QString());
        // The unit of an auxiliary is taken from the brackets in its description, giving kW for
        // LOSS; RATIO has none and is listed with 1.
        gTask.Auxiliaries.Description[1] = QStringLiteral("Heat loss [kW]");
        test::AddVariable(gTask.Auxiliaries, QStringLiteral("RATIO"), QStringLiteral("N"), 1, 0, QString());
    }
    int feed_ = 0, in_ = 0, long_ = 0, a_ = 0, b_ = 0;
};

TEST_F(SmallPlant, ColumnsFollowTheLongestNameAndNumbersTheAutomaticField)
{
    const QStringList l = write();
    // 17 characters: every node column is 18 wide (the name width + 1).
    EXPECT_EQ(lineAfter(l, QStringLiteral(" N o d e s"), 2),
              QStringLiteral(" ID                Description                    Note                     "));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" ID         Description"), 2).left(43),
              QStringLiteral(" WATER      ") + QString(31, QLatin1Char('d')));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" ID         from "), 2),
              QStringLiteral(" A          ENVIRON           N1                "));
    // The small value 0.05 and the zero of B are written in exponent form, 5.000E-2 and 0.000E+0,
    // while the 1 of the auxiliaries stays 1.0000.
    EXPECT_EQ(lineAfter(l, QStringLiteral(" M e a s u r e d   f l o w s"), 4),
              QStringLiteral(" A          M             5.000E-2        2.0000%  T/H"));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" M e a s u r e d   f l o w s"), 5),
              QStringLiteral(" B          M             0.000E+0        0.5000   T/H"));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" A u x i l i a r y"), 4),
              QStringLiteral(" LOSS       N               1.0000                 kW"));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" A u x i l i a r y"), 5),
              QStringLiteral(" RATIO      N               1.0000                 1"));
}

TEST_F(SmallPlant, ReactionNamesAreCutToTheirColumns)
{
    gTask.Reactions.Count = 1;
    gTask.Reactors.Count = 2;
    ResizeModelArrays();
    // The 14 characters are cut to 11 in the table of reactions, REACTION_NA, and to 12 in the
    // table of reaction nodes, REACTION_NAM.
    gTask.Reactions.Name[1] = QStringLiteral("REACTION_NAME1");
    gTask.Reactions.Coef(1, feed_) = 1;
    gTask.Reactors.Node[1] = in_;
    gTask.Reactors.ReactionCount[1] = 1;
    gTask.Reactors.Reactions(1, 1) = 1;
    gTask.Reactors.Node[2] = long_;
    // Marks the second reactor as an element-balance node. It has no reactions assigned and is
    // expected to leave no row after N1.
    gTask.Reactors.InvariantBalance[2] = 1;
    const QStringList l = write();
    EXPECT_EQ(lineAfter(l, QStringLiteral(" R e a c t i o n s"), 5), QStringLiteral(" REACTION_NA   1.00           0 "));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" R e a c t i o n   n o d e s"), 4),
              QStringLiteral(" N1                REACTION_NAM"));
    EXPECT_EQ(lineAfter(l, QStringLiteral(" R e a c t i o n   n o d e s"), 5), QString())
        << "an element-balance node has no row";
}

TEST_F(SmallPlant, HeatNodeOfEnergyStreamsOnlyWritesNothing)
{
    const int q = test::AddStream(QStringLiteral("Q"), 0, long_);
    gTask.Energy[q] = 1;
    gTask.EnergyCount = 1;
    gTask.Streams.Count = q;
    gTask.HeatNodes.Count = 1;
    ResizeModelArrays();
    BuildNodeIncidence();
    gTask.HeatNodes.Node[1] = long_;  // B and Q: B is a material stream
    QStringList l = write();
    EXPECT_EQ(lineAfter(l, QStringLiteral(" H e a t   n o d e s"), 5).left(21), QStringLiteral(" VERY_LONG_NODE_ID B "));
    // Without B only the energy stream is left: the heading alone.
    gTask.ToNode[b_] = in_;
    // B now starts and ends at N1. Without this rebuild the incidence lists would still name B at
    // the long node.
    BuildNodeIncidence();
    l = write();
    EXPECT_EQ(lineAfter(l, QStringLiteral(" H e a t   n o d e s"), 5), QString());
    EXPECT_EQ(lineAfter(l, QStringLiteral(" H e a t   n o d e s"), 6), QString());
}

TEST_F(SmallPlant, DamagedReferenceEndsTheListingWithItsMessage)
{
    gTask.HydraulicCount = 1;
    gTask.Hydraulic[b_] = 1;
    gTask.PipeLength[b_] = 10;
    gTask.PipeTemperature1[b_] = 7;  // the task has no temperatures
    const TaskModel before = gTask;
    // These steps repeat those of write, which cannot be used here because it expects DTA_Save to
    // succeed.
    gTaskFile.Folder = folder_;
    gTaskFile.Name = QStringLiteral("PLANT");
    SetResultFileNames(folder_, gTaskFile.Name);
    path_ = SystemDataListingPath();
    EXPECT_FALSE(DTA_Save(path_));
    EXPECT_TRUE(gTask == before);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown.front().text, QStringLiteral("DTA_Save"));
    // The file is kept up to the point of failure: the measured flows are already in it, the
    // auxiliary variables are not.
    const QStringList l = lines();
    EXPECT_TRUE(l.contains(QStringLiteral(" M e a s u r e d   f l o w s"))) << "the lines before the fault stay";
    EXPECT_FALSE(l.contains(QStringLiteral(" A u x i l i a r y   v a r i a b l e s")));
}

TEST_F(SmallPlant, UnregisteredExportTargetBeepsAndWritesNoExportSection)
{
    gTask.Target = QStringLiteral("NOSUCH");
    const QStringList l = write();
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("E X P O R T")));
}

// The export section lists what the export would send, in its order.
class ExportTagListing : public ExportLists {};

TEST_F(ExportTagListing, RegisteredTargetListsItsExportValues)
{
    RegisterTrg();
    gTaskFile.Folder = test::freshFolder(QStringLiteral("DTA_EXPORT"));
    gTaskFile.Name = QStringLiteral("PLANT");
    SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    const QString path = SystemDataListingPath();
    ASSERT_TRUE(DTA_Save(path));
    const QString text = QString::fromUtf8(test::readFile(path));
    // The line end is part of the search text, so nothing may follow the title on its line. A
    // missing title gives -1 and stops the test at the next check.
    const int at = int(text.indexOf(QStringLiteral(" E X P O R T   T A G\r\n")));
    ASSERT_GE(at, 0) << text.toStdString();
    // Counting starts at the title. The last CR LF leaves an empty string at the end of this list,
    // which the other fixture's lines() would remove; the last row is therefore at size - 3 and
    // the closing empty line at size - 2.
    const QStringList l = text.mid(at).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.at(1), QStringLiteral(" Export target: TRG"));
    EXPECT_EQ(l.at(5), QString());
    EXPECT_EQ(l.at(6), QStringLiteral(" P_F:S1.M            [S<S1>] - Stream S1                T/H        Measured   "));
    EXPECT_EQ(l.at(9), QStringLiteral(" XA1.M               [C<S1:A>] - Component A            %          Measured   "));
    EXPECT_TRUE(l.contains(QStringLiteral(" P_RE:R1<N1>.C       [NR<N1:R1>] - Reaction one         T/H        Reconciled ")));
    EXPECT_FALSE(text.contains(QStringLiteral("P_H:S2.M"))) << "an unmeasured value has no measured entry";
    EXPECT_TRUE(l.at(l.size() - 3).startsWith(QStringLiteral(" P_QMIN "))) << "the last row, then an empty line";
    EXPECT_EQ(l.at(l.size() - 2), QString());
}

}  // namespace
}  // namespace voran
