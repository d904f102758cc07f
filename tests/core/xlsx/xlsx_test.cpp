// Workbooks written and read back, workbooks made by other programs (cells
// left out, shared and inline texts), and damaged files.

#include "core/xlsx/xlsx_book.h"
#include "core/xlsx/xlsx_cells.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xlsx_writer.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <zip.h>

namespace voran {
namespace {

// Writes a zip package of the given parts.
void writePackage(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    // The old file goes first, so each package holds just the listed parts. The ASSERT checks
    // below end only this helper when they fail; the calling test carries on.
    QFile::remove(path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them when
        // the archive is closed, so the caller's parts have to stay alive until zip_close below
        // has returned.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8), 0);
    }
    // Adding a part only queues it; the file itself is written here. A source that cannot be read
    // or a path that cannot be written therefore shows up as a failure of the close.
    ASSERT_EQ(zip_close(z), 0);
}

const QByteArray kRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
// The chart sheet stands first and the sheetId numbers run against the order, so a reader has to
// join each sheet to its part through r:id. Taking the first entry, or sheetId 1 as the first
// position, would lead to the wrong one.
const QByteArray kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId9\"/>"
    "<sheet name=\"Units\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// Both ways of writing a target occur: "/xl/worksheets/sheet1.xml" counts from the package root,
// while "sharedStrings.xml" counts from the folder of the workbook part and so means
// xl/sharedStrings.xml. The type ending in chartsheet is what tells rId9 from a sheet with cells.
const QByteArray kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"/xl/worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" "
    "Target=\"chartsheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";
// Cells name these texts by their index from 0. Text 1 is split into two runs that join to "Kilo
// gram", with the leading blank of the second run kept and the phonetic "x" in rPh left out. Text
// 2 holds the escape _x000D_, which reads as a carriage return.
const QByteArray kStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Name</t></si>"
    "<si><r><t>Kilo</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> gram</t></r><rPh><t>x</t></rPh></si>"
    "<si><t>Line_x000D_break</t></si></sst>";
// Cells left out, a row without number, cells without references, a styled
// empty cell and every value kind.
const QByteArray kSheet =
    "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
    "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"D1\" t=\"inlineStr\"><x:is><x:t>Ünit</x:t></x:is></x:c></x:row>"
    "<x:row r=\"3\"><x:c r=\"B3\" t=\"s\"><x:v>1</x:v></x:c><x:c r=\"C3\" s=\"4\"/><x:c r=\"D3\"><x:v>1.5E3</x:v></x:c></x:row>"
    "<x:row><x:c t=\"b\"><x:v>1</x:v></x:c><x:c t=\"str\"><x:f>A1</x:f><x:v>Name</x:v></x:c><x:c t=\"s\"><x:v>2</x:v></x:c></x:row>"
    "<x:row><x:c r=\"B6\"><x:v>2</x:v></x:c></x:row>"
    "</x:sheetData></x:worksheet>";

// References are turned into a column and a row that both count from 0, with the column handed
// back first.
TEST(Xlsx, CellReferences)
{
    // Column letters are digits in base 26 without a zero: XFD is 24*676 + 6*26 + 4 = 16384, so
    // index 16383, the last column a sheet can have. XFE and row 1048577 lie one past the limits
    // and are refused. A small letter is accepted, and "A+1" checks that a sign does not pass as
    // part of the row number.
    const struct {
        const char* ref;
        bool ok;
        int column;
        int row;
    } cases[] = {
        {"A1", true, 0, 0},      {"C7", true, 2, 6},       {"z10", true, 25, 9}, {"AA1", true, 26, 0},
        {"XFD1048576", true, 16383, 1048575},             {"XFE1", false, 0, 0}, {"A0", false, 0, 0},
        {"A1048577", false, 0, 0}, {"7", false, 0, 0},     {"A", false, 0, 0},   {"A+1", false, 0, 0},
    };
    for (const auto& c : cases) {
        // No expected index is -1, so a call that reports success without setting its results
        // fails below. For refused references the two results are not looked at.
        int column = -1, row = -1;
        EXPECT_EQ(ParseCellReference(QString::fromLatin1(c.ref), column, row), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(column, c.column) << c.ref;
            EXPECT_EQ(row, c.row) << c.ref;
        }
    }
}

// One book is written and read back as a whole, then again by sheet name. The rows are compared as
// lists, so a dropped empty cell or a shortened row fails as surely as a wrong value.
TEST(Xlsx, WrittenWorkbookReadsBackCellForCell)
{
    const QString path = test::freshFolder(QStringLiteral("xlsx")) + QStringLiteral("Book.xlsx");
    // Each row covers something that is easily lost: quotes and non-ASCII letters, blanks at the
    // ends, a line break, an empty column between filled ones, and a row with no values before the
    // last one. "007" has to stay a text and not turn into the number 7. The second sheet has no
    // rows at all.
    const QList<XlsxSheet> sheets = {
        {QStringLiteral("Units"),
         {{QStringLiteral("ID"), QStringLiteral("FACTOR"), QVariant(), QStringLiteral("NOTE")},
          {QStringLiteral("O'Brien \"x\""), 1000.5, QVariant(), QStringLiteral("Ünïcödé ✓")},
          {QStringLiteral("  padded "), -0.25, true, QStringLiteral("line\nbreak")},
          {QVariant(), QVariant(), QVariant(), QVariant()},
          {QStringLiteral("last"), 3.0, false, QStringLiteral("007")}}},
        {QStringLiteral("Leer"), {}},
    };
    QString error;
    ASSERT_TRUE(WriteXlsxWorkbook(path, sheets, &error)) << error.toStdString();
    QList<XlsxSheet> read;
    ASSERT_TRUE(ReadXlsxWorkbook(path, read, &error)) << error.toStdString();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].name, QStringLiteral("Units"));
    EXPECT_EQ(read[0].rows, sheets[0].rows);
    EXPECT_EQ(read[1].name, QStringLiteral("Leer"));
    EXPECT_TRUE(read[1].rows.isEmpty());
    XlsxSheet one;
    // Sheet names are matched without regard to case, and the sheet comes back with the spelling
    // stored in the book.
    ASSERT_TRUE(ReadXlsxSheet(path, QStringLiteral("LEER"), one, &error));
    EXPECT_EQ(one.name, QStringLiteral("Leer"));
    // An unknown name is a failure whose message names the sheet asked for.
    EXPECT_FALSE(ReadXlsxSheet(path, QStringLiteral("Nope"), one, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Nope")));
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(test::home() + QStringLiteral("xlsx")).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Book.xlsx")}));
}

// Reads the hand-made package, in which positions have to be worked out from incomplete
// references.
TEST(Xlsx, CellsOfOtherProgramsSitInTheirColumns)
{
    const QString path = test::freshFolder(QStringLiteral("xlsx_other")) + QStringLiteral("Other.xlsx");
    writePackage(path, {{"_rels/.rels", kRels},
                        {"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                        {"xl/sharedStrings.xml", kStrings},
                        {"xl/worksheets/sheet1.xml", kSheet}});
    QStringList names;
    QString error;
    ASSERT_TRUE(ReadXlsxSheetNames(path, names, &error)) << error.toStdString();
    EXPECT_EQ(names, QStringList({QStringLiteral("Units")}));  // the chart sheet holds no cells
    XlsxSheet sheet;
    // No sheet name is given, and the read returns Units although Chart comes before it in the
    // workbook part.
    ASSERT_TRUE(ReadXlsxSheet(path, QString(), sheet, &error)) << error.toStdString();
    const QVariant e;
    // Rows and cells left out are filled with null values, and each row is as wide as the furthest
    // column used, D. The row without a number follows row 3 and becomes row 4, with its
    // unreferenced cells running from column A. The next one would be row 5, but its cell says B6,
    // so row 5 is empty and the 2 lands in row 6. The formula cell gives its stored result "Name",
    // and the styled cell C3, which has no value, reads as null.
    const QList<QVariantList> expected = {
        {QStringLiteral("Name"), e, e, QStringLiteral("Ünit")},
        {e, e, e, e},
        {e, QStringLiteral("Kilo gram"), e, 1500.0},
        {true, QStringLiteral("Name"), QStringLiteral("Line\rbreak"), e},
        {e, e, e, e},
        {e, 2.0, e, e},
    };
    EXPECT_EQ(sheet.rows, expected);
}

// The bytes of one part of a package; empty when it is missing.
QByteArray partOf(const QString& path, const char* name)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    QByteArray bytes;
    // The size in the directory entry is that of the unpacked part, so the buffer is sized once
    // and filled by a single read.
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name, 0, &st) == 0) {
        bytes.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen(z, name, 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
    }
    // Discarding closes the archive without writing anything, so looking at a part cannot alter
    // the file under test.
    zip_discard(z);
    return bytes;
}

// Changes single cells in a package made elsewhere, then checks the values read back, the XML of
// the sheet and the parts that had to stay as they were.
TEST(Xlsx, WrittenCellsChangeOnlyThemselves)
{
    const QString path = test::freshFolder(QStringLiteral("xlsx_cells")) + QStringLiteral("Other.xlsx");
    writePackage(path, {{"_rels/.rels", kRels},
                        {"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                        {"xl/sharedStrings.xml", kStrings},
                        {"xl/worksheets/sheet1.xml", kSheet}});
    const QVariant e;
    QString error;
    // Each entry is row, column and value, counted from 0, and the entries are deliberately not in
    // row order. They fill the styled empty cell C3, create the missing row 2, add E1 behind the
    // last cell of its row, clear B6, add row 8 past the end and replace the formula in B4, whose
    // cell carries no reference. The sheet is found although its name is given in small letters.
    ASSERT_TRUE(WriteXlsxCells(path, QStringLiteral("units"),
                               {{2, 2, 7.5}, {1, 0, QStringLiteral("new")}, {0, 4, QStringLiteral(" padded ")},
                                {5, 1, e}, {7, 2, 1234.568}, {3, 1, 9.0}},
                               &error))
        << error.toStdString();
    XlsxSheet sheet;
    ASSERT_TRUE(ReadXlsxSheet(path, QString(), sheet, &error)) << error.toStdString();
    // All rows grow to five columns because E1 is now used. The cleared B6 leaves row 6 empty, but
    // it still counts, as row 8 comes after it.
    const QList<QVariantList> expected = {
        {QStringLiteral("Name"), e, e, QStringLiteral("Ünit"), QStringLiteral(" padded ")},
        {QStringLiteral("new"), e, e, e, e},
        {e, QStringLiteral("Kilo gram"), 7.5, 1500.0, e},
        {true, 9.0, QStringLiteral("Line\rbreak"), e, e},
        {e, e, e, e, e},
        {e, e, e, e, e},
        {e, e, e, e, e},
        {e, e, 1234.568, e, e},
    };
    // Turns the rows into text with the type in front of each value, such as "double:7.5", and "-"
    // for a null. A number that came back as a text therefore still differs, and a failure prints
    // readable rows.
    const auto dump = [](const QList<QVariantList>& rows) {
        QStringList out;
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("-") : QStringLiteral("%1:%2").arg(v.typeName(), v.toString()));
            out << cells.join(u'|');
        }
        return out.join(u'\n').toStdString();
    };
    EXPECT_EQ(dump(sheet.rows), dump(expected));
    const QByteArray xml = partOf(path, "xl/worksheets/sheet1.xml");
    // The styled cell keeps its style; the formula written over is gone.
    EXPECT_TRUE(xml.contains("<x:c r=\"C3\" s=\"4\"><x:v>7.5</x:v></x:c>")) << xml.constData();
    // Had the formula stayed beside the new value, a spreadsheet program could calculate it again
    // and replace the 9.
    EXPECT_FALSE(xml.contains("<x:f>A1</x:f><x:v>9")) << xml.constData();
    // The new row takes the prefix x: that the sheet's own elements use, and it stands between
    // rows 1 and 3. Its text is stored inline, which is why the shared strings need no change.
    EXPECT_TRUE(xml.contains("<x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\"><x:is><x:t>new</x:t></x:is></x:c></x:row>"))
        << xml.constData();
    // Every other part is as it was.
    EXPECT_EQ(partOf(path, "xl/sharedStrings.xml"), kStrings);
    EXPECT_EQ(partOf(path, "xl/workbook.xml"), kWorkbook);
    // A missing sheet changes nothing.
    const QByteArray before = test::readFile(path);
    // The whole file is compared this time, so even rewriting the package with the same contents
    // would be noticed if its bytes differed.
    EXPECT_FALSE(WriteXlsxCells(path, QStringLiteral("Nope"), {{0, 0, 1.0}}, &error));
    EXPECT_EQ(test::readFile(path), before);
    // The reverse of parsing a reference, column first: index 26 is AA, so 27 is AB, and row index
    // 9 is written as 10.
    EXPECT_EQ(CellReference(27, 9), QStringLiteral("AB10"));
}

