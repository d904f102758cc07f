// Text folders as data sources: the folder only has to exist. Text sources
// are read from their files through the text-file cache, never through
// statements, so the open object stages nothing.

#include "core/platform/platform.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

namespace voran {

namespace {

class TextFolder : public TableStager {
public:
    bool locate(const QString&, QString&, QString&, DbError& error) override
    {
        error = DbError{dberr::kInvalidArgument,
                        QStringLiteral("A text source is read from its files, not through statements.")};
        return false;
    }
    bool load(const QString&, const QString&, const Db&, const QString&, DbError&) override { return false; }
};

}  // namespace

bool OpenTextSource(int i)
{
    if (i < 1 || i > gSources.Count)
        return false;
    SourceTableEntry& source = gSources[i];
    if (source.Connection.isOpen())
        return true;
    if (!paths::isFolder(paths::resolve(paths::fromStored(source.CNN.trimmed()))))
        return false;
    DbError error;
    Db memory = Db::openMemory(&error);
    if (!memory.isOpen())
        return false;
    source.Connection.set(
        std::make_unique<FileSourceConnection>(memory, source_kind::kText, std::make_unique<TextFolder>()));
    return true;
}

}  // namespace voran
