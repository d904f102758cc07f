// The generic workbook export, read back through the program's own reader,
// and the HTML page that stands in for a workbook that cannot be written.
#include "core/xlsx/excel_sheets.h"

#include "core/config/app_state.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/messages/status_line.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xlsx_writer.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <zip.h>

namespace voran {
namespace {

// A (column, row) table from rows of texts.
StringTable Table(const QList<QStringList>& rows)
{
    // The table takes upper indices, hence the minus one. The first row sets the width, so a later
    // row may be shorter but not longer.
    StringTable t(int(rows.value(0).size()) - 1, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t(c, r) = rows[r][c];
    return t;
}

ExcelSheet Sheet(const QString& name, const QString& title, const QStringList& titles, const QStringList& formats,
                 const QList<QStringList>& rows)
{
    // The fields are filled by position, so the order here has to follow their order in
    // ExcelSheet.
    return ExcelSheet {name, title, titles, formats, Table(rows)};
}

// A sheet of typed cells, as the data review writes: a text column "Name" and
// a number column "Flow" of rows 0 to lastRow, row 0 holding the text "007"
// (marked by its apostrophe) and 12.345.
ExcelSheet TypedSheet(int lastRow)
{
    ExcelSheet sheet;
    sheet.name = QStringLiteral("Review");
    sheet.title = QStringLiteral("Review");
    sheet.columnTitles = {QStringLiteral("Name"), QStringLiteral("Flow")};
    sheet.columnFormats = {QStringLiteral("@"), QStringLiteral("0.00")};
    // Columns 0 and 1, rows 0 to lastRow. Just row 0 is filled here; a caller that asks for more
    // rows sets their cells itself.
    sheet.values = Table2D<QVariant>(1, lastRow);
    sheet.values(0, 0) = QStringLiteral("'007");
    sheet.values(1, 0) = 12.345;
    return sheet;
}

// One part of the workbook's package, as text.
QString PackagePart(const QString& path, const char* part)
{
    // A package that cannot be opened and a part that is not in it both give an empty text, so a
    // check for contained text fails instead of crashing.
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return {};
    QByteArray bytes;
    if (zip_file_t* file = zip_fopen(zip, part, 0)) {
        char buffer[4096];
        // zip_fread gives 0 at the end of the part and a negative number on an error; both end the
        // loop.
        for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, qsizetype(n));
        zip_fclose(file);
    }
    // The archive was opened for reading, so it is dropped without writing anything back.
    zip_discard(zip);
    return QString::fromUtf8(bytes);
}

class ExcelExportTest : public ::testing::Test {
protected:
    // Gives the test an empty print folder, a new print job and an opener that records paths
    // instead of starting a program. The job has to be new because a save stores the name it used
    // in BaseName, and the next test would start from that name.
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("print"));
        gPrintJob = ExcelPrintJob {};
        gPrintJob.Folder = folder_;
        keptOpener_ = SetExportOpener([this](const QString& path) { opened_ << path; });
        test::recorder().clear();
    }
    // Undoes the global changes a test may have made. The opener and a writer set by a test
    // capture objects that end with the test, so they must not stay installed.
    void TearDown() override
    {
        SetExportOpener(keptOpener_);
        SetExportBookWriter({});
        gAppState.AutomaticMode = false;
        gPrintJob = ExcelPrintJob {};
    }

    // Reads the workbook through the program's reader and reports a failure with the reader's own
    // error text. It uses EXPECT because ASSERT cannot be used in a function that returns a value;
    // callers therefore check the size or use value(0) before they rely on a sheet.
    QList<XlsxSheet> ReadBack(const QString& path)
    {
        QList<XlsxSheet> sheets;
        QString error;
        EXPECT_TRUE(ReadXlsxWorkbook(path, sheets, &error)) << error.toStdString();
        return sheets;
    }

    // Leaves an empty lock file beside the workbook, for example ".~lock.PRINT.xlsx#", which makes
    // the export take PRINT.xlsx as open in another program. The temporary QFile closes at once;
    // the file stays.
    void Lock(const QString& name) { QFile(folder_ + QStringLiteral(".~lock.") + name + QLatin1Char('#')).open(QIODevice::WriteOnly); }
    // Creates an empty file, enough where a test asks just whether a name is taken, kept or
    // deleted.
    void Touch(const QString& name) { QFile(folder_ + name).open(QIODevice::WriteOnly); }

