// A template made by a spreadsheet writer (styles, merged cells, formulas, a
// chart, defined names, a comment) filled and read back: the untouched parts
// keep their bytes, dates get a date format, sheets go with their names,
// protected sheets open only to their password, and a failed save changes
// nothing.

#include "core/xlsx/xlsx_book.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/file_permissions.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <xlsxwriter.h>
#include <zip.h>

#include <map>

namespace voran {
namespace {

// Data: A1:B1 merged title, B3 and B4 numbers, C3 "=2*B3", a chart of B3:B4,
// a comment on A3, the names Total (Data!$C$3) and a print area; Extra: a
// name of its own and a cell; Locked: protected with `password`, B2 unlocked.
void writeTemplate(const QString& path, const char* password)
{
    // Rows and columns count from 0 in this library, so C3 is row 2, column 2. The same holds for
    // the book's own calls in the tests below.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* data = workbook_add_worksheet(wb, "Data");
    lxw_worksheet* extra = workbook_add_worksheet(wb, "Extra");
    lxw_worksheet* locked = workbook_add_worksheet(wb, "Locked");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Cells are locked by default once a sheet is protected; this format exempts the one cell that
    // uses it.
    lxw_format* unlocked = workbook_add_format(wb);
    format_set_unlocked(unlocked);
    worksheet_merge_range(data, 0, 0, 0, 1, "Daily stock", bold);
    worksheet_write_string(data, 2, 0, "Tank 1", nullptr);
    worksheet_write_number(data, 2, 1, 21, bold);
    worksheet_write_number(data, 3, 1, 4, nullptr);
    // The library does not calculate, so the result is supplied: 2 * 21 = 42. The first test
    // relies on this stored value.
    worksheet_write_formula_num(data, 2, 2, "=2*B3", nullptr, 42);
    worksheet_write_comment(data, 2, 0, "Measured at 06:00");
    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "=Data!$B$3:$B$4");
    worksheet_insert_chart(data, 6, 4, chart);
    workbook_define_name(wb, "Total", "=Data!$C$3");
    // The sheet in front of the name limits it to that sheet. The file then refers to the sheet by
    // its index, which must follow when other sheets are deleted.
    workbook_define_name(wb, "Extra!Local", "=Extra!$A$1");
    worksheet_print_area(data, 0, 0, 9, 3);
    worksheet_write_string(extra, 0, 0, "kept", nullptr);
    worksheet_write_string(locked, 0, 0, "head", nullptr);
    worksheet_write_blank(locked, 1, 1, unlocked);
    worksheet_protect(locked, password, nullptr);
    // Closing writes the file. An ASSERT leaves just this function, and needs it to return void;
    // the test that called it goes on.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// The template in a fresh folder of that name, as Book.xlsx.
QString freshTemplate(const char* folderName, const char* password)
{
    const QString path = test::freshFolder(QString::fromLatin1(folderName)) + QStringLiteral("Book.xlsx");
    writeTemplate(path, password);
    return path;
}

// Maps each part of the package to its unpacked bytes, so that two books can be compared part by
// part whatever their compression. A file that cannot be opened gives an empty map.
std::map<std::string, QByteArray> entries(const QString& path)
{
    std::map<std::string, QByteArray> out;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        out[st.name] = bytes;
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return out;
}

TEST(XlsxBook, FilledTemplateKeepsEveryOtherPartAndReadsBack)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_book_fill"));
    const QString source = folder + QStringLiteral("Stock.xltx");
    writeTemplate(source, "KELPO");
    XlsxBook book;
    QString error;
    ASSERT_TRUE(book.Open(source, &error)) << error.toStdString();
    EXPECT_EQ(book.SheetNames(), QStringList({QStringLiteral("Data"), QStringLiteral("Extra"), QStringLiteral("Locked")}));
    // The formula is read without its "=", next to the result stored with it.
    const XlsxBookCell formula = book.ReadCell(0, 2, 2);
    EXPECT_EQ(formula.formula, QStringLiteral("2*B3"));
    EXPECT_EQ(formula.value, QVariant(42.0));
    EXPECT_EQ(book.ReadCell(0, 0, 0).value, QVariant(QStringLiteral("Daily stock")));

