#include "properties/ui/h2o_export.h"

#include "core/config/app_state.h"
#include "core/platform/paths.h"
#include "core/util/number_parse.h"
#include "core/xlsx/xlsx_writer.h"
#include "properties/ui/h2o_calculator.h"

#include <QDir>

namespace voran {

namespace {

// A value text that reads as a number is written as a number, as the
// spreadsheet would take it in a column of the general format.
QVariant ValueCell(const QString& text)
{
    double number = 0;
    if (TryParseNumber(text, number))
        return number;
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant TextCell(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

QString CalculatorPrintFolder()
{
    return gFolders.UserPrint.isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
}

QString ExportH2OResults(const H2OCalculator& calculator, const QString& folder, QString* error)
{
    if (!calculator.HasModeInputs())
        return {};
    XlsxSheet sheet;
    sheet.name = QStringLiteral("ASME97");
    sheet.rows.append(QVariantList{H2OCalculator::kTitle + QStringLiteral(" [ ") + calculator.resultsCaption() +
                                   QStringLiteral(" ]")});
    while (sheet.rows.size() < kH2OExportHeadRow - 1)
        sheet.rows.append(QVariantList());
    XlsxSheetLayout layout;
    layout.headRow = int(sheet.rows.size());
    sheet.rows.append(QVariantList{QStringLiteral("Variable"), QStringLiteral("Value"), QStringLiteral("Unit")});
    for (const auto& row : calculator.GetResultArray())
        sheet.rows.append(QVariantList{TextCell(row[0]), ValueCell(row[1]), TextCell(row[2])});
    layout.columnFormats = {QStringLiteral("@"), QString(), QStringLiteral("@")};

    if (folder.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No print folder is set.");
        return {};
    }
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QDir().mkpath(base);
    const QString path = paths::workbookFile(base + QStringLiteral("PRINT.XLS"));
    if (!WriteXlsxWorkbook(path, {sheet}, {layout}, error))
        return {};
    return path;
}

}  // namespace voran
