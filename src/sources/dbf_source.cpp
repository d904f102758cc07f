// dBASE folders as data sources: the folder is the database and each file a
// table ([TH240307] or TH240307.DBF), staged when a statement first names it
// and again only when the file changed. The folder can change from one read
// to the next (the dated folders of one table per day or month).

#include "core/db/db.h"
#include "core/platform/platform.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

namespace voran {

namespace {

class DbaseStager : public TableStager {
public:
    explicit DbaseStager(const QString& folder) : folder_(folder) {}

    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }

    bool locate(const QString& name, QString& file, QString& key, DbError& error) override
    {
        // A table is a file of the folder, never a path elsewhere.
        const QString n = name.trimmed();
        if (n.isEmpty() || n.startsWith(QLatin1Char('.')) || n.contains(QLatin1Char('/')) ||
            n.contains(QLatin1Char('\\'))) {
            error = DbError{dberr::kNotAValidName, QStringLiteral("Not a valid name: %1").arg(name)};
            return false;
        }
        const QString fileName = paths::extension(n).isEmpty() ? n + QStringLiteral(".DBF") : n;
        const QString path = paths::resolve(paths::join(folder_, fileName));
        if (!paths::exists(path) || paths::isFolder(path)) {
            error = DbError{dberr::kNoSuchTable,
                            QStringLiteral("The folder '%1' holds no dBASE file %2.").arg(folder_, fileName)};
            return false;
        }
        file = path;
        key = path;
        return true;
    }

    bool load(const QString& file, const QString&, const Db& memory, const QString& table, DbError& error) override
    {
        return StageDbaseFile(file, memory, table, &error);
    }

private:
    QString folder_;
};

// The folder a caller names: a named dBASE file stands for its folder.
QString folderOf(const QString& given)
{
    const QString path = paths::resolve(paths::fromStored(given.trimmed()));
    if (paths::isFolder(path))
        return paths::withSlash(path);
    if (paths::exists(path) && paths::extension(path).compare(QLatin1String(".DBF"), Qt::CaseInsensitive) == 0)
        return paths::folderOf(path);
    return QString();
}

}  // namespace

bool OpenDbfSource(int i, const QString& folder)
{
    if (i < 1 || i > gSources.Count)
        return false;
    const QString place = folderOf(folder);
    if (place.isEmpty())
        return false;
    SourceTableEntry& source = gSources[i];
    if (FileSourceConnection* open = AsFileSource(source.Connection.get())) {
        if (auto* stager = dynamic_cast<DbaseStager*>(open->stager())) {
            stager->setFolder(place);
            return true;
        }
    }
    DbError error;
    Db memory = Db::openMemory(&error);
    if (!memory.isOpen())
        return false;
    source.Connection.set(std::make_unique<FileSourceConnection>(memory, source_kind::kDbf,
                                                                 std::make_unique<DbaseStager>(place)));
    return true;
}

}  // namespace voran
