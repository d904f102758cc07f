// The list of unmeasured variables that a run leaves undetermined, with
// their uses, appended to the run log; and the table of all results it reads.

#include "solver/results/errors_warnings.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "reports/result_tables.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace voran {
namespace {

// The mass-balance example: FEED, TOA, TOB, FROMA, FROMB, PRODUCT between
// the nodes SPLIT, LINEA, LINEB and MIX.
enum Stream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };
enum Node { SPLIT = 1, LINEA, LINEB, MIX };

class ErrorsWarningsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("errors_warnings"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        gSilentRun = false;
        log_ = folder_ + QStringLiteral("/UNOBSERVABLE.LOG");
    }

    // TOA and FROMA unmeasured and MIX not balanced: the four middle streams
    // cannot be told apart.
    void runWithUndeterminedStreams()
    {
        gTask.Nodes.Balancing[MIX] = 0;
        gTask.Streams.Type[TOA] = QStringLiteral("N");
        gTask.Streams.Type[FROMA] = QStringLiteral("N");
        ASSERT_EQ(RunBase(), 0);
        ASSERT_LT(gSolver.ObservableCount, gSolver.UnmeasuredCount);
    }

    QString logText() const { return QString::fromUtf8(test::readFile(log_)); }

    QString folder_;
    QString log_;
};

int rowOf(const Table2D<QString>& table, const QString& kind, const QString& name)
{
    for (int r = 1; r <= table.Upper1(); ++r)
        if (table.At(r, 0) == kind && table.At(r, 1) == name)
            return r;
    return -1;
}

TEST_F(ErrorsWarningsTest, UndeterminedStreamsAreListedWithTheirUses)
{
    runWithUndeterminedStreams();
    QFile(log_).open(QIODevice::WriteOnly);
    int code = 7;
    const Table2D<QString> rows = BuildErrorsWarningsText(log_, code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(rows.Upper1() + 1, 4);
    QStringList names;
    for (int r = 0; r <= rows.Upper1(); ++r) {
        EXPECT_EQ(rows.At(r, 0), QStringLiteral("MF"));
        EXPECT_EQ(rows.At(r, 3), QStringLiteral("NN"));
        names << rows.At(r, 1);
    }
    // In the order of the results table: streams sorted by name.
    EXPECT_EQ(names, (QStringList {"FROMA", "FROMB", "TOA", "TOB"}));

    const QStringList lines = logText().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 4), (QStringList {" ", " ", " " + GetText(1029).toUpper(), " "}));
    // Each variable: a blank line, its description underlined, its uses, a
    // blank line. The streams are used by the nodes they join.
    const int at = int(lines.indexOf(QStringLiteral(" Stream 'TOA'  (Splitter to line A)")));
    ASSERT_GT(at, 0) << logText().toStdString();
    EXPECT_EQ(lines.mid(at - 1, 6),
              (QStringList {" ", " Stream 'TOA'  (Splitter to line A)", " " + QString(34, u'-'),
                            " Node SPLIT: outgoing stream:  TOA  (Splitter to line A)",
                            " Node LINEA: incoming stream:  TOA  (Splitter to line A)", " "}));
}

TEST_F(ErrorsWarningsTest, AVariableNothingUsesSaysSo)
{
    runWithUndeterminedStreams();
    // A temperature the solution left undetermined and no part of the task uses.
    gTask.Temperatures.Count = 1;
    ResizeModelArrays();
    gTask.Temperatures.Name[1] = QStringLiteral("T9");
    gTask.Temperatures.Type[1] = QStringLiteral("N");
    gTaskSolved.Temperatures = gTask.Temperatures;
    gTaskSolved.Temperatures.Type[1] = QStringLiteral("NN");
    QFile(log_).open(QIODevice::WriteOnly);
    int code = 0;
    const Table2D<QString> rows = BuildErrorsWarningsText(log_, code);
    ASSERT_EQ(rows.Upper1() + 1, 5);
    EXPECT_EQ(rows.At(0, 0), QStringLiteral("T"));  // temperatures come before streams
    const QStringList lines = logText().split(QStringLiteral("\r\n"));
    const int at = int(lines.indexOf(QRegularExpression(QStringLiteral("^ .*'T9'$"))));
    ASSERT_GT(at, 0) << logText().toStdString();
    EXPECT_EQ(lines.at(at + 2), QStringLiteral(" ") + GetText(1875) + QStringLiteral(" !"));
    EXPECT_EQ(lines.at(at + 3), QStringLiteral(" "));
}

