// The history workbook: the sheets of every quantity in their order, the
// period labels and statistics rows, the measured and reconciled choice, the
// QMIN filter, the continuation of wide sheets, and a group's units row with
// one column per member; and the written book read back.

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/node_incidence.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_catalogue.h"
#include "core/units/task_units.h"
#include "core/util/date_text.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "history/hist_setup_request.h"
#include "history/history_backend.h"
#include "history/history_variables.h"
#include "reports/history_workbook.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Row;

// Times here count in days, so adding h / 24.0 moves on by h hours and adding 1 gives the next
// midnight.
const double kDay = DateSerial(2024, 3, 1);

// The row comes in by value, so the caller's row stays as it was and only the returned copy
// carries the type and unit.
HistValueRow Typed(HistValueRow row, const QString& type, const QString& unit)
{
    row.Type = type;
    row.Unit = unit;
    return row;
}

// A task with two streams and two components, a temperature, a roughness and
// an exchanger, and a group of the exchanger's coefficient, the roughness and
// the first stream.
void BuildTask()
{
    TaskModel& t = gTask;
    const int n1 = test::AddNode(QStringLiteral("N1"), QString());
    const int n2 = test::AddNode(QStringLiteral("N2"), QString());
    test::AddStream(QStringLiteral("FEED"), 0, n1);
    test::AddStream(QStringLiteral("PROD"), n1, n2);
    test::AddComponent(QStringLiteral("A"), QString());
    test::AddComponent(QStringLiteral("B"), QString());
    test::AddVariable(t.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 10, 1, QStringLiteral("C"));
    test::AddVariable(t.Roughnesses, QStringLiteral("R1"), QStringLiteral("M"), 1, 1, QString());
    t.Exchangers.Count = 1;
    t.Groups.Count = 1;
    // The counts are set before the resize and the elements filled after it, since the arrays take
    // their size from the counts. Item numbers start at 1.
    ResizeModelArrays();
    t.Exchangers.Id[1] = QStringLiteral("E1");
    t.Groups.Name[1] = QStringLiteral("Mixed");
    // Each pair is a kind and the item's number within that kind, both as text: EPS 1 is R1 and S
    // 1 is FEED. The group's columns follow this order.
    const char* const members[][2] = {{"HTC", "1"}, {"EPS", "1"}, {"S", "1"}};
    for (int row = 1; row <= 3; ++row) {
        t.Groups.Members(1, row, kGroupKind) = QLatin1String(members[row - 1][0]);
        t.Groups.Members(1, row, kGroupIndex) = QLatin1String(members[row - 1][1]);
    }
    // Comes after both streams are added, because the incidence is derived from the nodes they
    // join.
    BuildNodeIncidence();
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Length = QStringLiteral("M");
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Concentration = QStringLiteral("%");
    InitTaskUnits(t);
}

class HistoryWorkbook : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        test::HistoryBackendTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // looked up here before anything is stored.
        if (IsSkipped() || HasFatalFailure())
            return;
        BuildTask();
        // Three hours: FEED measured 1, 2, 3; QMIN above 1 in the last hour.
        for (int h = 0; h < 3; ++h) {
            // x runs 1, 2, 3, so the expected figures can be worked out by hand: reconciled FEED
            // is 10, 20, 30 and the coefficient 501, 502, 503. An empty QVariant as the measured
            // value leaves HTC and QMIN without a measured sheet.
            const double x = h + 1;
            // The divisor must be 24.0: with whole numbers h / 24 is 0 and all three hours would
            // land on midnight.
            store(kDay + h / 24.0, 60,
                  {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QString(), x, 10 * x),
                   Row(QStringLiteral("T"), 1, 0, QStringLiteral("T1"), QString(), 50 + x, 60 + x),
                   Typed(Row(QStringLiteral("C"), 1, 1, QStringLiteral("FEED"), QString(), 40.0, 41.0),
                         QStringLiteral("M"), QStringLiteral("%")),
                   Typed(Row(QStringLiteral("C"), 1, 2, QStringLiteral("FEED"), QString(), 60.0, 59.0),
                         QStringLiteral("M"), QStringLiteral("%")),
                   Typed(Row(QStringLiteral("HTC"), 1, 0, QStringLiteral("E1"), QString(), QVariant(), 500 + x),
                         QStringLiteral("N"), GetDefaultHtcUnit()),
                   Typed(Row(QStringLiteral("EPS"), 1, 0, QStringLiteral("R1"), QString(), 0.1 * x, 0.2 * x),
                         QStringLiteral("M"), QStringLiteral("M")),
                   Typed(Row(QStringLiteral("QMIN"), 1, 0, QStringLiteral("QMIN"), QString(), QVariant(),
                             h < 2 ? 0.5 : 2.0),
                         QStringLiteral("N"), QString()),
                   Typed(Row(QStringLiteral("IMB"), 1, 1, QStringLiteral("N1"), QString(), x, 0.0),
                         QStringLiteral("M"), QStringLiteral("T/H")),
                   Typed(Row(QStringLiteral("IMB"), 1, 2, QStringLiteral("N1"), QString(), 5 * x, 0.0),
                         QStringLiteral("M"), QStringLiteral("%"))});
        }
        gTask.BalancingPeriod = 60;
        request_.Since = kDay;
        // Till names the same midnight as Since, yet the hours 01:00 and 02:00 are reported too:
        // the last day counts in full.
        request_.Till = kDay;
        // 2 asks for measured and reconciled sheets, 0 for measured and 1 for reconciled only.
        request_.ValueKind = 2;
    }

    QStringList names(const QList<ExcelSheet>& sheets) const
    {
        QStringList out;
        for (const ExcelSheet& s : sheets)
            out.append(s.name);
        return out;
    }

    // The pointer leads into the caller's list and holds only as long as that list is alive and
    // unchanged; nullptr means no sheet has the name.
    const ExcelSheet* sheet(const QList<ExcelSheet>& sheets, const QString& name) const
    {
        for (const ExcelSheet& s : sheets)
            if (s.name == name)
                return &s;
        return nullptr;
    }

    // A column of a sheet's table as texts; numbers shortest, "-" for none.
    QStringList column(const ExcelSheet& s, int c) const
    {
        QStringList out;
        // Upper2 is the last row's index, not a count, hence the <=. Ten digits hide rounding
        // noise, so 0.2 * 3 reads as 0.6.
        for (int r = 0; r <= s.values.Upper2(); ++r) {
            const QVariant v = s.values.At(c, r);
            out.append(!v.isValid() ? QStringLiteral("-")
                       : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 10)
                                                          : v.toString());
        }
        return out;
    }

    HistSetupRequest request_;
};

