// The value model of tag and variable cells: code periods, condition pairs,
// slots, the reduction of hourly slots, the conversion of rate sums and the
// writing and placement of values in a book held in memory.
#include "reports/cells/value_placement.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Base date of the tests. Expected days are written as offsets from it, so day 1 is offset 0 and
// day 3 is offset 2.
const QDate kDay1(2026, 3, 1);

// Builds the time in UTC, so the computer's time zone cannot shift a day or an hour. The hour has
// to be 0 to 23: QTime(24, 0) is invalid, so an end at midnight is written as hour 0 of the day.
QDateTime At(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC);
}

// A three-day period from 00:00 of day 1 to 23:00 of day 3.
ReportPeriod ThreeDays()
{
    return MakeReportPeriod(At(kDay1, 0), At(kDay1.addDays(2), 23));
}

// The cell gets no Book, so code that writes through it has no worksheet to reach. PlacedCell adds
// the book for the tests that look at written cells.
ReportCodeCell Cell(const QString& code, const QString& tag = QStringLiteral("FI101"), double factor = 1)
{
    ReportCodeCell c;
    c.Kind = u'S';
    c.Code = code;
    c.Location = tag;
    c.Factor = factor;
    c.State = QStringLiteral("E");
    c.Position = 1;
    return c;
}

// The code cell at C5 of a book in memory, holding its code text.
struct PlacedCell {
    // The cell points at this grid, a member of the same object. A copied or moved PlacedCell
    // would still write into the grid of the first one, so each test builds its own in place.
    MemoryCellGrid grid;
    ReportCodeCell cell;
    explicit PlacedCell(const QString& code, double factor = 1) : cell(Cell(code, QStringLiteral("FI101"), factor))
    {
        cell.Book = &grid;
        // Sheet 0, row 5, column 3. Rows and columns count from 1 here, while sheets count from 0.
        cell.Cell = {0, 5, 3};
        // The cell starts with its code text, as in a template. An expected value at C5 therefore
        // proves that the text was replaced.
        grid.SetValue(cell.Cell, QStringLiteral("#S:") + code + QStringLiteral(":P:FI101#"));
    }
    // Reads from sheet 0. Inside the struct this name hides the function At(day, hour) above.
    QVariant At(int row, int column) const { return grid.CellValue({0, row, column}); }
};

// The index in the vector becomes the hour, written without a leading zero ("0", "1", "10"). An
// invalid QVariant still makes a point, one without a value, so later hours keep their place.
Series Hourly(const QDate& day, const std::vector<QVariant>& values)
{
    Series s;
    for (size_t h = 0; h < values.size(); ++h)
        s.push_back({day, QString::number(h), values[h]});
    return s;
}

}  // namespace

TEST(ReportPeriodTest, AnEndAtMidnightClosesAtElevenOfThatDay)
{
    // The end is 00:00 of day 3, yet day 3 counts in full: the closing hour becomes 23 and the day
    // count 3. Taken literally, hour 0 would leave day 3 a single hour.
    const ReportPeriod p = MakeReportPeriod(At(kDay1, 6), At(kDay1.addDays(2), 0));
    EXPECT_EQ(p.ClosingHour(), 23);
    EXPECT_EQ(p.EndDay, kDay1.addDays(2));
    EXPECT_EQ(p.DayCount, 3);
    EXPECT_EQ(p.OpeningHour(), 6);
}

