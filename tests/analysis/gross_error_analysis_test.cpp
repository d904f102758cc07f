// The gross-error analysis of the solved mass-balance example: which
// measurements it names, the report it writes (interactive and unattended
// form) and the command around it.

#include "analysis/analysis_report.h"
#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/gross_errors/run_gross_errors.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/util/number_parse.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "analysis/solved_example.h"

#include <QFile>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::FEED;
using test::FROMB;
using test::PRODUCT;
using test::TOB;

QStringList linesOf(const QString& path) { return test::reportLines(path); }

class GrossErrorAnalysis : public test::SolvedExample {
protected:
    void SetUp() override
    {
        SolvedExample::SetUp();
        grossErrorWindows() = GrossErrorWindows {};
    }
    void TearDown() override
    {
        SolvedExample::TearDown();
        grossErrorWindows() = GrossErrorWindows {};
    }
};

TEST_F(GrossErrorAnalysis, AGrossErrorInOneFlowMakesItTheFirstSuspect)
{
    gTask.Streams.MeasuredValue[FEED] = 130;
    gTask.Streams.Source[FEED] = QStringLiteral("PI:FI101.PV[T/H]");
    solve();
    ASSERT_GT(gSolver.SumSquares, gSolver.QminCritical);
    Table2D<QString> table;
    ASSERT_EQ(AnalGErr(report(), table), kGrossErrorReportWritten);

    // Sorted by ascending |r|: the largest comes last.
    const int last = table.Upper1();
    ASSERT_GE(last, 0);
    EXPECT_EQ(table(last, 0), QStringLiteral("  MF  FEED"));
    EXPECT_EQ(table(last, 3), QStringLiteral("FI101.PV"));
    EXPECT_EQ(table(last, 4), QStringLiteral("130.000"));
    EXPECT_EQ(table(last, 7), QStringLiteral("T/H"));
    EXPECT_EQ(table(last, 8), QStringLiteral("Feed from storage"));
    for (int i = 0; i < last; ++i) {
        EXPECT_LE(table(i, 9), table(i + 1, 9)) << "rows sorted by their key";
        EXPECT_NE(table(i, 0), table(last, 0));
    }
    double r = 0, measured = 0, reconciled = 0, difference = 0;
    ASSERT_TRUE(TryParseNumber(table(last, 1), r));
    ASSERT_TRUE(TryParseNumber(table(last, 4), measured));
    ASSERT_TRUE(TryParseNumber(table(last, 5), reconciled));
    ASSERT_TRUE(TryParseNumber(table(last, 6), difference));
    EXPECT_LT(r, -1.959964) << "the measurement was too high: reconciled minus measured is negative";
    EXPECT_NEAR(difference, reconciled - measured, 1e-3);
    double key = 0;
    ASSERT_EQ(table(last, 9).size(), 12);
    ASSERT_TRUE(TryParseNumber(table(last, 9), key));
    EXPECT_NEAR(key, std::fabs(r), 0.05) << "r is printed from its adaptive text";

    const QStringList lines = linesOf(report());
    const int heading = int(lines.indexOf(QStringLiteral(" ") + GetText(1036)));
    ASSERT_GT(heading, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[heading + 1], QStringLiteral(" ") + QString(GetText(1036).size(), QLatin1Char('=')));
    EXPECT_EQ(lines[heading + 2], QString());
    EXPECT_EQ(lines[heading + 3], QStringLiteral(" S u s p e c t   m e a s u r e m e n t s"));
    EXPECT_EQ(lines[heading + 4], QString());

    // Heading, dashes, then one row per suspect, the largest first.
    const QString head = lines[heading + 5];
    const int length = int(head.size()) - 1;
    EXPECT_TRUE(head.startsWith(QStringLiteral("  Kind Variable"))) << head.toStdString();
    EXPECT_EQ(lines[heading + 6], QStringLiteral("  ") + QString(length - 1, QLatin1Char('-')));
    const int rows = last + 1;
    for (int i = 0; i < rows; ++i) {
        const QString row = lines[heading + 7 + i];
        EXPECT_EQ(row.size(), length + 1) << row.toStdString();
        EXPECT_TRUE(row.startsWith(QStringLiteral("   ") + table(last - i, 0).trimmed())) << row.toStdString();
    }
    const QString first = lines[heading + 7];
    // Right-aligned numbers end where their headings end; texts start with them.
    const auto endOf = [&head](const QString& h) { return head.indexOf(h) + h.size(); };
    EXPECT_EQ(first.indexOf(table(last, 1)) + table(last, 1).size(), endOf(GetText(2338)));
    EXPECT_EQ(first.indexOf(QStringLiteral("130.000")) + 7, endOf(GetText(1133)));
    EXPECT_EQ(first.indexOf(QStringLiteral("FI101.PV")), head.indexOf(GetText(2339)));
    EXPECT_EQ(first.indexOf(QStringLiteral("T/H")), head.indexOf(GetText(205)));
    EXPECT_EQ(first.indexOf(QStringLiteral("Feed from storage")), head.indexOf(GetText(124)));

    const int after = heading + 7 + rows;
    EXPECT_EQ(lines[after], QString());
    EXPECT_TRUE(lines[after + 1].startsWith(QStringLiteral(" ") + GetText(555) + QStringLiteral(" >= ")));
    EXPECT_EQ(lines[after + 2], QStringLiteral(" ") + GetText(1532) + QStringLiteral(" >=  .001"));
    EXPECT_EQ(lines[after + 3], QString());
    EXPECT_EQ(lines[after + 4], QStringLiteral(" ") + GetText(1038));
    EXPECT_EQ(lines[after + 6], QString(16, QLatin1Char(' ')) + GetText(1040));
    EXPECT_EQ(lines[after + 11],
              QStringLiteral("  ") + GetText(1140).leftJustified(12) + QStringLiteral("= ") + GetText(211) +
                  QStringLiteral(" minus ") + GetText(210));
    EXPECT_EQ(lines[after + 12], QString());
    EXPECT_EQ(lines[after + 13], QStringLiteral("  MF  ") + GetText(1142)) << "only the codes the table holds";
    const QStringList closing = {QString(), QString(), QStringLiteral(" ") + GetText(1089), QString()};
    EXPECT_EQ(lines.mid(after + 14), closing);
}

