// The export preview: the rows the export would write into a MariaDB target,
// written into EXPORT.xlsx of the print folder while the target's table
// stays as it was; the sheet's layout for each kind of target; the fallback
// workbook when the preview workbook cannot be written.

#include "exchange/export_preview.h"
#include "core/xlsx/excel_sheets.h"
#include "result_export_fixture.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Preview tests without a database. The print folder is placed below the fixture's folder, and the
// opener is replaced by one that only notes the path, so a test can tell whether the program tried
// to open a workbook. Opener, writers and print job are globals that outlive a test, so TearDown
// puts all of them back.
class ExportPreview : public ResultExport {
protected:
    void SetUp() override
    {
        ResultExport::SetUp();
        gFolders.UserPrint = folder + QStringLiteral("print/");
        // The lambda writes into a member of this fixture, so it must not stay installed once the
        // fixture is gone; the opener it displaces is kept for TearDown.
        previousOpener = SetExportOpener([this](const QString& path) { opened << path; });
    }
    void TearDown() override
    {
        SetExportOpener(previousOpener);
        // An empty function takes out a writer that a test has put in. The lambda for the Excel
        // sheets holds references to locals of its test body, which no longer exist here.
        SetPreviewBookWriter({});
        SetExcelSheetsWriter({});
        gPrintJob = ExcelPrintJob{};
        ResultExport::TearDown();
    }
    ExportOpener previousOpener;
    QStringList opened;
};

double periodEnd()
{
    return DateSerial(2024, 3, 1) + TimeSerial(6, 0, 0);
}

// Each row registers one target and compares the whole layout. With the period's end at 06:00, the
// dated layouts carry the year (VTAB_2024), the day (TH240301, A_B20240301) or the time (M_06_00,
// H06, 06:00:00) in their names, while the plain database layouts return the registered names
// unchanged. An Excel table loses its outer blanks and its closing $.
TEST_F(ExportPreview, LayoutFollowsTheKindOfTarget)
{
    struct Case {
        int kind;
        int fmt;
        int basis;
        const char* vtab;
        const char* table;
        // An empty text stands for a layout without a date column, as in the kDbf row, where the
        // table's name already holds the day.
        const char* date;
        const char* tag;
        const char* value;
    };
    // The period 01.03.2024 05:00-06:00; the source's columns DAT, TAG, VAL.
    const Case cases[] = {
        {kOracle, 1, 1, "VTAB", "VTAB_2024", "DAT", "TAG", "M_06_00"},
        {kOracle, 0, 1, "OUT", "OUT", "DAT", "TAG", "VAL"},
        {kMySql, 0, 1, "OUT", "OUT", "DAT", "TAG", "VAL"},
        {kExcel, 0, 1, " Sheet1$ ", "Sheet1", "DAT", "TAG", "VAL"},
        {kExcel, 1, 1, "Sheet1$", "Sheet1", "DAT", "TAGNAME", "TAGVALUE"},
        {kDbf, 1, 1, "OUT", "TH240301", "", "CISLO", "H06"},
        {kText, 1, 1, "A-B", "A_B20240301", "DAT", "TAG", "06:00:00"},
        {kText, 0, 1, "OUT", "OUT", "DATUM", "TAG", "VAL"},
        {kOpcHda, 0, 1, "OUT", "OPC_HDA", "time", "tag", "value"},
    };
    for (const Case& c : cases) {
        // Emptying the register puts the target of every case at index 1, which the lines below
        // rely on.
        ResetSourceTables();
        SourceTableEntry& s = addTarget(c.kind, c.fmt);
        s.BASIS = c.basis;
        gTargets[1].VTAB = QString::fromLatin1(c.vtab);
        const PreviewTableLayout layout = PreviewTableLayoutOf(1, 1, periodEnd(), gTask.BalancingPeriod);
        // The checks do not stop the loop, so each failure has to say which case it belongs to.
        const QString where = QStringLiteral("kind %1 layout %2").arg(c.kind).arg(c.fmt);
        EXPECT_EQ(layout.table, QString::fromLatin1(c.table)) << where.toStdString();
        EXPECT_EQ(layout.dateColumn, QString::fromLatin1(c.date)) << where.toStdString();
        EXPECT_EQ(layout.tagColumn, QString::fromLatin1(c.tag)) << where.toStdString();
        EXPECT_EQ(layout.valueColumn, QString::fromLatin1(c.value)) << where.toStdString();
    }
}

