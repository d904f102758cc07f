// Reconciled values carried back into the task: start values of the
// unmeasured variables, measured values after two questions and a backup, and
// the lists of values that are not physically possible.
#include "analysis/reconciled_values.h"
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

namespace {

using test::recorder;

// Streams of the example: FEED (M), TOA (M), TOB (N), FROMA (M), FROMB (N),
// PRODUCT (M); the temperatures below are added to it.
enum { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

// Each test starts from a solved mass balance held in globals. gTask keeps the entered types M and
// N, and its copy gTaskSolved carries the result types. The copy is what tells TCOLD (NO) from
// TLOST (NN), since both are plain N in gTask.
class ReconciledValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        test::BuildMassBalanceExample();
        TaskModel& t = gTask;
        tFeed = test::AddVariable(t.Temperatures, QStringLiteral("TFEED"), QStringLiteral("M"), 80, 1, QStringLiteral("C"));
        tCold = test::AddVariable(t.Temperatures, QStringLiteral("TCOLD"), QStringLiteral("N"), 20, 0, QStringLiteral("C"));
        tLost = test::AddVariable(t.Temperatures, QStringLiteral("TLOST"), QStringLiteral("N"), 30, 0, QStringLiteral("C"));
        // Streams are indexed from 1, so entry 0 is only filler. The values balance: 100.5 = 60.1
        // + 40.4 on both sides.
        const double reconciled[] = {0, 100.5, 60.1, 40.4, 60.1, 40.4, 100.5};
        for (int s = FEED; s <= PRODUCT; ++s)
            t.Streams.CalculatedValue[s] = reconciled[s];
        t.Temperatures.CalculatedValue[tFeed] = 81;
        t.Temperatures.CalculatedValue[tCold] = 25;
        t.Temperatures.CalculatedValue[tLost] = 35;
        t.Solved = -1;
        // The copy is taken after the reconciled values are in place and before the types change,
        // so both tasks share values and indices while gTask keeps M and N.
        gTaskSolved = gTask;
        for (int s = FEED; s <= PRODUCT; ++s)
            gTaskSolved.Streams.Type[s] = t.Streams.Type[s] == QLatin1String("M") ? QStringLiteral("MC") : QStringLiteral("NO");
        gTaskSolved.Temperatures.Type[tFeed] = QStringLiteral("MN");
        gTaskSolved.Temperatures.Type[tCold] = QStringLiteral("NO");
        // Not observable: its reconciled value means nothing.
        gTaskSolved.Temperatures.Type[tLost] = QStringLiteral("NN");

        gSolver = gSolverEmpty;
        gSolver.MeasuredCount = 5;
        // With a redundancy of 0 AcceptReconciledAsMeasured returns without a question, so the
        // tests of the full path need a positive one.
        gSolver.Redundancy = 2;
        folder = test::freshFolder(QStringLiteral("reconciled"));
        // Folder and file name are joined without a separator, here and in writeFile, so the
        // folder has to end in one.
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        // The content differs from that of the backups written in the tests, so a backup shows
        // which file it was copied from.
        writeFile(QStringLiteral("PLANT.BDT"), "task as saved");
    }
    void TearDown() override { gTaskFile = TaskFileSpec{}; }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(folder + name);
        // ASSERT_TRUE leaves only this function, which therefore has to return void. A failed open
        // is recorded, but the caller's next statement still runs.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Collects column 0, the variable names. Upper1 is the last valid index, hence <=, and a list
    // that was not created gives no names. A created list with a blank first row gives one empty
    // string, not an empty list.
    static QStringList names(const Table2D<QString>& list)
    {
        QStringList n;
        for (int i = 0; list.IsCreated() && i <= list.Upper1(); ++i)
            n << list.At(i, 0);
        return n;
    }
    // The answers have to be queued before the call that asks, one for each of the two questions.
    static void agreeTwice()
    {
        recorder().scriptAnswer(MsgAnswer::Yes);
        recorder().scriptAnswer(MsgAnswer::Yes);
    }

    int tFeed = 0, tCold = 0, tLost = 0;
    QString folder;
};