    // Ends with a separator, so file names are appended to it directly.
    QString folder_;
    QStringList opened_;
    ExportOpener keptOpener_;
};

TEST_F(ExcelExportTest, SmallTableKeepsThreeColumnsUnderTheHeadingBlock)
{
    const QString path = SaveExcelSheets({Sheet(QStringLiteral("MF"), QStringLiteral("Flows"),
                                                {QStringLiteral("Name"), QStringLiteral("Value")},
                                                {QStringLiteral("@"), QString()}, {{QStringLiteral("F1"), QStringLiteral("12.5")}})},
                                         7);
    ASSERT_EQ(path, folder_ + QStringLiteral("PRINT.xlsx"));
    const QList<XlsxSheet> book = ReadBack(path);
    ASSERT_EQ(book.size(), 1);
    const XlsxSheet& s = book[0];
    EXPECT_EQ(s.name, QStringLiteral("MF"));
    // The heading block fills rows 1 to 6, the column titles row 7 and the one data row row 8; the
    // indices below are one less.
    ASSERT_EQ(s.rows.size(), 8);
    EXPECT_TRUE(PackagePart(path, "xl/worksheets/sheet1.xml").contains(QStringLiteral("<autoFilter ref=\"A7:C8\"/>")))
        << "a table of two columns still has three";
    EXPECT_EQ(s.rows[0].value(0).toString(), GetProgramCaption(true));
    EXPECT_TRUE(s.rows[1].value(0).toString().startsWith(GetText(1333) + QStringLiteral(":  ")));
    EXPECT_EQ(s.rows[4].value(0).toString(), QStringLiteral("Flows"));
    EXPECT_EQ(s.rows[6].value(0).toString(), QStringLiteral("Name"));
    EXPECT_EQ(s.rows[6].value(1).toString(), QStringLiteral("Value"));
    EXPECT_EQ(s.rows[7].value(0).toString(), QStringLiteral("F1"));
    // The text "12.5" in a column without a format is stored as a number, not as text.
    EXPECT_EQ(s.rows[7].value(1).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(s.rows[7].value(1).toDouble(), 12.5);
    EXPECT_EQ(opened_, QStringList {path}) << "an interactive export opens its workbook";
}

// Covers two rules for column titles: a line feed splits a title over two rows, which moves the
// data down by one, and a title of blanks removes the column together with its values.
TEST_F(ExcelExportTest, LineFeedTitleTakesTwoRowsAndEmptyTitleDropsItsColumn)
{
    const QString path =
        SaveExcelSheets({Sheet(QStringLiteral("T"), QStringLiteral("Title"),
                               {QStringLiteral("Code"), QStringLiteral("Mass\nflow"), QStringLiteral(" ")},
                               {QStringLiteral("@"), QStringLiteral("0.000"), QString()},
                               {{QStringLiteral("007"), QStringLiteral("1,5"), QStringLiteral("dropped")}})},
                        7);
    const XlsxSheet s = ReadBack(path).value(0);
    // Rows 7 and 8 hold the two title lines, so the data row is row 9.
    ASSERT_EQ(s.rows.size(), 9);
    EXPECT_EQ(s.rows[6].value(1).toString(), QStringLiteral("Mass"));
    EXPECT_EQ(s.rows[7].value(1).toString(), QStringLiteral("flow"));
    EXPECT_EQ(s.rows[8].value(0), QVariant(QStringLiteral("007"))) << "under \"@\" the text keeps its zeros";
    EXPECT_EQ(s.rows[8].value(1), QVariant(1.5)) << "1,5 under a number format is the number 1.5";
    // Looks through the whole sheet, since a value that had merely moved to another column would
    // be just as wrong.
    for (const QVariantList& row : s.rows)
        EXPECT_FALSE(row.contains(QVariant(QStringLiteral("dropped"))));
    // Frozen below the title row, the filter on the title row, the number
    // format kept for the column.
    const QString sheetXml = PackagePart(path, "xl/worksheets/sheet1.xml");
    // The frozen part ends below the first title line, so the scrolled part begins at row 8
    // although the title takes rows 7 and 8. The filter still reaches column C with two columns
    // left, as in the small table above.
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("topLeftCell=\"A8\""))) << sheetXml.toStdString();
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<autoFilter ref=\"A7:C9\"/>"))) << sheetXml.toStdString();
    EXPECT_TRUE(PackagePart(path, "xl/styles.xml").contains(QStringLiteral("formatCode=\"0.000\"")));
}

