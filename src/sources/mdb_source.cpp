// Access files as data sources: the file (the source's CNN) is the database
// and its tables are staged, read only, when a statement first names them,
// and again only when the file changed. Opening reads the file's catalog, so
// a file that is missing, no Access database or damaged does not open (a
// debug-log line says why).

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

namespace voran {

namespace {

class AccessStager : public TableStager {
public:
    explicit AccessStager(const QString& file) : file_(file) {}

    // Reads the file's table list again when the file changed since it was
    // last read.
    bool refresh(DbError& error)
    {
        const FileSignature now = SignatureOf(file_);
        if (now.size < 0) {
            error = DbError{dberr::kFileNotFound, QStringLiteral("The file '%1' does not exist.").arg(file_)};
            return false;
        }
        if (now == listed_)
            return true;
        AccessFile access;
        QString why;
        if (!access.open(file_, why)) {
            error = DbError{dberr::kUnrecognizedFormat, why};
            return false;
        }
        tables_ = access.tables();
        listed_ = now;
        return true;
    }

    bool locate(const QString& name, QString& file, QString& key, DbError& error) override
    {
        if (!refresh(error))
            return false;
        const QString wanted = name.trimmed().toCaseFolded();
        for (const QString& table : tables_) {
            if (table.toCaseFolded() == wanted) {
                file = file_;
                key = table;
                return true;
            }
        }
        error = DbError{dberr::kNoSuchTable,
                        QStringLiteral("The Access database '%1' has no table %2.").arg(file_, name.trimmed())};
        return false;
    }

    bool load(const QString& file, const QString& key, const Db& memory, const QString& table, DbError& error) override
    {
        return StageAccessTable(file, key, memory, table, &error);
    }

private:
    QString file_;
    FileSignature listed_;
    QStringList tables_;
};

}  // namespace

bool OpenMdbSource(int i)
{
    if (i < 1 || i > gSources.Count)
        return false;
    SourceTableEntry& source = gSources[i];
    if (source.Connection.isOpen())
        return true;
    const QString file = paths::resolve(paths::fromStored(source.CNN.trimmed()));
    auto stager = std::make_unique<AccessStager>(file);
    DbError error;
    Db memory;
    if (stager->refresh(error))
        memory = Db::openMemory(&error);
    if (!memory.isOpen()) {
        WriteDebugLog({QStringLiteral("OpenMdbSource: data source ") + source.ID + QStringLiteral(": ") +
                       error.description});
        return false;
    }
    source.Connection.set(
        std::make_unique<FileSourceConnection>(memory, source_kind::kAccess, std::move(stager)));
    return true;
}

}  // namespace voran