TEST_F(ReconciledValues, UnmeasuredVariablesTakeTheirReconciledValuesAsStartValues)
{
    // Only gTask is changed; gTaskSolved still holds 40.4 and 25 here. That both variables are
    // rejected shows the values are read from gTask, while the types come from the solved copy.
    gTask.Streams.CalculatedValue[FROMB] = 0;
    gTask.Temperatures.CalculatedValue[tCold] = -273.15;
    Table2D<QString> taken;
    Table2D<QString> rejected;
    TakeReconciledAsStartValues(taken, false, rejected);
    // Three variables are of type NO. Two fail the check, which leaves TOB; TLOST is in neither
    // list.
    EXPECT_EQ(names(taken), QStringList{"TOB"});
    // A zero flow and a temperature at absolute zero are not possible.
    EXPECT_EQ(names(rejected), (QStringList{"FROMB", "TCOLD"}));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[TOB], 40.4);
    // Rejected variables keep the start values they had: 40.0 from the example and 20 from SetUp.
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FROMB], 40.0);
    EXPECT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[tCold], 20);
    // NN is never taken, measured variables are not asked for.
    EXPECT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[tLost], 30);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FEED], 101.2);
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(ReconciledValues, AllTypesTakeMeasuredVariablesTooButNeverAnUnobservableOne)
{
    Table2D<QString> taken;
    Table2D<QString> rejected;
    TakeReconciledAsStartValues(taken, true, rejected);
    // Streams come first and then temperatures, each in index order. Of the nine variables only
    // TLOST is missing.
    EXPECT_EQ(names(taken), (QStringList{"FEED", "TOA", "TOB", "FROMA", "FROMB", "PRODUCT", "TFEED", "TCOLD"}));
    // Accepts both forms of an empty list, not created or created with a blank first name. The
    // test of IsCreated comes first so that At is not called on a table without cells.
    EXPECT_FALSE(rejected.IsCreated() && !rejected.At(0, 0).isEmpty());
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FEED], 100.5);
    EXPECT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[tLost], 30);
}

TEST_F(ReconciledValues, MeasuredValuesAreReplacedAfterTwoQuestionsAndABackup)
{
    // -300 C lies below absolute zero, so this measured variable has to be rejected while the
    // streams are accepted.
    gTask.Temperatures.CalculatedValue[tFeed] = -300;
    agreeTwice();
    Table2D<QString> rejected;
    AcceptReconciledAsMeasured(rejected);
    // Stops the test here if a message is missing, because the next lines index the recorded
    // messages.
    ASSERT_EQ(recorder().shown.size(), 2u);
    const MessageRequest& first = recorder().shown[0];
    EXPECT_EQ(first.text, GetText(2024) + QStringLiteral(" (M):\r\n") + GetText(2026));
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.defaultButton, 1);
    EXPECT_EQ(first.icon, MsgIcon::Exclamation);
    const MessageRequest& second = recorder().shown[1];
    EXPECT_EQ(second.text, GetText(800) + QStringLiteral("\r\n\r\n") + GetText(2309) + QStringLiteral("\r\n") + GetText(162));
    EXPECT_EQ(second.defaultButton, 1);
    EXPECT_EQ(second.icon, MsgIcon::Critical);
    EXPECT_EQ(recorder().beeps, 1);

    // The backup holds the bytes of the saved file, not the task in memory.
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.BAK")), QByteArray("task as saved"));
    // The measured streams now equal their reconciled values; FEED, for example, goes from 101.2
    // to 100.5.
    for (int s : {FEED, TOA, FROMA, PRODUCT})
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[s], gTask.Streams.CalculatedValue[s]) << s;
    // Unmeasured variables keep their start values; an impossible
    // temperature keeps its measurement and is listed.
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[TOB], 40.0);
    EXPECT_DOUBLE_EQ(gTask.Temperatures.MeasuredValue[tFeed], 80);
    EXPECT_EQ(names(rejected), QStringList{"TFEED"});
}

