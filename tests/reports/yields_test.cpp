// The yields of macronodes: the envelope of a macronode in a small task, the
// stream tables with their totals, shares and yields, the cells of the
// workbook sheet for every choice of the switches, the whole run with its
// name checks, and the macronode definitions.
#include "reports/yields/yields.h"

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/xlsx_package.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Both markers are ordinary doubles, so EXPECT_EQ can compare them exactly. The reader below
// returns A for an amount that was not set, and E comes out of calculations that have no result.
constexpr double A = kNotAvailable;
constexpr double E = kNotComputable;

// MIX and SPLIT form the macronode PLANT; TANK lies outside.
// FEED: environment -> MIX (input); INNER: MIX -> SPLIT (internal);
// LOOP: MIX -> MIX; PROD: SPLIT -> TANK (output); AWAY: TANK -> environment
// (outside); STOCK: a stock on SPLIT fed from outside (input); HEAT: an
// energy stream into MIX (no part).
enum Stream { FEED = 1, INNER, LOOP, PROD, AWAY, STOCK, HEAT };

// Fixture with a small task and a table of amounts in place of a history. Tests set amounts by
// stream and code and pass reader() to the functions under test.
class Yields : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        test::recorder().clear();
        // Nodes are numbered in the order they are added: MIX 1, SPLIT 2, TANK 3.
        // MacronodeDefinitions uses these numbers as plain text, so the order matters.
        const int mix = test::AddNode(QStringLiteral("MIX"), QStringLiteral("Mixer"));
        const int split = test::AddNode(QStringLiteral("SPLIT"), QStringLiteral("Splitter"));
        const int tank = test::AddNode(QStringLiteral("TANK"), QStringLiteral("Tank"));
        // The streams must be added in the order of the Stream enum, because gTask.Stock[STOCK]
        // and gTask.Energy[HEAT] below index by it. A node of 0 stands for the environment.
        test::AddStream(QStringLiteral("FEED"), 0, mix);
        test::AddStream(QStringLiteral("INNER"), mix, split);
        test::AddStream(QStringLiteral("LOOP"), mix, mix);
        test::AddStream(QStringLiteral("PROD"), split, tank);
        test::AddStream(QStringLiteral("AWAY"), tank, 0);
        test::AddStream(QStringLiteral("STOCK"), 0, split);
        test::AddStream(QStringLiteral("HEAT"), 0, mix);
        gTask.Stock[STOCK] = 1;
        gTask.Energy[HEAT] = 1;
        // The sheet headings are derived from this unit: t/h becomes T/DAY for the closing day and
        // T for the period.
        gTask.Units.FlowRate = QStringLiteral("t/h");
        const int plant = AddYieldGroup();
        gTask.YieldGroups.Name[plant] = QStringLiteral("PLANT");
        int row = 0;
        // A row holds the node's index as text, not its name. The last argument is set by the call
        // to the row that was used.
        AddYieldRow(plant, Kind::N, QString::number(mix), row);
        AddYieldRow(plant, Kind::N, QString::number(split), row);
        const int store = AddYieldGroup();
        gTask.YieldGroups.Name[store] = QStringLiteral("STORE");
        AddYieldRow(store, Kind::N, QString::number(tank), row);
    }

    // Amounts by stream and code; missing ones are not available.
    StreamAmountReader reader() const
    {
        // The lambda captures the fixture, not a copy of the amounts. Amounts set after reader()
        // was called are therefore seen, and the reader must not outlive the fixture.
        return [this](const QString& stream, const QString& code) {
            return amounts_.value(stream + QLatin1Char(':') + code, A);
        };
    }
    void amount(const char* stream, const char* code, double value)
    {
        // The key is stream and code joined by a colon, as in "FEED:RPSV". Setting the same pair
        // again replaces the value.
        amounts_.insert(QString::fromLatin1(stream) + QLatin1Char(':') + QString::fromLatin1(code), value);
    }

    QMap<QString, double> amounts_;
};

