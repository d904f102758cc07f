// The Monte Carlo analysis without its window: number texts, the fixed
// columns of the Monte Carlo file, the periods of the runs, an interruption,
// the file of a scripted analysis against its golden copy, and the seed a
// configuration fixes.

#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/xlsx/xlsx_reader.h"
#include "scenarios/montecarlo/monte_carlo_file.h"
#include "scenarios/montecarlo/monte_carlo_run.h"
#include "scenarios/montecarlo/monte_carlo_workbook.h"
#include "solver/tool_runs.h"
#include "support/test_env.h"

#include "analysis/golden_files.h"
#include "analysis/listing_fixture.h"

#include <QFile>

using namespace voran;

namespace {

// The analysis runs here on prepared statuses instead of the solver, and its outcome is followed
// into the run table, the summary, the text file and the workbook. scriptStatuses has to be called
// before RunMonteCarlo; its runner writes solver results into the globals and notes the period
// end, flags and panels each run saw. The tests compare these notes with what the globals hold
// afterwards. Those about number texts, columns and totals fill their tables directly and need no
// runs.
class MonteCarloFile : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        // Fixed texts keep the expected strings and the golden file independent of the language in
        // use.
        setTexts({{1249, "Status"}, {1250, "Iter."}, {1141, "Note"}, {2087, "Balance"}, {2115, "Calculation error"},
                  {184, "Variable"}, {124, "Description"}, {724, "Value"}, {1109, "Degree of redundancy"},
                  {2039, "Run "}, {2035, "Complete."}, {2036, "Interrupted."}, {1246, "Duration"},
                  {2031, "Monte Carlo analysis"}, {9717, "No run was solved."}});
        gTask.BalancingPeriod = 60;
        gTask.BalanceEnd = QStringLiteral("16.12.2026 24:00");
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it must not outlive it.
        SetToolRunner({});
        ListingTest::TearDown();
    }
    // Runs that return the given statuses (S = Q / 2, C = 2); NaN: not solved.
    void scriptStatuses(QList<double> statuses)
    {
        SetToolRunner([this, statuses](StatusPanels* panels) {
            // The list starts again when it is used up, so a single status serves any number of
            // runs. It must not be empty, as the remainder would then divide by zero.
            const double s = statuses.at(calls % statuses.size());
            ++calls;
            dataTimes.append(gTask.BalanceEnd);
            flagsInRun = CurrentToolRunFlags();
            panelsInRun = panels;
            ToolRunResult r;
            gSolver.Redundancy = 9;
            gSolver.Iteration = 4;
            // NaN equals nothing, itself included, so it needs isnan. Such a run returns with
            // solved still unset, though redundancy and iterations are already in the globals.
            if (std::isnan(s)) {
                r.code = 333;
                return r;
            }
            // With the critical value fixed at 2, the sum of squares s * 2 gives back the status
            // s.
            gSolver.SumSquares = s * 2;
            gSolver.QminCritical = 2;
            r.solved = true;
            r.qmin = s;
            // Spoils the task on purpose, so that a test can tell whether the analysis puts it
            // back.
            gTask.Title = QStringLiteral("changed by the run");
            return r;
        });
    }
    int calls = 0;
    QStringList dataTimes;
    ToolRunFlags flagsInRun;
    StatusPanels* panelsInRun = nullptr;
};

}  // namespace

