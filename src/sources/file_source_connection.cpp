/*
 * Runs a file source's statements on an in-memory database that is filled on demand. Opening a
 * statement translates it, and the translation calls back for each table it needs; that call finds
 * the file through the stager and reuses or loads a staged copy. Only then are the key columns
 * indexed and the rewritten statement run by the base class. The hash of staged tables, their file
 * signatures and a use counter decide what is reused, loaded again or dropped.
 */
#include "sources/file_source_connection.h"

#include "sources/jet_translation.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace voran {

FileSignature SignatureOf(const QString& path)
{
    const QFileInfo info(path);
    // The negative size is the mark that callers test for. A folder gets it too, since only a
    // regular file can be staged.
    if (!info.exists() || !info.isFile())
        return FileSignature{path, -1, {}};
    return FileSignature{info.absoluteFilePath(), info.size(), info.lastModified()};
}

FileSourceConnection::FileSourceConnection(Db memory, int kind, std::unique_ptr<TableStager> stager)
    : DatabaseConnection(std::move(memory), kind), stager_(std::move(stager))
{
}

Recordset FileSourceConnection::open(const SqlStatement& statement, int maxRows, QList<OdbcColumn>* columns)
{
    QString staged;
    // Staging happens during the translation, so the table already exists when the rewritten
    // statement runs. The callback also keeps the staged name for the indexing below.
    const JetTranslation t =
        TranslateJetStatement(statement, [this, &staged](const QString& name, QString& table, DbError& error) {
            if (!stagedTable(name, table, error))
                return false;
            staged = table;
            return true;
        });
    if (!t.ok()) {
        Recordset none;
        none.error = t.error;
        noteError(t.error);
        return none;
    }
    indexKeyColumns(staged, t.keyColumns);
    Recordset rs = DatabaseConnection::open(t.statement, maxRows, columns);
    // A column the table lacks is named as the statement names the table.
    static const QLatin1String noColumn("no such column: ");
    // The prefix is SQLite's own wording. "no such column: Temp" on the tables A and B becomes
    // "The table A or B has no column Temp.", which spares the user the internal staged names.
    if (!rs.valid && rs.error.description.startsWith(noColumn)) {
        const QString column = rs.error.description.mid(noColumn.size()).trimmed();
        rs.error = DbError{dberr::kTooFewParameters, QStringLiteral("The table %1 has no column %2.")
                                                         .arg(t.tables.join(QStringLiteral(" or ")), column)};
        noteError(rs.error);
    }
    return rs;
}

ExecResult FileSourceConnection::run(const SqlStatement&)
{
    ExecResult result;
    result.error = DbError{dberr::kReadOnly, QStringLiteral("A file source is read only: the statement was not run.")};
    noteError(result.error);
    return result;
}

bool FileSourceConnection::stagedTable(const QString& name, QString& table, DbError& error)
{
    QString file, key;
    if (!stager_ || !stager_->locate(name, file, key, error))
        return false;
    // Taken before the load: should the file change while it is being read, the stored signature
    // is the older one, and the next use stages the table again.
    const FileSignature signature = SignatureOf(file);
    if (signature.size < 0) {
        error = DbError{dberr::kFileNotFound, QStringLiteral("The file '%1' does not exist.").arg(file)};
        return false;
    }
    auto it = staged_.find(key);
    if (it != staged_.end() && it->signature == signature) {
        it->lastUse = ++uses_;
        table = it->table;
        return true;
    }
    // The outdated copy goes before the new load. If that load fails, no old rows are served under
    // this key and the next statement tries again.
    if (it != staged_.end())
        drop(key);
    // Room is made before the insert: at 64 tables one is dropped, and the new one brings the
    // number back to 64. Use is ordered by a counter, not a clock, so no two tables tie.
    while (staged_.size() >= kMaxStagedTables) {
        auto oldest = staged_.begin();
        for (auto s = staged_.begin(); s != staged_.end(); ++s)
            if (s->lastUse < oldest->lastUse)
                oldest = s;
        drop(oldest.key());
    }
    // Numbers are never used twice, even after a failed load. Entries that a dropped table leaves
    // in indexed_ therefore cannot match a later table.
    const QString fresh = QStringLiteral("staged_%1").arg(++nextTable_);
    if (!stager_->load(file, key, db(), fresh, error))
        return false;
    ++loads_;
    staged_.insert(key, Staged{fresh, signature, ++uses_});
    table = fresh;
    return true;
}

bool FileSourceConnection::stagedColumns(const QString& name, QStringList& columns, DbError& error)
{
    columns.clear();
    QString table;
    if (!stagedTable(name, table, error))
        return false;
    const QSqlRecord record = db().connection().record(table);
    for (int f = 0; f < record.count(); ++f)
        columns.append(record.fieldName(f));
    return true;
}

void FileSourceConnection::indexKeyColumns(const QString& table, const QStringList& keyColumns)
{
    // Reads of one tag among many scan no more than the tag's rows.
    for (const QString& column : keyColumns) {
        // Case is folded because SQLite treats [Tag] and [TAG] as one column; the line break keeps
        // table and column apart.
        const QString key = table + QLatin1Char('\n') + column.toCaseFolded();
        if (table.isEmpty() || indexed_.contains(key))
            continue;
        // Entered before the index is made, so a column that cannot be indexed is tried once per
        // staged table. The set only grows, and its size gives each index a distinct number, as in
        // staged_3_1.
        indexed_.insert(key);
        QSqlQuery query(db().connection());
        // A column the table lacks gets no index; the statement then says so.
        query.exec(QStringLiteral("CREATE INDEX [%1_%2] ON [%1]([%3])").arg(table).arg(indexed_.size()).arg(column));
    }
}

void FileSourceConnection::drop(const QString& key)
{
    const auto it = staged_.constFind(key);
    if (it == staged_.constEnd())
        return;
    // SQLite removes a table's indexes together with the table, so they need no statement of their
    // own.
    QSqlQuery query(db().connection());
    query.exec(QStringLiteral("DROP TABLE IF EXISTS [") + it->table + QLatin1Char(']'));
    staged_.remove(key);
}

void FileSourceConnection::dropStagedTables()
{
    // The keys are copied first because drop removes entries from the hash that would otherwise be
    // walked.
    const QStringList keys = staged_.keys();
    for (const QString& key : keys)
        drop(key);
}

FileSourceConnection* AsFileSource(SourceConnection* object)
{
    return dynamic_cast<FileSourceConnection*>(object);
}

bool ListFileSourceColumns(SourceConnection* object, const QString& table, QStringList& columns, QString& error)
{
    columns.clear();
    FileSourceConnection* c = AsFileSource(object);
    if (!c) {
        error = QStringLiteral("The source is no open file source.");
        return false;
    }
    DbError why;
    if (c->stagedColumns(table, columns, why))
        return true;
    error = why.description;
    return false;
}

}  // namespace voran