// Excel allows 31 characters in a sheet name. Each replaced character becomes one underscore, so
// positions do not move: the run ]?'+@" turns into six underscores, and of X12345 only X123 still
// fits.
TEST_F(ExportPreview, SheetNamesAreCutTo31CharactersAndOnlyRefusedOnesReplaced)
{
    const QString name = QStringLiteral("PLANT/AREA 1:FLOWS*[T]?'+@\"X12345");
    // Guards the sample itself: with 31 characters or fewer the cut would not be tested at all.
    ASSERT_EQ(name.size(), 33);
    EXPECT_EQ(PreviewSheetName(name), QStringLiteral("PLANT_AREA_1_FLOWS__T______X123"));
    // 32 characters, none of them replaced: just the closing 6 is lost.
    EXPECT_EQ(PreviewSheetName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"));
    EXPECT_EQ(PreviewSheetName(QStringLiteral("VALUES_2024")), QStringLiteral("VALUES_2024"));
}

// Layout 1 of a text target puts the day into the table's name, and the preview takes its sheet
// name from there: A-B becomes A_B, followed by 20240301.
TEST_F(ExportPreview, ADatedTextTargetNamesItsSheetAfterTheDayAndWritesNoFile)
{
    addTextTarget(1);
    gTargets[1].VTAB = QStringLiteral("A-B");
    ASSERT_TRUE(RunExportPreview(nullptr));
    QStringList names;
    ASSERT_TRUE(ReadXlsxSheetNames(gFolders.UserPrint + QStringLiteral("EXPORT.xlsx"), names));
    EXPECT_EQ(names, QStringList{QStringLiteral("A_B20240301")});
    // Only the preview and its folder are new: the target's folder holds no
    // text file.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.CSV"), QStringLiteral("*.TXT")}, QDir::Files).isEmpty());
}

// The failure of the first writer is forced, and the second writer is replaced by one that keeps
// its arguments. The test can so compare the rows handed over without producing a workbook.
TEST_F(ExportPreview, AFailingPreviewWorkbookSendsTheRowsToTheFallbackWorkbook)
{
    addTextTarget();
    gSolver.SumSquares = 2000;  // QMIN 1000: the results are withheld
    SetPreviewBookWriter([](const QString&, const QList<XlsxSheet>&, const QList<XlsxSheetLayout>&, QString* error) {
        if (error)
            *error = QStringLiteral("disk full");
        return false;
    });
    QList<ExcelSheet> written;
    int layout = 0;
    // Stands in for the writer of the fallback workbook: it copies the sheets and the layout
    // number and answers with a file name, as if the writing had worked.
    SetExcelSheetsWriter([&](const QList<ExcelSheet>& sheets, int l) {
        written = sheets;
        layout = l;
        return QStringLiteral("PRINT.xlsx");
    });
    // The result stays false even though the fallback took the rows: it tells whether EXPORT.xlsx
    // was written.
    EXPECT_FALSE(RunExportPreview(nullptr));
    EXPECT_FALSE(QFile::exists(gFolders.UserPrint + QStringLiteral("EXPORT.xlsx")));
    EXPECT_EQ(gPrintJob.BaseName, QStringLiteral("PRINT"));
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(layout, 7);
    const ExcelSheet& sheet = written[0];
    EXPECT_EQ(sheet.name, QStringLiteral("OUT"));
    // The second text carries an & that marks a shortcut key in a label; it must not show up in a
    // title.
    EXPECT_EQ(sheet.title, GetText(1096) + QStringLiteral(" TRG - ") + GetText(2099).remove(QLatin1Char('&')));
    EXPECT_EQ(sheet.columnTitles, (QStringList{QStringLiteral("DATUM"), QStringLiteral("TAG"), QStringLiteral("VAL")}));
    // "@" is Excel's text format, so a tag is kept as typed; the other two columns get no format
    // of their own.
    EXPECT_EQ(sheet.columnFormats, (QStringList{QString(), QStringLiteral("@"), QString()}));
    QStringList rows;
    // Upper2 is the last valid index, not a count, hence <=. The table is addressed by column
    // first, then by row.
    for (int r = 0; r <= sheet.table.Upper2(); ++r)
        rows << sheet.table(0, r) + QLatin1Char('|') + sheet.table(1, r) + QLatin1Char('|') + sheet.table(2, r);
    // The start of the period, the tag and the value; a withheld result is
    // an empty cell.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("01.03.2024 05:00:00|F:FEED.M|10"),
                                 QStringLiteral("01.03.2024 05:00:00|F:FEED.C|"),
                                 QStringLiteral("01.03.2024 05:00:00|F:FEED.E|"),
                                 QStringLiteral("01.03.2024 05:00:00|F:PROD.C|"),
                                 QStringLiteral("01.03.2024 05:00:00|T:T1.C|"),
                                 QStringLiteral("01.03.2024 05:00:00|T:T1.E|"),
                                 QStringLiteral("01.03.2024 05:00:00|QMIN|999")}));
    EXPECT_TRUE(opened.isEmpty());
}