TEST_F(Yields, StreamsOfTheEnvelope)
{
    // The lower-case name shows that nodes are matched without regard to case.
    const QStringList plant { QStringLiteral("mix"), QStringLiteral("SPLIT") };
    const struct {
        int stream;
        int expected;
    } cases[] = { { FEED, 1 }, { INNER, 0 }, { LOOP, 0 }, { PROD, -1 }, { AWAY, 0 }, { STOCK, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyStreamForNodes(c.stream, plant), c.expected) << c.stream;
    QStringList inputs, outputs;
    ListEnvelopeStreams(plant, inputs, outputs); // HEAT takes no part
    EXPECT_EQ(inputs, (QStringList { QStringLiteral("FEED"), QStringLiteral("STOCK") }));
    EXPECT_EQ(outputs, QStringList { QStringLiteral("PROD") });
}

TEST_F(Yields, StockCountsClosingLessOpening)
{
    amount("STOCK", "RSCV", 50);
    amount("STOCK", "RSOV", 30);
    amount("STOCK", "RSC", 40); // no opening stock measured
    amount("FEED", "RPSV", 7);
    const auto read = reader();
    // Closing less opening: 50 - 30 = 20.
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("STOCK"), QStringLiteral("RPSV"), read), 20);
    // A missing opening stock counts as nothing rather than spoiling the result, so the closing 40
    // stands alone.
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("STOCK"), QStringLiteral("RPS"), read), 40);
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("STOCK"), QStringLiteral("RDSV"), read), 50); // no RSC1V
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("STOCK"), QStringLiteral("RDS"), read), 40);
    // FEED is no stock, so its code is read directly; PROD has no amount and passes A on.
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("FEED"), QStringLiteral("RPSV"), read), 7);
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("PROD"), QStringLiteral("RPSV"), read), A);
    // An energy stream has no amount to balance, which gives E and not the A of a missing value.
    EXPECT_EQ(GetStreamPeriodValue(QStringLiteral("HEAT"), QStringLiteral("RPSV"), read), E);
}

TEST_F(Yields, TotalsSharesYieldsAndTheDifference)
{
    amount("FEED", "RPSV", 60);
    amount("STOCK", "RSCV", 40);
    amount("PROD", "RPSV", 90);
    // The first switch shows the closing day, the second the measured values. With both off, the
    // reconciled period values remain.
    const YieldSwitches periodOnly { false, false };
    const QStringList in { QStringLiteral("FEED"), QStringLiteral("STOCK") };
    const YieldTable inputs = ComputeStreamTable(in, QStringLiteral("Inputs"), periodOnly, reader());
    // Not const, because ComputeYieldRow replaces the shares in this table by yields on the
    // inputs.
    YieldTable outputs
        = ComputeStreamTable({ QStringLiteral("PROD") }, QStringLiteral("Outputs"), periodOnly, reader());
    const YieldTable difference = ComputeYieldRow(inputs, outputs, QStringLiteral("Differences"), periodOnly);
    EXPECT_EQ(inputs.rows[0].name, QStringLiteral("Inputs"));
    // FEED 60 plus STOCK 40, whose opening is missing. Row 0 of a table is its total and the
    // streams follow from row 1; the element after an amount holds its percentage.
    EXPECT_EQ(inputs.rows[0].values[kPeriodReconciled], 100);
    EXPECT_EQ(inputs.rows[0].values[kPeriodReconciled + 1], 100);
    EXPECT_EQ(inputs.rows[1].values[kPeriodReconciled + 1], 60);
    // 90 of 100 put in. Before ComputeYieldRow ran, this was the share of the outputs in their own
    // total.
    EXPECT_EQ(outputs.rows[0].values[kPeriodReconciled + 1], 90); // a yield on the inputs
    // 100 - 90 = 10, and 10 / 100 gives the 10 % on the next line.
    EXPECT_EQ(difference.rows[0].values[kPeriodReconciled], 10);
    EXPECT_EQ(difference.rows[0].values[kPeriodReconciled + 1], 10);

    // No inputs: totals of 0 without shares; outputs then have no yield.
    const YieldTable none = ComputeStreamTable({}, QStringLiteral("Inputs"), periodOnly, reader());
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(none.rows[0].values[size_t(c)], 0) << c;
    // Called for its effect on outputs: the 90 % written earlier must be replaced by A, as there
    // is no input to relate it to.
    ComputeYieldRow(none, outputs, QString(), periodOnly);
    EXPECT_EQ(outputs.rows[1].values[kPeriodReconciled + 1], A);

    // A zero input total: blank shares with the closing day, "N" without.
    amount("FEED", "RPSV", 0);
    amount("FEED", "RDSV", 0);
    amounts_.remove(QStringLiteral("STOCK:RSCV"));
    const YieldTable zeroPeriod = ComputeStreamTable({ QStringLiteral("FEED") }, {}, periodOnly, reader());
    EXPECT_EQ(zeroPeriod.rows[0].values[kPeriodReconciled + 1], E);
    // The same zero total with the closing day switched on: the share changes from E to A, in the
    // total row as well as in the row of FEED.
    const YieldTable zeroDay = ComputeStreamTable({ QStringLiteral("FEED") }, {}, { true, false }, reader());
    EXPECT_EQ(zeroDay.rows[0].values[kPeriodReconciled + 1], A);
    EXPECT_EQ(zeroDay.rows[1].values[kDayReconciled + 1], A);
}