TEST_F(MonteCarloFile, NumberTexts)
{
    // A text is w + 1 + d characters wide, so 8 and 3 give 12. 0.004 would fit three decimals but
    // takes the exponent form, while 0 stays fixed. 12345678.9 already has eight digits before the
    // point and becomes 1.23E+7 without padding.
    const struct {
        double x;
        int w, d;
        const char* text;
    } cases[] = {
        {1.5, 8, 3, "       1.500"},  {0.004, 8, 3, "   4.0000E-3"}, {0.001, 8, 3, "   1.0000E-3"},
        {123456789, 8, 3, "1.23E+8"}, {12345678.9, 8, 3, "1.23E+7"},  {0, 8, 3, "       0.000"},
        {9, 10, 1, "         9.0"}, {-2.5, 8, 3, "      -2.500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonteValueText(c.x, c.w, c.d).toStdString(), c.text) << c.x;
}

TEST_F(MonteCarloFile, RunLinesHaveFixedColumns)
{
    Table2D<QString> t = NewMonteRunTable(8, false);
    SetSolvedRunRow(t, 7, 1.234, 12.5, 9, 4, QString());
    SetSolvedRunRow(t, 8, 1.001, 3, 2, 5, QString());
    const QStringList lines = MonteRunTableLines(t);
    // Two lines stand before the eight runs and two after them, so run n is found at lines[n + 1].
    ASSERT_EQ(lines.size(), 1 + 1 + 8 + 2);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), line == MonteSeparator() ? 78 : 80);
    const QString run7 = lines[8];
    EXPECT_EQ(run7.mid(0, 10), QStringLiteral("         7"));
    EXPECT_EQ(run7.mid(14, 10), QStringLiteral("     1.234"));
    EXPECT_EQ(run7.mid(29, 10), QStringLiteral("    12.500"));
    EXPECT_EQ(run7.mid(39, 8), QStringLiteral("       9"));
    EXPECT_EQ(run7.mid(48, 8), QStringLiteral("       4"));
    // S above 1 is a gross error whatever else the row holds.
    EXPECT_EQ(run7.at(25), QLatin1Char('!'));
    // The note fills columns 56 to 79, which brings the line to its 80 characters.
    EXPECT_EQ(run7.mid(56), QStringLiteral("     Gross Error        "));
    const QString run8 = lines[9];
    EXPECT_EQ(run8.at(25), QLatin1Char('!'));
    EXPECT_EQ(run8.mid(61).trimmed(), QStringLiteral("Gross Error"));
    // Row 6 is set after lines was taken, so its text has to come from a new call.
    SetSolvedRunRow(t, 6, 1.0, 3, 2, 5, QString());
    EXPECT_EQ(MonteRunTableLines(t)[7].mid(25, 1), QStringLiteral(" "));  // S = 1 is none
    EXPECT_EQ(lines[2], QString(80, QLatin1Char(' ')));  // run 1 did not take place
}

TEST_F(MonteCarloFile, SummaryOfThreeGrossErrorsInEightRuns)
{
    MonteCarloTotals m;
    // Runs 1 to 3 exceed the limit of 1, and 3 of 8 is 37.5 percent. They share the highest
    // status, and the summary names the earliest of them.
    for (int j = 1; j <= 8; ++j)
        m.add(j, j <= 3 ? 1.5 : 0.5, 1, 2, 9);
    const Table2D<QString> t = MonteSummaryTable(m);
    EXPECT_EQ(t(3, 3), QStringLiteral("37.50 %"));
    EXPECT_EQ(GrossErrorShare(m), QStringLiteral("37.50"));
    EXPECT_EQ(t(2, 4), QStringLiteral("Run 1"));
    const QStringList lines = MonteSummaryLines(t);
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[4].mid(37, 10), QStringLiteral("   37.50 %"));
    // 3723.4 seconds are one hour, two minutes and 3.4 seconds; the fraction is not shown.
    EXPECT_EQ(MonteElapsedLine(3723.4), QStringLiteral("Duration                            01:02:03"));

    // No solved run: empty values that say so.
    const Table2D<QString> none = MonteSummaryTable(MonteCarloTotals {});
    EXPECT_TRUE(none(1, 3).isEmpty());
    EXPECT_EQ(none(1, 4), QStringLiteral("No run was solved."));
}

TEST_F(MonteCarloFile, RunNCarriesTheTasksOwnPeriod)
{
    scriptStatuses({0.5});
    MonteCarloOptions o;
    o.runs = 10;
    o.history = true;
    const MonteCarloOutcome out = RunMonteCarlo(gTask, o, {}, 0);
    ASSERT_EQ(dataTimes.size(), 10);
    EXPECT_EQ(dataTimes[9], QStringLiteral("16.12.2026 24:00"));
    // The periods count back from the last run: run 1 of 10 ends nine hours before 24:00, at
    // 15:00. Its note shows the start of that hour, 14:00.
    EXPECT_EQ(dataTimes[0], QStringLiteral("16.12.2026 15:00"));
    EXPECT_EQ(out.runTable(10, 8), QStringLiteral("16.12.2026 23:00"));
    EXPECT_EQ(out.runTable(1, 8), QStringLiteral("16.12.2026 14:00"));

    // A daily task: the note of the run ending at midnight starts at 24:00
    // of the day before.
    gTask.BalancingPeriod = 1440;
    dataTimes.clear();
    const MonteCarloOutcome daily = RunMonteCarlo(gTask, o, {}, 0);
    EXPECT_EQ(daily.runTable(10, 8), QStringLiteral("15.12.2026 24:00"));
}

