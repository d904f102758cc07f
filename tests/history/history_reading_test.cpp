// Reading stored values back as time series, on the task's own file and on a
// shared server history: trend points newest first with the range's last
// period included, the QMIN filter, the value kinds, measured values of
// unmeasured variables, conversion into the task's current units, and the
// report arrays of the history workbooks with their growth and the
// alignment onto the period grid.

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/units/task_units.h"
#include "core/util/date_text.h"
#include "history/hist_setup_request.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/history_reading.h"
#include "history/trend_request.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Row;

const double kDay1 = DateSerial(2024, 3, 1);

double Hour(int h)
{
    return kDay1 + h / 24.0;
}

void UseUnits()
{
    gTask.Units = TaskUnits {};
    gTask.Units.FlowRate = QStringLiteral("KG/S");
    gTask.Units.Temperature = QStringLiteral("C");
    gTask.Units.Concentration = QStringLiteral("%");
    InitTaskUnits(gTask);
}

HistValueRow Typed(HistValueRow row, const QString& type, const QString& unit)
{
    row.Type = type;
    row.Unit = unit;
    return row;
}

class HistoryReading : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        test::HistoryBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UseUnits();
        // Six hours. The flow FEED (MF 1) is stored in T/H with measured
        // 10+h and reconciled 20+h; stream 2 only at even hours. The
        // unmeasured temperature (type N) has a reconciled value at even
        // hours only. QMIN is 0.5 up to hour 3, 2 at hour 4, and hour 5 has
        // no QMIN row (stored with measured values only).
        for (int h = 0; h < 6; ++h) {
            HistRows rows {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QString(), 3.6 * (10 + h),
                               h < 5 ? QVariant(3.6 * (20 + h)) : QVariant()),
                           Typed(Row(QStringLiteral("T"), 1, 0, QStringLiteral("T1"), QString(), 50 + h,
                                     h % 2 == 0 && h < 5 ? QVariant(60 + h) : QVariant()),
                                 QStringLiteral("N"), QStringLiteral("C")),
                           Typed(Row(QStringLiteral("IMB"), 3, 1, QStringLiteral("N3"), QString(), 3.6 * h, 7.2 * h),
                                 QStringLiteral("M"), QStringLiteral("T/H")),
                           Typed(Row(QStringLiteral("IMB"), 3, 2, QStringLiteral("N3"), QString(), 1.5, 2.5),
                                 QStringLiteral("M"), QStringLiteral("%")),
                           Typed(Row(QStringLiteral("V"), 1, 0, QStringLiteral("AUX"), QString(), 36.0, 72.0),
                                 QStringLiteral("M"), QStringLiteral("T/H")),
                           Typed(Row(QStringLiteral("C"), 1, 1, QStringLiteral("FEED"), QString(), 40.0, 41.0),
                                 QStringLiteral("M"), QStringLiteral("%")),
                           Typed(Row(QStringLiteral("C"), 1, 2, QStringLiteral("FEED"), QString(), 60.0, 59.0),
                                 QStringLiteral("M"), QStringLiteral("%"))};
            if (h % 2 == 0)
                rows.append(Row(QStringLiteral("MF"), 2, 0, QStringLiteral("PROD"), QString(), 3.6 * h));
            if (h < 5)
                rows.append(Typed(Row(QStringLiteral("QMIN"), 1, 0, QStringLiteral("QMIN"), QString(), QVariant(),
                                      h < 4 ? 0.5 : 2.0),
                                  QStringLiteral("N"), QString()));
            store(Hour(h), 60, rows);
        }
        // A daily period of the same variable is no period of the hourly task.
        store(kDay1, 1440, {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QString(), 1.0, 2.0)});
        gTask.BalancingPeriod = 60;
        gHistRequest = HistSetupRequest {};
        gHistRequest.ValueKind = 2;
        ResetTrendRequest();
    }

    void TearDown() override
    {
        ResetTrendRequest();
        gHistRequest = HistSetupRequest {};
        test::HistoryBackendTest::TearDown();
    }

    // The points of a fresh series read over hours `from`..`to`.
    QList<TrendPoint> trend(const QString& kind, int item, int subItem, int from, int to, double limit = 0)
    {
        ResetTrendRequest();
        AddTrendSeries(ParseKind(kind), item, subItem);
        ReadForTrend(Hour(from), Hour(to), limit, gHistRequest.ValueKind, gTrendSeries[0]);
        EXPECT_EQ(gTrendSeries[0].PointCount, gTrendSeries[0].Points.size());
        return gTrendSeries[0].Points;
    }
};