// The cells of one sheet: which columns are shown, where the groups start,
// the formats and the borders.
TEST_F(Yields, SheetCellsForEverySwitch)
{
    amount("FEED", "RDS", 10);
    amount("FEED", "RDSV", 11);
    amount("FEED", "RPS", 100);
    amount("FEED", "RPSV", 110);
    // PROD has this one amount. Its yield is 99 / 110 = 90 % and the difference (110 - 99) / 110 =
    // 10 %, the values expected in the last column below.
    amount("PROD", "RPSV", 99);
    // Column 1 holds the names. A group takes two columns, amount and percentage, or four with
    // measured values. With both switches on, the day group covers 2 to 5 and the period group 6
    // to 9; with both off, the period group covers 2 and 3.
    const struct {
        YieldSwitches switches;
        int lastColumn; // B = 1
        int dayGroup; // -1: none
        int periodGroup;
    } cases[] = {
        { { true, true }, 9, 2, 6 }, // B:J
        { { true, false }, 5, 2, 4 }, // B:F
        { { false, true }, 5, -1, 2 }, // B:F
        { { false, false }, 3, -1, 2 }, // B:D
    };
    YieldBookHead head;
    head.programCaption = QStringLiteral("voran");
    head.userId = QStringLiteral("ADMIN");
    head.written = QDateTime(QDate(2024, 2, 1), QTime(8, 30, 5));
    head.openingDay = QDate(2024, 1, 1);
    head.closingDay = QDate(2024, 1, 31);
    // Both end days count: 1 to 31 January is 31 days.
    head.dayCount = 31;
    head.flowRateUnit = QStringLiteral("t/h");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastColumn);
        head.switches = c.switches;
        YieldSheetData data;
        data.macronode = QStringLiteral("PLANT");
        data.nodeList = FormatNodeList({ QStringLiteral("MIX"), QStringLiteral("SPLIT") });
        data.inputs = ComputeStreamTable({ QStringLiteral("FEED") }, GetText(2212), c.switches, reader());
        data.outputs = ComputeStreamTable({ QStringLiteral("PROD") }, GetText(2213), c.switches, reader());
        // Must follow both tables, since it reads the inputs and overwrites the shares in
        // data.outputs. Without it, row 19 would show 100 and not 90.
        data.difference = ComputeYieldRow(data.inputs, data.outputs, GetText(447), c.switches);
        XlsxSheet sheet;
        XlsxSheetLayout layout;
        BuildYieldSheet(data, head, sheet, layout);
        // Rows are given as in the workbook, from 1, but columns from 0, so B is 1. A cell outside
        // the stored data comes back as an invalid QVariant, which the check for the column after
        // the last relies on.
        auto cell = [&sheet](int row, int column) { return sheet.rows.value(row - 1).value(column); };
        // A cell without a style gives a default one, so a missing style fails in the comparison
        // itself.
        auto style = [&layout](int row, int column) {
            for (const XlsxSheetLayout::CellStyle& s : layout.cellStyles)
                if (s.row == row - 1 && s.column == column)
                    return s;
            return XlsxSheetLayout::CellStyle {};
        };
        EXPECT_EQ(cell(5, 1).toString(), QStringLiteral("Yields: Macro node PLANT [ MIX, SPLIT ]"));
        EXPECT_EQ(cell(2, 5).toString(), QStringLiteral("User: ADMIN"));
        EXPECT_EQ(cell(10, 1).toString(), GetText(132));
        EXPECT_TRUE(cell(10, c.lastColumn).isValid());
        // Together with the line before, this fixes the width of the table: the heading row ends
        // exactly at lastColumn.
        EXPECT_FALSE(cell(10, c.lastColumn + 1).isValid());
        if (c.dayGroup > 0) {
            EXPECT_EQ(cell(7, c.dayGroup).toString(), QStringLiteral("31.01.2024"));
            EXPECT_EQ(cell(11, c.dayGroup).toString(), QStringLiteral("T/DAY"));
        }
        EXPECT_EQ(cell(7, c.periodGroup).toString(), QStringLiteral("01.01.2024 - 31.01.2024"));
        EXPECT_EQ(cell(8, c.periodGroup).toDouble(), 31);
        // Measured amount and percentage come first in a group, so the reconciled amount is two
        // columns further on when they are shown.
        EXPECT_EQ(cell(11, c.periodGroup + (c.switches.measured ? 2 : 0)).toString(), QStringLiteral("T"));
        EXPECT_EQ(cell(11, c.lastColumn).toString(), QStringLiteral("%"));
        EXPECT_EQ(style(11, 1).bottomBorder, 2);
        // Inputs in row 13, their total in row 15 (n = 1), outputs in 17,
        // their total in 19, the difference in row 21.
        EXPECT_EQ(cell(13, 1).toString(), QStringLiteral("FEED"));
        EXPECT_EQ(cell(15, 1).toString(), GetText(2212));
        EXPECT_TRUE(style(15, 1).bold);
        EXPECT_EQ(style(15, c.lastColumn).bottomBorder, 1);
        EXPECT_EQ(cell(15, c.lastColumn).toDouble(), 100); // the share of the total
        EXPECT_EQ(style(15, c.lastColumn).numberFormat, QStringLiteral("0.0"));
        EXPECT_EQ(style(15, c.lastColumn - 1).numberFormat, QStringLiteral("##,##0.000"));
        EXPECT_EQ(cell(19, c.lastColumn).toDouble(), 90); // the yield
        EXPECT_EQ(cell(21, 1).toString(), GetText(447));
        EXPECT_EQ(cell(21, c.lastColumn).toDouble(), 10);
        // Measured PROD is missing: blank; its share cannot be computed.
        if (c.switches.measured) {
            // The marker A is written as a blank and E as the letter N. N is text, hence the
            // format "@" in place of a number format.
            EXPECT_EQ(cell(17, c.periodGroup).toString(), QStringLiteral(" "));
            EXPECT_TRUE(style(17, c.periodGroup).right);
            EXPECT_EQ(cell(17, c.periodGroup + 1).toString(), QStringLiteral("N"));
            EXPECT_EQ(style(17, c.periodGroup + 1).numberFormat, QStringLiteral("@"));
        }
        // The outline of the tables and of the first group.
        EXPECT_EQ(style(10, 1).leftBorder, 1);
        EXPECT_EQ(style(21, c.lastColumn).rightBorder, 1);
        // The first group is the closing day where it is shown, otherwise the period.
        EXPECT_EQ(style(10, c.dayGroup > 0 ? c.dayGroup : c.periodGroup).leftBorder, 1);
    }
}

