// The analyses of the Calculation menu on a task calculated in the main
// window: gross errors, normalized adjustments, the classification and the
// solvability, and the flowsheet's gross-error markers of that solution.
#include "main_window_fixture.h"

#include "analysis/gross_errors/gross_error_markers.h"
#include "analysis/gross_errors/run_gross_errors.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/util/text_utils.h"
#include "solver/equation_system.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/program_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace voran;

namespace {

using test::recorder;

// Streams of the example.
enum { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

QStringList reportLines(const QString& path) { return QString::fromUtf8(test::readFile(path)).split("\r\n"); }

class ResultAnalysesMenu : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        registerProgramForms();
        logIn("KELPO", "7");
        openExample();
        for (const char* name : {"REPORT.GER", "REPORT.CLS", "MASSBAL.RES", "MASSBAL.WRN", "VORAN.ERR"})
            QFile::remove(gFolders.Task + name);
        window->show();
        window->Activate();
    }
    void TearDown() override
    {
        grossErrorWindows() = GrossErrorWindows {};
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    // Calculation > Calculate of the open task, with the feed's measurement
    // at `feed` t/h (the example measures 101.2 +-2).
    void calculate(double feed)
    {
        gTask.Streams.MeasuredValue[FEED] = feed;
        gTaskSaved = gTask;
        // The solver settings are confirmed as proposed.
        recorder().onModal("frmSolver", [] { gCancelled = false; });
        item("mnuSolver", menu::kCalculate)->trigger();
        ASSERT_EQ(gTask.Solved, -1);
        recorder().clear();
    }
    // A Calculation menu item, which a solved task enables.
    void choose(int index)
    {
        QAction* a = item("mnuSolver", index);
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        a->trigger();
    }
    // The level picker answers `answer`; the kind it was asked with is kept.
    void answerLevel(const QString& answer)
    {
        recorder().onModal("frmSelec", [this, answer] {
            askedKind_ = PickCodeText(gSelection.Code);
            offered_ = gSelection.Id;
            gSelection.Id = answer;
            gCancelled = false;
        });
    }
    static QString report(const char* name) { return gFolders.Task + name; }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& m : recorder().shown)
            texts << m.text;
        return texts;
    }

    QString askedKind_, offered_;
};

// OK to the question opens the elimination window over the suspects.
TEST_F(ResultAnalysesMenu, OkToTheQuestionOpensTheEliminationWindow)
{
    calculate(130);
    answerLevel("0.001");
    recorder().scriptAnswer(MsgAnswer::Ok);
    QStringList suspects;
    recorder().onModal("frmElim", [&suspects] {
        for (int row = 0; row <= gGridData.Upper1(); ++row)
            suspects << gGridData(row, 0).trimmed();
    });
    choose(menu::kCalcGrossErrors);
    recorder().modalHandlers.erase("frmElim");
    EXPECT_TRUE(recorder().modalsShown.contains("frmElim"));
    suspects.sort();
    EXPECT_EQ(suspects, (QStringList {"MF  FEED", "MF  PRODUCT"}));
}