QList<double> DatesOf(const QList<TrendPoint>& points)
{
    QList<double> dates;
    for (const TrendPoint& p : points)
        dates.append(p.Date);
    return dates;
}

// Cells as text: numbers to 6 digits, "-" for nothing.
QString Cell(const QVariant& v)
{
    return v.isValid() ? QString::number(v.toDouble(), 'g', 6) : QStringLiteral("-");
}

QStringList Cells(const QList<TrendPoint>& points, bool measured)
{
    QStringList cells;
    for (const TrendPoint& p : points)
        cells.append(Cell(measured ? p.Measured : p.Reconciled));
    return cells;
}

TEST_P(HistoryReading, TrendPointsComeNewestFirstWithTheRangesLastPeriod)
{
    const QList<TrendPoint> points = trend(QStringLiteral("MF"), 1, 0, 1, 4);
    EXPECT_EQ(DatesOf(points), (QList<double> {Hour(4), Hour(3), Hour(2), Hour(1)}));
    ASSERT_EQ(points.size(), 4);
    // Minutes from each period start to the end of the range.
    EXPECT_EQ(points.at(0).Time, 0);
    EXPECT_EQ(points.at(3).Time, 180);
    // Stored in T/H, read in the task's kg/s.
    EXPECT_EQ(Cells(points, true), (QStringList {"14", "13", "12", "11"}));
    EXPECT_EQ(Cells(points, false), (QStringList {"24", "23", "22", "21"}));
    // A kind S series reads the stream's own code.
    gTask.Streams.Count = 1;
    gTask.Energy = {0, 0};
    gTask.Stock = {0, 0};
    EXPECT_EQ(DatesOf(trend(QStringLiteral("S"), 1, 0, 0, 5)).size(), 6);
    EXPECT_FALSE(gHistoryDb.HistoryOpen) << "the read closes the history";
}

TEST_P(HistoryReading, TheQminLimitKeepsOnlyPeriodsWithinIt)
{
    // Hour 4 exceeds the limit and hour 5 has no QMIN row.
    EXPECT_EQ(DatesOf(trend(QStringLiteral("MF"), 1, 0, 0, 5, 1)),
              (QList<double> {Hour(3), Hour(2), Hour(1), Hour(0)}));
    EXPECT_EQ(DatesOf(trend(QStringLiteral("MF"), 1, 0, 0, 5, 2)).size(), 5);
    EXPECT_EQ(DatesOf(trend(QStringLiteral("MF"), 1, 0, 0, 5, 0.1)).size(), 0);
}

TEST_P(HistoryReading, ValueKindsAndMeasuredValuesOfUnmeasuredVariables)
{
    // Type N: the measured value stays only where no reconciled one exists.
    QList<TrendPoint> points = trend(QStringLiteral("T"), 1, 0, 0, 5);
    EXPECT_EQ(Cells(points, true), (QStringList {"55", "-", "53", "-", "51", "-"}));
    EXPECT_EQ(Cells(points, false), (QStringList {"-", "64", "-", "62", "-", "60"}));
    gHistRequest.ValueKind = 0;  // measured only
    points = trend(QStringLiteral("MF"), 1, 0, 4, 5);
    EXPECT_EQ(Cells(points, true), (QStringList {"15", "14"}));
    EXPECT_EQ(Cells(points, false), (QStringList {"-", "-"}));
    gHistRequest.ValueKind = 1;  // reconciled only
    points = trend(QStringLiteral("MF"), 1, 0, 4, 5);
    EXPECT_EQ(Cells(points, true), (QStringList {"-", "-"}));
    EXPECT_EQ(Cells(points, false), (QStringList {"-", "24"}));
}