TEST_F(ExcelExportTest, SheetsComeOutInReverseOrderAndARefusedNameGetsTheDefault)
{
    const QList<QStringList> rows {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
    const QStringList titles {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The sheets are handed over as MF, HF, T and in/out. A slash is not allowed in a sheet name,
    // so the last one cannot keep its name; being last it also comes out first.
    const QString path = SaveExcelSheets({Sheet(QStringLiteral("MF"), QStringLiteral("one"), titles, {}, rows),
                                          Sheet(QStringLiteral("HF"), QStringLiteral("two"), titles, {}, rows),
                                          Sheet(QStringLiteral("T"), QStringLiteral("three"), titles, {}, rows),
                                          Sheet(QStringLiteral("in/out"), QStringLiteral("four"), titles, {}, rows)},
                                         7);
    const QList<XlsxSheet> book = ReadBack(path);
    QStringList names;
    for (const XlsxSheet& s : book)
        names << s.name;
    // The refused name does not lose the sheet or change its place: Sheet1 stands where in/out
    // would have stood.
    EXPECT_EQ(names, (QStringList {QStringLiteral("Sheet1"), QStringLiteral("T"), QStringLiteral("HF"), QStringLiteral("MF")}));
    EXPECT_EQ(book.value(0).rows.value(4).value(0).toString(), QStringLiteral("four")) << "A5 keeps the title";
}

TEST_F(ExcelExportTest, LockedFilesAreKeptAndSkipped)
{
    // Four workbooks from earlier exports; the first two are then locked, PRINT2 and PRINT5 are
    // free.
    for (const char* name : {"PRINT.xlsx", "PRINT1.xlsx", "PRINT2.xlsx", "PRINT5.xlsx"})
        Touch(QString::fromLatin1(name));
    Lock(QStringLiteral("PRINT.xlsx"));
    Lock(QStringLiteral("PRINT1.xlsx"));
    const ExcelSheet sheet = Sheet(QStringLiteral("S"), QStringLiteral("t"), {QStringLiteral("A")}, {}, {{QStringLiteral("1")}});
    // PRINT and PRINT1 are passed over because of their locks, and PRINT2 is the first free name.
    // Its old file is no hindrance, as closed workbooks are cleared away.
    const QString path = SaveExcelSheets({sheet}, 7);
    EXPECT_EQ(path, folder_ + QStringLiteral("PRINT2.xlsx"));
    // The save leaves the name it used in the job.
    EXPECT_EQ(gPrintJob.BaseName, QStringLiteral("PRINT2"));
    EXPECT_TRUE(QFileInfo::exists(folder_ + QStringLiteral("PRINT.xlsx"))) << "an open workbook is kept";
    EXPECT_TRUE(QFileInfo::exists(folder_ + QStringLiteral("PRINT1.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("PRINT5.xlsx"))) << "closed ones are deleted";

    // The save above left PRINT2 here; going back to PRINT makes the second save begin with the
    // first name again.
    gPrintJob.BaseName = QStringLiteral("PRINT");
    // Locks the ten names PRINT, PRINT1 to PRINT9; n = 0 stands for the name without a digit. No
    // name is then left to write to.
    for (int n = 0; n <= 9; ++n)
        Lock(QStringLiteral("PRINT%1.xlsx").arg(n == 0 ? QString() : QString::number(n)));
    opened_.clear();
    // The count is compared with its value before the save, so earlier beeps do not matter.
    const int beeps = test::recorder().beeps;
    EXPECT_TRUE(SaveExcelSheets({sheet}, 7).isEmpty());
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_TRUE(opened_.isEmpty());
    // PRINT2 is now locked as well and survives. The lock files end in "#" and so do not match the
    // pattern.
    EXPECT_EQ(QDir(folder_).entryList({QStringLiteral("*.xlsx")}, QDir::Files),
              (QStringList {QStringLiteral("PRINT.xlsx"), QStringLiteral("PRINT1.xlsx"), QStringLiteral("PRINT2.xlsx")}));
}

TEST_F(ExcelExportTest, NothingIsOpenedInAutomaticMode)
{
    // TearDown switches this back, as the state is shared by the whole program.
    gAppState.AutomaticMode = true;
    const QString path =
        SaveExcelSheets({Sheet(QStringLiteral("S"), QStringLiteral("t"), {QStringLiteral("A")}, {}, {{QStringLiteral("1")}})}, 7);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(opened_.isEmpty());
}

// The cell format (its xf of the styles part) a cell of the first sheet has.
QString CellFormatXml(const QString& path, const QString& cell)
{
    // The s attribute of a cell is a zero-based index into the cellXfs list of the styles part:
    // s="3" means its fourth xf. The function reads the index from the sheet and then counts the
    // xf elements up to it.
    const QString sheet = PackagePart(path, "xl/worksheets/sheet1.xml");
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(cell)).match(sheet);
    // A cell that is not in the sheet, or has no s attribute right after its reference, gives an
    // empty text.
    if (!m.hasMatch())
        return {};
    const QString styles = PackagePart(path, "xl/styles.xml");
    // The list is cut out first because the styles part can hold xf elements in other lists too,
    // and counting those would shift the index.
    const qsizetype start = styles.indexOf(QStringLiteral("<cellXfs"));
    const QString xfs = styles.mid(start, styles.indexOf(QStringLiteral("</cellXfs>"), start) - start);
    // An xf either closes itself or holds children such as the alignment; the pattern takes both
    // forms whole. The dot has to match line breaks in case the element spans several lines.
    const QRegularExpression xf(QStringLiteral("<xf [^>]*?(/>|>.*?</xf>)"),
                                QRegularExpression::DotMatchesEverythingOption);
    int n = 0;
    for (auto it = xf.globalMatch(xfs); it.hasNext(); ++n) {
        const QString one = it.next().captured(0);
        if (n == m.captured(1).toInt())
            return one;
    }
    return {};
}

TEST_F(ExcelExportTest, TheTableColumnsAreCentredVertically)
{
    // The second title has two lines, so rows 7 and 8 are titles and the data stands in row 9,
    // which is why A9 and B9 are checked.
    const QString path = SaveExcelSheets({Sheet(QStringLiteral("S"), QStringLiteral("t"),
                                                {QStringLiteral("Code"), QStringLiteral("Mass\nflow")},
                                                {QStringLiteral("@"), QStringLiteral("0.000")},
                                                {{QStringLiteral("A1"), QStringLiteral("2,5")}})},
                                         7);
    // The titles (bold), the text and the number below them: each keeps its
    // own format and is centred.
    for (const char* cell : {"A7", "B7", "A9", "B9"}) {
        // Names the cell in the message of a failing check, since the checks are the same for the
        // four cells.
        SCOPED_TRACE(cell);
        const QString xf = CellFormatXml(path, QString::fromLatin1(cell));
        EXPECT_TRUE(xf.contains(QStringLiteral("vertical=\"center\""))) << xf.toStdString();
    }
    EXPECT_TRUE(CellFormatXml(path, QStringLiteral("A7")).contains(QStringLiteral("applyFont=\"1\"")));
    const QString number = CellFormatXml(path, QStringLiteral("B9"));
    // Format 0 is the general one, so another id shows that centring did not replace the column's
    // "0.000".
    EXPECT_FALSE(number.contains(QStringLiteral("numFmtId=\"0\""))) << "the number format stays";
    // The columns themselves, A to C, for the cells the table leaves empty.
    const QString sheet = PackagePart(path, "xl/worksheets/sheet1.xml");
    // Expects one col element for each of the columns 1 to 3, with a style other than 0, the
    // default. A single element spanning the three columns would count once and fail.
    EXPECT_EQ(sheet.count(QRegularExpression(QStringLiteral("<col min=\"[123]\" max=\"[123]\"[^>]* style=\"[1-9]"))), 3)
        << sheet.toStdString();
}

// A status line of three panels that keeps what each shows.
class RecordedStatus : public StatusPanels {
public:
    int panelCount() const override { return 3; }
    bool isPanelVisible(int) const override { return true; }
    void setPanelVisible(int, bool) override {}
    void setPanelCaption(int index, const QString& text) override { captions[index] = text; }
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override { return 9000; }
    void refresh() override {}
    // Panels are numbered from 1, so four entries let the indices 1 to 3 be used as they are.
    QString captions[4];
};

TEST_F(ExcelExportTest, TheStatusFormSaysSoWhileTheBookIsWritten)
{
    RecordedStatus status;
    QString whileWriting;
    // This writer looks at the panel in the middle of the save, the one moment when the message
    // should be there, and then calls the real writer so that the save succeeds. It holds
    // references to locals of the test, and TearDown removes it.
    SetExportBookWriter([&](const QString& path, const QList<XlsxSheet>& sheets, const QList<XlsxSheetLayout>& layouts,
                            QString* error) {
        whileWriting = status.captions[1];
        return WriteXlsxWorkbook(path, sheets, layouts, error);
    });
    const ExcelSheet sheet = Sheet(QStringLiteral("S"), QStringLiteral("t"), {QStringLiteral("A")}, {}, {{QStringLiteral("1")}});
    EXPECT_FALSE(SaveExcelSheets({sheet}, 7, &status).isEmpty());
    EXPECT_EQ(whileWriting, GetText(1519));
    EXPECT_EQ(status.captions[1], GetText(11)) << "reset afterwards";
    EXPECT_TRUE(status.captions[2].isEmpty()) << "only panel 1";
    // Without a status form nothing is shown; with all names open the panel is
    // reset too.
    for (int n = 0; n <= 9; ++n)
        Lock(QStringLiteral("PRINT%1.xlsx").arg(n == 0 ? QString() : QString::number(n)));
    // A text that neither message uses: if the failing save left the panel alone, "before" would
    // still be there.
    status.captions[1] = QStringLiteral("before");
    EXPECT_TRUE(SaveExcelSheets({sheet}, 7, &status).isEmpty());
    EXPECT_EQ(status.captions[1], GetText(11));
}

// The rows of a CSV file (fields separated by ",", texts with a separator,
// a quote or a line break in double quotes), each without its trailing empty
// fields, the trailing empty rows left out.
QList<QStringList> CsvRows(const QString& text)
{
    // Walks through the text once, character by character. Only a line feed outside quotes ends a
    // row, so the last row has to end with one too.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote, and the extra step of i skips
            // the second. The field "FT 2, ""north""" becomes FT 2, "north": its comma and inner
            // quotes stay in the text.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            field.clear();
            // Drops empty fields at the end of the row, because the CSV can pad rows to the width
            // of the sheet. An empty field between filled ones stays, so the columns do not shift.
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            rows << row;
            row.clear();
        } else if (c != u'\r') {
            // A carriage return outside quotes is left out, so both kinds of line ending give the
            // same rows.
            field += c;
        }
    }
    // Blank rows at the end say nothing about the cells; blank rows between others are kept.
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// The cells of a sheet as the program's reader reads them, written as a
// spreadsheet program writes their values to CSV.
QList<QStringList> CellTexts(const XlsxSheet& sheet)
{
    QList<QStringList> rows;
    for (const QVariantList& cells : sheet.rows) {
        QStringList row;
        for (const QVariant& v : cells) {
            // Truth values and numbers are written out by hand because QVariant's own text differs
            // from a spreadsheet's, for example "true" instead of TRUE.
            if (v.typeId() == QMetaType::Bool)
                row << (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            else if (v.typeId() == QMetaType::Double)
                row << QString::number(v.toDouble(), 'g', 15);
            else
                row << v.toString();
        }
        // Trims rows and sheet in the same way as CsvRows; otherwise equal sheets would differ in
        // their empty ends.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows << row;
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// LibreOffice reads every kind of workbook the program writes: the laid-out
// export of tables (heading block, column formats, titles over two rows, text
// and typed cells, several sheets) and the plain workbooks of the export
// targets and file tables (texts, numbers, truth values, empty cells). One
// conversion of all of them to CSV, one file per sheet, gives every cell back
// as the program's own reader reads it.
TEST_F(ExcelExportTest, LibreOfficeReadsEveryKindOfWorkbook)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // A machine without LibreOffice skips the test rather than failing it.
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed (package libreoffice-calc-nogui)";
    // Row 1 is filled here with a text holding a comma and quotes, which the CSV must quote, and
    // with a small negative number.
    ExcelSheet typed = TypedSheet(1);
    typed.values(0, 1) = QStringLiteral("FT 2, \"north\"");
    typed.values(1, 1) = -0.001;
    const QString laidOut = SaveExcelSheets(
        {Sheet(QStringLiteral("MF"), QStringLiteral("Flows & heat"),
               {QStringLiteral("Code"), QStringLiteral("Mass\nflow"), QStringLiteral("Note")},
               {QStringLiteral("@"), QStringLiteral("0.000"), QString()},
               {{QStringLiteral("007"), QStringLiteral("2,5"), QString::fromUtf8("Größe €")},
                {QStringLiteral("F2"), QStringLiteral("1E+3"), QString()}}),
         typed},
        7);
    ASSERT_EQ(laidOut, folder_ + QStringLiteral("PRINT.xlsx"));
    const QString plain = folder_ + QStringLiteral("PLAIN.xlsx");
    // The gaps are on purpose: an empty cell between filled ones and a whole empty row in the
    // middle have to come back in their places.
    const XlsxSheet values {QStringLiteral("Values"),
                           {{QStringLiteral("TAG"), QStringLiteral("DAT"), QStringLiteral("VAL")},
                            {QStringLiteral("FT101"), QVariant(), 12.5},
                            {QStringLiteral("FT102"), true, -0.25},
                            {QVariant(), QVariant(), QVariant()},
                            {QString::fromUtf8("Čerpadlo"), false, 0.125}}};
    // The blank in the sheet name becomes part of the CSV file's name, and the line break in the
    // cell tests a quoted field over two lines.
    const XlsxSheet second {QStringLiteral("Second sheet"), {{QStringLiteral("line 1\nline 2"), 3.0}}};
    QString error;
    ASSERT_TRUE(WriteXlsxWorkbook(plain, {values, second}, &error)) << error.toStdString();

    const QString out = test::freshFolder(QStringLiteral("csv"));
    QProcess soffice;
    // Error output goes into the same stream, so that a missing CSV can be reported with whatever
    // the program said.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // Raw cell values in UTF-8, every sheet to a file of its own.
    soffice.start(office, {QStringLiteral("-env:UserInstallation=file://") + out + QStringLiteral("profile"),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                           QStringLiteral("--outdir"), out, laidOut, plain});
    // The limit is three minutes, since a first start with a new profile can be slow. The checks
    // below need the finished files, so a timeout ends the test.
    ASSERT_TRUE(soffice.waitForFinished(180000));
    const QString said = QString::fromLocal8Bit(soffice.readAll());
    int sheets = 0;
    for (const QString& path : {laidOut, plain}) {
        for (const XlsxSheet& sheet : ReadBack(path)) {
            // The files are named after the workbook and the sheet, for example PRINT-MF.csv.
            const QString csv = out + QFileInfo(path).completeBaseName() + u'-' + sheet.name + QStringLiteral(".csv");
            ASSERT_TRUE(QFileInfo::exists(csv)) << csv.toStdString() << "\n" << said.toStdString();
            EXPECT_EQ(CsvRows(QString::fromUtf8(test::readFile(csv))), CellTexts(sheet)) << csv.toStdString();
            ++sheets;
        }
    }
    // Two sheets in each of the two workbooks. Without this count the loop would pass unnoticed if
    // the reader returned no sheets.
    EXPECT_EQ(sheets, 4);
    // What the spreadsheet shows, beyond agreeing with the program's reader.
    const QList<QStringList> flows = CsvRows(QString::fromUtf8(test::readFile(out + QStringLiteral("PRINT-MF.csv"))));
    EXPECT_TRUE(flows.contains(QStringList {QStringLiteral("007"), QStringLiteral("2.5"), QString::fromUtf8("Größe €")}))
        << "a text column keeps its zeros, 2,5 is a number";
    // "1E+3" under a number format was stored as the number 1000, not as text.
    EXPECT_TRUE(flows.contains(QStringList {QStringLiteral("F2"), QStringLiteral("1000")}));
    const QList<QStringList> review = CsvRows(QString::fromUtf8(test::readFile(out + QStringLiteral("PRINT-Review.csv"))));
    EXPECT_TRUE(review.contains(QStringList {QStringLiteral("FT 2, \"north\""), QStringLiteral("-0.001")}));
    // Spelled out by hand, so an error shared by the reader and CellTexts would still show. The
    // empty DAT cell of FT101 keeps its place, and the empty row comes back as an empty list.
    EXPECT_EQ(CsvRows(QString::fromUtf8(test::readFile(out + QStringLiteral("PLAIN-Values.csv")))),
              (QList<QStringList> {{QStringLiteral("TAG"), QStringLiteral("DAT"), QStringLiteral("VAL")},
                                   {QStringLiteral("FT101"), QString(), QStringLiteral("12.5")},
                                   {QStringLiteral("FT102"), QStringLiteral("TRUE"), QStringLiteral("-0.25")},
                                   {},
                                   {QString::fromUtf8("Čerpadlo"), QStringLiteral("FALSE"), QStringLiteral("0.125")}}));
}

// The letters have no zero digit: 26 is Z and 27 begins again with AA. Two letters reach 26 + 26 *
// 26 = 702, which is ZZ; 703 would need a third and gives an empty text.
TEST(ExcelColumnLetters, CoversOneAndTwoLetters)
{
    EXPECT_EQ(ExcelColumnLetters(1), QStringLiteral("A"));
    EXPECT_EQ(ExcelColumnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(ExcelColumnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(ExcelColumnLetters(52), QStringLiteral("AZ"));
    EXPECT_EQ(ExcelColumnLetters(702), QStringLiteral("ZZ"));
    EXPECT_TRUE(ExcelColumnLetters(703).isEmpty());
}

// The workbook writer fails: the same tables become one HTML page.
class HtmlPageTest : public ExcelExportTest {
protected:
    // The base class resets the job and the opener first; then a writer is installed that fails
    // every time and supplies the error text. The TearDown of the base class removes it.
    void SetUp() override
    {
        ExcelExportTest::SetUp();
        SetExportBookWriter([](const QString&, const QList<XlsxSheet>&, const QList<XlsxSheetLayout>&, QString* error) {
            *error = QStringLiteral("disk full");
            return false;
        });
    }
    QStringList Lines(const QString& path)
    {
        // The page ends its lines with CR LF, so the last line break leaves an empty entry at the
        // end of the list.
        return QString::fromUtf8(test::readFile(path)).split(QStringLiteral("\r\n"));
    }
};

TEST_F(HtmlPageTest, OneSheetPageHasTheHeadAndNoLinkList)
{
    // Markup in the user's name must come out as text, which is checked below together with the
    // sheet title.
    gUser.Id = QStringLiteral("ANA");
    gUser.FullName = QStringLiteral("Ana <b>Novak</b>");
    const QString path = SaveExcelSheets(
        {Sheet(QStringLiteral("S"), QStringLiteral("Flows & <b>heat</b>"), {QStringLiteral("A"), QStringLiteral("B")},
               {QStringLiteral("@"), QStringLiteral("0.00")},
               {{QStringLiteral("x"), QStringLiteral("1.005")},
                {QString(), QString()},
                {QStringLiteral("y"), QStringLiteral("abc")},
                {QString(), QString()},
                {QString(), QString()},
                {QStringLiteral("z"), QStringLiteral("2")}})},
        7);
    // Reset before the first ASSERT, as a failing ASSERT leaves the test at once and the name
    // would reach the tests that follow.
    gUser = UserSettings {};
    ASSERT_EQ(path, folder_ + QStringLiteral("PRINT.html"));
    // The failed write is reported in one message, but the export still succeeds: it returns and
    // opens the page instead of the workbook.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].title.startsWith(QStringLiteral("[IsExcelCreated]    ")));
    EXPECT_EQ(test::recorder().shown[0].text, GetText(1440) + QStringLiteral(": disk full"));
    EXPECT_EQ(opened_, QStringList {path});

    const QStringList lines = Lines(path);
    const QStringList head {QStringLiteral("<!DOCTYPE HTML>"), QStringLiteral("<html>"), QStringLiteral("<head>"),
                            QStringLiteral("<meta charset=\"utf-8\">"), QStringLiteral("<title>VORAN</title>"),
                            QStringLiteral("</head>"), QString(), QStringLiteral("<style>"),
                            QStringLiteral("caption.a {white-space: nowrap;}"),
                            QStringLiteral("caption.b {white-space: normal;}"), QStringLiteral("caption.c {white-space: pre;}"),
                            QStringLiteral("th.c {white-space: pre;}"), QStringLiteral("</style>"), QString(),
                            QStringLiteral("<body style=\"font-family: Arial\">")};
    EXPECT_EQ(lines.mid(0, head.size()), head);
    EXPECT_FALSE(lines.contains(QStringLiteral("<ul>")));
    // The anchor is written even for a single sheet, where no list links to it.
    EXPECT_TRUE(lines.contains(QStringLiteral("<a name='T_Page0'></a>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<b>Flows &amp; &lt;b&gt;heat&lt;/b&gt;</b>"))) << "titles show as text";
    EXPECT_TRUE(lines.contains(GetText(1334) + QStringLiteral(": Ana &lt;b&gt;Novak&lt;/b&gt;")));
    // The double nearest to 1.005 lies slightly below it, so plain binary rounding would give
    // 1.00; the page has to round the decimal value up to 1.01.
    EXPECT_TRUE(lines.contains(QStringLiteral("<td style='text-align: right'>1.01</td>")));
    // A text in a number column is shown as it is and stays aligned like the numbers.
    EXPECT_TRUE(lines.contains(QStringLiteral("<td style='text-align: right'>abc</td>")));
    // Rows: x, the single blank row, y, (two blank rows left out), z.
    EXPECT_EQ(lines.count(QStringLiteral("<tr>")) - 4, 4) << lines.join(QLatin1Char('\n')).toStdString();
    // The single blank row gives the one empty left-aligned cell; had the two blank rows been
    // written, there would be three.
    EXPECT_EQ(lines.count(QStringLiteral("<td style='text-align: left'></td>")), 1);
    // Two empty entries follow the closing tag, which makes it the third from the end.
    EXPECT_EQ(lines.value(lines.size() - 3), QStringLiteral("</html>"));
}

TEST_F(HtmlPageTest, SeveralSheetsGetALinkList)
{
    // The page keeps the order in which the sheets are given, while the workbook reverses it. The
    // links show the titles, not the sheet names, and the anchors count from 0.
    const QString path = SaveExcelSheets({Sheet(QStringLiteral("A"), QStringLiteral("first"), {QStringLiteral("A")}, {}, {{QStringLiteral("1")}}),
                                          Sheet(QStringLiteral("B"), QStringLiteral("second"), {QStringLiteral("A")}, {}, {{QStringLiteral("2")}})},
                                         7);
    const QStringList lines = Lines(path);
    const qsizetype list = lines.indexOf(QStringLiteral("<ul>"));
    ASSERT_GE(list, 0);
    EXPECT_EQ(lines.value(list + 1), QStringLiteral("<li><a href='#T_Page0'>first</a></li>"));
    EXPECT_EQ(lines.value(list + 2), QStringLiteral("<li><a href='#T_Page1'>second</a></li>"));
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

// A sheet of typed cells (the data review's) reaches the page too: numbers
// formatted by their column, names without the apostrophe that marks text.
TEST_F(HtmlPageTest, ATypedSheetShowsItsValues)
{
    // One row is enough: '007 loses its apostrophe but keeps its zeros, and 12.345 is rounded to
    // two places by the column's "0.00".
    const QStringList lines = Lines(SaveExcelSheets({TypedSheet(0)}, 7));
    EXPECT_TRUE(lines.contains(QStringLiteral("<td style='text-align: left'>007</td>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<td style='text-align: right'>12.35</td>")));
}

}  // namespace
}  // namespace voran