TEST_F(ResultAnalysesMenu, AGrossErrorIsListedLargestFirstAndTheSolutionIsKept)
{
    calculate(130);
    ASSERT_GT(gSolver.SumSquares, gSolver.QminCritical);
    const TaskModel task = gTask, solved = gTaskSolved, internal = gTaskSolvedInternal;
    const double sumSquares = gSolver.SumSquares;
    const std::vector<double> adjustments = gSolver.AdjustmentVariance;

    answerLevel("0.001");
    recorder().scriptAnswer(MsgAnswer::Cancel);  // no elimination
    choose(menu::kCalcGrossErrors);

    EXPECT_EQ(askedKind_, "GE");
    EXPECT_EQ(offered_, "0.001");
    ASSERT_TRUE(recorder().modalsShown.contains("frmBrow"));
    EXPECT_EQ(gBrowsePath, report("REPORT.GER"));
    EXPECT_EQ(shownTexts(), QStringList {GetText(1186) + '\n' + GetText(1187)});
    // The feed and the product contradict each other alike; the two flows of
    // line A agree within their tolerances and are not suspects.
    const QStringList lines = reportLines(report("REPORT.GER"));
    const qsizetype table = lines.indexOf(" " + SpaceOutText(GetText(1156)));
    ASSERT_GE(table, 0) << lines.join('\n').toStdString();
    const QStringList rows = lines.mid(table + 4, 2);
    EXPECT_TRUE(rows[0].startsWith("   MF  FEED") || rows[0].startsWith("   MF  PRODUCT")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("   MF  FEED") || rows[1].startsWith("   MF  PRODUCT")) << rows[1].toStdString();
    // Their normalized adjustments are equal, so either may come first, but both are there.
    EXPECT_NE(rows[0].left(15), rows[1].left(15)) << rows[0].toStdString();
    EXPECT_EQ(lines[table + 6], QString()) << "only the feed and the product are suspects";

    // The command worked on copies: the window's task and its solution stay.
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gTaskSolved, solved);
    EXPECT_EQ(gTaskSolvedInternal, internal);
    EXPECT_EQ(gSolver.SumSquares, sumSquares);
    EXPECT_EQ(gSolver.AdjustmentVariance, adjustments);
    EXPECT_EQ(gGridData.Upper1(), 0);
    EXPECT_EQ(gGridChanged, 0);
}

TEST_F(ResultAnalysesMenu, WithoutAGrossErrorNoLevelIsAskedAndNoReportWritten)
{
    calculate(101.2);
    ASSERT_LE(gSolver.SumSquares, gSolver.QminCritical);
    answerLevel("0.001");
    choose(menu::kCalcGrossErrors);
    EXPECT_EQ(shownTexts(), QStringList {GetText(1037)});
    EXPECT_FALSE(recorder().modalsShown.contains("frmSelec"));
    EXPECT_FALSE(QFileInfo::exists(report("REPORT.GER")));

    // The normalized adjustments ask for the level all the same; an answer
    // that is no number beeps and runs nothing.
    recorder().clear();
    answerLevel("abc");
    choose(menu::kCalcNormalizedAdjustments);
    EXPECT_EQ(askedKind_, "GE");
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_FALSE(QFileInfo::exists(report("REPORT.GER")));
    EXPECT_FALSE(recorder().modalsShown.contains("frmBrow"));

    recorder().clear();
    answerLevel("0");
    choose(menu::kCalcNormalizedAdjustments);
    ASSERT_TRUE(recorder().modalsShown.contains("frmBrow"));
    EXPECT_EQ(gBrowsePath, report("REPORT.GER"));
    const QStringList lines = reportLines(report("REPORT.GER"));
    EXPECT_TRUE(lines.contains(" " + GetText(2298).toUpper())) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(" " + GetText(1532) + " >=  0")) << lines.join('\n').toStdString();
    EXPECT_TRUE(shownTexts().isEmpty()) << "no elimination is offered";
}

