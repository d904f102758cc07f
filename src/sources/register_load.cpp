#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "sources/pi_api.h"
#include "sources/pi_sdk.h"
#include "sources/register_columns.h"
#include "sources/register_statements.h"
#include "sources/source_kinds.h"
#include "sources/register_file.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QFileInfo>

namespace voran {

namespace {

using namespace register_columns;

// The integer a stored setting stands for: its leading digits, so an empty or
// non-numeric cell gives 0.
int storedInteger(const QString& cell)
{
    const QString t = cell.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

int rowCount(const RowTable& rows)
{
    if (rows.isEmpty() || rows.first().value(0).isEmpty())
        return 0;
    return int(rows.size());
}

// The rows of a register query; no rows when the register is missing. A
// failed query is reported and reads as no rows.
RowTable readRegister(const SqlStatement& statement)
{
    const RowTable none = {QStringList {QString()}};
    if (gFolders.Conf.isEmpty())
        return none;
    const QString path = SourcesRegisterFile();
    if (!QFileInfo::exists(path))
        return none;
    DbError error;
    Db db = Db::openFile(path, false, &error, true);
    if (!db.isOpen()) {
        ReportDbFailure(QStringLiteral("RstLoadSave"), statement, error);
        return none;
    }
    const Recordset rs = OpenRecordset(db, statement);
    db.close();
    if (!rs.valid) {
        ReportDbFailure(QStringLiteral("RstLoadSave"), statement, rs.error);
        return none;
    }
    return RecordsetToArray(rs);
}

// Interactive use brings the register to the current layout before reading
// it (and creates a missing one); a failure beeps and the read goes on.
void upgradeRegister(bool excelDefaults)
{
    if (gAppState.unattended() || gFolders.Conf.isEmpty())
        return;
    Db db;
    if (!UpgradeSourcesDatabase(db))
        Beep();
    if (excelDefaults && db.isOpen())
        UpdateExcelSourceDefaults(db);
    CloseObject(db);
}

}  // namespace

QString SourcesRegisterPath()
{
    return paths::join(gFolders.Conf, QStringLiteral("DSOURCES.MDB"));
}

QString SourcesRegisterFile()
{
    return paths::resolve(paths::databaseFile(SourcesRegisterPath()));
}

bool IsSourceRegisterReadable()
{
    const QString path = SourcesRegisterFile();
    if (gFolders.Conf.isEmpty() || !QFileInfo::exists(path))
        return false;
    Db db = Db::openFile(path, false, nullptr, true);
    if (!db.isOpen())
        return false;
    const Recordset rs = OpenRecordset(db, SqlStatement(QStringLiteral("SELECT count(*) FROM SOURCES")));
    db.close();
    return rs.valid;
}

void LoadSources(const QString& kindKey)
{
    upgradeRegister(true);
    FillSourceTable(readRegister(SqlSelectSources(SourceKindCode(kindKey), QString())));
    gTextSourceCache = {TextSourceCacheEntry {}};
}

void LoadTargets()
{
    upgradeRegister(false);
    FillTargetTable(readRegister(SqlSelectTargets(QString())));
}

void FillSourceTable(const RowTable& rows)
{
    const int count = rowCount(rows);
    if (count > 0) {
        // The PI sessions belong to the settings loaded before.
        EndPiApiSession();
        ReleasePiSdkServer();
    }
    gSources.Count = count;
    ResizeSourceTableArrays();
    for (int i = 1; i <= gSources.Count; ++i) {
        const QStringList& cells = rows[i - 1];
        SourceTableEntry& e = gSources[i];
        int k = 0;
        for (const SourceText& c : kSourceTexts) {
            const QString cell = cells.value(k++);
            e.*c.field = c.field == &SourceTableEntry::PSW ? DecipherSourcePassword(cell) : cell;
        }
        for (const SourceNumber& c : kSourceNumbers)
            e.*c.field = storedInteger(cells.value(k++));
        e.TextFileStep = 0;
        // What the entry had open belonged to the settings loaded before.
        e.Connection.reset();
    }
}

void FillTargetTable(const RowTable& rows)
{
    gTargets.Count = rowCount(rows);
    ResizeTargetTableArrays();
    for (int i = 1; i <= gTargets.Count; ++i) {
        const QStringList& c = rows[i - 1];
        ExportTargetRow& t = gTargets[i];
        // The column size is asked again for what the entry now names.
        t = ExportTargetRow {};
        t.ID = c.value(0);
        t.Kind = storedInteger(c.value(1));
        t.FMT = storedInteger(c.value(2));
        t.BASIS = storedInteger(c.value(3));
        t.VTAB = c.value(5).isEmpty() ? c.value(4) : c.value(5);
        t.SourceValueColumn = c.value(6);
        QString* const symbols[] = {&t.MF, &t.C, &t.HF, &t.M, &t.T, &t.P, &t.X, &t.EPS, &t.A, &t.HTC, &t.Q, &t.RE,
                                    &t.QMIN};
        int k = 7;
        for (QString* symbol : symbols)
            *symbol = c.value(k++);
        t.DELIM = c.value(20);
        t.PREF = storedInteger(c.value(21));
        t.MSRD = c.value(22);
        t.CALC = c.value(23);
        t.ERR = c.value(24);
        t.DELIM2 = c.value(25);
        t.PREF2 = storedInteger(c.value(26));
        t.CSV = c.value(27);
    }
}

int FindSourceIndex(const QString& id)
{
    if (id.trimmed().isEmpty())
        return 0;
    if (gSources.Count == 0)
        LoadSources(QString());
    return FindEntryById(gSources.Count, id, [](int i) { return gSources[i].ID; });
}

int FindTargetIndex(const QString& id)
{
    if (id.trimmed().isEmpty())
        return 0;
    if (gTargets.Count == 0)
        LoadTargets();
    return FindEntryById(gTargets.Count, id, [](int i) { return gTargets[i].ID; });
}

bool ReadExportTarget(const QString& id, ExportTargetRow& row)
{
    row = ExportTargetRow {};
    const int i = FindTargetIndex(id);
    if (i == 0)
        return false;
    row = gTargets[i];
    return true;
}

void ResetSourceTables()
{
    EmptySourceTable();
    EmptyTargetTable();
}

void ReleaseSourceObjects()
{
    CloseSourceEntryConnections();
}

}  // namespace voran
