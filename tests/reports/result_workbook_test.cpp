// The result workbook of a solved task, written through the generic export
// and read back through the program's own reader.
#include "reports/result_workbook.h"
#include "reports/result_tables.h"

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/result_codes.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_package.h"
#include "core/xlsx/xlsx_reader.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace voran {
namespace {

// The mass-balance example: FEED, TOA, TOB, FROMA, FROMB, PRODUCT.
enum Stream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

class ResultWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("result_workbook"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        gFolders.UserPrint = folder_;
        kept_ = SetExportOpener([this](const QString& path) { opened_ << path; });
        gTask.Streams.MaxError[FEED] = -2;  // 2 % of the value
        gTask.Streams.Type[PRODUCT] = QStringLiteral("F");
        gTask.Streams.Type[TOB] = QStringLiteral("N");
    }
    void TearDown() override { SetExportOpener(kept_); }

    // The workbook written and opened, read back.
    QList<XlsxSheet> write()
    {
        const QString path = SolverReportToExcel();
        EXPECT_EQ(opened_, QStringList {path});
        QList<XlsxSheet> book;
        QString error;
        EXPECT_TRUE(ReadXlsxWorkbook(path, book, &error)) << error.toStdString();
        return book;
    }

    static QStringList names(const QList<XlsxSheet>& book)
    {
        QStringList list;
        for (const XlsxSheet& sheet : book)
            list << sheet.name;
        return list;
    }

    // The table rows below the column titles (row 7), as texts.
    static QList<QStringList> rows(const XlsxSheet& sheet)
    {
        QList<QStringList> list;
        for (const QVariantList& row : sheet.rows.mid(7)) {
            QStringList cells;
            for (const QVariant& cell : row)
                cells << cell.toString();
            list << cells;
        }
        return list;
    }

    static QStringList row(const XlsxSheet& sheet, const QString& name)
    {
        for (const QStringList& cells : rows(sheet))
            if (cells.value(0) == name)
                return cells;
        return {};
    }

    QString folder_;
    QStringList opened_;
    ExportOpener kept_;
};

TEST_F(ResultWorkbookTest, StreamsOnlyGiveStreamsQualityAndGeneralData)
{
    ASSERT_EQ(RunBase(), 0);
    const QList<XlsxSheet> book = write();
    ASSERT_EQ(names(book), (QStringList {"MF", "QMIN", "GD"}));
    const XlsxSheet& mf = book[0];
    EXPECT_EQ(mf.rows.value(6).value(0).toString(), GetText(132));
    EXPECT_EQ(mf.rows.value(6).value(9).toString(), GetText(1667));
    // Maximum errors: relative, fixed and unmeasured; no export target, no
    // export tags.
    const QStringList feed = row(mf, QStringLiteral("FEED"));
    ASSERT_FALSE(feed.isEmpty());
    EXPECT_EQ(feed.value(4), QStringLiteral("2%"));
    EXPECT_EQ(feed.value(9), QString());
    EXPECT_EQ(row(mf, QStringLiteral("PRODUCT")).value(4), QStringLiteral("0"));
    EXPECT_EQ(row(mf, QStringLiteral("TOB")).value(4), QString());
    // The numbers are stored as the listing rounds them, with at most 15
    // digits and no digits of a binary fraction.
    QByteArray xml;
    ASSERT_TRUE(ReadXlsxPart(opened_.value(0), QStringLiteral("xl/worksheets/sheet1.xml"), xml));
    const QRegularExpression number(QStringLiteral("<v>([-+.0-9]+)(?:[eE][-+]?[0-9]+)?</v>"));
    int numbers = 0;
    for (auto it = number.globalMatch(QString::fromUtf8(xml)); it.hasNext(); ++numbers) {
        const QRegularExpressionMatch match = it.next();
        QString digits = match.captured(1);
        digits.remove(QRegularExpression(QStringLiteral("[-+.]")));
        EXPECT_LE(digits.size(), 15) << match.captured(0).toStdString();
    }
    EXPECT_GT(numbers, 12);
    // The quality sheet: result text, type, value and export tag.
    const XlsxSheet& qmin = book[1];
    EXPECT_EQ(qmin.rows.value(6).value(3).toString(), GetText(1667));
    EXPECT_EQ(qmin.rows.value(7).value(0).toString(), GetResultCodeText(1));
    EXPECT_EQ(qmin.rows.value(7).value(1).toString(), QStringLiteral("N"));
    EXPECT_EQ(qmin.rows.value(7).value(2).typeId(), int(QMetaType::Double));
    // The general data: label, "NO" and value; the task title at the end.
    const XlsxSheet& general = book[2];
    EXPECT_EQ(general.rows.value(6).value(0).toString(), GetText(124));
    EXPECT_FALSE(row(general, GetText(886)).isEmpty());
}