TEST_F(ResultAnalysesMenu, TheClassificationOfTheSolutionIsShown)
{
    calculate(101.2);
    const TaskModel task = gTask;
    choose(menu::kCalcClassification);
    ASSERT_TRUE(recorder().modalsShown.contains("frmBrow"));
    EXPECT_EQ(gBrowsePath, report("REPORT.CLS"));
    const QStringList lines = reportLines(report("REPORT.CLS"));
    // The two unmeasured flows follow from the measured ones; the four
    // measured flows are redundant.
    EXPECT_TRUE(lines.contains(" " + GetText(1028))) << lines.join('\n').toStdString();
    const qsizetype table = lines.indexOf(" " + SpaceOutText(GetText(1032)));
    ASSERT_GE(table, 0) << lines.join('\n').toStdString();
    QStringList labels;
    for (qsizetype i = table + 5; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        labels << lines[i].left(25).trimmed();
    EXPECT_EQ(labels, QStringList({"MF  FEED", "MF  FROMA", "MF  PRODUCT", "MF  TOA"}));
    EXPECT_EQ(gTask, task);
}

TEST_F(ResultAnalysesMenu, SolvabilityNamesTheFixedFlowsThatWouldCloseTheirBalance)
{
    // Line A fixed at both ends: its balance holds no variable and does not
    // close, so one equation of the solution is dependent.
    for (int s : {TOA, FROMA}) {
        const double v = gTask.Streams.MeasuredValue[s];
        gTask.Streams.Type[s] = "F";
        gTask.Streams.MaxError[s] = 0;
        gTask.Streams.ValueText[s] = "F:" + QString::number(v) + "[T/H]";
    }
    QFile::remove(report("REPORT.SLV"));
    calculate(101.2);
    ASSERT_LT(gSolver.ReducedEquationCount + gSolver.Redundancy, gSolver.EquationCount);
    const TaskModel task = gTask, solved = gTaskSolved, internal = gTaskSolvedInternal;
    const std::vector<int> columns = gSolver.Eliminated.columnX;

    // The topology writes its findings through a file of the user's folder,
    // which the login makes.
    QDir().mkpath(gFolders.User);
    choose(menu::kCalcSolvability);
    ASSERT_TRUE(recorder().modalsShown.contains("frmBrow"));
    EXPECT_EQ(gBrowsePath, report("REPORT.SLV"));
    const QStringList lines = reportLines(report("REPORT.SLV"));
    const QString text = lines.join('\n');
    // The topology names the node whose fixed flows do not balance; measured,
    // the two flows would be redundant.
    const qsizetype fixed = lines.indexOf(" " + SpaceOutText(GetText(2207).toUpper()));
    const qsizetype list = lines.indexOf(" " + GetText(1058));
    ASSERT_GE(fixed, 0) << text.toStdString();
    ASSERT_GT(list, fixed) << text.toStdString();
    EXPECT_TRUE(lines.mid(fixed, list - fixed).contains("   [ LINEA ]")) << text.toStdString();
    EXPECT_EQ(lines.mid(list + 4, 3), QStringList({"  MF  FROMA", "  MF  TOA", ""})) << text.toStdString();
    EXPECT_TRUE(lines.contains(" 1 " + GetText(1060))) << text.toStdString();

    // The window's task and its solution are those of the calculation.
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gTaskSolved, solved);
    EXPECT_EQ(gTaskSolvedInternal, internal);
    EXPECT_EQ(gSolver.Eliminated.columnX, columns);
    EXPECT_TRUE(item("mnuSolver", menu::kCalcSolvability)->isEnabled());
}

TEST_F(ResultAnalysesMenu, TheFlowsheetMarksTheStreamsOfTheSuspects)
{
    calculate(101.2);
    for (int s = FEED; s <= PRODUCT; ++s)
        EXPECT_FALSE(gFlowsheetQueries.StreamGrossError(s)) << s << ": no gross error, no marker";

    calculate(130);
    const TaskModel task = gTask;
    const double level = gSolver.GrossErrorLevel;
    QList<int> marked;
    for (int s = FEED; s <= PRODUCT; ++s)
        if (gFlowsheetQueries.StreamGrossError(s))
            marked << s;
    EXPECT_EQ(marked, QList<int>({FEED, PRODUCT}));
    // Mass-balance nodes carry no measured temperature or pressure.
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        EXPECT_FALSE(gFlowsheetQueries.NodeGrossError(n)) << n;
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gSolver.GrossErrorLevel, level);

    // A changed, unsolved task marks nothing.
    gTask.Solved = 0;
    EXPECT_FALSE(gFlowsheetQueries.StreamGrossError(FEED));
}

}  // namespace
