#pragma once
// The open object of a file source (an Excel workbook, a dBASE folder, a text
// folder): an in-memory database that the source's statements run on. The
// statements are written in the old file engine's dialect; each is rewritten
// for the memory database (jet_translation.h), and the table, sheet or file
// it names is staged into that database on first use and kept while the
// source is open. A staged table whose file changed (in path, size or time of
// last change) is staged again; an unchanged one never is. The executors of
// query_execution.h and table_tests.h work on it as on any database
// connection. File sources are read only: changing statements are refused.

#include "core/db/db.h"
#include "sources/database_connection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace voran {

// What identifies a file's contents without reading it.
struct FileSignature {
    QString path;
    qint64 size = -1;
    QDateTime modified;

    bool operator==(const FileSignature& other) const
    {
        return path == other.path && size == other.size && modified == other.modified;
    }
    bool operator!=(const FileSignature& other) const { return !(*this == other); }
};
// The signature of an existing file; size -1 when there is none.
FileSignature SignatureOf(const QString& path);

// Finds and loads the tables of one kind of file source.
class TableStager {
public:
    virtual ~TableStager() = default;
    // The file that holds the table the statement names (`name` as written,
    // without brackets) and the name under which it is kept: false with the
    // reason when there is no such table, sheet or file.
    virtual bool locate(const QString& name, QString& file, QString& key, DbError& error) = 0;
    // Loads it as `table` of the memory database, whole or not at all.
    virtual bool load(const QString& file, const QString& key, const Db& memory, const QString& table,
                      DbError& error) = 0;
};

class FileSourceConnection : public DatabaseConnection {
public:
    // At most this many tables are kept; the one used longest ago goes first.
    static constexpr int kMaxStagedTables = 64;

    FileSourceConnection(Db memory, int kind, std::unique_ptr<TableStager> stager);

    Recordset open(const SqlStatement& statement, int maxRows = -1, QList<OdbcColumn>* columns = nullptr) override;
    ExecResult run(const SqlStatement& statement) override;

    TableStager* stager() const { return stager_.get(); }
    // The name of the staged table that holds `name` (as a statement names
    // it), staging it now when it is not staged or its file changed.
    bool stagedTable(const QString& name, QString& table, DbError& error);
    // The columns of the table `name` as staged, in their order.
    bool stagedColumns(const QString& name, QStringList& columns, DbError& error);
    // How many times a table was loaded from its file (the rest were reused).
    int loads() const { return loads_; }
    // Drops every staged table (the next statement stages again).
    void dropStagedTables();

private:
    struct Staged {
        QString table;
        FileSignature signature;
        qint64 lastUse = 0;
    };
    void drop(const QString& key);
    void indexKeyColumns(const QString& table, const QStringList& keyColumns);

    std::unique_ptr<TableStager> stager_;
    QHash<QString, Staged> staged_;  // by the stager's key
    QSet<QString> indexed_;          // staged table and column of every index made
    int loads_ = 0;
    int nextTable_ = 0;
    qint64 uses_ = 0;
};

// The file source connection that a source's open object is; nullptr for no
// object or an object of another kind.
FileSourceConnection* AsFileSource(SourceConnection* object);

// The columns of a staged sheet or dBASE table of an open file source (for a
// workbook read with one column per tag: the column a tag's header became);
// false with the reason when the object is no file source or the table cannot
// be staged. StagedColumnName (file_tables.h) gives the column a header becomes.
bool ListFileSourceColumns(SourceConnection* object, const QString& table, QStringList& columns, QString& error);

}  // namespace voran
