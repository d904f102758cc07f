#include "properties/ui/h2o_export.h"

#include "core/config/config.h"
#include "core/xlsx/xlsx.h"
#include "properties/ui/h2o_calculator.h"

namespace voran {

QString CalculatorPrintFolder()
{
    return gFolders.UserPrint.isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
}

QString ExportH2OResults(const H2OCalculator& calculator, const QString& folder, QString* error)
{
    if (!calculator.HasModeInputs())
        return {};
    if (folder.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No print folder is set.");
        return {};
    }
    ExcelSheet sheet;
    sheet.name = QStringLiteral("ASME97");
    sheet.title = H2OCalculator::kTitle + QStringLiteral(" [ ") + calculator.resultsCaption() + QStringLiteral(" ]");
    sheet.columnTitles = {QStringLiteral("Variable"), QStringLiteral("Value"), QStringLiteral("Unit")};
    sheet.columnFormats = {QStringLiteral("@"), QString(), QStringLiteral("@")};
    const auto results = calculator.GetResultArray();
    sheet.table = StringTable(2, int(results.size()) - 1);
    for (int r = 0; r < int(results.size()); ++r)
        for (int c = 0; c < 3; ++c)
            sheet.table(c, r) = results[r][c];
    // The export reports its own failures.
    const ExcelPrintJob kept = gPrintJob;
    gPrintJob = ExcelPrintJob {};
    gPrintJob.Folder = folder;
    const QString path = SaveExcelSheets({sheet}, kH2OExportHeadRow);
    gPrintJob = kept;
    return path;
}

}  // namespace voran
