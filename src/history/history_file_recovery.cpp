// The rebuild of a damaged history file of a task (declared in
// old_history_files.h).
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/old_history_files.h"
#include "history/rebuild_row_keys.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <array>
#include <vector>

namespace voran {

namespace {

// The companions SQLite keeps beside a database file.
void RemoveCompanions(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// The rows of one table of the damaged file by the old key of their variable.
struct OldRows {
    QString table;
    QStringList columns;  // IDX first
    Recordset records;
    QHash<qlonglong, QList<int>> byVariable;
};

// What was read of a damaged file: its variables (COUNT,QTP,QID,QNM,CID,CNM
// by COUNT) and the rows of the other tables.
struct HistoryContent {
    Recordset variables;
    std::vector<OldRows> tables;
};

void IndexByVariable(OldRows& rows)
{
    for (int r = 0; r < rows.records.recordCount(); ++r)
        rows.byVariable[rows.records.rows[r].value(0).toLongLong()].append(r);
}

// Through the engine: from the tables themselves, so that a damaged index
// does not stop the rebuild.
bool ReadWithEngine(const QString& file, HistoryContent& content)
{
    Db old = Db::openFile(file, false, nullptr, true);
    content.variables =
        OpenRecordset(old, QStringLiteral("SELECT COUNT,QTP,QID,QNM,CID,CNM FROM HIST NOT INDEXED ORDER BY COUNT"));
    if (!content.variables.valid)
        return false;
    const QString* columns[] = {&kHist2Columns, &kHist3Columns, &kHist4Columns, &kHist5Columns};
    for (int t = 0; t < 4; ++t) {
        const QString table = QString::fromLatin1(kHistoryRowTables[t]);
        if (!TableExists(old, table))
            continue;
        OldRows rows{table, columns[t]->split(u','), {}, {}};
        rows.records = OpenRecordset(old, QStringLiteral("SELECT ") + *columns[t] + QStringLiteral(" FROM ") + table +
                                              QStringLiteral(" NOT INDEXED ORDER BY IDX"));
        if (!rows.records.valid)
            return false;
        IndexByVariable(rows);
        content.tables.push_back(std::move(rows));
    }
    return true;
}

bool IsNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong;
}

bool IsText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

// A record of the pages as a row of a history table: told by its number of
// columns (each table has its own) and the kinds of its key columns, in the
// order of the columns as the program creates the tables.
int TableOfRecord(const QVariantList& v)
{
    switch (v.size()) {
    case 6:  // HIST: COUNT (the row's own number), QTP, QID, QNM, CID, CNM
        return v[0].isNull() && IsText(v[1]) && IsNumber(v[2]) && IsNumber(v[4]) ? 0 : -1;
    case 9:  // HIST2: IDX, DTM, CD, ...
    case 4:  // HIST3
    case 19:  // HIST4
        return IsNumber(v[0]) && !v[1].isNull() && IsNumber(v[2]) ? (v.size() == 9 ? 1 : v.size() == 4 ? 2 : 3) : -1;
    case 11:  // HIST5: IDX, NUM, DTM, ...
        return IsNumber(v[0]) && IsNumber(v[1]) && !v[2].isNull() ? 4 : -1;
    default:
        return -1;
    }
}

QStringList ColumnsOf(const char* table)
{
    QStringList columns;
    for (const ColumnDef& c : FindTableDef(QString::fromLatin1(table))->columns)
        columns.append(QString::fromLatin1(c.name));
    return columns;
}

// From the pages of a file that does not open. A row met twice (a page and an
// older copy of it) is taken once.
bool ReadFromPages(const QString& file, HistoryContent& content)
{
    const PageScan scan = ReadRecordsFromPages(file);
    if (!scan.read)
        return false;
    std::array<QSet<qint64>, 5> seen;
    QMap<qint64, QVariantList> variables;
    for (int t = 0; t < 4; ++t)
        content.tables.push_back({QString::fromLatin1(kHistoryRowTables[t]), ColumnsOf(kHistoryRowTables[t]), {}, {}});
    for (const PageRecord& record : scan.records) {
        const int table = TableOfRecord(record.values);
        if (table < 0 || seen[table].contains(record.rowid))
            continue;
        seen[table].insert(record.rowid);
        if (table == 0) {
            QVariantList v = record.values;
            v[0] = record.rowid;
            variables.insert(record.rowid, v);
        } else {
            content.tables[table - 1].records.rows.append(record.values);
        }
    }
    content.variables.valid = true;
    content.variables.rows = variables.values();
    for (OldRows& rows : content.tables) {
        rows.records.valid = true;
        IndexByVariable(rows);
    }
    return !variables.isEmpty();
}

// Inserts a variable into the new file and reads back the key it got; 0
// when it could not be inserted.
qlonglong CopyVariable(const Db& fresh, const QVariantList& v)
{
    const ExecResult r = RunStatement(
        fresh, SqlStatement(QStringLiteral("INSERT INTO HIST (QTP,QID,QNM,CID,CNM) VALUES(?,?,?,?,?)"),
                            {v.value(1), v.value(2), TextOrEmpty(v.value(3).toString()), v.value(4),
                             TextOrEmpty(v.value(5).toString())}));
    if (r.error.failed() || r.rowsAffected == 0)
        return 0;
    const Recordset key = OpenRecordset(
        fresh, SqlStatement(QStringLiteral("SELECT COUNT FROM HIST WHERE QTP=? AND QID=? AND CID=?"),
                            {v.value(1), v.value(2), v.value(4)}));
    return key.valid && key.recordCount() ? key.rows[0].value(0).toLongLong() : 0;
}

// What the new file holds: variables, then rows of HIST2 to HIST5; and
// what was dropped, a line each.
struct Saved {
    int variables = 0;
    std::array<qint64, 4> rows{};
    QStringList dropped;
};

int TableIndex(const QString& table)
{
    return int(std::find(std::begin(kHistoryRowTables), std::end(kHistoryRowTables), table) -
               std::begin(kHistoryRowTables));
}

// "variable 19 (IMB 2/1)": the old key of a variable and what it stands for.
QString VariableText(qlonglong oldKey, const QVariantList* variable)
{
    QString text = QStringLiteral("variable %1").arg(oldKey);
    if (variable)
        text += QStringLiteral(" (%1 %2/%3)").arg(variable->value(1).toString(), variable->value(2).toString(),
                                                  variable->value(4).toString());
    return text;
}

// The steps of the periods of each length, learnt from every period row read.
RebuildRowKeys LearnRowKeys(const HistoryContent& content)
{
    RebuildRowKeys keys;
    for (const OldRows& rows : content.tables)
        if (TableIndex(rows.table) < 3)
            keys.learn(rows.columns, rows.records.rows);
    return keys;
}

// The rows of variables that were not taken over (their own row in the
// table of variables was damaged or refused): one line each in `dropped`.
void ListRowsWithoutVariable(const HistoryContent& content, const QSet<qlonglong>& copied, QStringList& dropped)
{
    for (const OldRows& rows : content.tables)
        for (auto it = rows.byVariable.cbegin(); it != rows.byVariable.cend(); ++it)
            if (!copied.contains(it.key()))
                dropped.append(QStringLiteral("%1: %2 rows of %3, which the table of variables no longer holds")
                                   .arg(rows.table)
                                   .arg(it->size())
                                   .arg(VariableText(it.key(), nullptr)));
}

// Builds the new file from what was read and puts it in place of `path`.
// Every row read whole is taken over; a row whose key is damaged is dropped
// and listed.
bool WriteNewFile(const QString& path, const HistoryContent& content, Saved& saved)
{
    const QString work = HistoryWorkFile(path);
    DeleteFileQuiet(work);
    const RebuildRowKeys keys = LearnRowKeys(content);
    QSet<qlonglong> copied;
    bool ok = false;
    {
        Db fresh;
        ok = CreateHistoryTables(work, fresh) && fresh.connection().transaction();
        for (int v = 0; ok && v < content.variables.recordCount(); ++v) {
            const QVariantList& variable = content.variables.rows[v];
            const qlonglong oldKey = variable.value(0).toLongLong();
            const qlonglong key = CopyVariable(fresh, variable);
            if (key == 0) {
                // Its rows are not copied: they would land on another variable.
                Beep();
                continue;
            }
            copied.insert(oldKey);
            ++saved.variables;
            for (size_t t = 0; t < content.tables.size(); ++t) {
                const OldRows& rows = content.tables[t];
                const int table = TableIndex(rows.table);
                for (int r : rows.byVariable.value(oldKey)) {
                    QVariantList values = rows.records.rows[r];
                    QString why;
                    if (!keys.sound(table < 3, rows.columns, values, why)) {
                        saved.dropped.append(
                            QStringLiteral("%1: a row of %2: %3").arg(rows.table, VariableText(oldKey, &variable), why));
                        continue;
                    }
                    values[0] = key;
                    if (RunStatement(fresh, InsertHistoryRow(rows.table, rows.columns, values)).error.failed()) {
                        Beep();
                        saved.dropped.append(QStringLiteral("%1: a row of %2 at %3 was refused by the new file")
                                                 .arg(rows.table, VariableText(oldKey, &variable),
                                                      values.value(rows.columns.indexOf(QStringLiteral("DTM")))
                                                          .toString()));
                    } else {
                        ++saved.rows[size_t(table)];
                    }
                }
            }
        }
        ListRowsWithoutVariable(content, copied, saved.dropped);
        ok = ok && fresh.connection().commit();
        if (!ok && fresh.isOpen())
            fresh.connection().rollback();
        CloseObject(fresh);
    }
    // The damaged file's log and index belong to it, not to the new file.
    if (ok)
        RemoveCompanions(path);
    ok = ok && ReplaceWithHistoryWorkFile(path);
    if (!ok)
        DeleteFileQuiet(work);
    return ok;
}

}  // namespace

bool IsHistoryFileSound(const QString& path)
{
    bool hasVariables = false;
    {
        Db db = Db::openFile(path, false, nullptr, true);
        if (!db.isOpen())
            return false;
        hasVariables = TableExists(db, QStringLiteral("HIST"));
    }
    // A file without its table of variables is still small: checked whole.
    return PassesIntegrityCheck(path, hasVariables ? QStringLiteral("HIST") : QString());
}

QString HistoryBackupFile(const QString& path)
{
    return path + QStringLiteral(".BAK");
}

QString NextHistoryBackupFile(const QString& path)
{
    QString backup = HistoryBackupFile(path);
    for (int n = 1; QFileInfo::exists(backup); ++n)
        backup = HistoryBackupFile(path) + QString::number(n);
    return backup;
}

bool RecoverHistoryFile(const QString& path)
{
    if (gHistoryDb.Database.isOpen() && gHistoryDb.Path == path)
        return true;
    DbError error;
    bool opens = false;
    bool readable = false;
    {
        Db old = Db::openFile(path, false, &error, true);
        opens = old.isOpen();
        readable = opens && TableExists(old, QStringLiteral("HIST")) &&
                   OpenRecordset(old, QStringLiteral("SELECT count(*) FROM HIST NOT INDEXED")).valid;
    }
    const QString backup = NextHistoryBackupFile(path);
    HistoryContent content;
    Saved saved;
    // A file whose variables cannot be read through the engine is read from
    // its pages; one where no variable is found there either is left as it
    // is: the history stays closed rather than being replaced by an empty one.
    bool ok = CopyFileReplace(path, backup);
    ok = ok && (readable ? ReadWithEngine(backup, content) : ReadFromPages(backup, content));
    // The reading leaves nothing beside the backup.
    RemoveCompanions(backup);
    ok = ok && WriteNewFile(path, content, saved);
    if (!ok) {
        // The damaged file stays in its place: no backup of it is needed,
        // and a file that fails at every run does not fill the folder.
        QFile::remove(backup);
        if (!opens) {
            // Not a database of ours at all (an Access file under the name,
            // for example), or nothing of a history left in it: reported, and
            // left as it is.
            dbReport().lastError = error;
            dbReport().reportError(QStringLiteral("OpenHistoryFile"), path);
        }
        Beep();
        AppendReportToRunLog(QStringLiteral("The history \"%1\" is damaged and cannot be rebuilt.").arg(path));
        return false;
    }
    if (!readable)
        AppendReportToRunLog(GetText(9487).arg(path));
    AppendReportToRunLog(GetText(9486).arg(path, QString::number(saved.variables), QString::number(saved.rows[0]),
                                           QString::number(saved.rows[1]), QString::number(saved.rows[2]),
                                           QString::number(saved.rows[3]), backup));
    if (!saved.dropped.isEmpty())
        AppendReportToRunLog(GetText(9386).arg(saved.dropped.size()) + QStringLiteral("\r\n  ") +
                             saved.dropped.join(QStringLiteral("\r\n  ")));
    return true;
}

}  // namespace voran