TEST_F(GrossErrorAnalysis, WithoutAGrossErrorThereIsNoSuspect)
{
    solve();
    ASSERT_LE(gSolver.SumSquares, gSolver.QminCritical);
    Table2D<QString> table;
    EXPECT_EQ(AnalGErr(report(), table), kNoGrossError);
    EXPECT_EQ(table.Upper1(), 0);
    EXPECT_EQ(table(0, 0), QString());
    QStringList lines = linesOf(report());
    EXPECT_EQ(lines.mid(lines.size() - 7),
              QStringList({QStringLiteral(" ") + GetText(1036),
                           QStringLiteral(" ") + QString(GetText(1036).size(), QLatin1Char('=')), QString(), QString(),
                           QString(), QStringLiteral(" ") + GetText(1089), QString()}));

    // The unattended log has no QMIN test: it says that nobody is suspect.
    gAppState.AutomaticMode = true;
    const QString log = folder_ + QStringLiteral("MASSBAL.GER");
    ASSERT_TRUE(QFile(log).open(QIODevice::WriteOnly));
    EXPECT_EQ(AnalGErr(log, table), kNoSuspectFound);
    lines = linesOf(log);
    EXPECT_EQ(lines, QStringList({QStringLiteral(" ") + GetText(543), QStringLiteral(" ") + GetText(601), QString(),
                                  QString(), QStringLiteral(" ") + GetText(1089), QString()}));
}