// The code period of each family over the three-day period.
TEST(CodePeriodTest, FollowsTheAnatomyOfTheCode)
{
    struct Row {
        const char* code;
        const char* tag;
        const char* method;
        bool raw;
        int firstDayOffset;  // from day 1
        // Number of days read, starting at the first day.
        int days;
        bool sum;
        bool hourly;
    };
    // Over days 1 to 3 the plain RD codes read only the last day, the RP codes read the whole
    // period, and RSO, RSC1 and RSC read the day before the period, day 2 and day 3. A placement
    // prefix such as +> widens an RD code to the whole period, and the ending 24 makes it hourly.
    // In the last row the condition pair turns RDL from a raw daily read into an hourly one with
    // the method AVG.
    const Row rows[] = {
        {"RDA", "FI1", "AVG", false, 2, 1, false, false},
        {"RDX", "FI1", "MAX", false, 2, 1, false, false},
        {"RDS", "FI1", "AVG", false, 2, 1, true, false},
        {"RDL", "FI1", "", true, 2, 1, false, false},
        {"RPA", "FI1", "AVG", false, 0, 3, false, false},
        {"RPNV", "FI1", "MIN", false, 0, 3, false, false},
        {"RPS", "FI1", "AVG", false, 0, 3, true, false},
        {"RSO", "FI1", "", true, -1, 1, false, false},
        {"RSC1", "FI1", "", true, 1, 1, false, false},
        {"RSC", "FI1", "", true, 2, 1, false, false},
        {"+>RDA24", "FI1", "AVG", false, 0, 3, false, true},
        {"-^RDX", "FI1", "MAX", false, 0, 3, false, false},
        {"+>RDS", "FI1", "AVG", false, 0, 3, true, false},
        {"RDL", "A|B>5", "AVG", false, 2, 1, false, true},
    };
    const ReportPeriod period = ThreeDays();
    for (const Row& row : rows) {
        const CodePeriod cp = GetCodePeriod(Cell(QString::fromLatin1(row.code), QString::fromLatin1(row.tag)), period);
        EXPECT_EQ(cp.Method, QString::fromLatin1(row.method)) << row.code;
        EXPECT_EQ(cp.Raw, row.raw) << row.code;
        EXPECT_EQ(cp.FirstDay, kDay1.addDays(row.firstDayOffset)) << row.code;
        EXPECT_EQ(cp.DayCount, row.days) << row.code;
        EXPECT_EQ(cp.Sum, row.sum) << row.code;
        EXPECT_EQ(cp.Hourly, row.hourly) << row.code;
    }
    // An R cell takes its item, not its location, as the item text.
    ReportCodeCell r = Cell(QStringLiteral("RDA"), QStringLiteral("/tasks/"));
    r.Kind = u'R';
    // The location "/tasks/" holds no bar, so the hourly result can come only from the pair in the
    // item.
    r.Item = QStringLiteral("F1|F2");
    EXPECT_TRUE(GetCodePeriod(r, period).Hourly);
}

TEST(ConditionPairTest, SplitsPartsOperatorAndNumber)
{
    struct Row {
        const char* text;
        const char* first;
        const char* second;
        const char* op;
        double number;
    };
    // Spaces around the parts are dropped and a decimal comma is read, so "2,5" gives 2.5. If the
    // text after the operator is no number, operator and number are both given up but the two
    // parts stay. If the second part is missing there is no pair, and the first part is empty too.
    const Row rows[] = {
        {"A|B>5", "A", "B", ">", 5},     {"A | B >= 2,5", "A", "B", ">=", 2.5}, {"A|B<>0", "A", "B", "<>", 0},
        {"A|B!=1", "A", "B", "!=", 1},   {"A|B", "A", "B", "", kMissingValue}, {"A|B>x", "A", "B", "", kMissingValue},
        {"A", "", "", "", kMissingValue}, {"A|", "", "", "", kMissingValue},
    };
    for (const Row& row : rows) {
        const ConditionPair p = SplitConditionPair(QString::fromLatin1(row.text));
        EXPECT_EQ(p.First, QString::fromLatin1(row.first)) << row.text;
        EXPECT_EQ(p.Second, QString::fromLatin1(row.second)) << row.text;
        EXPECT_EQ(p.Operator, QString::fromLatin1(row.op)) << row.text;
        // This comparison would fail for NaN even on both sides, so kMissingValue has to be an
        // ordinary number used as a marker.
        EXPECT_DOUBLE_EQ(p.Number, row.number) << row.text;
    }
    // With no second part the remaining tag is still available in Text, without its bar.
    EXPECT_EQ(SplitConditionPair(QStringLiteral("A|")).Text, QStringLiteral("A"));
}

