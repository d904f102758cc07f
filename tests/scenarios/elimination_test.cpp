// Gross-error elimination on the mass-balance example with a gross error put
// into FEED: the candidates chosen, their trial runs (scripted and through
// the engine), the ranking, and the acceptance into the task file and the
// history's log of type changes.

#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/solved_example.h"
#include "core/config/batch_request.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/string_table.h"
#include "history/history_db.h"
#include "history/type_change_log.h"
#include "scenarios/elimination/elimination.h"
#include "solver/tool_runs.h"
#include "taskfile/task_file.h"

#include <QFile>

#include <deque>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::FEED;
using test::PRODUCT;

// Every test starts from one solved example in which FEED reads 130: SetUp saves that task, solves
// it and loads the suspects of its report into model_. A test then chooses candidates, lets start
// try them one by one and may accept one of the resulting trials. The runs go to the engine unless
// script has put a prepared queue in its place. Messages and modal dialogs end in the recorder,
// which also gives the scripted answers. Task, grid, batch and folder settings are globals, so
// TearDown has to put them back for the next test.
class EliminationTrials : public test::SolvedExample {
protected:
    void SetUp() override
    {
        SolvedExample::SetUp();
        // Saving the task writes the recent-task list to the configuration
        // folder: keep it in this test's own folder.
        savedFolders_ = gFolders;
        gFolders.Conf = folder_;
        // Changed before the file is written and the example solved, so that a task read again
        // from the file still holds 130.
        gTask.Streams.MeasuredValue[FEED] = 130;
        ASSERT_TRUE(WriteTaskFile(taskPath()));
        solve(0.1);
        Table2D<QString> suspects;
        ASSERT_EQ(AnalGErr(report(), suspects), kGrossErrorReportWritten);
        gGridData = suspects;
        gUser.Id = QStringLiteral("TESTER");
        gBatch = gBatchEmpty;
        model_.Load(gGridData);
        // The scripted tests choose suspects 0, 1 and 2, so fewer than three would break them here
        // and not in their own loops.
        ASSERT_GE(model_.suspects().size(), 3);
        // Messages recorded during the set-up would shift shown[0] and the counts that the tests
        // check.
        test::recorder().clear();
    }
    void TearDown() override
    {
        // An empty function takes out the scripted runner, whose queue would otherwise answer the
        // runs of the next test.
        SetToolRunner({});
        CloseHistoryDb(false);
        ResetGridData();
        gBatch = gBatchEmpty;
        gUser = UserSettings {};
        gFolders = savedFolders_;
        SolvedExample::TearDown();
    }
    QString taskPath() const { return folder_ + QStringLiteral("MASSBAL.BDT"); }
    int suspectOf(const QString& label) const
    {
        for (int i = 0; i < model_.suspects().size(); ++i)
            if (model_.suspects().at(i).label == label)
                return i;
        return -1;
    }
    // The runner answers each run with the next of `runs`.
    void script(std::deque<ToolRunResult> runs)
    {
        // The closure keeps its own copy of the queue, and mutable lets it shorten that copy at
        // each run. A script needs at least as many results as there are runs, because front() of
        // an empty deque is undefined.
        SetToolRunner([runs](StatusPanels*) mutable {
            const ToolRunResult r = runs.front();
            runs.pop_front();
            return r;
        });
    }
    void answerComment(const QString& comment)
    {
        // Stands in for the user who types a comment and confirms. It has to be registered before
        // accept, since the handler answers the dialog while accept is still running.
        test::recorder().onModal(QStringLiteral("frmName"), [comment] {
            gCancelled = false;
            gNameDialog.Name = comment;
        });
    }
    // Start over the candidates with the engine; the trial of `label`.
    int tryAll(const QString& label)
    {
        // addAll returns false when nothing is left to choose, so a second call of tryAll needs an
        // empty list first.
        model_.removeAll();
        EXPECT_TRUE(model_.addAll());
        model_.start({});
        // A failed run adds no trial, so positions in trials() and suspects() can differ; the
        // label is reached through the suspect index the trial carries.
        for (int i = 0; i < model_.trials().size(); ++i)
            if (model_.suspects().at(model_.trials().at(i).suspect).label == label)
                return i;
        return -1;
    }