TEST_P(HistoryWorkbook, EveryQuantityHasItsSheetsInTheWorkbooksOrder)
{
    // Each component has its own pair of sheets, numbered by the component. The percent imbalance
    // comes before the one in flow units, although the rows are stored the other way round.
    EXPECT_EQ(names(HistoryWorkbookSheets(request_)),
              (QStringList {"MF_M", "MF_R", "C_M_1", "C_R_1", "C_M_2", "C_R_2", "T_M", "T_R", "EPS_M", "EPS_R",
                            "E_HTC_R", "QMIN_R", "IMB_M%", "IMB_R%", "IMB_M", "IMB_R"}));
    request_.ValueKind = 0;
    EXPECT_EQ(names(HistoryWorkbookSheets(request_)),
              (QStringList {"MF_M", "C_M_1", "C_M_2", "T_M", "EPS_M", "IMB_M%", "IMB_M"}));
}

TEST_P(HistoryWorkbook, PeriodRowsAreFollowedByTheirStatistics)
{
    const QList<ExcelSheet> sheets = HistoryWorkbookSheets(request_);
    const ExcelSheet* flows = sheet(sheets, QStringLiteral("MF_M"));
    ASSERT_NE(flows, nullptr);
    EXPECT_EQ(flows->columnTitles, (QStringList {GetText(924), "FEED", "PROD", GetText(197)}));
    EXPECT_EQ(flows->title, (GetText(187) + QStringLiteral("  -  ") + GetText(194)).toUpper());
    // Eight rows: three periods, an empty one, then four statistics. The other columns line up
    // with these.
    EXPECT_EQ(column(*flows, 0), (QStringList {"2024-03-01 00:00", "2024-03-01 01:00", "2024-03-01 02:00", "-",
                                               "Avg", "Min", "Max", "StDev"}));
    // The deviation divides by n - 1: for 1, 2, 3 it is sqrt((1 + 0 + 1) / 2) = 1, where dividing
    // by n would give about 0.816.
    EXPECT_EQ(column(*flows, 1), (QStringList {"1", "2", "3", "-", "2", "1", "3", "1"}));
    // A stream without stored values keeps empty statistics.
    EXPECT_EQ(column(*flows, 2), (QStringList(8, QStringLiteral("-"))));
    // The unit column follows the two streams and has its text in the first row.
    EXPECT_EQ(column(*flows, 3).first(), QStringLiteral("T/H"));
    const ExcelSheet* component = sheet(sheets, QStringLiteral("C_R_2"));
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->title.startsWith(GetText(126) + QStringLiteral(" B: ")));
    // Equal values have no spread.
    EXPECT_EQ(column(*component, 1).mid(4), (QStringList {"59", "59", "59", "-"}));
}