TEST_F(ResultWorkbookTest, ConcentrationsOfTwoComponentsFollowEachOther)
{
    ASSERT_EQ(RunBase(), 0);
    gTask.Components.Count = 2;
    ResizeModelArrays();
    gTask.Components.Name[1] = QStringLiteral("A");
    gTask.Components.Name[2] = QStringLiteral("B");
    gSolver.ComponentBalance = 1;
    const QList<XlsxSheet> book = write();
    ASSERT_EQ(names(book), (QStringList {"MF", "C<S>", "QMIN", "GD"}));
    const QList<QStringList> table = rows(book[1]);
    QStringList first;
    for (const QStringList& cells : table)
        first << cells.value(0);
    const QStringList streams {"FEED", "TOA", "TOB", "FROMA", "FROMB", "PRODUCT"};
    QStringList expected;
    for (const QString& component : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (const QString& stream : streams)
            expected << component + QStringLiteral(" <") + stream + QLatin1Char('>');
        expected << QString();
    }
    // Rows in the order of the item list, which sorts the streams by name.
    std::sort(expected.begin(), expected.begin() + 6);
    std::sort(expected.begin() + 7, expected.begin() + 13);
    // The empty row after B ends the sheet, so the file holds no trace of it.
    expected.removeLast();
    EXPECT_EQ(first.mid(0, expected.size()), expected);
}

TEST_F(ResultWorkbookTest, NothingWithoutASolution)
{
    gTask.Solved = 0;
    const int beeps = test::recorder().beeps;
    EXPECT_EQ(SolverReportToExcel(), QString());
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
}

// The general data show the start of the balancing period, also after a
// calculation without stock streams, which leaves the period's end in
// BalanceStart: daily from 06:00, hourly, and periods that end at or cross
// midnight, with and without a stock stream.
TEST_F(ResultWorkbookTest, TheGeneralDataShowTheStartOfTheBalancingPeriod)
{
    const auto shownStart = [] {
        const Table2D<QString> all = ResultsToExcel2();
        const QString label = GetText(2087) + QStringLiteral(" (start)");
        for (int r = 0; r <= all.Upper1(); ++r)
            if (all.At(r, 0) == QLatin1String("GD") && all.At(r, 2) == label)
                return all.At(r, 6);
        return QStringLiteral("no row");
    };
    struct Case {
        const char* end;
        int period;
        const char* start;
    };
    const Case cases[] = {
        {"02.01.2024 06:00", 1440, "2024-01-01 06:00:00"},
        {"01.01.2024 24:00", 1440, "2024-01-01 00:00:00"},
        {"02.01.2024 00:00", 60, "2024-01-01 23:00:00"},
        {"01.01.2024 15:00", 60, "2024-01-01 14:00:00"},
        {"02.01.2024 02:00", 480, "2024-01-01 18:00:00"},
    };
    ASSERT_GT(gTask.Stock.size(), TOB);
    for (const bool stock : {false, true}) {
        for (const Case& c : cases) {
            gTask.Stock[TOB] = 0;
            gTask.BalanceEnd = QString::fromLatin1(c.end);
            gTask.BalancingPeriod = c.period;
            ASSERT_EQ(RunBase(), 0) << c.end;
            // What the calculation leaves for a task whose stream TOB is a
            // stock stream.
            if (stock) {
                gTask.Stock[TOB] = 1;
                GetIntervalSeconds(gTask.BalanceStart);
            }
            EXPECT_EQ(shownStart(), QString::fromLatin1(c.start)) << c.end << " " << c.period << " " << stock;
        }
    }
    gTask.Stock[TOB] = 0;
    // A task without a balancing period shows no start.
    gTask.BalanceEnd.clear();
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(shownStart(), QString());
}

}  // namespace
}  // namespace voran
