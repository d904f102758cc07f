// Tag cells read from registered sources through a fake reader that records
// every read: which times, intervals and layouts each code asks for, and
// what reaches the book.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/date_text.h"
#include "reports/cells/tag_cells.h"
#include "sources/source_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace voran;

namespace {

const QDate kFirst(2024, 1, 1);

QDateTime Time(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC);
}

struct Read {
    int source;
    QString tag;
    QString time;  // "dd.mm.yyyy hh:nn"
    bool raw;
    bool subHourly;
    QString method;
    int period;  // the task's balancing period during the read
};

class TagCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCodeCells();
        ClearModel();
        gTask.BalancingPeriod = 15;
        saved_ = gSources;
        gSources = SourceTable();
        gSources.Entries.resize(4);
        gSources.AllocCount = gSources.Count = 3;
        // A daily source of the common layout, a daily one of one row per
        // tag and day, and one with ten values per hour in such rows.
        const struct {
            const char* id;
            int fmt, basis;
        } sources[] = {{"SRC1", 0, 0}, {"ROWS", 1, 0}, {"TENS", 1, 4}};
        for (int i = 1; i <= 3; ++i) {
            gSources[i].ID = QString::fromLatin1(sources[i - 1].id);
            gSources[i].FMT = sources[i - 1].fmt;
            gSources[i].BASIS = sources[i - 1].basis;
        }
        tagCellReading().ReadValue = [this](int source, const QString& tag, double time, bool raw, bool subHourly,
                                         const QString& method, QString& value, QStringList& values) {
            reads_.push_back({source, tag, FormatDateTime16(time), raw, subHourly, method, gTask.BalancingPeriod});
            if (tag == QLatin1String("BOOM"))
                throw std::runtime_error("source gone");
            if (tag == QLatin1String("FI999"))
                return false;
            if (gSources[source].FMT == 1) {
                for (int k = 1; k <= 240; ++k)
                    values << QString::number(k);
                value = QStringLiteral("1");
                return true;
            }
            value = tag == QLatin1String("FI101") ? QStringLiteral("24") : QStringLiteral("Closed");
            return true;
        };
        tagCellReading().TagUnit = [](int, const QString&, QString& unit) {
            unit = QStringLiteral("T/H");
            return true;
        };
        context_.TaskFolder = QStringLiteral("/data/tasks/");
        context_.TaskName = QStringLiteral("PLANT");
        run_.UserId = QStringLiteral("ANNA");
    }
    void TearDown() override
    {
        tagCellReading() = TagCellReading {};
        ClearCodeCells();
        ClearModel();
        gSources = std::move(saved_);
    }

    // Parses the texts into column C from row 2 and evaluates the S cells
    // over the period.
    void Evaluate(const QStringList& texts, const ReportPeriod& period)
    {
        for (int i = 0; i < texts.size(); ++i)
            grid_.SetValue({0, i + 2, 3}, texts[i]);
        ParseCodeCellsOfBook(grid_, context_);
        run_.Period = period;
        EvaluateTagCells(gCodeCells, run_);
    }
    QVariant At(int row, int column) const { return grid_.CellValue({0, row, column}); }

    SourceTable saved_;
    MemoryCellGrid grid_;
    CodeCellContext context_;
    ReportCellRun run_;
    std::vector<Read> reads_;
};

}  // namespace

TEST_F(TagCells, AClosingDayValueIsOneDailyReadAtMidnightAfterTheDay)
{
    Evaluate({"#S:RDA:SRC1:FI101:2#"}, MakeReportPeriod(Time(kFirst, 0), Time(kFirst.addDays(4), 23)));
    ASSERT_EQ(reads_.size(), 1u);
    EXPECT_EQ(reads_[0].time, "06.01.2024 00:00");
    EXPECT_EQ(reads_[0].period, 1440);
    EXPECT_EQ(reads_[0].method, "AVG");
    EXPECT_FALSE(reads_[0].raw);
    EXPECT_FALSE(reads_[0].subHourly);
    EXPECT_EQ(At(2, 3), QVariant(48.0));
    EXPECT_EQ(gTask.BalancingPeriod, 15);
    EXPECT_EQ(gCodeCells[0].Kind, u' ');
}