TEST_P(HistoryReading, RelativeImbalancesAndAuxiliaryValuesAreNotConverted)
{
    EXPECT_EQ(Cells(trend(QStringLiteral("IMB"), 3, 1, 2, 2), false), QStringList {"4"});
    EXPECT_EQ(Cells(trend(QStringLiteral("IMB"), 3, 2, 2, 2), false), QStringList {"2.5"});
    EXPECT_EQ(Cells(trend(QStringLiteral("V"), 1, 0, 2, 2), true), QStringList {"36"});
}

TEST_P(HistoryReading, AHistoryThatCannotBeOpenedGivesNoPoints)
{
    CloseHistoryDb(false);
    gTaskFile.Name = QStringLiteral("NOHIST");
    if (shared())
        gHistoryDb.ExistsAtOpen = false;
    EXPECT_TRUE(trend(QStringLiteral("MF"), 1, 0, 0, 5).isEmpty());
}

TEST_P(HistoryReading, WorkbookValuesGoIntoTheirColumnsAndTheArraysGrow)
{
    ResultSheet sheet;
    sheet.ItemMap = {0, 2, 1};  // FEED in column 2, PROD in column 1
    InitReportArrays(1, 1, sheet);
    ReadForExcel(Hour(0), Hour(5), Kind::MF, 0, 0, 0, sheet);
    EXPECT_EQ(sheet.StartDate, Hour(0));
    ASSERT_GE(sheet.MeasuredValues.Upper1(), 5);
    ASSERT_EQ(sheet.MeasuredValues.Upper2(), 2);
    EXPECT_EQ(sheet.PointMinutes.mid(0, 6), (QList<qint64> {0, 60, 120, 180, 240, 300}));
    QStringList feed, prod;
    for (int p = 0; p <= 5; ++p) {
        feed.append(Cell(sheet.MeasuredValues(p, 2)));
        prod.append(Cell(sheet.MeasuredValues(p, 1)));
    }
    EXPECT_EQ(feed, (QStringList {"10", "11", "12", "13", "14", "15"}));
    EXPECT_EQ(prod, (QStringList {"0", "-", "2", "-", "4", "-"}));
    EXPECT_EQ(sheet.MeasuredValues(1, 2).typeId(), QMetaType::Float);
    EXPECT_EQ(sheet.PointDates(3, 2), Hour(3));
    EXPECT_EQ(sheet.PointDates(3, 1), 0);
    EXPECT_EQ(Cell(sheet.ReconciledValues(5, 2)), QStringLiteral("-"));

    // With the QMIN limit only hours 0..3.
    ResultSheet limited;
    limited.ItemMap = {0, 1, 0};
    ReadForExcel(Hour(0), Hour(5), Kind::MF, 0, 0, 1, limited);
    EXPECT_EQ(Cell(limited.MeasuredValues(3, 1)), QStringLiteral("13"));
    EXPECT_EQ(Cell(limited.MeasuredValues(4, 1)), QStringLiteral("-"));
    EXPECT_EQ(limited.MeasuredValues.Upper2(), 1) << "a column of 0 is not wanted";
}