TEST_F(GrossErrorAnalysis, TheUnattendedLogKeepsTheFiveLargest)
{
    // A level of 0 and gross errors everywhere: every stream is a suspect.
    gTask.Streams.MeasuredValue[FEED] = 130;
    gTask.Streams.MeasuredValue[TOB] = 20;
    gTask.Streams.MeasuredValue[PRODUCT] = 70;
    solve();
    gSolver.GrossErrorLevel = 0;
    Table2D<QString> all;
    ASSERT_EQ(AnalGErr(report(), all), kGrossErrorReportWritten);
    ASSERT_GT(all.Upper1(), 4) << "more suspects than the log keeps";

    gAppState.AutomaticMode = true;
    const QString log = folder_ + QStringLiteral("MASSBAL.GER");
    QFile(log).open(QIODevice::WriteOnly);
    Table2D<QString> kept;
    ASSERT_EQ(AnalGErr(log, kept), kGrossErrorReportWritten);
    ASSERT_EQ(kept.Upper1(), 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kept(i, 0), all(all.Upper1() - 4 + i, 0)) << i;

    const QStringList lines = linesOf(log);
    EXPECT_EQ(lines[0], QStringLiteral(" S u s p e c t   m e a s u r e m e n t s")) << "no title in the log";
    // Title and table, the levels, the column legend, the code legend, two empty lines.
    EXPECT_EQ(lines.size(), 2 + 2 + 5 + 4 + 8 + 1 + 1 + 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({QStringLiteral("  MF  ") + GetText(1142), QString(), QString()}));
}

TEST_F(GrossErrorAnalysis, ARunTimeErrorEndsTheAnalysis)
{
    gTask.Streams.MeasuredValue[FEED] = 130;
    solve();
    const TaskModel solved = gTask;

    // A report that cannot be written.
    Table2D<QString> table;
    EXPECT_EQ(AnalGErr(folder_ + QStringLiteral("NO/SUCH/REPORT.GER"), table), -75);
    EXPECT_EQ(table(0, 0), QString());
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("AnalGErr")));

    // A flow unit without a conversion: the report ends with the interruption.
    gTask.Units.FlowRate = QStringLiteral("BUCKETS/FORTNIGHT");
    gTask.Units.Mass = QStringLiteral("BUCKETS");
    EXPECT_EQ(AnalGErr(report(), table), -11);
    EXPECT_EQ(table.Upper1(), 0);
    EXPECT_EQ(table(0, 0), QString()) << "no suspect is handed on";
    const QStringList lines = linesOf(report());
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({QStringLiteral(" ") + GetText(1163), QString()}));
    EXPECT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(test::recorder().busyCalls.back(), false) << "the pointer is restored";
    gTask = solved;
}

TEST_F(GrossErrorAnalysis, KindLegendListsTheCodesOfTheColumn)
{
    Table2D<QString> table(2, 9);
    table(0, 0) = QStringLiteral("  MF  FEED");
    table(1, 0) = QStringLiteral("  T   T1");
    table(2, 0) = QStringLiteral("  MF  PRODUCT");
    Table2D<QString> legend;
    BuildKindLegend(table, 0, legend);
    ASSERT_EQ(legend.Upper1(), kKindLegendRows - 1);
    EXPECT_EQ(legend(0, 0), QStringLiteral("MF  "));
    EXPECT_EQ(legend(1, 0), QStringLiteral("T   "));
    EXPECT_EQ(legend(1, 1), GetText(134));
    EXPECT_EQ(legend(2, 0), QString()) << "M is not listed for MF rows";

    table(1, 0) = QStringLiteral("  M   STOCK");
    BuildKindLegend(table, 0, legend);
    EXPECT_EQ(legend(0, 0), QStringLiteral("MF  "));
    EXPECT_EQ(legend(1, 0), QStringLiteral("M   "));
    EXPECT_EQ(legend(1, 1), GetText(1805));
}

// The command of the Calculation menu around the analysis.
class GrossErrorCommand : public GrossErrorAnalysis {
protected:
    void SetUp() override
    {
        GrossErrorAnalysis::SetUp();
        gTask.Streams.MeasuredValue[FEED] = 130;
        ASSERT_EQ(RunBase(), 0);
        ASSERT_TRUE(RunSolved());
        gRunFiles.GrossErrorReport = report();
        gSolver.GrossErrorLevel = 0.5;
        taskBefore_ = gTask;
        test::recorder().clear();
    }
    // The task is as before the command; the level chosen stays the last
    // level set.
    void expectRestored(double level)
    {
        EXPECT_EQ(gTask, taskBefore_);
        EXPECT_EQ(gSolver.GrossErrorLevel, level);
        EXPECT_EQ(gGridData.Upper1(), 0);
        EXPECT_EQ(gGridData.Upper2(), 0);
        EXPECT_EQ(gGridChanged, 0);
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& m : test::recorder().shown)
            texts << m.text;
        return texts;
    }

    TaskModel taskBefore_;
};

