#include "history/history_db.h"

#include "core/platform/paths.h"

namespace voran {

HistoryDbState gHistoryDb;

QString HistoryDbFile(const QString& folder, const QString& task)
{
    return paths::resolve(paths::join(folder, paths::databaseFile(task + QStringLiteral(".MDB"))));
}

}  // namespace voran