// Both calls return false, but together they leave one message, so one of the two refusals is
// silent. A caller cannot expect a message with every false.
TEST_F(ExportPreview, NothingIsWrittenWithoutASolvedTaskOrForAnUnknownTarget)
{
    addTextTarget();
    gTask.Solved = 0;
    EXPECT_FALSE(RunExportPreview(nullptr));
    gTask.Solved = -1;
    gTask.Target = QStringLiteral("NOWHERE");
    EXPECT_FALSE(RunExportPreview(nullptr));
    ASSERT_EQ(test::recorder().shown.size(), 1);
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("RunExportPreview"));
    EXPECT_FALSE(QFile::exists(gFolders.UserPrint + QStringLiteral("EXPORT.xlsx")));
}

// The same preview against a real table. No writer is replaced here, so the workbook is really
// written and read back.
class MariaDbPreview : public MariaDbExport {
protected:
    void SetUp() override
    {
        MariaDbExport::SetUp();
        gFolders.UserPrint = folder + QStringLiteral("print/");
    }
    void TearDown() override
    {
        gPrintJob = ExcelPrintJob{};
        MariaDbExport::TearDown();
    }
};

TEST_F(MariaDbPreview, ThePreviewHoldsTheRowsOfTheExportAndTheTableStaysEmpty)
{
    mySqlTarget(QStringLiteral("EXP_PREVIEW"), 0);
    // One missing result among present ones: T:T1.C must come out as an empty cell, while its
    // neighbour T:T1.E keeps its value.
    gTask.Temperatures.CalculatedValue[1] = kMissingValue;
    ASSERT_TRUE(RunExportPreview(nullptr));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(rows(QStringLiteral("EXP_PREVIEW")).isEmpty());

    const QString book = gFolders.UserPrint + QStringLiteral("EXPORT.xlsx");
    QList<XlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(book, sheets, &error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, QStringLiteral("EXP_PREVIEW"));
    const QList<QVariantList>& r = sheets[0].rows;
    // The heading and seven values; the assertion also protects the fixed indexes below.
    ASSERT_EQ(r.size(), 8);
    EXPECT_EQ(r[0], (QVariantList{QStringLiteral("DAT"), QStringLiteral("TAG"), QStringLiteral("VAL")}));
    // Stamp 0: the start of the period, as a date.
    const double start = DateSerial(2024, 3, 1) + TimeSerial(5, 0, 0);
    QStringList got;
    for (int i = 1; i < r.size(); ++i) {
        EXPECT_NEAR(r[i].value(0).toDouble(), start, 1e-9) << i;
        got << r[i].value(1).toString() + QLatin1Char('|') +
                   (r[i].value(2).isNull() ? QStringLiteral("empty") : QString::number(r[i].value(2).toDouble()));
    }
    EXPECT_EQ(got, (QStringList{QStringLiteral("F:FEED.M|10"), QStringLiteral("F:FEED.C|10.5"),
                                QStringLiteral("F:FEED.E|0.2"), QStringLiteral("F:PROD.C|5.5"),
                                QStringLiteral("T:T1.C|empty"), QStringLiteral("T:T1.E|1"),
                                QStringLiteral("QMIN|0.5")}));
    // A second preview replaces the workbook.
    gTask.Streams.CalculatedValue[1] = 11;
    ASSERT_TRUE(RunExportPreview(nullptr));
    ASSERT_TRUE(ReadXlsxWorkbook(book, sheets, &error));
    // Row 0 is the heading and row 1 is F:FEED.M, so row 2 is F:FEED.C: 10.5 in the first preview,
    // 11 now.
    EXPECT_EQ(sheets[0].rows[2].value(2).toDouble(), 11);
}

}  // namespace
}  // namespace voran