TEST_F(MonteCarloFile, InterruptAfterThreeOfTenPutsEverythingBack)
{
    scriptStatuses({0.5});
    // The analysis switches these flags on for its runs, so they start as false to make the
    // comparison at the end tell something.
    gAppState.AutomaticMode = false;
    gSilentRun = false;
    gTask.Title = QStringLiteral("plant");
    gSolver.SumSquares = 77;
    // The window that called: the runs do not show their progress in it
    // (the scripted runs never touch it).
    gCallerForm = reinterpret_cast<StatusPanels*>(&calls);
    // Starts with a pointer that is not null, so the null found later must have come from the
    // runs.
    panelsInRun = gCallerForm;
    const TaskModel task = gTask;
    const ToolRunFlags before = CurrentToolRunFlags();
    MonteCarloOptions o;
    o.runs = 10;
    MonteCarloHooks hooks;
    // Asked before each run: after three runs the answer is yes and run 4 does not start.
    hooks.stopRequested = [this] { return calls == 3; };
    const MonteCarloOutcome out = RunMonteCarlo(gTask, o, hooks, 0);
    EXPECT_TRUE(out.interrupted);
    EXPECT_EQ(out.totals.solved, 3);
    EXPECT_TRUE(flagsInRun.monteCarloRun && flagsInRun.silentRun && flagsInRun.automaticMode);
    EXPECT_EQ(panelsInRun, nullptr);
    EXPECT_TRUE(CurrentToolRunFlags() == before);
    gCallerForm = nullptr;
    EXPECT_TRUE(gTask == task);
    // The scripted runs leave 1 in this field, so 77 shows that the solver's values were restored
    // as well.
    EXPECT_EQ(gSolver.SumSquares, 77);
    const QStringList lines = MonteRunTableLines(out.runTable);
    for (int run = 4; run <= 10; ++run)
        EXPECT_EQ(lines[run + 1], QString(80, QLatin1Char(' '))) << run;
    EXPECT_EQ(MonteClosingText(true, 3, 10).last(), QStringLiteral("  Run :  3/10"));
}

TEST_F(MonteCarloFile, ScriptedAnalysisFile)
{
    // Statuses as the Part's cases want them: a large one, a tiny one, a
    // gross error and a run that is not solved.
    scriptStatuses({1.234, 12345678.9, 0.001, 1.001, std::nan("")});
    MonteCarloOptions o;
    o.runs = 5;
    MonteCarloOutcome out = RunMonteCarlo(gTask, o, {}, 0);
    // The measured duration differs from run to run, so a fixed one is needed for the golden
    // comparison.
    out.seconds = 3723;
    const QString file = path(QStringLiteral("PLANT@MC.MCA"));
    const QString log = path(QStringLiteral("PLANT@MC.ERR"));
    ASSERT_TRUE(WriteMonteCarloFile(file, log, out));
    // The title line carries the program's version.
    QByteArray text = test::readFile(file);
    // Converted to UTF-8 first, because the replacement below counts bytes of the file and not
    // characters.
    const QByteArray caption = GetProgramCaption().toUtf8();
    ASSERT_TRUE(text.startsWith(caption));
    text.replace(0, caption.size(), "<program caption>");
    const QString masked = path(QStringLiteral("MASKED.MCA"));
    QFile copy(masked);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();
    test::expectGolden(masked, "MONTE.MCA");
    EXPECT_TRUE(QFile::exists(log));
}