TEST_F(ReconciledValues, AnExistingBackupMakesTheCopyTheSecondOne)
{
    // Three different contents show where each file ends up: PLANT.BAK stays as it is, and the
    // copy goes to PLANT.BK1 and replaces what was there.
    writeFile(QStringLiteral("PLANT.BAK"), "first backup");
    writeFile(QStringLiteral("PLANT.BK1"), "older second backup");
    agreeTwice();
    Table2D<QString> rejected;
    AcceptReconciledAsMeasured(rejected);
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.BAK")), QByteArray("first backup"));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.BK1")), QByteArray("task as saved"));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FEED], 100.5);
}

TEST_F(ReconciledValues, AFailedBackupChangesNothing)
{
    // Without the saved file there is nothing to copy, so the backup fails although both questions
    // are answered with Yes.
    QFile::remove(folder + QStringLiteral("PLANT.BDT"));
    agreeTwice();
    // Taken after SetUp, so the comparison at the end covers the whole task and not just the
    // measured values.
    const TaskModel before = gTask;
    Table2D<QString> rejected;
    AcceptReconciledAsMeasured(rejected);
    // Two questions and then the failure message. The backup has to come before the first change
    // of a value, or the task would no longer equal the snapshot.
    ASSERT_EQ(recorder().shown.size(), 3u);
    EXPECT_EQ(recorder().shown[2].text, GetText(9264));
    EXPECT_TRUE(gTask == before);
}

TEST_F(ReconciledValues, NoRedundancyOrARefusalTakesNoMeasuredValue)
{
    const TaskModel before = gTask;
    // The list is filled beforehand to show whether a call touches it. Without redundancy it keeps
    // TCOLD; once the questions are asked it is emptied, even if the second answer is No.
    Table2D<QString> rejected(0, 8);
    rejected(0, 0) = QStringLiteral("TCOLD");
    gSolver.Redundancy = 0;
    AcceptReconciledAsMeasured(rejected);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(names(rejected), QStringList{"TCOLD"});

    gSolver.Redundancy = 2;
    recorder().scriptAnswer(MsgAnswer::Yes);
    recorder().scriptAnswer(MsgAnswer::No);
    AcceptReconciledAsMeasured(rejected);
    // The first call showed nothing, so both messages belong to the second call.
    EXPECT_EQ(recorder().shown.size(), 2u);
    EXPECT_FALSE(rejected.IsCreated());
    EXPECT_TRUE(gTask == before);
    // A refusal of the second question leaves no backup, so the file is copied only after both
    // answers are Yes.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLANT.BAK")));
}

TEST_F(ReconciledValues, TheRejectedListIsOfferedInTheListEditor)
{
    Table2D<QString> list(0, 8);
    // The blanks around the name have to be gone when the list reaches gGridData.
    list(0, 0) = QStringLiteral(" TCOLD ");
    recorder().scriptAnswer(MsgAnswer::Yes);
    // An empty handler stands for a user who closes the editor without changing anything.
    recorder().onModal(QStringLiteral("frmEdit"), [] {});
    OfferImproperValuesEditor(list, gGridData);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(1242) + QStringLiteral("\r\n") + GetText(1170));
    EXPECT_EQ(recorder().shown[0].defaultButton, 1);
    EXPECT_EQ(recorder().modalsShown, QStringList{"frmEdit"});
    EXPECT_EQ(gEdit.GridKind, QStringLiteral("IMPROP"));
    EXPECT_EQ(gGridData.At(0, 0), QStringLiteral("TCOLD"));

    // Without the editor the list is shown as text; an empty list asks nothing.
    recorder().clear();
    // Clearing the recorder also drops the frmEdit handler. The editor is still tried first, and
    // frmBrow follows when it does not open.
    recorder().scriptAnswer(MsgAnswer::Yes);
    OfferImproperValuesEditor(list, gGridData);
    EXPECT_EQ(recorder().modalsShown, (QStringList{"frmEdit", "frmBrow"}));
    recorder().clear();
    // Upper bounds (0, 8) give one row, so a list whose only name is blank counts as empty.
    OfferImproperValuesEditor(Table2D<QString>(0, 8), gGridData);
    EXPECT_TRUE(recorder().shown.empty());
}

}  // namespace