TEST(CombineSeriesTest, ConditionKeepsFirstValuesAndNoOperatorMultiplies)
{
    const MaybeSeries a = Hourly(kDay1, {10.0, 20.0, QStringLiteral("x")});
    const MaybeSeries b = Hourly(kDay1, {4.0, 6.0, 9.0});
    // The second series is tested and the first supplies the value. Hour 0 fails because 4 is not
    // above 5, hour 1 passes with 6 and keeps 20, and hour 2 passes with 9 but its first value is
    // the text "x". Rejected hours stay as empty points, so the size remains 3.
    const MaybeSeries kept = CombineSeries(a, b, QStringLiteral(">"), 5);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 3u);
    EXPECT_FALSE((*kept)[0].Value.isValid());
    EXPECT_DOUBLE_EQ((*kept)[1].Value.toDouble(), 20.0);
    EXPECT_FALSE((*kept)[2].Value.isValid());  // not a number
    EXPECT_EQ((*kept)[1].Day, kDay1);
    EXPECT_EQ((*kept)[1].Hour, QStringLiteral("1"));
    // An empty operator selects the product, point by point: 10 * 4 = 40 and 20 * 6 = 120.
    const MaybeSeries product = CombineSeries(a, b, QString(), kMissingValue);
    ASSERT_TRUE(product);
    EXPECT_DOUBLE_EQ((*product)[0].Value.toDouble(), 40.0);
    EXPECT_DOUBLE_EQ((*product)[1].Value.toDouble(), 120.0);
    // A series that is absent makes the whole result absent, which differs from a series of empty
    // points.
    EXPECT_FALSE(CombineSeries(a, std::nullopt, QString(), 0));
    const MaybeSeries equal = CombineSeries(a, b, QStringLiteral("="), 6);
    EXPECT_DOUBLE_EQ((*equal)[1].Value.toDouble(), 20.0);
    EXPECT_FALSE((*equal)[0].Value.isValid());
}

TEST(SeriesToSlotsTest, LaysPointsIntoDaysOrHours)
{
    // Four cases in one series: a number written as text with a decimal comma, plain text that is
    // kept, a point with an invalid date, and a point on day 6. The last two fall outside the
    // three slots and are dropped, so the slot of day 3 stays empty.
    Series s = {{kDay1, QStringLiteral("0"), QStringLiteral("1,5")},
                {kDay1.addDays(1), QStringLiteral("0"), QStringLiteral("text")},
                {QDate(), QStringLiteral("0"), 9.0},
                {kDay1.addDays(5), QStringLiteral("0"), 7.0}};
    const Slots daily = SeriesToSlots(kDay1, 3, false, s);
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_DOUBLE_EQ(daily[0].toDouble(), 1.5);
    EXPECT_EQ(daily[1], QVariant(QStringLiteral("text")));
    EXPECT_FALSE(daily[2].isValid());
    // An hourly slot index is day offset * 24 + hour, here 1 * 24 + 5 = 29.
    const Slots hourly = SeriesToSlots(kDay1, 2, true, Series{{kDay1.addDays(1), QStringLiteral("5"), 3.0}});
    ASSERT_EQ(hourly.size(), 48u);
    EXPECT_DOUBLE_EQ(hourly[29].toDouble(), 3.0);
    // Without a series the slots still come in full number, all empty, so they can be indexed by
    // day.
    EXPECT_EQ(SeriesToSlots(kDay1, 2, false, std::nullopt).size(), 2u);
}

