// Workbooks written and read back, workbooks made by other programs (cells
// left out, shared and inline texts), and damaged files.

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
    QFile::remove(path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

const QByteArray kRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const QByteArray kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId9\"/>"
    "<sheet name=\"Units\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"/xl/worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" "
    "Target=\"chartsheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";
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

TEST(Xlsx, CellReferences)
{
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
        int column = -1, row = -1;
        EXPECT_EQ(ParseCellReference(QString::fromLatin1(c.ref), column, row), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(column, c.column) << c.ref;
            EXPECT_EQ(row, c.row) << c.ref;
        }
    }
}

TEST(Xlsx, WrittenWorkbookReadsBackCellForCell)
{
    const QString path = test::freshFolder(QStringLiteral("xlsx")) + QStringLiteral("Book.xlsx");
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
    ASSERT_TRUE(ReadXlsxSheet(path, QStringLiteral("LEER"), one, &error));
    EXPECT_EQ(one.name, QStringLiteral("Leer"));
    EXPECT_FALSE(ReadXlsxSheet(path, QStringLiteral("Nope"), one, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Nope")));
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(test::home() + QStringLiteral("xlsx")).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Book.xlsx")}));
}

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
    ASSERT_TRUE(ReadXlsxSheet(path, QString(), sheet, &error)) << error.toStdString();
    const QVariant e;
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
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name, 0, &st) == 0) {
        bytes.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen(z, name, 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return bytes;
}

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
    ASSERT_TRUE(WriteXlsxCells(path, QStringLiteral("units"),
                               {{2, 2, 7.5}, {1, 0, QStringLiteral("new")}, {0, 4, QStringLiteral(" padded ")},
                                {5, 1, e}, {7, 2, 1234.568}, {3, 1, 9.0}},
                               &error))
        << error.toStdString();
    XlsxSheet sheet;
    ASSERT_TRUE(ReadXlsxSheet(path, QString(), sheet, &error)) << error.toStdString();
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
    EXPECT_FALSE(xml.contains("<x:f>A1</x:f><x:v>9")) << xml.constData();
    EXPECT_TRUE(xml.contains("<x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\"><x:is><x:t>new</x:t></x:is></x:c></x:row>"))
        << xml.constData();
    // Every other part is as it was.
    EXPECT_EQ(partOf(path, "xl/sharedStrings.xml"), kStrings);
    EXPECT_EQ(partOf(path, "xl/workbook.xml"), kWorkbook);
    // A missing sheet changes nothing.
    const QByteArray before = test::readFile(path);
    EXPECT_FALSE(WriteXlsxCells(path, QStringLiteral("Nope"), {{0, 0, 1.0}}, &error));
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_EQ(CellReference(27, 9), QStringLiteral("AB10"));
}

TEST(Xlsx, DamagedWorkbooksAreRefusedWithAReason)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_damaged"));
    QFile text(folder + QStringLiteral("Text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("ID;FACTOR\nKG;1\n");
    text.close();
    writePackage(folder + QStringLiteral("NoBook.xlsx"), {{"hello.txt", "hi"}});
    writePackage(folder + QStringLiteral("BadXml.xlsx"), {{"_rels/.rels", kRels},
                                                          {"xl/workbook.xml", kWorkbook},
                                                          {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                          {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row"}});
    writePackage(folder + QStringLiteral("BadRow.xlsx"), {{"_rels/.rels", kRels},
                                                          {"xl/workbook.xml", kWorkbook},
                                                          {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                          {"xl/worksheets/sheet1.xml",
                                                           "<worksheet><sheetData><row r=\"2\"><c r=\"A3\"><v>1</v></c>"
                                                           "</row></sheetData></worksheet>"}});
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
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    // A byte changed inside the compressed cells.
    XlsxSheet big{QStringLiteral("Big"), {}};
    for (int r = 0; r < 3000; ++r)
        big.rows.append({r * 1.25, QStringLiteral("row %1").arg(r)});
    ASSERT_TRUE(WriteXlsxWorkbook(folder + QStringLiteral("Flipped.xlsx"), {big}));
    {
        QFile flipped(folder + QStringLiteral("Flipped.xlsx"));
        ASSERT_TRUE(flipped.open(QIODevice::ReadWrite));
        QByteArray bytes = flipped.readAll();
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
        flipped.seek(0);
        flipped.write(bytes);
    }
    for (const char* name : {"Text.xlsx", "NoBook.xlsx", "BadXml.xlsx", "BadRow.xlsx", "BadString.xlsx", "Cut.xlsx",
                             "Flipped.xlsx", "Missing.xlsx"}) {
        QList<XlsxSheet> sheets = {{QStringLiteral("kept"), {}}};
        QString error;
        EXPECT_FALSE(ReadXlsxWorkbook(folder + QString::fromLatin1(name), sheets, &error)) << name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(name))) << name << ": " << error.toStdString();
        ASSERT_EQ(sheets.size(), 1) << name;  // nothing partial is handed back
    }
}

TEST(Xlsx, AFailedWriteLeavesTheOldFile)
{
    const QString folder = test::freshFolder(QStringLiteral("xlsx_fail"));
    const QString path = folder + QStringLiteral("Book.xlsx");
    ASSERT_TRUE(WriteXlsxWorkbook(path, {{QStringLiteral("S"), {{QStringLiteral("old")}}}}));
    const QByteArray before = test::readFile(path);
    QString error;
    EXPECT_FALSE(WriteXlsxWorkbook(path, {{QStringLiteral("S"), {{QString(40000, QLatin1Char('x'))}}}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteXlsxWorkbook(path, {{QStringLiteral("a[b]"), {}}}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("a[b]")));
    EXPECT_FALSE(WriteXlsxWorkbook(path, {}, &error));
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Book.xlsx")}));
}

}  // namespace
}  // namespace voran