TEST_F(GrossErrorCommand, AsksForTheLevelShowsTheReportAndOffersTheElimination)
{
    QString offered;
    grossErrorWindows().pickLevel = [&offered](const QString& current) {
        offered = current;
        return std::optional<QString>(QStringLiteral("0.01"));
    };
    int eliminations = 0;
    grossErrorWindows().showElimination = [&eliminations] {
        ++eliminations;
        EXPECT_EQ(gGridData(gGridData.Upper1(), 0), QStringLiteral("  MF  FEED")) << "the suspects are handed over";
        EXPECT_EQ(gTask, gTaskSolvedInternal) << "the window works on the solved copy";
    };
    EXPECT_EQ(RunGErr(-1, gGridData), kGrossErrorReportWritten);
    EXPECT_EQ(offered, QStringLiteral("0.001"));
    EXPECT_EQ(eliminations, 1);
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(1186) + QLatin1Char('\n') + GetText(1187));
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(linesOf(report()).contains(QStringLiteral(" ") + GetText(1532) + QStringLiteral(" >=  .01")));
    expectRestored(0.01);
}

TEST_F(GrossErrorCommand, AnAcceptedEliminationKeepsTheChangedTask)
{
    grossErrorWindows().pickLevel = [](const QString&) { return std::optional<QString>(QStringLiteral("0.001")); };
    grossErrorWindows().showElimination = [] {
        gTask.Streams.Type[FEED] = QStringLiteral("N");
        gTask.Solved = 0;
        gGridChanged = -1;
    };
    int refreshed = 0;
    grossErrorWindows().refreshMainWindow = [&refreshed] { ++refreshed; };
    EXPECT_EQ(RunGErr(-1, gGridData), kGrossErrorReportWritten);
    EXPECT_EQ(gTask.Streams.Type[FEED], QStringLiteral("N"));
    EXPECT_EQ(gTaskSaved, gTask);
    EXPECT_EQ(gTaskSolved, gTaskEmpty);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(gGridChanged, 0);
}

TEST_F(GrossErrorCommand, StopsWithoutAnAnalysis)
{
    struct Case {
        const char* what;
        bool picker;
        std::optional<QString> answer;
        bool grossError;
        QString message;
        int beeps;
    };
    const Case cases[] = {
        {"the level picker is not built", false, {}, true, "Choosing the gross error level is not available in this build.", 0},
        {"the picker was cancelled", true, std::nullopt, true, {}, 0},
        {"the level is no number", true, QStringLiteral("abc"), true, {}, 1},
        {"QMIN is not above 1: no picker", true, QStringLiteral("0.001"), false, GetText(1037), 0},
    };
    for (const Case& c : cases) {
        test::recorder().clear();
        QFile::remove(report());
        int asked = 0;
        grossErrorWindows().pickLevel = nullptr;
        if (c.picker)
            grossErrorWindows().pickLevel = [&asked, &c](const QString&) {
                ++asked;
                return c.answer;
            };
        const EquationSystem solved = gSolver;
        if (!c.grossError)
            gSolver.SumSquares = gSolver.QminCritical;
        EXPECT_EQ(RunGErr(-1, gGridData), 0) << c.what;
        EXPECT_FALSE(QFile::exists(report())) << c.what;
        EXPECT_EQ(shownTexts(), c.message.isEmpty() ? QStringList() : QStringList {c.message}) << c.what;
        EXPECT_EQ(test::recorder().beeps, c.beeps) << c.what;
        EXPECT_EQ(asked, c.picker && c.grossError ? 1 : 0) << c.what;
        EXPECT_EQ(gTask, taskBefore_) << c.what;
        EXPECT_EQ(gSolver.GrossErrorLevel, 0.5) << c.what << ": no level was taken";
        gSolver = solved;
    }
}

TEST_F(GrossErrorCommand, UnattendedItAnalysesAtTheDefaultLevelAndShowsNothing)
{
    gAppState.LibraryMode = true;
    EXPECT_EQ(RunGErr(-1, gGridData), kGrossErrorReportWritten);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
    const QStringList lines = linesOf(report());
    EXPECT_TRUE(lines.contains(QStringLiteral(" ") + GetText(1532) + QStringLiteral(" >=  .001")));
    expectRestored(0.001);
}

}  // namespace
}  // namespace voran