TEST_F(MonteCarloFile, WorkbookReadBack)
{
    // Eight runs, three of them with a gross error.
    scriptStatuses({1.5, 0.5, 1.5, 0.5, 1.5, 0.5, 0.5, 0.5});
    MonteCarloOptions o;
    o.runs = 8;
    const MonteCarloOutcome out = RunMonteCarlo(gTask, o, {}, 0);
    setTexts({{9715, "Summary"}});
    const ExportOpener opener = SetExportOpener([](const QString&) {});
    const QString file = WriteMonteCarloWorkbook(out, QStringLiteral("Monte Carlo analysis"), path(QString()),
                                                 QStringLiteral("PLANT@MC"));
    // Put back before the first ASSERT, which would leave the test early and keep the replaced
    // opener for later ones.
    SetExportOpener(opener);
    ASSERT_EQ(file, path(QStringLiteral("PLANT@MC.xlsx")));
    QList<XlsxSheet> book;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(file, book, &error)) << error.toStdString();
    ASSERT_EQ(book.size(), 2);

    // The summary first: its title, and S-BAD as the number 37.5 with "[%]".
    const XlsxSheet& summary = book[0];
    EXPECT_EQ(summary.name, QStringLiteral("Summary"));
    // Gives an empty list when no row matches, so the size checks come before any cell is indexed.
    const auto rowOf = [](const XlsxSheet& sheet, const QString& first) {
        for (const QVariantList& row : sheet.rows)
            if (row.value(0).toString() == first)
                return row;
        return QVariantList {};
    };
    EXPECT_FALSE(rowOf(summary, QStringLiteral("Monte Carlo analysis: SUMMARY")).isEmpty());
    const QVariantList bad = rowOf(summary, QStringLiteral("S-BAD(>1)"));
    ASSERT_EQ(bad.size(), 4);
    EXPECT_EQ(bad[1].toString(), QStringLiteral("Gross Error detected"));
    // The workbook holds a number with its unit in the next cell, where the text summary has the
    // string 37.50 %.
    EXPECT_DOUBLE_EQ(bad[2].toDouble(), 37.5);
    EXPECT_EQ(bad[3].toString(), QStringLiteral("[%]"));
    EXPECT_DOUBLE_EQ(rowOf(summary, QStringLiteral("S-MAX")).value(2).toDouble(), 1.5);
    EXPECT_EQ(rowOf(summary, QStringLiteral("S-MAX")).value(3).toString(), QStringLiteral("Run 1"));

    // The runs under the header row's texts, one row each.
    const XlsxSheet& runs = book[1];
    EXPECT_EQ(runs.name, QStringLiteral("MC"));
    // The heading is row 0 of the run table and carries that number in its first cell, as each run
    // carries its own.
    const QVariantList titles = rowOf(runs, QStringLiteral("0"));
    ASSERT_EQ(titles.size(), 6);
    EXPECT_EQ(titles[1].toString(), QStringLiteral("Status-S"));
    EXPECT_EQ(titles[5].toString(), QStringLiteral("Note"));
    const QVariantList run3 = rowOf(runs, QStringLiteral("3"));
    ASSERT_EQ(run3.size(), 6);
    EXPECT_DOUBLE_EQ(run3[1].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(run3[2].toDouble(), 3);
    EXPECT_DOUBLE_EQ(run3[3].toDouble(), 9);
    EXPECT_EQ(run3[5].toString(), QStringLiteral("Gross Error"));
    EXPECT_FALSE(rowOf(runs, QStringLiteral("8")).isEmpty());

    // A single run writes no workbook.
    MonteCarloOptions one;
    EXPECT_TRUE(WriteMonteCarloWorkbook(RunMonteCarlo(gTask, one, {}, 0), QString(), path(QString()), "X").isEmpty());
}

namespace voran {
namespace {

// The seed comes from [MONTECARLO] SEED when that holds a whole number.
TEST(MonteCarloSeed, AWholeNumberInTheConfigurationFixesTheSeed)
{
    const QString keptConf = gFolders.Conf;
    // seedFor writes to the configuration file, so it gets a fresh folder in place of the one in
    // use.
    gFolders.Conf = test::freshFolder(QStringLiteral("MC_SEED_CONF"));
    const auto seedFor = [](const char* text) {
        WriteIniValue(ProgramConfigPath(), QStringLiteral("MONTECARLO"), QStringLiteral("SEED"), QLatin1String(text));
        return MonteCarloSeed();
    };
    EXPECT_EQ(seedFor("12345"), 12345u);
    EXPECT_EQ(seedFor(" 7 "), 7u);
    EXPECT_EQ(seedFor("0"), 0u);
    // Anything else leaves the seed to the clock.
    for (const char* text : {"-1", "1.5", "abc", ""})
        EXPECT_NE(seedFor(text), 12345u) << text;
    gFolders.Conf = keptConf;
}

}  // namespace
}  // namespace voran