    GrossErrorElimination model_;
    FolderSet savedFolders_;
};

ToolRunResult solvedRun(double qmin, int status = 0) { return {0, true, qmin, status}; }

TEST_F(EliminationTrials, SuspectsStandMostSuspectFirstAndOnlyAddressableOnesCanBeChosen)
{
    Table2D<QString> table(2, 3);
    // The most suspect row comes last here, yet the model lists it first: FEED with -7.25 becomes
    // suspect 0, the reaction extent 1 and TOA 2.
    const char* rows[][2] = {{"  MF  TOA", "1.5"}, {"  RE  R1<N1>", "-2.5"}, {"  MF  FEED", "-7.25"}};
    for (int r = 0; r < 3; ++r) {
        table(r, 0) = QLatin1String(rows[r][0]);
        table(r, 1) = QLatin1String(rows[r][1]);
    }
    GrossErrorElimination m;
    m.Load(table);
    ASSERT_EQ(m.suspects().size(), 3);
    EXPECT_EQ(m.suspectLine(0), QStringLiteral("MF  FEED               -7.25       "));
    EXPECT_TRUE(m.add(0));
    EXPECT_EQ(m.candidates(), QList<int> {0});
    EXPECT_EQ(m.candidateLine(0), QStringLiteral("MF  FEED "));
    EXPECT_FALSE(m.add(0)) << "chosen once";
    EXPECT_FALSE(m.add(-1)) << "no selection";
    // The repeated choice and the missing selection each beep without a message; the reaction
    // extent below gets a message instead.
    EXPECT_EQ(test::recorder().beeps, 2);
    EXPECT_FALSE(m.add(1)) << "a reaction extent cannot be made unmeasured";
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(9447).arg(QStringLiteral("RE  R1<N1>")));
    EXPECT_TRUE(m.addAll());
    // addAll passes over suspect 1, which cannot be chosen, without failing: one new candidate is
    // enough for true.
    EXPECT_EQ(m.candidates(), (QList<int> {0, 2}));
    EXPECT_FALSE(m.addAll()) << "everything is chosen";
    int selected = 0;
    // The argument is a position in the candidate list, not a suspect index: position 1 of {0, 2}
    // removes suspect 2, and selected gets the position to mark next.
    EXPECT_TRUE(m.remove(1, selected));
    EXPECT_EQ(selected, 0);
}

TEST_F(EliminationTrials, FailedRunsAddNoLineAndTheLowestQminIsSelected)
{
    struct Case {
        const char* what;
        std::deque<ToolRunResult> runs;
        int lines;
        int selected;
    };
    const Case cases[] = {
        {"first run fails", {{333, false, 0, 0}, solvedRun(2.5, 2), solvedRun(0.4)}, 2, 1},
        {"equal QMIN: the earlier", {solvedRun(0.8), solvedRun(0.8), solvedRun(3.0, 2)}, 3, 0},
        {"no run succeeds", {{335, false, 0, 0}, {0, false, 0, 0}, {336, false, 0, 0}}, 0, -1},
    };
    for (const Case& c : cases) {
        model_.removeAll();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(model_.add(i));
        script(c.runs);
        QStringList status;
        EliminationProgress progress;
        progress.status = [&status](const QString& text) { status << text; };
        EXPECT_EQ(model_.start(progress), c.selected) << c.what;
        EXPECT_EQ(model_.trials().size(), c.lines) << c.what;
        // The closing text is the same when no run succeeded; only an interruption ends with
        // another one.
        EXPECT_EQ(status.last(), GetText(722) + QStringLiteral(" !")) << c.what;
        EXPECT_EQ(model_.buttons(true, c.selected >= 0).excelShown, c.lines > 0) << c.what;
        if (c.lines == 2) {
            EXPECT_EQ(model_.trialLine(0).right(3), QStringLiteral("  2"));
            // Each heading stands over its column, a blank before it.
            const QString heading = GrossErrorElimination::trialHeading();
            EXPECT_EQ(heading.size(), model_.trialLine(0).size());
            // The columns start at 24, 35, 46, 58 and 69 and the last ends at 80. A text as wide
            // as its column would fill the blank that separates it from its neighbour.
            int end = 24;
            for (const auto& [text, width] : {std::pair{1133, 11}, {1139, 11}, {1140, 12}, {670, 11}, {1249, 11}}) {
                EXPECT_EQ(heading.mid(end, width), GetText(text).rightJustified(width)) << text;
                EXPECT_EQ(heading.at(end), u' ') << text;
                end += width;
            }
            EXPECT_EQ(model_.statusExplanation(0), QStringLiteral("\"?\" :  ") + GetText(543));
            EXPECT_TRUE(model_.statusExplanation(1).isEmpty()) << "class 0 needs no explanation";
        }
    }
}