    const QDate day(2024, 1, 5);
    EXPECT_TRUE(book.WriteCell(0, 2, 1, 7.5));                                  // an existing styled number
    EXPECT_TRUE(book.WriteCell(0, 3, 0, QStringLiteral(" Tank 2 ")));           // a new cell in a row
    // Row 99 and column 25 are cell Z100, which is why the saved sheet has 100 rows.
    EXPECT_TRUE(book.WriteCell(0, 99, 25, QStringLiteral("far")));              // beyond the used range
    EXPECT_TRUE(book.WriteCell(0, 4, 1, day));                                  // a date in a General cell
    EXPECT_TRUE(book.WriteCell(0, 5, 1, QDateTime(day, QTime(6, 30), Qt::UTC)));
    // The stored 42 no longer fits once B3 is 7.5. The results are dropped here, and the next call
    // has the program that opens the book work them out again.
    book.ClearFormulaResults();
    book.MarkFullCalculationOnLoad();
    book.SetWorkbookContentType();
    const QString target = folder + QStringLiteral("STOCK240105.xlsx");
    ASSERT_TRUE(book.Save(target, &error)) << error.toStdString();

    XlsxBook back;
    ASSERT_TRUE(back.Open(target, &error)) << error.toStdString();
    EXPECT_EQ(back.ReadCell(0, 2, 1).value, QVariant(7.5));
    EXPECT_EQ(back.ReadCell(0, 3, 0).value, QVariant(QStringLiteral(" Tank 2 ")));
    EXPECT_EQ(back.ReadCell(0, 99, 25).value, QVariant(QStringLiteral("far")));
    EXPECT_EQ(back.ReadCell(0, 2, 2).formula, QStringLiteral("2*B3"));
    EXPECT_FALSE(back.ReadCell(0, 2, 2).value.isValid());  // no stale result
    EXPECT_EQ(back.RowCount(0), 100);
    // Read as a reader of dates would: the written dates show as dates.
    XlsxSheet sheet;
    // The option asks the reader to turn numbers with a date format into dates. A plain day comes
    // back as midnight UTC, so the expected value is a QDateTime even where a QDate was written.
    ASSERT_TRUE(ReadXlsxSheet(target, QStringLiteral("Data"), sheet, &error, {true}));
    EXPECT_EQ(sheet.rows[4][1], QVariant(QDateTime(day, QTime(0, 0), Qt::UTC)));
    EXPECT_EQ(sheet.rows[5][1], QVariant(QDateTime(day, QTime(6, 30), Qt::UTC)));
    EXPECT_EQ(sheet.rows[2][1], QVariant(7.5));  // a bold number stays a number