// Adds what a whole run needs: a fresh folder for the books, a request for both macronodes, and
// services that stand in for the history, the clock and the name dialog.
class YieldRun : public Yields {
protected:
    void SetUp() override
    {
        // The base builds the task and its macronodes, to which the request below refers by name.
        Yields::SetUp();
        folder_ = test::freshFolder(QStringLiteral("yields"));
        amount("FEED", "RPSV", 120);
        amount("PROD", "RPSV", 90);
        request_.names = QStringList { QStringLiteral("PLANT"), QStringLiteral("STORE") };
        // One flag for each entry of names, in the same order.
        request_.selected = { true, true };
        request_.booksFolder = folder_;
        services_.read = reader();
        // A fixed day keeps the check of date codes independent of the real clock: 240131 lies
        // before it and passes.
        services_.today = QDate(2024, 2, 10);
    }
    // Runs the yields for 1 to 31 January and answers the question for a file name with the given
    // one. The proposal is kept for checking. The result is the path of the book, or empty when
    // none was written.
    QString run(const QString& name)
    {
        services_.askName = [this, name](const QString& proposal) {
            proposal_ = proposal;
            return std::optional<QString>(name);
        };
        return ComputeYields(
            QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 1, 31), QTime(0, 0)), request_, services_);
    }

    QString folder_, proposal_;
    YieldRequest request_;
    YieldServices services_;
};

