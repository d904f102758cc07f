// The comparison workbook of a variant: its sheets, the rows that differ
// from the base task and the summary pairs.
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/xlsx_reader.h"
#include "scenarios/variant_fixture.h"
#include "scenarios/variants/variant_compare.h"
#include "support/test_env.h"

namespace voran {
namespace {

using test::VariantFixture;
using VariantCompare = VariantFixture;

// Returns one row of a sheet as a list. The first index of the table is the column and the second
// the row, so Upper1 is the last column and Upper2 the last row.
QStringList tableRow(const ExcelSheet& sheet, int row)
{
    QStringList cells;
    for (int c = 0; c <= sheet.table.Upper1(); ++c)
        cells << sheet.table(c, row);
    return cells;
}

TEST_F(VariantCompare, SheetsByKindAndTheSummaryPairs)
{
    // F2 a post-processing function.
    base.Equations.Count = 2;
    // ResizeModelArrays works on gTask, so the base goes through the global and back. Its arrays
    // must have grown to the new count before entry 2 is written.
    gTask = base;
    ResizeModelArrays();
    base = gTask;
    base.Equations.Name[2] = QStringLiteral("F2");
    base.Equations.Kind[2] = kEquationPostprocessing;
    // Arguments of row: variant, kind, item, name, component, component name, type, function
    // switch, error, value. An empty error or value means the variant leaves that of the base.
    const QList<VariantValue> rows = {
        row(1, "UDE", 1, "F1", 0, "", "N", "0", "", ""),
        row(1, "UDE", 2, "F2", 0, "", "N", "1", "", ""),
        row(1, "T", 1, "T1", 0, "", "N", "", "", ""),
        row(1, "T", 2, "T2", 0, "", "M", "", "2", ""),
        row(1, "T", 3, "T3", 0, "", "M", "", "", "25"),
        row(1, "MF", 1, "S1", 0, "", "N", "", "", ""),
        // Equal to the base task: not shown.
        row(1, "MF", 2, "S2", 0, "", "N", "", "", ""),
        row(1, "MF", 3, "S3", 0, "", "N", "", "", ""),
    };
    const QList<ExcelSheet> sheets = VariantComparisonSheets(1, rows, base);
    QStringList names;
    for (const ExcelSheet& s : sheets)
        names << s.name;
    // Only kinds with a difference get a sheet, and the summary comes last. Rows of kind MF land
    // on the sheet named S.
    EXPECT_EQ(names, QStringList({"UDE", "T", "S", GetText(9715, 0)}));

    const ExcelSheet& ude = sheets[0];
    EXPECT_EQ(ude.columnTitles.size(), 5);
    ASSERT_EQ(ude.table.Upper2(), 1);
    EXPECT_EQ(tableRow(ude, 0), QStringList({"F1", "", "Pre", GetText(1687), GetText(1686)}));
    // For a post-processing function the switch, here "1", has no influence: all three cells say
    // Post.
    EXPECT_EQ(tableRow(ude, 1), QStringList({"F2", "", "Post", "Post", "Post"}));

    const ExcelSheet& t = sheets[1];
    EXPECT_EQ(t.title, GetText(2052) + " #1:  " + GetText(243).toUpper());
    ASSERT_EQ(t.table.Upper2(), 2);
    EXPECT_EQ(tableRow(t, 0), QStringList({"T1", "", "M", "20.333", "0", "N", "20.333", "-", ""}));
    // Cells 2 to 4 are type, value and error in the base, cells 5 to 7 the same in the variant. T2
    // brings only an error of 2, so its value 20.667 is repeated from the base.
    EXPECT_EQ(tableRow(t, 1), QStringList({"T2", "", "M", "20.667", "0", "M", "20.667", "2", ""}));
    QString mark = GetText(1822);
    mark.remove(u':');
    // T3 has a new value, 25, and gets a mark in its second cell: text 1822 without its colon, in
    // capitals.
    EXPECT_EQ(tableRow(t, 2)[1], ":  " + mark.trimmed().toUpper() + " !");
    EXPECT_EQ(tableRow(t, 2)[6], "25");

    const ExcelSheet& s = sheets[2];
    ASSERT_EQ(s.table.Upper2(), 1);
    EXPECT_EQ(tableRow(s, 0)[0], "S1");
    EXPECT_EQ(tableRow(s, 1)[0], "S3");

    // Three not-measured and one measured variable: records 1 to 3, the
    // first holding both halves; T3 carries a value and is not listed.
    const ExcelSheet& summary = sheets[3];
    ASSERT_EQ(summary.table.Upper2(), 2);
    // Cell 0 is the record number, cells 1 to 3 describe a variable not measured and cells 5 to 7
    // a measured one. The shorter list leaves its half empty.
    EXPECT_EQ(tableRow(summary, 0),
              QStringList({"1", "S   S3", "Stream 3 of the chain", "N", "", "T   T2", "", "M"}));
    EXPECT_EQ(tableRow(summary, 1), QStringList({"2", "S   S1", "Stream 1 of the chain", "N", "", "", "", ""}));
    EXPECT_EQ(tableRow(summary, 2), QStringList({"3", "T   T1", "", "N", "", "", "", ""}));
}

TEST_F(VariantCompare, WithoutADifferenceItSaysSoAndWritesNothing)
{
    int written = 0;
    // Counts the calls instead of writing a file. The previous writer is kept and put back at the
    // end, since this one refers to a local.
    const ExcelSheetsWriter kept = SetExcelSheetsWriter([&](const QList<ExcelSheet>&, int) {
        ++written;
        return QStringLiteral("PRINT.xlsx");
    });
    storeVariant(1, 0, {row(1, "MF", 2, "S2", 0, "", "N", "", "", "")});
    gTask = base;
    EXPECT_TRUE(CompareVariant(1, base).isEmpty());
    EXPECT_EQ(written, 0);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(2052) + " #1: " + GetText(2074));
    // The counterpart: with a real difference the same writer is reached and its path returned, so
    // the zero above was not due to a writer that is never called.
    storeVariant(2, 0, {row(2, "MF", 1, "S1", 0, "", "N", "", "", "")});
    EXPECT_EQ(CompareVariant(2, base), "PRINT.xlsx");
    EXPECT_EQ(written, 1);
    SetExcelSheetsWriter(kept);
}

TEST_F(VariantCompare, TheWorkbookReadBackHoldsTheSheetsInKindOrder)
{
    gFolders.UserPrint = folder;
    QStringList opened;
    // The workbook is really written in this test; only its opening is replaced, by noting the
    // path.
    const ExportOpener kept = SetExportOpener([&](const QString& path) { opened << path; });
    // Stored as MF, T, C, UDE but expected back as UDE, T, C, S: the order of the sheets comes
    // from the kinds, not from the rows.
    storeVariant(1, 0,
                 {row(1, "MF", 1, "S1", 0, "", "N", "", "", ""), row(1, "T", 1, "T1", 0, "", "N", "", "", ""),
                  row(1, "C", 1, "S1", 2, "C2", "N", "", "", ""), row(1, "UDE", 1, "F1", 0, "", "N", "0", "", "")});
    gTask = base;
    const QString path = CompareVariant(1, base);
    // Both globals are put back before the first ASSERT, so a failure cannot leave an opener
    // behind that refers to the local list.
    SetExportOpener(kept);
    gFolders.UserPrint.clear();
    ASSERT_TRUE(path.endsWith(".xlsx")) << path.toStdString();
    EXPECT_EQ(opened, QStringList {path});
    QStringList names;
    ASSERT_TRUE(ReadXlsxSheetNames(path, names));
    EXPECT_EQ(names, QStringList({"UDE", "T", "C", "S", GetText(9715, 0)}));
}

}  // namespace
}  // namespace voran
