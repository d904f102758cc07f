// The workbook of the import and export definitions, read back through the
// program's own reader.
#include "reports/definition_workbook.h"

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(DefinitionWorkbook, SheetsOfTheTabsWithComponentRowsOnlyForMoreThanOneComponent)
{
    const struct {
        int components;
        QStringList sheets;
    } cases[] = {{1, {"S"}}, {2, {"S", "C<S>"}}};
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = false;
    QStringList opened;
    const ExportOpener kept = SetExportOpener([&opened](const QString& path) { opened << path; });
    for (const auto& c : cases) {
        gFolders.UserPrint = test::freshFolder(QStringLiteral("definition_workbook"));
        test::BuildChainTask(3, c.components);
        gTask.Streams.Name[1] = QStringLiteral("101");
        gTask.Streams.ExportTag[1] = QStringLiteral("OUT101[T/H]");
        // A task without reactions has no sheet for the reactions tab.
        const QString path = ImpExpDefsToExcel({QStringLiteral("S"), QStringLiteral("RE")},
                                               {QStringLiteral("&1: S"), QStringLiteral("&2: RE")},
                                               QStringLiteral("Definitions"));
        ASSERT_FALSE(path.isEmpty());
        QList<XlsxSheet> book;
        ASSERT_TRUE(ReadXlsxWorkbook(path, book));
        QStringList names;
        for (const XlsxSheet& sheet : book)
            names << sheet.name;
        EXPECT_EQ(names, c.sheets);
        // A name that reads as a number stays text; the import definition
        // fills the left columns, the export tag the right ones.
        const QVariantList first = book.value(0).rows.value(7);
        EXPECT_EQ(first.value(0).typeId(), int(QMetaType::QString));
        EXPECT_EQ(first.value(0).toString(), QStringLiteral("101"));
        EXPECT_EQ(first.value(1).toString(), QStringLiteral("M"));
        EXPECT_EQ(first.value(11).toString(), QStringLiteral("OUT101"));
        EXPECT_EQ(first.value(12).toString(), QStringLiteral("T/H"));
    }
    SetExportOpener(kept);
    EXPECT_EQ(opened.size(), 2);
}

}  // namespace
}  // namespace voran