TEST_F(YieldRun, WritesOneSheetPerMacronode)
{
    const QString path = run(QStringLiteral("YIELDS2240131"));
    // The proposal is built from the number of macronodes, 2, and the closing day, 240131.
    EXPECT_EQ(proposal_, QStringLiteral("YIELDS2240131"));
    ASSERT_EQ(path, folder_ + QStringLiteral("YIELDS2240131.xlsx"));
    QList<XlsxSheet> book;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(path, book, &error)) << error.toStdString();
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book[0].name, QStringLiteral("PLANT"));
    EXPECT_EQ(book[1].name, QStringLiteral("STORE"));
    // PLANT (closing day, reconciled): FEED in row 13, STOCK in row 14.
    EXPECT_EQ(book[0].rows.value(12).value(1).toString(), QStringLiteral("FEED"));
    // The sheet is indexed from 0 here, so row 13 is index 12. Column 4 is the first of the period
    // group, after the names and the two columns of the closing day.
    EXPECT_EQ(book[0].rows.value(12).value(4).toDouble(), 120);
    // No amount was set for STOCK, so its cell holds the blank written for A.
    EXPECT_EQ(book[0].rows.value(13).value(4).toString(), QStringLiteral(" "));
    // STORE: PROD is its input, AWAY its output.
    EXPECT_EQ(book[1].rows.value(12).value(1).toString(), QStringLiteral("PROD"));
    EXPECT_EQ(book[1].rows.value(4).value(1).toString(), QStringLiteral("Yields: Macro node STORE [ TANK ]"));
    // The file carries the number formats and the borders.
    QByteArray styles;
    // The styles are checked in the raw XML of the package, since the sheets read above are used
    // here for names and cell values.
    ASSERT_TRUE(ReadXlsxPart(path, QStringLiteral("xl/styles.xml"), styles));
    for (const char* part : {"formatCode=\"##,##0.000\"", "formatCode=\"0.0\"", "<bottom style=\"medium\">",
                             "<bottom style=\"thin\">", "<left style=\"thin\">", "horizontal=\"right\""})
        EXPECT_TRUE(styles.contains(part)) << part;

    // One macronode with chosen nodes: the envelope of those nodes only.
    request_.selected = { true, false };
    // The chosen nodes take the place of the stored ones, so the title lists MIX alone although
    // PLANT also contains SPLIT.
    request_.nodes = QStringList { QStringLiteral("MIX") };
    ASSERT_FALSE(run(QStringLiteral("YIELDS1240131")).isEmpty());
    ASSERT_TRUE(ReadXlsxWorkbook(folder_ + QStringLiteral("YIELDS1240131.xlsx"), book, &error));
    EXPECT_EQ(book[0].rows.value(4).value(1).toString(), QStringLiteral("Yields: Macro node PLANT [ MIX ]"));
}