TEST_F(EliminationTrials, InterruptBeforeTheSecondCandidateLeavesOneLine)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(model_.add(i));
    script({solvedRun(0.9), solvedRun(0.5), solvedRun(0.2)});
    QStringList status;
    int yields = 0;
    EliminationProgress progress;
    progress.status = [&status](const QString& text) { status << text; };
    // The events are processed before each candidate, so the second call falls between the first
    // run and the second. The results 0.5 and 0.2 are never used, although both are lower than
    // 0.9.
    progress.processEvents = [this, &yields] {
        if (++yields == 2)
            model_.requestStop();
    };
    EXPECT_EQ(model_.start(progress), 0);
    EXPECT_EQ(model_.trials().size(), 1);
    EXPECT_EQ(status.last(), GetText(720) + QStringLiteral(" !"));
    // A finished series with lines shows the Excel button; an interrupted one does not, even with
    // a line and a selection.
    EXPECT_FALSE(model_.buttons(true, true).excelShown);
}

TEST_F(EliminationTrials, TheFaultyMeasurementRanksFirstAndTheTaskIsReadAgainUnsolved)
{
    const ToolRunFlags before = CurrentToolRunFlags();
    EXPECT_TRUE(model_.addAll());
    const int best = model_.start({});
    ASSERT_GE(best, 0);
    EXPECT_EQ(model_.suspects().at(model_.trials().at(best).suspect).label, QStringLiteral("MF  FEED"));
    for (const EliminationTrial& t : model_.trials())
        EXPECT_GE(t.qmin, model_.trials().at(best).qmin);
    EXPECT_LT(model_.trials().at(best).qmin, 1);
    // The file was written before the example was solved, so reading it again also drops the
    // solution from SetUp.
    EXPECT_EQ(gTask.Solved, 0);
    EXPECT_EQ(gTask.Streams.Type[FEED], QStringLiteral("M")) << "the task as its file holds it";
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[FEED], 130);
    EXPECT_FALSE(QFile::exists(gRunFiles.ResultListing)) << "no trial listing remains";
    EXPECT_EQ(CurrentToolRunFlags(), before);
}