TEST_F(TagCells, AStockOnADailySourceIsTheLastValueBeforeTheClosingDay)
{
    Evaluate({"#S:RSC:SRC1:LI200#"}, MakeReportPeriod(Time(kFirst, 0), Time(kFirst.addDays(2), 23)));
    ASSERT_EQ(reads_.size(), 1u);
    EXPECT_EQ(reads_[0].time, "03.01.2024 00:00");
    EXPECT_TRUE(reads_[0].raw);
    EXPECT_EQ(At(2, 3), QVariant("Closed"));  // a text goes in as it is
}

TEST_F(TagCells, HourlyValuesOfASourceOfDailyRowsAreNotRead)
{
    Evaluate({"#S:+^RDA24:ROWS:FI101#"}, MakeReportPeriod(Time(kFirst, 0), Time(kFirst.addDays(1), 23)));
    EXPECT_TRUE(reads_.empty());
    for (int row = 2; row < 2 + 48; ++row)
        ASSERT_EQ(At(row, 3), QVariant("N")) << row;
    EXPECT_FALSE(At(50, 3).isValid());
}

TEST_F(TagCells, TenValuesAnHourAreReducedToHours)
{
    Evaluate(
        {"#S:+>RDA24:TENS:FI101#", "#S:+>RDX24:TENS:FI101#"}, MakeReportPeriod(Time(kFirst, 0), Time(kFirst, 23)));
    ASSERT_EQ(reads_.size(), 2u);
    EXPECT_EQ(reads_[0].time, "02.01.2024 00:00");
    EXPECT_TRUE(reads_[0].subHourly);
    EXPECT_EQ(At(2, 3), QVariant(5.5));  // values 1 to 10
    EXPECT_EQ(At(2, 26), QVariant(235.5));
    EXPECT_EQ(At(3, 3), QVariant(10.0));
}

TEST_F(TagCells, ReadsThatFindNothingWriteNoValue)
{
    // A pair whose second tag has no values; a source that is not registered
    // (still evaluated beside a registered one); a placed series of a tag
    // without values.
    Evaluate({"#S:RDA:SRC1:FI101|FI999>5#", "#S:RDA:NOPE:FI101#", "#S:+>RDA:SRC1:FI999#"},
        MakeReportPeriod(Time(kFirst, 0), Time(kFirst.addDays(1), 23)));
    EXPECT_EQ(At(2, 3), QVariant("*"));
    EXPECT_EQ(At(3, 3), QVariant("*"));
    EXPECT_EQ(At(4, 3), QVariant("N"));
    EXPECT_EQ(At(4, 4), QVariant("N"));
    for (const Read& r : reads_)
        EXPECT_EQ(r.source, 1);
}

TEST_F(TagCells, ASumOfARateIsTheAmountOverThePeriod)
{
    Evaluate({"#S:RPS:SRC1:FI101#"}, MakeReportPeriod(Time(kFirst, 0), Time(kFirst.addDays(2), 23)));
    ASSERT_EQ(reads_.size(), 3u);
    EXPECT_EQ(reads_[2].time, "04.01.2024 00:00");
    EXPECT_NEAR(At(2, 3).toDouble(), 3 * 24 * 24.0, 1e-9);  // 24 T/H over three days
}

TEST_F(TagCells, TheBalancingPeriodComesBackWhenAReadFails)
{
    EXPECT_THROW(
        Evaluate({"#S:+>RDA24:SRC1:BOOM#"}, MakeReportPeriod(Time(kFirst, 0), Time(kFirst, 23))), std::runtime_error);
    ASSERT_EQ(reads_.size(), 1u);
    EXPECT_EQ(reads_[0].period, 60);
    EXPECT_EQ(gTask.BalancingPeriod, 15);
}
