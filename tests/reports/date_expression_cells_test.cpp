// Date, text and expression cells of a book held in memory: the dates and
// labels of the report period, single and placed, and expressions of the
// equation language evaluated on the loaded task.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "reports/cells/cell_evaluators.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

QDateTime Time(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC);
}

// Code cells written into column C of a book, one a row from row 2, parsed
// as the report run parses them.
class CellBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCodeCells();
        test::recorder().clear();
        context_.TaskFolder = QStringLiteral("/data/tasks/");
        context_.TaskName = QStringLiteral("PLANT");
        run_.UserId = QStringLiteral("ANNA");
        run_.Today = QDate(2024, 2, 9);
    }
    void TearDown() override
    {
        ClearCodeCells();
        ClearModel();
    }

    // Parses the texts into the book; the cell of text i lies at row i + 2.
    void Parse(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            grid_.SetValue({0, i + 2, 3}, texts[i]);
        ParseCodeCellsOfBook(grid_, context_);
    }
    QVariant At(int row, int column) const { return grid_.CellValue({0, row, column}); }

    MemoryCellGrid grid_;
    CodeCellContext context_;
    ReportCellRun run_;
};

}  // namespace

TEST_F(CellBook, DateCellsWriteTheDatesAndTextsOfThePeriod)
{
    run_.Period = MakeReportPeriod(Time(QDate(2024, 1, 1), 0), Time(QDate(2024, 1, 31), 23));
    gTask.BalanceEnd = QStringLiteral("05.01.2024 06:00");
    gTask.BalancingPeriod = 1440;
    Parse({ "#D:DPL#", "#D:DPO#", "#D:DPC#", "#D:DPC+1#", "#D:DR#", "#D:USER#", "#D:BTS#", "#D:AVG#", "#D:NOPE#",
        "#D:DT1#" });
    EvaluateDateCells(gCodeCells, run_);
    EXPECT_EQ(At(2, 3), QVariant(31));
    EXPECT_EQ(At(3, 3), QVariant(QDate(2024, 1, 1)));
    EXPECT_EQ(At(4, 3), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(At(5, 3), QVariant(QDate(2024, 2, 1)));
    EXPECT_EQ(At(6, 3), QVariant(QDate(2024, 2, 9)));
    EXPECT_EQ(At(7, 3), QVariant("ANNA"));
    EXPECT_EQ(At(8, 3), QVariant("[04.01.2024 06:00; 05.01.2024 06:00)"));
    EXPECT_EQ(At(9, 3), QVariant("*"));  // a value code written as a D cell
    EXPECT_EQ(At(10, 3), QVariant("*"));  // not a code at all
    EXPECT_EQ(At(11, 3), QVariant(QDate(2024, 1, 1)));
    for (const ReportCodeCell& cell : gCodeCells)
        EXPECT_EQ(cell.Kind, u' ');

    // A task without a balancing end has no interval.
    ClearCodeCells();
    gTask.BalanceEnd.clear();
    Parse({"#D:BTS#"});
    EvaluateDateCells(gCodeCells, run_);
    EXPECT_EQ(At(2, 3), QVariant("N"));
}

TEST_F(CellBook, DaysArePlacedAcrossAndDown)
{
    const QDate first(2024, 1, 3);
    run_.Period = MakeReportPeriod(Time(first, 0), Time(first.addDays(2), 23));
    Parse({"#D:->DP#", "#D:+>DP#", "#D:DDR#"});
    EvaluateDateCells(gCodeCells, run_);
    // "->DP": the closing day in the code cell, the first day two columns on.
    EXPECT_EQ(At(2, 3), QVariant(first.addDays(2)));
    EXPECT_EQ(At(2, 4), QVariant(first.addDays(1)));
    EXPECT_EQ(At(2, 5), QVariant(first));
    EXPECT_EQ(At(3, 3), QVariant(first));
    EXPECT_EQ(At(3, 5), QVariant(first.addDays(2)));
    EXPECT_FALSE(At(3, 6).isValid());
    // "+^DP" down the rows, over the cells below it.
    EXPECT_EQ(At(4, 3), QVariant(first));
    EXPECT_EQ(At(6, 3), QVariant(first.addDays(2)));
}

TEST_F(CellBook, HourLabelsHeadTheHoursOfTheDayAndOfThePeriod)
{
    const QDate day(2024, 1, 5);
    run_.Period = MakeReportPeriod(Time(day, 6), Time(day, 23));
    Parse({"#D:+>DD24#", "#D:+>DP24#", "#D:->DD24#"});
    EvaluateDateCells(gCodeCells, run_);
    for (int row : {2, 3}) {
        EXPECT_EQ(At(row, 3), QVariant("2024-01-05 06:00:00")) << row;
        EXPECT_EQ(At(row, 20), QVariant("2024-01-05 23:00:00")) << row;
        EXPECT_FALSE(At(row, 21).isValid()) << row;  // 18 labels
    }
    EXPECT_EQ(At(4, 3), QVariant("2024-01-05 23:00:00"));
    EXPECT_EQ(At(4, 20), QVariant("2024-01-05 06:00:00"));

    // Two days from 06:00 to 05:00: the period's 48 hours, the closing day's 6.
    ClearCodeCells();
    grid_ = MemoryCellGrid();
    run_.Period = MakeReportPeriod(Time(day, 6), Time(day.addDays(2), 5));
    Parse({"#D:+>DP24#", "#D:-^DD24#"});
    EvaluateDateCells(gCodeCells, run_);
    EXPECT_EQ(At(2, 3), QVariant("2024-01-05 06:00:00"));
    EXPECT_EQ(At(2, 3 + 47), QVariant("2024-01-07 05:00:00"));
    EXPECT_FALSE(At(2, 3 + 48).isValid());
    EXPECT_EQ(At(3, 3), QVariant("2024-01-07 05:00:00"));
    EXPECT_EQ(At(8, 3), QVariant("2024-01-07 00:00:00"));
}

TEST_F(CellBook, ACellThatRefusesTheValueIsPassedOver)
{
    run_.Period = MakeReportPeriod(Time(QDate(2024, 1, 1), 0), Time(QDate(2024, 1, 3), 23));
    grid_.SetReadOnly({0, 2, 4});
    Parse({"#D:+>DP#"});
    EvaluateDateCells(gCodeCells, run_);
    EXPECT_EQ(At(2, 3), QVariant(QDate(2024, 1, 1)));
    EXPECT_EQ(At(2, 5), QVariant(QDate(2024, 1, 3)));
}

TEST_F(CellBook, ExpressionsAreEvaluatedOnTheLoadedTask)
{
    test::BuildMassBalanceExample();  // stream 1 is FEED, measured 101.2
    gTask.Streams.CalculatedValue[1] = 10;
    gTask.Solved = -1;
    Parse({"#U:[S<FEED>]*2#", "#U:[S<feed>]*2:0#", "#U:[S<FEED>]*(#", "#U:#", "#U:[S<NOPE>]#", "#U:  :1#"});
    const TaskModel before = gTask;
    EvaluateExpressionCells(gCodeCells, run_);
    EXPECT_EQ(At(2, 3), QVariant(20.0));
    EXPECT_NEAR(At(3, 3).toDouble(), 202.4, 1e-9);
    EXPECT_EQ(At(4, 3), QVariant("*"));  // a syntax error
    EXPECT_EQ(At(5, 3), QVariant("N"));  // an empty expression
    EXPECT_EQ(At(6, 3), QVariant("*"));  // a name the task does not hold
    EXPECT_EQ(At(7, 3), QVariant("N"));
    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(test::recorder().shown.empty());
}