// Builds one file for each kind of damage and puts them all through the same checks at the end.
TEST(Xlsx, DamagedWorkbooksAreRefusedWithAReason)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_damaged"));
    // A plain text file under the name of a workbook, so it already fails as a zip archive.
    QFile text(folder + QStringLiteral("Text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("ID;FACTOR\nKG;1\n");
    text.close();
    // A sound zip archive that holds no workbook.
    writePackage(folder + QStringLiteral("NoBook.xlsx"), {{"hello.txt", "hi"}});
    // The XML of the sheet ends in the middle of a tag.
    writePackage(folder + QStringLiteral("BadXml.xlsx"), {{"_rels/.rels", kRels},
                                                          {"xl/workbook.xml", kWorkbook},
                                                          {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                          {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row"}});
    // The cell calls itself A3 but stands in row 2. The two statements contradict each other, and
    // the read has to fail instead of choosing one of them.
    writePackage(folder + QStringLiteral("BadRow.xlsx"), {{"_rels/.rels", kRels},
                                                          {"xl/workbook.xml", kWorkbook},
                                                          {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                          {"xl/worksheets/sheet1.xml",
                                                           "<worksheet><sheetData><row r=\"2\"><c r=\"A3\"><v>1</v></c>"
                                                           "</row></sheetData></worksheet>"}});
    // The cell asks for shared text 7 while the table holds only 0 to 2.
    writePackage(folder + QStringLiteral("BadString.xlsx"), {{"_rels/.rels", kRels},
                                                             {"xl/workbook.xml", kWorkbook},
                                                             {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                             {"xl/sharedStrings.xml", kStrings},
                                                             {"xl/worksheets/sheet1.xml",
                                                              "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c>"
                                                              "</row></sheetData></worksheet>"}});
    // A package cut short.
    QFile::copy(folder + QStringLiteral("BadString.xlsx"), folder + QStringLiteral("Cut.xlsx"));
    QFile cut(folder + QStringLiteral("Cut.xlsx"));
    // A zip archive keeps its directory at the end, so half a file has lost the list of its parts.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    // A byte changed inside the compressed cells.
    XlsxSheet big{QStringLiteral("Big"), {}};
    // The many rows make the sheet by far the largest part, so that the middle of the file falls
    // into its compressed data and not into a small part or the directory.
    for (int r = 0; r < 3000; ++r)
        big.rows.append({r * 1.25, QStringLiteral("row %1").arg(r)});
    ASSERT_TRUE(WriteXlsxWorkbook(folder + QStringLiteral("Flipped.xlsx"), {big}));
    {
        // The inner block closes the file, and so flushes the changed bytes, before the loop below
        // reads it.
        QFile flipped(folder + QStringLiteral("Flipped.xlsx"));
        ASSERT_TRUE(flipped.open(QIODevice::ReadWrite));
        QByteArray bytes = flipped.readAll();
        // XOR with a value other than zero is certain to change the byte, whatever it was. The
        // length stays the same, so only the content of the archive is damaged and not its layout.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
        // Reading everything left the position at the end; without going back, the bytes would be
        // appended after the old ones.
        flipped.seek(0);
        flipped.write(bytes);
    }
    // Missing.xlsx is never created, which adds a path without a file to the damaged ones.
    for (const char* name : {"Text.xlsx", "NoBook.xlsx", "BadXml.xlsx", "BadRow.xlsx", "BadString.xlsx", "Cut.xlsx",
                             "Flipped.xlsx", "Missing.xlsx"}) {
        // The result list starts with one sheet so that the check after the read can tell an
        // untouched list from an emptied or partly filled one.
        QList<XlsxSheet> sheets = {{QStringLiteral("kept"), {}}};
        QString error;
        EXPECT_FALSE(ReadXlsxWorkbook(folder + QString::fromLatin1(name), sheets, &error)) << name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << name << ": " << error.toStdString();
        ASSERT_EQ(sheets.size(), 1) << name;  // nothing partial is handed back
    }
}

// Numbers are stored as the shortest text that reads back as the same
// number, never with the digits of a binary fraction.
TEST(Xlsx, WrittenNumbersAreTheShortestThatReadBackTheSame)
{
    const QString path = test::freshFolder(QStringLiteral("xlsx_numbers")) + QStringLiteral("Numbers.xlsx");
    // 0.1 + 0.2 is not the double nearest to 0.3 and needs 17 digits to read back the same, while
    // 99.6 needs only three. Writing all of them with a fixed 17 digits would keep the values but
    // give texts such as 99.599999999999994.
    const QVariantList numbers = {99.6, 0.1 + 0.2, 1.0 / 3.0, 1e-7, 12345678.9, -2.5, 7.0};
    // The sheets become sheet1.xml and sheet2.xml in the order of the list, which the checks below
    // rely on.
    ASSERT_TRUE(WriteXlsxWorkbook(path, {{QStringLiteral("N"), {numbers}}, {QStringLiteral("M"), {{0.7, 3.0}}}}));
    const QByteArray xml = partOf(path, "xl/worksheets/sheet1.xml");
    for (const char* text : {"<v>99.6</v>", "<v>0.30000000000000004</v>", "<v>0.3333333333333333</v>", "<v>1e-07</v>",
                             "<v>12345678.9</v>", "<v>-2.5</v>", "<v>7</v>"})
        EXPECT_TRUE(xml.contains(text)) << text << "\n" << xml.constData();
    EXPECT_TRUE(partOf(path, "xl/worksheets/sheet2.xml").contains("<v>0.7</v>"));
    XlsxSheet back;
    ASSERT_TRUE(ReadXlsxSheet(path, QStringLiteral("N"), back));
    // The short texts must lose nothing: each value has to equal the one written, including 7,
    // which is stored without a decimal point.
    EXPECT_EQ(back.rows.value(0), numbers);
}

// Styles and shared strings have no entry of their own here and fall under the default for the
// extension xml.
const QByteArray kTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";

// A book of one sheet with the given name and cells, and optionally styles.
void writeOneSheetBook(const QString& path, const QByteArray& sheetName, const QByteArray& cells,
                       const QByteArray& styles = QByteArray(), const QByteArray& strings = QByteArray())
{
    // A relationship is added under the same condition as its part further down, so the book never
    // points to a part that it does not hold.
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!styles.isEmpty())
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/styles\" Target=\"styles.xml\"/>";
    if (!strings.isEmpty())
        rels += "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    // The sheet name and the cells go into the XML as they are, so callers have to escape them,
    // for example & as &amp;. All cells land in row 1, and their references have to say so.
    std::vector<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml", kTypes},
        {"_rels/.rels", kRels},
        {"xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                            "<sheet name=\"" + sheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                     "<sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>"}};
    if (!styles.isEmpty())
        parts.emplace_back("xl/styles.xml", styles);
    if (!strings.isEmpty())
        parts.emplace_back("xl/sharedStrings.xml", strings);
    writePackage(path, parts);
}

// Gives a styles part with a single cell format, the one that s="0" selects. The first argument is
// a complete numFmts element, or empty when the number format is a built-in one that needs no
// definition.
QByteArray stylesWith(const QByteArray& numberFormats, int numberFormat)
{
    return "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + numberFormats +
           "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
           "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
           "<borders count=\"1\"><border/></borders>"
           "<cellXfs count=\"1\"><xf numFmtId=\"" + QByteArray::number(numberFormat) +
           "\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>";
}

// A date lands in a cell that shows a date, whatever the template's styles
// hold: a general format of the book's own (as LibreOffice writes it), no
// styles part at all, a number format; a date format of its own stays.
TEST(Xlsx, WrittenDatesShowAsDatesWhateverTheStyles)
{
    // keepsStyle says whether cell A1 should still have its style 0 after a date has been written
    // to it.
    struct Case {
        const char* name;
        QByteArray styles;
        bool keepsStyle;
    };
    // Numbers from 164 up belong to the book itself, so the number alone does not show whether a
    // format is a date. 164 is General here and 165 a date; only the format code tells them apart.
    const QByteArray general = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"General\"/></numFmts>";
    const QByteArray ownDate = "<numFmts count=\"1\"><numFmt numFmtId=\"165\" formatCode=\"DD.MM.YYYY\"/></numFmts>";
    const Case cases[] = {{"general of its own", stylesWith(general, 164), false},
                          {"no styles part", QByteArray(), false},
                          {"a number format", stylesWith(QByteArray(), 2), false},
                          {"a date format of its own", stylesWith(ownDate, 165), true}};
    const QString folder = test::freshFolder(QStringLiteral("xlsx_dates"));
    const QDate day(2024, 1, 1);
    for (const Case& c : cases) {
        const QString path = folder + QString::fromLatin1(c.name) + QStringLiteral(".xlsx");
        // A1 exists with a number and style 0, even in the case without a styles part. B1 does not
        // exist yet, so the two writes cover a changed cell and a new one.
        writeOneSheetBook(path, "S", "<c r=\"A1\" s=\"0\"><v>1</v></c>", c.styles);
        XlsxBook book;
        ASSERT_TRUE(book.Open(path)) << c.name;
        ASSERT_TRUE(book.WriteCell(0, 0, 0, day));
        // The time is given in UTC so that the time zone of the machine cannot shift the stored
        // date or hour.
        ASSERT_TRUE(book.WriteCell(0, 0, 1, QDateTime(day, QTime(6, 0), Qt::UTC)));
        // The cells are changed in the open book first; the read below goes to the file and
        // depends on this save.
        ASSERT_TRUE(book.Save()) << c.name;
        XlsxSheet sheet;
        QString error;
        ASSERT_TRUE(ReadXlsxSheet(path, QStringLiteral("S"), sheet, &error, {true})) << c.name << error.toStdString();
        // A cell keeps no difference between a date and a date with a time, so the plain QDate
        // comes back as midnight UTC.
        EXPECT_EQ(sheet.rows.value(0).value(0), QVariant(QDateTime(day, QTime(0, 0), Qt::UTC))) << c.name;
        EXPECT_EQ(sheet.rows.value(0).value(1), QVariant(QDateTime(day, QTime(6, 0), Qt::UTC))) << c.name;
        // The start of A1's element shows the outcome: a date format stays in place, while in the
        // other cases the cell must have been given another style.
        EXPECT_EQ(partOf(path, "xl/worksheets/sheet1.xml").contains("<c r=\"A1\" s=\"0\">"), c.keepsStyle) << c.name;
    }
}

// The calculated copy of a book hands over the results of its formulas; the
// book keeps its sheet name (which the copy changed), formulas and values.
TEST(Xlsx, FormulaResultsComeFromTheCalculatedCopyOnly)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_results"));
    // The formulas have no stored values, so any result found later in B1, C1 or D1 must have come
    // from the copy.
    const QByteArray cells = "<c r=\"A1\"><v>1</v></c><c r=\"B1\"><f>A1*10</f></c><c r=\"C1\"><f>\"x\"&amp;A1</f></c>"
                             "<c r=\"D1\"><f>A1=1</f></c>";
    writeOneSheetBook(folder + QStringLiteral("Own.xlsx"), "SHEET1", cells);
    // The copy has another sheet name, so the sheets cannot be paired by name. It also stores the
    // results in different ways: B1 as a number, C1 as an index into shared strings that only the
    // copy has, and D1 as a truth value without its formula.
    writeOneSheetBook(folder + QStringLiteral("Calculated.xlsx"), "SHEET1 -1",
                      "<c r=\"A1\"><v>1</v></c><c r=\"B1\"><f>A1*10</f><v>10</v></c>"
                      "<c r=\"C1\" t=\"s\"><f>\"x\"&amp;A1</f><v>0</v></c><c r=\"D1\" t=\"b\"><v>1</v></c>",
                      QByteArray(), "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>x1</t></si></sst>");
    XlsxBook own, calculated;
    ASSERT_TRUE(own.Open(folder + QStringLiteral("Own.xlsx")));
    ASSERT_TRUE(calculated.Open(folder + QStringLiteral("Calculated.xlsx")));
    EXPECT_TRUE(own.TakeFormulaResults(calculated));
    ASSERT_TRUE(own.Save());
    XlsxBook back;
    // A fresh book is opened so that the checks see what was saved and not what the first book
    // holds in memory.
    ASSERT_TRUE(back.Open(folder + QStringLiteral("Own.xlsx")));
    EXPECT_EQ(back.SheetNames(), QStringList({QStringLiteral("SHEET1")}));
    EXPECT_EQ(back.ReadCell(0, 0, 0).value, QVariant(1.0));
    EXPECT_EQ(back.ReadCell(0, 0, 1).formula, QStringLiteral("A1*10"));
    EXPECT_EQ(back.ReadCell(0, 0, 1).value, QVariant(10.0));
    EXPECT_EQ(back.ReadCell(0, 0, 2).formula, QStringLiteral("\"x\"&A1"));
    // The index 0 in the copy means "x1". Had the bare index been carried over, it would point
    // into a table that this book lacks.
    EXPECT_EQ(back.ReadCell(0, 0, 2).value, QVariant(QStringLiteral("x1")));
    EXPECT_EQ(back.ReadCell(0, 0, 3).value, QVariant(true));
    // The text result was taken in without giving the book a shared strings part.
    EXPECT_FALSE(partOf(folder + QStringLiteral("Own.xlsx"), "xl/_rels/workbook.xml.rels").contains("sharedStrings"));

}

// Three writes that must be refused are aimed at an existing book, which has to keep every byte.
TEST(Xlsx, AFailedWriteLeavesTheOldFile)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_fail"));
    const QString path = folder + QStringLiteral("Book.xlsx");
    ASSERT_TRUE(WriteXlsxWorkbook(path, {{QStringLiteral("S"), {{QStringLiteral("old")}}}}));
    const QByteArray before = test::readFile(path);
    QString error;
    // A cell can hold at most 32767 characters, so 40000 are refused and not cut off.
    EXPECT_FALSE(WriteXlsxWorkbook(path, {{QStringLiteral("S"), {{QString(40000, QLatin1Char('x'))}}}}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Square brackets are not allowed in sheet names, and the message has to name the sheet
    // concerned.
    EXPECT_FALSE(WriteXlsxWorkbook(path, {{QStringLiteral("a[b]"), {}}}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("a[b]")));
    // A workbook needs at least one sheet, so an empty list is an error and does not produce an
    // empty file.
    EXPECT_FALSE(WriteXlsxWorkbook(path, {}, &error));
    EXPECT_EQ(test::readFile(path), before);
    // Hidden files are listed too, so a temporary file left over from a failed write would be
    // found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Book.xlsx")}));
}

}  // namespace
}  // namespace voran