TEST_P(HistoryWorkbook, OnePeriodHasNoStatisticsAndTheQminLimitLeavesPeriodsOut)
{
    // QMIN is 0.5, 0.5 and 2 over the three hours, so a limit of 1 drops the third.
    request_.StatusLimit = 1;
    // The sheets are kept while the pointer into them is read.
    QList<ExcelSheet> sheets = HistoryWorkbookSheets(request_);
    const ExcelSheet* flows = sheet(sheets, QStringLiteral("MF_R"));
    ASSERT_NE(flows, nullptr);
    // The statistics leave the dropped hour out as well: the mean of 10 and 20 is 15 and the
    // deviation sqrt(50 / 1) = 7.071067812.
    EXPECT_EQ(column(*flows, 1), (QStringList {"10", "20", "-", "15", "10", "20", "7.071067812"}));
    ASSERT_TRUE(IsHistOpen());
    store(kDay + 1, 60, {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QString(), 7.0, 8.0)});
    // A fresh request, so that the limit of 1 does not carry over to the second day.
    request_ = HistSetupRequest {};
    request_.Since = request_.Till = kDay + 1;
    request_.ValueKind = 1;
    sheets = HistoryWorkbookSheets(request_);
    // The assignment above replaced the list, so the earlier pointer is stale and the sheet is
    // looked up again.
    flows = sheet(sheets, QStringLiteral("MF_R"));
    ASSERT_NE(flows, nullptr);
    // A single period yields one row, without the empty row or the statistics.
    EXPECT_EQ(column(*flows, 0), QStringList {"2024-03-02 00:00"});
    EXPECT_EQ(column(*flows, 1), QStringList {"8"});
}

TEST_P(HistoryWorkbook, ItemsThatDoNotFitContinueOnFurtherSheets)
{
    request_.ValueKind = 0;
    HistSheetSize size;
    size.columns = 3;  // the period column, one item, the unit
    const QList<ExcelSheet> sheets = HistoryWorkbookSheets(request_, size);
    // FEED fills the first sheet and PROD moves to MF_M(1), which repeats the period and unit
    // columns.
    EXPECT_EQ(names(sheets).mid(0, 2), (QStringList {"MF_M", "MF_M(1)"}));
    EXPECT_EQ(sheets.at(1).columnTitles, (QStringList {GetText(924), "PROD", GetText(197)}));
    // Resets the column limit, so that only the row limit acts below.
    size = HistSheetSize {};
    // The 5 is the empty row and four statistics. With 14 rows the third hour finds no place, and
    // the statistics cover 1 and 2 only: mean 1.5, deviation sqrt(0.5).
    size.rows = 7 + 2 + 5;  // heading, two periods, statistics
    EXPECT_EQ(column(*sheet(HistoryWorkbookSheets(request_, size), QStringLiteral("MF_M")), 1),
              (QStringList {"1", "2", "-", "1.5", "1", "2", "0.7071067812"}));
}

TEST_P(HistoryWorkbook, AGroupHasItsUnitsUnderTheTitlesAndAColumnPerMember)
{
    request_.GroupIndex = 1;
    const QList<ExcelSheet> sheets = HistoryWorkbookSheets(request_);
    EXPECT_EQ(names(sheets), (QStringList {"G_M", "G_R"}));
    const ExcelSheet& reconciled = sheets.at(1);
    EXPECT_EQ(reconciled.columnTitles, (QStringList {GetText(924), "E1", "R1", "FEED"}));
    // Row 0 holds the units, so the period column starts empty and every value sits one row lower
    // than on a quantity's sheet.
    EXPECT_EQ(column(reconciled, 0).mid(0, 2), (QStringList {"-", "2024-03-01 00:00"}));
    EXPECT_EQ(column(reconciled, 1).mid(1, 3), (QStringList {"501", "502", "503"}));
    EXPECT_EQ(column(reconciled, 2).mid(1, 3), (QStringList {"0.2", "0.4", "0.6"}));
    // The unit heads the column here instead of having a column of its own; the deviation of 10,
    // 20, 30 is sqrt(200 / 2) = 10.
    EXPECT_EQ(column(reconciled, 3), (QStringList {"T/H", "10", "20", "30", "-", "20", "10", "30", "10"}));
}

TEST_P(HistoryWorkbook, TheWrittenBookShowsTheSheetsInOrder)
{
    gHistRequest = request_;
    gHistRequest.ValueKind = 1;
    gFolders.UserPrint = folder_;
    QString opened;
    // The opener is swapped for one that only notes the path. It refers to a local string, so the
    // previous one is put back before the first ASSERT can leave the test.
    const ExportOpener previous = SetExportOpener([&opened](const QString& path) { opened = path; });
    const QString path = HistoryToExcel(gHistRequest);
    SetExportOpener(previous);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(gHistRequest.Till, kDay);
    QString error;
    QStringList sheetNames;
    ASSERT_TRUE(ReadXlsxSheetNames(path, sheetNames, &error)) << error.toStdString();
    // The reconciled half of the full list, in the same order.
    EXPECT_EQ(sheetNames, (QStringList {"MF_R", "C_R_1", "C_R_2", "T_R", "EPS_R", "E_HTC_R", "QMIN_R", "IMB_R%",
                                        "IMB_R"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, HistoryWorkbook, ::testing::Values(test::HistBackend::OwnFile),
                         test::HistBackendName);

}  // namespace
}  // namespace voran