TEST_P(HistoryReading, TheComponentsOfOneStreamArePlacedByTheirNumber)
{
    ResultSheet sheet;
    sheet.ItemMap = {0, 2, 1};  // component 1 in column 2, component 2 in column 1
    ReadForExcel(Hour(2), Hour(3), Kind::C, 1, 0, 0, sheet);
    EXPECT_EQ(Cell(sheet.MeasuredValues(0, 2)), QStringLiteral("40"));
    EXPECT_EQ(Cell(sheet.MeasuredValues(0, 1)), QStringLiteral("60"));
    EXPECT_EQ(Cell(sheet.ReconciledValues(1, 1)), QStringLiteral("59"));
    // The imbalances of one unit selector: the relative ones unconverted.
    ResultSheet percent;
    percent.ItemMap = {0, 0, 0, 1};
    ReadForExcel(Hour(2), Hour(2), Kind::IMB, 0, 2, 0, percent);
    EXPECT_EQ(Cell(percent.ReconciledValues(0, 1)), QStringLiteral("2.5"));
}

INSTANTIATE_TEST_SUITE_P(Backends, HistoryReading,
                         ::testing::Values(test::HistBackend::OwnFile, test::HistBackend::SharedServer),
                         test::HistBackendName);

TEST(HistoryValueConversion, IntoTheTasksCurrentUnits)
{
    const TaskModel saved = gTask;
    gTask = gTaskEmpty;
    UseUnits();
    const struct {
        const char* kind;
        const char* unit;
        double stored;
        double read;
    } cases[] = {
        {"MF", "T/H", 36, 10}, {"IMB", "T/H", 36, 10}, {"IMB", "%", 5, 5},  {"V", "T/H", 36, 36},
        {"T", "K", 300, 26.85}, {"QMIN", "", 0.5, 0.5},  {"MF", "KG/S", 3, 3},
    };
    for (const auto& c : cases) {
        const UnitValue v = ConvertHistValue(ParseKind(QString::fromLatin1(c.kind)), 1, QString::fromLatin1(c.unit), c.stored);
        ASSERT_TRUE(v.ok()) << c.kind << " " << c.unit;
        EXPECT_NEAR(v.value(), c.read, 1e-9) << c.kind << " " << c.unit;
    }
    EXPECT_FALSE(ConvertHistValue(Kind::MF, 1, QStringLiteral("XX/S"), 1).ok());
    gTask = saved;
}

// A sheet whose column 1 holds every period, column 2 only hours 1 and 3
// (read into the first two points), column 3 one value at a time no period
// starts and one at hour 2 (read into points 0 and 1).
TEST(ReportGrid, ValuesMoveOntoThePeriodGrid)
{
    const double start = kDay1;
    ResultSheet sheet;
    InitReportArrays(5, 3, sheet);
    sheet.PointMinutes = {0, 60, 120, 180, 0, 0};
    const auto put = [&](int point, int column, double minutes, double value) {
        sheet.MeasuredValues(point, column) = float(value);
        sheet.ReconciledValues(point, column) = float(value + 1);
        sheet.PointDates(point, column) = start + minutes / 1440.0;
    };
    for (int p = 0; p < 4; ++p)
        put(p, 1, 60 * p, 10 + p);
    put(0, 2, 60, 21);
    put(1, 2, 180, 23);
    put(0, 3, 30, 99);
    put(1, 3, 120, 32);
    AlignReportValuesToGrid(start, sheet);

    QStringList rows;
    for (int p = 0; p <= 5; ++p) {
        QStringList cells;
        for (int c = 1; c <= 3; ++c)
            cells.append(Cell(sheet.MeasuredValues(p, c)) + QLatin1Char('/') + Cell(sheet.ReconciledValues(p, c)));
        rows.append(cells.join(QLatin1Char(' ')));
    }
    EXPECT_EQ(rows, (QStringList {"10/11 -/- -/-", "11/12 21/22 -/-", "12/13 -/- 32/33", "13/14 23/24 -/-",
                                  "-/- -/- -/-", "-/- -/- -/-"}));
    EXPECT_EQ(sheet.PointDates(3, 2), start + 180 / 1440.0);
    EXPECT_EQ(sheet.PointDates(0, 2), 0);
    // Cut to the highest point that holds a value.
    EXPECT_EQ(sheet.PointMinutes, (QList<qint64> {0, 60, 120, 180}));
}

}  // namespace
}  // namespace voran