// A daily code whose condition pair was read hourly: the values of the code
// from the day's hours, unscaled.
TEST(ReduceHourlySlotsTest, ReducesConditionPairsToTheCode)
{
    // Two days of 24 hours. Day 1 holds 2 and 4 in slots 1 and 5; day 2 holds 6 in slot 30 and a
    // text in slot 31.
    Slots slotList(48);
    slotList[1] = 2.0;
    slotList[5] = 4.0;
    slotList[30] = 6.0;
    slotList[31] = QStringLiteral("text");
    const QString pair = QStringLiteral("A|B>5");
    struct Row {
        const char* code;
        std::vector<QVariant> expected;
    };
    // Means, extremes and sums skip the text and the empty slots: RDA is (2 + 4 + 6) / 3 = 4. The
    // RDL and RSC codes take the last filled slot whatever its type, hence the text. Codes with a
    // prefix give one value per day, so +>RDA is 3 for day 1 and 6 for day 2. USER returns the
    // name passed as the last argument.
    const Row rows[] = {
        {"RDA", {4.0}},
        {"RDX", {6.0}},
        {"RDN", {2.0}},
        // Kept as stated: the single day sum takes the mean of the slots ...
        {"RDS", {4.0}},
        {"RDL", {QStringLiteral("text")}},
        {"RPA", {4.0}},
        {"RPS", {9.0}},  // mean of day 1 (3) plus mean of day 2 (6)
        {"RSC", {QStringLiteral("text")}},
        // ... while the placed day sum adds the day's slots.
        {"+>RDS", {6.0, 6.0}},
        {"+>RDL", {4.0, QStringLiteral("text")}},
        {"+>RDA", {3.0, 6.0}},
        {"VALL", {QStringLiteral("*")}},
        {"USER", {QStringLiteral("anna")}},
    };
    for (const Row& row : rows) {
        const Slots got = ReduceHourlySlots(Cell(QString::fromLatin1(row.code)), pair, 2, true, slotList,
                                            QStringLiteral("anna"));
        EXPECT_EQ(got, Slots(row.expected)) << row.code;
    }
    // Empty days give "*"; cells that are no hourly pairs keep their slots.
    Slots empty(48);
    EXPECT_EQ(ReduceHourlySlots(Cell(QStringLiteral("+>RDA")), pair, 2, true, empty, QString()),
              Slots({QStringLiteral("*"), QStringLiteral("*")}));
    // Three reasons to hand the slots back unchanged: the item text is no pair, the code itself
    // wants hours, or the slots were not read hourly.
    EXPECT_EQ(ReduceHourlySlots(Cell(QStringLiteral("RDA")), QStringLiteral("A"), 2, true, slotList, QString()), slotList);
    EXPECT_EQ(ReduceHourlySlots(Cell(QStringLiteral("+>RDA24")), pair, 2, true, slotList, QString()), slotList);
    EXPECT_EQ(ReduceHourlySlots(Cell(QStringLiteral("RDA")), pair, 2, false, slotList, QString()), slotList);
}