TEST_F(YieldRun, RefusesNamesAndKeepsAnEarlierBook)
{
    // The six characters taken as the date code would be IELDS3, which is no date.
    EXPECT_TRUE(run(QStringLiteral("YIELDS3")).isEmpty());
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.endsWith(QStringLiteral("Bad date code in file name.")));
    EXPECT_TRUE(run(QString()).isEmpty()); // cancelled

    // A book that cannot be written leaves the earlier one as it was.
    const QString path = folder_ + QStringLiteral("YIELDS2240131.xlsx");
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // The content is no real workbook, so any rewriting of the file would show in the comparison
    // below.
    earlier.write("earlier");
    earlier.close();
    // The name is changed both in the task and in the request, so that the macronode is still
    // found and the failure comes from the writing of the book.
    gTask.YieldGroups.Name[1] = QStringLiteral("BAD:NAME"); // no sheet can be named so
    request_.names[0] = QStringLiteral("BAD:NAME");
    // Drops the message of the refused name, so that the last one shown belongs to the run below.
    test::recorder().clear();
    EXPECT_TRUE(run(QStringLiteral("YIELDS2240131")).isEmpty());
    EXPECT_EQ(test::readFile(path), QByteArray("earlier"));
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("when creating Excel workbook.")));
}

TEST_F(YieldRun, NoStreamsNoBook)
{
    request_.selected = { true, false };
    // No stream begins or ends at this node, so the envelope has neither inputs nor outputs.
    request_.nodes = QStringList { QStringLiteral("NOWHERE") };
    EXPECT_TRUE(run(QStringLiteral("YIELDS1240131")).isEmpty());
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.startsWith(QStringLiteral("No streams related to yields")));
}

TEST_F(Yields, MacronodeDefinitions)
{
    // Found in spite of the lower case. The number counts from 1, and 0 means that there is no
    // such macronode.
    const int plant = FindYieldGroup(QStringLiteral("plant"));
    ASSERT_EQ(plant, 1);
    int row = 0;
    // Adding a node twice is no error: the call succeeds and reports the row that already holds
    // it.
    EXPECT_TRUE(AddYieldRow(plant, Kind::N, QStringLiteral("1"), row)); // MIX again
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(AddYieldRow(plant, Kind::N, QStringLiteral("3"), row));
    EXPECT_EQ(row, 3);
    // The rows MIX, SPLIT, TANK become TANK, SPLIT, MIX.
    SwapYieldRows(plant, 1, 3);
    EXPECT_EQ(GetYieldGroupNodes(plant),
        (QStringList { QStringLiteral("TANK"), QStringLiteral("SPLIT"), QStringLiteral("MIX") }));
    // The rows after the deleted one move up, so MIX is now row 2.
    DeleteYieldRow(plant, 2);
    EXPECT_EQ(GetYieldGroupNodes(plant), (QStringList { QStringLiteral("TANK"), QStringLiteral("MIX") }));
    EXPECT_EQ(YieldGroupEntries(),
        (QStringList { QStringLiteral("<New yield group>"), QStringLiteral("PLANT"), QStringLiteral("STORE") }));

    // A full macronode takes no 33rd node.
    const int full = AddYieldGroup();
    // The texts 101 to 132 name no nodes of this task; the rows are accepted without a check for
    // that.
    for (int i = 1; i <= gLimits.MaxGroupRows; ++i)
        ASSERT_TRUE(AddYieldRow(full, Kind::N, QString::number(100 + i), row)) << i;
    // A value that no row can have, to show that a refused call leaves the argument untouched.
    row = -1;
    EXPECT_FALSE(AddYieldRow(full, Kind::N, QStringLiteral("1"), row));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(GetYieldRowCount(full), 32);

    // The last row removed deletes the macronode.
    const int store = FindYieldGroup(QStringLiteral("STORE"));
    // STORE has a single row. Of the three macronodes, PLANT and the full one remain.
    DeleteYieldRow(store, 1);
    EXPECT_EQ(FindYieldGroup(QStringLiteral("STORE")), 0);
    EXPECT_EQ(gTask.YieldGroups.Count, 2);
}

} // namespace
} // namespace voran