TEST_F(EliminationTrials, AcceptedCandidatesAreSavedBackedUpAndLoggedWithOneSnapshot)
{
    const int feed = tryAll(QStringLiteral("MF  FEED"));
    // This repeats the same candidates in the same order, so the index found for FEED still names
    // its trial.
    const int product = tryAll(QStringLiteral("MF  PRODUCT"));
    ASSERT_GE(feed, 0);
    ASSERT_GE(product, 0);
    const QByteArray before = test::readFile(taskPath());
    answerComment(QStringLiteral("meter drifts"));
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    ASSERT_EQ(model_.accept(feed), GrossErrorElimination::AcceptResult::Accepted);
    EXPECT_EQ(gGridChanged, -1);
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown[0].text.startsWith(GetText(184) + QStringLiteral(" MF  FEED: \n") + GetText(127)));
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith(GetText(1037) + QStringLiteral(".\n") + GetText(633)));
    EXPECT_EQ(test::readFile(folder_ + QStringLiteral("MASSBAL.BAK")), before);
    // Reading the file back makes the next checks look at what was saved, not at what accept left
    // in memory.
    ASSERT_TRUE(ReadTaskFile(taskPath()));
    EXPECT_EQ(gTask.Streams.Type[FEED], QStringLiteral("N"));
    EXPECT_EQ(gTask.Streams.MaxError[FEED], 0);
    StringTable originals, changes;
    ASSERT_TRUE(ListOriginalSettings(originals));
    ASSERT_TRUE(ListTypeChanges(changes));
    // Upper1 is the highest row index, so 0 stands for one logged change and the 1 further down
    // for two.
    EXPECT_EQ(changes.Upper1(), 0);
    const int snapshotRows = originals.Upper1();

    test::recorder().scriptAnswer(MsgAnswer::Yes);
    ASSERT_EQ(model_.accept(product), GrossErrorElimination::AcceptResult::Accepted);
    ASSERT_TRUE(ListOriginalSettings(originals));
    ASSERT_TRUE(ListTypeChanges(changes));
    EXPECT_EQ(originals.Upper1(), snapshotRows) << "no second snapshot";
    EXPECT_EQ(changes.Upper1(), 1);
}

TEST_F(EliminationTrials, NoWritesNothingInteractivelyAndInGee)
{
    const int feed = tryAll(QStringLiteral("MF  FEED"));
    ASSERT_GE(feed, 0);
    const QByteArray before = test::readFile(taskPath());
    for (const char* mode : {"", "GEE"}) {
        gBatch.Mode = QLatin1String(mode);
        test::recorder().clear();
        test::recorder().scriptAnswer(MsgAnswer::No);
        EXPECT_EQ(model_.accept(feed), GrossErrorElimination::AcceptResult::Declined) << mode;
        EXPECT_EQ(test::readFile(taskPath()), before) << mode;
        EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("MASSBAL.DB"))) << "no history was written";
        EXPECT_EQ(test::recorder().shown.size(), 1u) << "the confirmation only: no history or export offer";
        EXPECT_TRUE(test::recorder().modalsShown.isEmpty()) << mode;
        // An accepted trial sets this to -1, so 0 shows that declining left the grid unmarked.
        EXPECT_EQ(gGridChanged, 0);
    }
}

TEST_F(EliminationTrials, AFixedMeasurementIsRefusedAndNothingIsSaved)
{
    const int feed = tryAll(QStringLiteral("MF  FEED"));
    ASSERT_GE(feed, 0);
    // The type changes after the trials, in memory and in the file alike, so accept meets Z
    // wherever it looks.
    gTask.Streams.Type[FEED] = QStringLiteral("Z");
    ASSERT_TRUE(WriteTaskFile(taskPath()));
    const QByteArray before = test::readFile(taskPath());
    test::recorder().clear();
    EXPECT_EQ(model_.accept(feed), GrossErrorElimination::AcceptResult::Refused);
    EXPECT_EQ(test::readFile(taskPath()), before);
    // The refusal is the one message shown, so it comes without a confirmation being asked first.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(9449).arg(QStringLiteral("MF  FEED")));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("MASSBAL.DB")));
}

TEST_F(EliminationTrials, ATaskFileRemovedDuringStartStopsTheTrials)
{
    EXPECT_TRUE(model_.addAll());
    EliminationProgress progress;
    // The first call already removes the file, before any candidate has run, which is why not even
    // one trial is left.
    progress.processEvents = [this] { QFile::remove(taskPath()); };
    EXPECT_EQ(model_.start(progress), -1);
    EXPECT_TRUE(model_.trials().isEmpty());
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, GetText(9448));
}

}  // namespace
}  // namespace voran