TEST(WriteCellValuesTest, SingleValuesTimesTheFactor)
{
    const ReportPeriod period = ThreeDays();
    // The maximum of 3 and 7 is 7, with the text passed over, and the factor 2 makes it 14. The
    // same value is returned and written.
    PlacedCell max(QStringLiteral("RPX"), 2);
    EXPECT_EQ(WriteCellValues(max.cell, {3.0, QStringLiteral("text"), 7.0}, period, QString()), QVariant(14.0));
    EXPECT_EQ(max.At(5, 3), QVariant(14.0));
    // Slots without a value give "*", and the factor leaves that mark alone.
    PlacedCell none(QStringLiteral("RPX"), 2);
    EXPECT_EQ(WriteCellValues(none.cell, {QVariant(), QVariant(), QVariant()}, period, QString()),
              QVariant(QStringLiteral("*")));
    EXPECT_EQ(none.At(5, 3), QVariant(QStringLiteral("*")));
    // A text result is written as it is, since the factor applies to numbers only.
    PlacedCell text(QStringLiteral("RDA"), 2);
    WriteCellValues(text.cell, {QStringLiteral("off")}, period, QString());
    EXPECT_EQ(text.At(5, 3), QVariant(QStringLiteral("off")));
    // The empty third day adds nothing to the sum: (3 + 5) * 0.5 = 4.
    PlacedCell sum(QStringLiteral("RPS"), 0.5);
    WriteCellValues(sum.cell, {3.0, 5.0, QVariant()}, period, QString());
    EXPECT_EQ(sum.At(5, 3), QVariant(4.0));
    // A code that is not recognised writes "*" even though a value was supplied.
    PlacedCell unknown(QStringLiteral("ZL"));
    WriteCellValues(unknown.cell, {3.0}, period, QString());
    EXPECT_EQ(unknown.At(5, 3), QVariant(QStringLiteral("*")));
    // Without a worksheet cell the value is only returned.
    EXPECT_EQ(WriteCellValues(Cell(QStringLiteral("RSC"), QStringLiteral("T"), 3), {2.0}, period, QString()),
              QVariant(6.0));
    // A code with a placement prefix and no worksheet returns "N", not the slot value 2.
    EXPECT_EQ(WriteCellValues(Cell(QStringLiteral("+>RDA")), {2.0}, period, QString()), QVariant(QStringLiteral("N")));
}

// A factor on a condition-pair cell applies once: the reduction is unscaled.
TEST(WriteCellValuesTest, FactorOnAConditionPairAppliesOnce)
{
    // Runs the steps in the order they depend on each other: code period, combined series, slots,
    // reduction, writing. Only hour 1 meets the condition, as 6 is above 5, so the reduction
    // leaves 20 and the factor 2 gives 40. Scaling in the reduction as well would give 80.
    const ReportPeriod period = MakeReportPeriod(At(kDay1, 0), At(kDay1, 23));
    PlacedCell c(QStringLiteral("RDA"), 2);
    c.cell.Location = QStringLiteral("A|B>5");
    MaybeSeries a = Hourly(kDay1, {10.0, 20.0});
    MaybeSeries b = Hourly(kDay1, {4.0, 6.0});
    const ConditionPair pair = SplitConditionPair(c.cell.Location);
    const CodePeriod cp = GetCodePeriod(c.cell, period);
    const Slots slotList = SeriesToSlots(cp.FirstDay, cp.DayCount, cp.Hourly, CombineSeries(a, b, pair.Operator, pair.Number));
    const Slots reduced = ReduceHourlySlots(c.cell, c.cell.Location, cp.DayCount, cp.Hourly, slotList, QString());
    WriteCellValues(c.cell, reduced, period, QString());
    EXPECT_EQ(c.At(5, 3), QVariant(40.0));
}