    // Only the sheet and the styles (a date format) changed; the workbook
    // (full calculation) and the content types (a workbook) may change, but
    // the writer of the template already marked both.
    const auto before = entries(source);
    const auto after = entries(target);
    // With equal counts and each old name found below, no part was lost and none added.
    ASSERT_EQ(before.size(), after.size());
    const std::set<std::string> changed = {"xl/worksheets/sheet1.xml", "xl/styles.xml"};
    const std::set<std::string> marked = {"xl/workbook.xml", "[Content_Types].xml"};
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        // A part that had to change must really differ; the two marked ones are left out of the
        // comparison, and the rest, the chart and the comment among them, must match byte for
        // byte.
        if (changed.count(name)) {
            EXPECT_NE(after.at(name), bytes) << name;
        } else if (!marked.count(name)) {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    EXPECT_TRUE(after.at("xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
    EXPECT_TRUE(after.at("[Content_Types].xml").contains("spreadsheetml.sheet.main+xml"));
    // A template is marked as one and back.
    XlsxBook marking;
    ASSERT_TRUE(marking.Open(target));
    marking.SetTemplateContentType();
    // Without a path the book is saved over the file it was opened from.
    ASSERT_TRUE(marking.Save());
    EXPECT_TRUE(entries(target).at("[Content_Types].xml").contains("spreadsheetml.template.main+xml"));

    // A spreadsheet program reads the book without complaint.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // On a machine without the program this check is skipped, not failed.
    if (!office.isEmpty()) {
        QProcess p;
        // A profile in the test's own folder keeps the run apart from the user's settings and from
        // an instance already open.
        p.start(office, {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("profile"),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                         QStringLiteral("csv"), QStringLiteral("--outdir"), folder + QStringLiteral("csv"), target});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray csv = test::readFile(folder + QStringLiteral("csv/STOCK240105.csv"));
        // The 15 is 2 * 7.5, which shows that the formula was calculated anew on loading.
        EXPECT_TRUE(csv.contains("Tank 1,7.5,15")) << csv.constData();
    }
}

TEST(XlsxBook, DeletedSheetsTakeTheirNamesAndPrintAreas)
{
    const QString path = freshTemplate("xlsx_book_delete", "KELPO");
    XlsxBook book;
    ASSERT_TRUE(book.Open(path));
    // Sheet names are matched without regard to case: the sheet is called Extra.
    book.KeepOnlySheets({QStringLiteral("EXTRA")});
    ASSERT_TRUE(book.Save());
    QStringList names;
    QString error;
    ASSERT_TRUE(ReadXlsxSheetNames(path, names, &error)) << error.toStdString();
    EXPECT_EQ(names, QStringList({QStringLiteral("Extra")}));
    const auto parts = entries(path);
    const QByteArray workbook = parts.at("xl/workbook.xml");
    // Total and the print area belong to the deleted Data sheet and would point to nothing.
    EXPECT_FALSE(workbook.contains("Total")) << workbook.constData();
    EXPECT_FALSE(workbook.contains("Print_Area")) << workbook.constData();
    // Extra was the second sheet, index 1, and is now the first, so the index of its own name must
    // drop to 0.
    EXPECT_TRUE(workbook.contains("localSheetId=\"0\">Extra!$A$1")) << workbook.constData();
    // The sheet's part and its entry in the content types must go together, or the package would
    // list a part it does not hold.
    EXPECT_FALSE(parts.count("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(parts.at("[Content_Types].xml").contains("sheet1.xml"));
    XlsxBook back;
    ASSERT_TRUE(back.Open(path));
    EXPECT_EQ(back.ReadCell(0, 0, 0).value, QVariant(QStringLiteral("kept")));
}

TEST(XlsxBook, ProtectedSheetsOpenOnlyToTheirPassword)
{
    const QString path = freshTemplate("xlsx_book_protect", "secret");
    XlsxBook book;
    ASSERT_TRUE(book.Open(path));
    EXPECT_TRUE(book.IsSheetProtected(2));
    // A wrong password returns false and leaves the protection on, which the refused write to A1
    // confirms.
    EXPECT_FALSE(book.UnprotectSheet(2, QStringLiteral("KELPO")));
    EXPECT_FALSE(book.WriteCell(2, 0, 0, 1.0));  // locked
    EXPECT_TRUE(book.WriteCell(2, 1, 1, 2.0));   // unlocked
    EXPECT_TRUE(book.UnprotectSheet(2, QStringLiteral("secret")));
    // The same write that was refused above succeeds once the sheet is unprotected.
    EXPECT_TRUE(book.WriteCell(2, 0, 0, 1.0));
    EXPECT_EQ(LegacyProtectionHash(QStringLiteral("KELPO")).size(), 4);
}

TEST(XlsxBook, CompoundDocumentsAreRefusedWithTheirReason)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_book_cfb"));
    // Eight leading bytes and 504 zeros make a 512-byte head shared by both compound cases, so the
    // refusal has to be chosen from what follows it. The third case has no such head and is simply
    // unreadable.
    const QByteArray head = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');
    const QByteArray encrypted = QByteArray::fromHex("45006E0063007200790070007400650064005000610063006B00610067006500");
    for (const auto& [name, bytes, refusal] :
         {std::tuple {"Locked.xlsx", head + encrypted, XlsxOpenRefusal::Encrypted},
          std::tuple {"Old.xls", head + QByteArray("Workbook"), XlsxOpenRefusal::OldBinary},
          std::tuple {"Text.xlsx", QByteArray("no book"), XlsxOpenRefusal::Unreadable}}) {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before the book opens it, so that the bytes are in the file and not still in the
        // buffer.
        f.close();
        XlsxBook book;
        QString error;
        EXPECT_FALSE(book.Open(f.fileName(), &error)) << name;
        EXPECT_EQ(book.Refusal(), refusal) << name;
        // The message must name the file, since that is what a user can act on.
        EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << error.toStdString();
    }
}

TEST(XlsxBook, AFailedSaveLeavesTheTargetAsItWas)
{
    const QString path = freshTemplate("xlsx_book_failsave", "KELPO");
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QString locked = folder + QStringLiteral("books/");
    QDir().mkpath(locked);
    QFile::copy(path, locked + QStringLiteral("Book.xlsx"));
    const QByteArray before = test::readFile(locked + QStringLiteral("Book.xlsx"));
    XlsxBook book;
    ASSERT_TRUE(book.Open(path));
    // The open book must differ from the target; otherwise equal bytes at the end would not show
    // that the save wrote nothing.
    ASSERT_TRUE(book.WriteCell(0, 0, 0, 1.0));
    // Without write permission on the folder no file can be created or renamed in it, although the
    // book inside keeps its own permissions.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    {
        // Lives in a block of its own, so that it ends before the folder's permissions are given
        // back.
        test::PermissionsHold hold;
        QString error;
        EXPECT_FALSE(book.Save(locked + QStringLiteral("Book.xlsx"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("Book.xlsx")));
    }
    // Write permission is restored so that the folder can be cleared by a later run.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(test::readFile(locked + QStringLiteral("Book.xlsx")), before);
    // Hidden files are listed too, so that a temporary file left behind by the failed save would
    // show.
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Book.xlsx")}));
}

}  // namespace
}  // namespace voran
