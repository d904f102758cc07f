// The Monte Carlo dialog driven through its controls with scripted solves,
// and the Calculation menu's Monte-Carlo item, which opens it.
#include "main_window_fixture.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/xlsx/excel_sheets.h"
#include "scenarios/ui/monte_carlo_dialog.h"
#include "solver/equation_system.h"
#include "solver/tool_runs.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "ui/main/form_base.h"
#include "ui/main/language/charset_fonts.h"
#include "ui/main/window/main_menu_tree.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace voran;

namespace {

using test::Control;
using test::recorder;

// The fixture swaps the solver and the workbook writer for lambdas that count the solves and keep
// the sheets, so a test can press Start and read the outcome without a real solve or a real xlsx
// file. Both lambdas capture the fixture, so TearDown has to take them out before the object goes.
class MonteCarloDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        folder = test::freshFolder(QStringLiteral("MONTE"));
        gTaskFile = TaskFileSpec {};
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTask = gTaskEmpty;
        gTask.BalancingPeriod = 60;
        gTask.BalanceEnd = QStringLiteral("16.12.2026 24:00");
        SetResultFileNames(folder, gTaskFile.Name);
        // The run log and the interactive log start as the same file with one line in it. The
        // start test compares both the name and the bytes afterwards, so a run that wrote into the
        // user's log or left the name switched would show.
        gRunFiles.RunLog = gRunFiles.InteractiveLog;
        AppendToLog(gRunFiles.InteractiveLog, QStringLiteral("the user's own log"));
        SetExcelSheetsWriter([this](const QList<ExcelSheet>& sheets, int) {
            workbookSheets = sheets;
            return gPrintJob.Folder + gPrintJob.BaseName + QStringLiteral(".xlsx");
        });
        SetToolRunner([this](StatusPanels*) {
            ++calls;
            // The second solve is the odd one: a sum of squares of 5 against a critical value of
            // 2, where the others give 1. One such run in ten is the 10.00 % that the start test
            // finds in the result file.
            gSolver.SumSquares = calls == 2 ? 5 : 1;
            gSolver.QminCritical = 2;
            gSolver.Redundancy = 3;
            gSolver.Iteration = 4;
            ToolRunResult r;
            r.solved = true;
            r.qmin = gSolver.SumSquares / 2;
            return r;
        });
    }
    void TearDown() override
    {
        SetToolRunner({});
        SetExcelSheetsWriter({});
    }
    QString folder;
    int calls = 0;
    QList<ExcelSheet> workbookSheets;
};

TEST_F(MonteCarloDialogTest, ListLinesAndCounts)
{
    // With 0 as the time per run, text 2034 stands where the estimated time would. The run count
    // is right-aligned in the first nine columns and the bar sits at index 17.
    const QString unknown = MonteCarloListLine(10, 0);
    EXPECT_EQ(unknown.size(), 100);
    EXPECT_EQ(unknown.left(9), QStringLiteral("       10"));
    EXPECT_EQ(unknown.at(17), QLatin1Char('|'));
    EXPECT_EQ(unknown.mid(19).trimmed(), GetText(2034));
    // 100 runs at 2 seconds each are 200 seconds, which is 3 minutes 20.
    EXPECT_EQ(MonteCarloListLine(100, 2).mid(19, 8), QStringLiteral("00:03:20"));
    EXPECT_EQ(MonteCarloRunCounts(60).size(), 12);
    EXPECT_EQ(MonteCarloRunCounts(1440).last(), 2000);
}

TEST_F(MonteCarloDialogTest, StartRunsTheAnalysisAndGivesEverythingBack)
{
    // Log, flags and task are copied before the dialog exists, so that the checks after the runs
    // can tell whether these globals came back as they were.
    const QByteArray userLog = test::readFile(gRunFiles.InteractiveLog);
    const ToolRunFlags flags = CurrentToolRunFlags();
    const TaskModel task = gTask;
    frmMonte form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* start = Control<QPushButton>(form, "cmdStart");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, "cmdTrend")->isEnabled());
    Control<QListWidget>(form, "List1")->setCurrentRow(1);  // 10 runs
    ASSERT_TRUE(start->isEnabled());
    start->click();
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(form.running());
    EXPECT_TRUE(CurrentToolRunFlags() == flags);
    EXPECT_TRUE(gTask == task);
    EXPECT_EQ(test::readFile(gRunFiles.InteractiveLog), userLog);
    EXPECT_EQ(gRunFiles.RunLog, gRunFiles.InteractiveLog);
    const QByteArray file = test::readFile(folder + QStringLiteral("PLANT@MC.MCA"));
    EXPECT_TRUE(file.contains("Gross Error"));
    EXPECT_TRUE(file.contains("10.00 %"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PLANT@MC.ERR")));
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_EQ(recorder().shown.back().title, QStringLiteral("Monte-Carlo:"));
    EXPECT_FALSE(Control<QPushButton>(form, "cmdTrend")->isEnabled());
    // Ten runs: the workbook beside the task, named in the closing box.
    ASSERT_EQ(workbookSheets.size(), 2);
    EXPECT_EQ(workbookSheets[0].name, QStringLiteral("MC"));
    EXPECT_TRUE(recorder().shown.back().text.contains(folder + QStringLiteral("PLANT@MC.xlsx")));
}

// The runs list lines up its columns in a fixed-pitch font, also after the
// window took the interface font as it loaded.
TEST_F(MonteCarloDialogTest, TheRunsListKeepsItsFixedPitchUnderTheInterfaceFont)
{
    const TypeCFG cfg = gCfg;
    gCfg.Charset = 0;
    gCfg.FontName = QStringLiteral("DejaVu Sans");
    InstallFormFonts();
    {
        frmMonte form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* runs = Control<QListWidget>(form, "List1");
        EXPECT_TRUE(QFontInfo(runs->font()).fixedPitch()) << runs->font().family().toStdString();
        // The button shows that the interface font did reach this form; without it the fixed-pitch
        // check could pass for a font that was never applied.
        EXPECT_EQ(Control<QPushButton>(form, "cmdStart")->font().family(), QStringLiteral("DejaVu Sans"));
        test::SaveScreenshot(form, QStringLiteral("monte-carlo-runs.png"));
    }
    // The inner block has destroyed the form by now, and the handler and gCfg are global, so both
    // go back for the tests that follow.
    setFormFontHandler({});
    gCfg = cfg;
}

class MonteCarloMenuTest : public test::MainWindowTest {};

TEST_F(MonteCarloMenuTest, CalculationMonteCarloOpensTheDialog)
{
    logIn("KELPO", "7");
    openExample();
    // Drops what logging in and opening the example showed, so that the loop at the end sees the
    // messages of the menu click alone.
    recorder().clear();
    bool opened = false;
    recorder().onModal("frmMonte", [&opened] { opened = true; });
    window->mnuSolver_Click(menu::kCalcUpdateGuesses + 1);  // Monte-Carlo
    EXPECT_TRUE(opened);
    for (const MessageRequest& m : recorder().shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("not available"))) << m.text.toStdString();
}

}  // namespace