TEST(PlaceDailyValuesTest, DaysAcrossAndDown)
{
    const ReportPeriod period = ThreeDays();
    // Day 2 has no value. In a placement it shows as "N" and keeps its cell, so day 3 does not
    // move up beside day 1.
    const Slots days = {1.0, QVariant(), 3.0};
    PlacedCell right(QStringLiteral("+>RDA"), 10);
    WriteCellValues(right.cell, days, period, QString());
    EXPECT_EQ(right.At(5, 3), QVariant(10.0));
    EXPECT_EQ(right.At(5, 4), QVariant(QStringLiteral("N")));
    EXPECT_EQ(right.At(5, 5), QVariant(30.0));
    EXPECT_FALSE(right.At(5, 6).isValid());
    // Descending: the code cell gets the third day.
    PlacedCell left(QStringLiteral("->RDA"));
    WriteCellValues(left.cell, days, period, QString());
    EXPECT_EQ(left.At(5, 3), QVariant(3.0));
    EXPECT_EQ(left.At(5, 4), QVariant(QStringLiteral("N")));
    EXPECT_EQ(left.At(5, 5), QVariant(1.0));
    // Two values for a period of three days: day 3 is missing, and as the order is descending its
    // "N" comes first, in the code cell.
    PlacedCell below(QStringLiteral("-^RDA"));
    WriteCellValues(below.cell, {1.0, 2.0}, period, QString());
    EXPECT_EQ(below.At(5, 3), QVariant(QStringLiteral("N")));
    EXPECT_EQ(below.At(6, 3), QVariant(2.0));
    EXPECT_EQ(below.At(7, 3), QVariant(1.0));
    // No values at all: every cell of the placement gets "N".
    PlacedCell empty(QStringLiteral("+^RDX"));
    WriteCellValues(empty.cell, {}, period, QString());
    for (int row = 5; row <= 7; ++row)
        EXPECT_EQ(empty.At(row, 3), QVariant(QStringLiteral("N")));
    // A cell that refuses the write is passed over.
    PlacedCell guarded(QStringLiteral("+>RDA"));
    // Column 4 is the cell of day 2. The refused write must neither stop the loop nor shift day 3
    // out of column 5.
    guarded.grid.SetReadOnly({0, 5, 4});
    PlaceDailyValues(guarded.cell, {1.0, 2.0, 3.0}, period);
    EXPECT_EQ(guarded.At(5, 5), QVariant(3.0));
}

// Hours from 06:00 of day 1 to 05:00 of day 3: 18 + 24 + 6 = 48 cells.
TEST(PlaceDailyValuesTest, HoursFromTheOpeningToTheClosingHour)
{
    const ReportPeriod period = MakeReportPeriod(At(kDay1, 6), At(kDay1.addDays(2), 5));
    // The slots cover three full days from 00:00 of day 1, and each holds its own index, so a
    // written value tells which slot it came from. The first is slot 6, the last 2 * 24 + 5 = 53,
    // which makes 53 - 6 + 1 = 48 cells.
    Slots slotList(72);
    for (int k = 0; k < 72; ++k)
        slotList[size_t(k)] = double(k);
    PlacedCell up(QStringLiteral("+>RDA24"));
    PlaceDailyValues(up.cell, slotList, period);
    EXPECT_EQ(up.At(5, 3), QVariant(6.0));        // 06:00-07:00 of day 1
    EXPECT_EQ(up.At(5, 3 + 47), QVariant(53.0));  // 05:00-06:00 of day 3
    EXPECT_FALSE(up.At(5, 3 + 48).isValid());
    EXPECT_FALSE(up.At(5, 2).isValid());
    // Descending order starts with the closing hour, so slot 53 lands in the code cell and slot 6
    // in the last one.
    PlacedCell down(QStringLiteral("-^RDA24"));
    PlaceDailyValues(down.cell, slotList, period);
    EXPECT_EQ(down.At(5, 3), QVariant(53.0));
    EXPECT_EQ(down.At(5 + 47, 3), QVariant(6.0));
    EXPECT_FALSE(down.At(5 + 48, 3).isValid());
}

TEST(PlaceDailyValuesTest, AnEndAtMidnightGivesTheClosingDayAllHours)
{
    // The end at 00:00 of day 2 closes at hour 23 of that day, so two full days give 48 cells. No
    // slots are passed, so the placement takes its length from the period alone and fills it with
    // "N".
    const ReportPeriod period = MakeReportPeriod(At(kDay1, 0), At(kDay1.addDays(1), 0));
    PlacedCell c(QStringLiteral("+^RDA24"));
    PlaceDailyValues(c.cell, {}, period);
    EXPECT_EQ(c.At(5 + 47, 3), QVariant(QStringLiteral("N")));
    EXPECT_FALSE(c.At(5 + 48, 3).isValid());
    // The hours of the closing day: rows 24 to 47 after the code cell.
    int filled = 0;
    for (int row = 5 + 24; row < 5 + 48; ++row)
        filled += c.At(row, 3).isValid() ? 1 : 0;
    EXPECT_EQ(filled, 24);
}

