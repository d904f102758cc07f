#include "refdata/vle_workbooks_seed.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "refdata/reference_tables.h"

#include <QFile>
#include <QFileInfo>

namespace voran {

namespace {

// The table as one sheet: its column names, then its rows; numbers as
// numbers, empty cells empty.
XlsxSheet sheetOf(const ReferenceTable& table, const QString& sheetName)
{
    XlsxSheet sheet;
    sheet.name = sheetName;
    QVariantList header;
    for (const QString& c : table.columns)
        header << c;
    sheet.rows << header;
    for (const QStringList& row : table.rows) {
        QVariantList cells;
        for (const QString& raw : row) {
            const QString cell = raw.trimmed();
            double number = 0;
            if (cell.isEmpty())
                cells << QVariant();
            else if (TryParseNumber(cell, number))
                cells << number;
            else
                cells << cell;
        }
        sheet.rows << cells;
    }
    return sheet;
}

// The old binary workbook of the folder named `baseName` + ".XLS", in any
// case of the name; empty when there is none.
QString legacyWorkbook(const QString& folder, const QString& baseName)
{
    const QString path = paths::resolve(paths::join(folder, baseName + QStringLiteral(".XLS")));
    return QFileInfo(path).isFile() ? path : QString();
}

// The sheets of the old workbook written as an xlsx file.
bool convertLegacy(const QString& legacy, const QString& target, QString& error)
{
    DbError dbError;
    Db memory = Db::openMemory(&dbError);
    WorkbookLayout layout;
    const bool ok = memory.isOpen() && LoadWorkbookTables(legacy, memory, &dbError, &layout) &&
                    SaveWorkbookTables(target, memory, layout, &dbError);
    memory.close();
    if (!ok)
        error = legacy + QStringLiteral(": ") + dbError.description;
    return ok;
}

bool writeWorkbook(const QString& folder, const QString& baseName, const QString& sheetName, const QString& tableName)
{
    const QString path = paths::join(folder, baseName + QStringLiteral(".xlsx"));
    if (QFileInfo::exists(path))
        return true;
    // Under a name of this process: runs that start together in a new root
    // never remove each other's work, and the last one's copy stays.
    const QString building = PrivateBuildName(path);
    QString error;
    const QString legacy = legacyWorkbook(folder, baseName);
    const bool written = legacy.isEmpty()
                             ? WriteXlsxWorkbook(building, {sheetOf(LoadReferenceTable(tableName), sheetName)}, &error)
                             : convertLegacy(legacy, building, error);
    if (!written || !PutInPlace(building, path)) {
        QFile::remove(building);
        WriteDebugLog({QStringLiteral("Vapour-liquid parameters: ") + path + QStringLiteral(" not written ") + error});
        return false;
    }
    return true;
}

}  // namespace

bool EnsureVleWorkbooks(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return false;
    const bool wilson =
        writeWorkbook(dataFolder, QStringLiteral("Wilson"), QStringLiteral("Wilson"), QStringLiteral("WILSON"));
    const bool chaoSeader =
        writeWorkbook(dataFolder, QStringLiteral("ChaoSead"), QStringLiteral("ChaoSead"), QStringLiteral("CHAOSEAD"));
    return wilson && chaoSeader;
}

}  // namespace voran