TEST_F(ErrorsWarningsTest, NothingWhenEveryUnmeasuredVariableIsObservable)
{
    ASSERT_EQ(RunBase(), 0);
    ASSERT_EQ(gSolver.UnmeasuredCount, gSolver.ObservableCount);
    QFile(log_).open(QIODevice::WriteOnly);
    int code = 7;
    EXPECT_FALSE(BuildErrorsWarningsText(log_, code).IsCreated());
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(logText().isEmpty());
}

TEST_F(ErrorsWarningsTest, WithoutALogFileTheRowsAreGivenAndNothingIsWritten)
{
    runWithUndeterminedStreams();
    int code = 0;
    EXPECT_EQ(BuildErrorsWarningsText(log_, code).Upper1() + 1, 4);
    EXPECT_FALSE(QFile::exists(log_));
}

TEST_F(ErrorsWarningsTest, ResultsTableOfAStreamsOnlyTask)
{
    gTask.Streams.MaxError[FEED] = -2;  // 2 % of the value
    gTask.Streams.Type[PRODUCT] = QStringLiteral("F");
    ASSERT_EQ(RunBase(), 0);
    const Table2D<QString> all = ResultsToExcel2();
    ASSERT_TRUE(all.IsCreated());
    EXPECT_EQ(all.Upper2(), 10);
    EXPECT_EQ(all.At(0, 1), GetText(1870));
    EXPECT_EQ(all.At(0, 10), GetText(1667));
    // The kinds in their order, and no others: general data, quality, streams.
    QStringList kinds;
    for (int r = 1; r <= all.Upper1(); ++r)
        if (kinds.isEmpty() || kinds.last() != all.At(r, 0))
            kinds << all.At(r, 0);
    EXPECT_EQ(kinds, (QStringList {"GD", "QMIN", "MF"}));
    // Maximum errors: relative, fixed and unmeasured.
    const int feed = rowOf(all, QStringLiteral("MF"), QStringLiteral("FEED"));
    const int product = rowOf(all, QStringLiteral("MF"), QStringLiteral("PRODUCT"));
    const int tob = rowOf(all, QStringLiteral("MF"), QStringLiteral("TOB"));
    ASSERT_GT(feed, 0);
    EXPECT_EQ(all.At(feed, 5), QStringLiteral(" 2%"));
    EXPECT_EQ(all.At(product, 5), QStringLiteral("0"));
    EXPECT_EQ(all.At(tob, 5), QString());
    EXPECT_EQ(all.At(tob, 3).left(1), QStringLiteral("N"));
    // No export target: no export tags.
    EXPECT_EQ(all.At(feed, 10), QString());
    // The quality rows carry their result texts.
    const int qmin = rowOf(all, QStringLiteral("QMIN"), GetText(1585));
    ASSERT_GT(qmin, 0);
    EXPECT_FALSE(all.At(qmin, 2).isEmpty());
}

TEST_F(ErrorsWarningsTest, HeaderOfTheRunLog)
{
    gAppState.LibraryMode = true;
    WriteErrorsWarnings(log_, true, QString());
    QStringList lines = logText().split(QStringLiteral("\r\n"));
    const int at = int(lines.indexOf(QStringLiteral("ERRORS/WARNINGS")));
    ASSERT_GT(at, 0) << logText().toStdString();  // after the title block and balance line
    EXPECT_EQ(lines.at(at + 1), QStringLiteral("==============="));
    EXPECT_EQ(lines.at(at + 2), QString());
    EXPECT_EQ(lines.size(), at + 4);  // the empty line ends with its line break
    // Appending starts with an empty line; an own heading is upper-cased.
    const qint64 before = QFileInfo(log_).size();
    WriteErrorsWarnings(log_, false, QStringLiteral("  Imports"));
    const QString added = logText().mid(int(before));
    EXPECT_TRUE(added.startsWith(QStringLiteral("\r\n"))) << added.toStdString();
    EXPECT_TRUE(added.contains(QStringLiteral("\r\n  IMPORTS\r\n  =======\r\n"))) << added.toStdString();
    // A blank path writes nothing.
    WriteErrorsWarnings(QStringLiteral("  "), true, QString());
    EXPECT_FALSE(QFile::exists(QStringLiteral("  ")));
    gAppState.LibraryMode = false;
}

TEST(FormatMaxError, ByType)
{
    const struct {
        const char* type;
        double value;
        const char* text;
    } cases[] = {
        {"M", 1.5, " 1.5"}, {"M", -2, " 2%"}, {"M", 1e-20, " 0"}, {"F", 3, "0"}, {"N", 3, ""}, {"Z", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMaxError(QString::fromLatin1(c.type), c.value), QString::fromLatin1(c.text))
            << c.type << " " << c.value;
}

}  // namespace
}  // namespace voran