TEST(PlaceDailyValuesTest, ACodeWithoutAPrefixWritesAStar)
{
    // Calls the placement directly. With no prefix there is no direction to place in, so the code
    // cell gets "*" instead of the value 1.
    PlacedCell c(QStringLiteral("RDA"));
    PlaceDailyValues(c.cell, {1.0}, ThreeDays());
    EXPECT_EQ(c.At(5, 3), QVariant(QStringLiteral("*")));
}

// A sum over a rate per hour: the daily averages become amounts per day
// before the period sum is formed.
TEST(ConvertSumToDailyAmountTest, RatesPerHourBecomeAmountsPerDay)
{
    MaybeSeries s = Series{{kDay1, QStringLiteral("0"), 10.0},
                           {kDay1.addDays(1), QStringLiteral("0"), QStringLiteral("20")},
                           {kDay1.addDays(2), QStringLiteral("0"), QStringLiteral("off")}};
    // Changes the series in place. The unit is recognised despite its spaces and lower case, and
    // each number is multiplied by 24: 10 gives 240, and the text "20" is read as a number and
    // gives 480. The text "off" stays.
    ConvertSumToDailyAmount(QStringLiteral(" t/h "), s);
    EXPECT_DOUBLE_EQ((*s)[0].Value.toDouble(), 240.0);
    EXPECT_DOUBLE_EQ((*s)[1].Value.toDouble(), 480.0);
    EXPECT_EQ((*s)[2].Value, QVariant(QStringLiteral("off")));
    const ReportPeriod period = ThreeDays();
    // The period sum is 240 + 480 = 720, with the text of day 3 left out. The conversion has to
    // come before this step, because the sum itself knows nothing of the unit.
    PlacedCell c(QStringLiteral("RPS"));
    WriteCellValues(c.cell, SeriesToSlots(kDay1, 3, false, s), period, QString());
    EXPECT_NEAR(c.At(5, 3).toDouble(), 720.0, 1e-9);
    // Units without a time part are left alone.
    MaybeSeries t = Series{{kDay1, QStringLiteral("0"), 10.0}};
    ConvertSumToDailyAmount(QStringLiteral("T"), t);
    ConvertSumToDailyAmount(QStringLiteral("T/XYZ"), t);
    EXPECT_DOUBLE_EQ((*t)[0].Value.toDouble(), 10.0);
    // An absent series has to stay absent and must not be dereferenced.
    MaybeSeries none;
    ConvertSumToDailyAmount(QStringLiteral("T/H"), none);
    EXPECT_FALSE(none);
}

// Hours are wall-clock hours, 24 to a day: the night of a daylight-saving
// change neither loses nor doubles a cell.
TEST(PlaceDailyValuesTest, ADaylightSavingNightKeepsTwentyFourHours)
{
    // The Sunday on which clocks in the European Union go forward, so the local day there has only
    // 23 hours.
    const QDate change(2026, 3, 29);
    const ReportPeriod period = MakeReportPeriod(At(change, 0), At(change, 23));
    EXPECT_EQ(period.DayCount, 1);
    // Every hour from 0 to 23 is filled with 1, so a slot lost to the clock change would show up
    // as an empty value in the loop below.
    const Slots hours = SeriesToSlots(change, 1, true, Hourly(change, std::vector<QVariant>(24, 1.0)));
    ASSERT_EQ(hours.size(), 24u);
    for (const QVariant& v : hours)
        EXPECT_EQ(v, QVariant(1.0));
    PlacedCell c(QStringLiteral("+>RDA24"));
    PlaceDailyValues(c.cell, hours, period);
    // Hour 23 lands 23 columns after the code cell, and the next column stays empty.
    EXPECT_EQ(c.At(5, 3 + 23), QVariant(1.0));
    EXPECT_FALSE(c.At(5, 3 + 24).isValid());
}
