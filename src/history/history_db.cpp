#include "history/history_db.h"

#include "core/db/db_files.h"
#include "core/platform/paths.h"
#include "history/hist_date_lists.h"
#include "history/history_access.h"
#include "history/result_sheet.h"

#include <QFile>

namespace voran {

HistoryDbState gHistoryDb;

QString HistoryDbFile(const QString& folder, const QString& task)
{
    return paths::resolve(paths::join(folder, paths::databaseFile(task + QStringLiteral(".MDB"))));
}

bool RemoveHistoryFiles(const QString& folder, const QString& task)
{
    const QString file = HistoryDbFile(folder, task);
    bool gone = true;
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const QString path = file + QString::fromLatin1(suffix);
        if (QFile::exists(path) && !QFile::remove(path))
            gone = false;
    }
    return gone;
}

void CloseHistoryDb(bool reset)
{
    // The result sheet being built from the history is emptied with it.
    if (reset) {
        gResultSheet = ResultSheet {};
        ResetHistDateList();
    }
    // The available flag stays: the menus read it as "the history exists".
    gHistoryDb.HistoryOpen = false;
    const QString file = gHistoryDb.Database.isOpen() ? gHistoryDb.Path : QString();
    CloseObject(gHistoryDb.Database);
    // Damage that the engine met while the file was open is dealt with now,
    // not at some later opening: a batch run may end before there is one.
    if (!file.isEmpty() && DamageReported(file))
        IsSoundOrRecovered(file);
    // The server connection stays open for the next use unless the history
    // is reset.
    KeepHistoryServerConnection();
    if (reset)
        CloseKeptHistoryServerConnection();
    gHistoryDb.Path.clear();
    gHistoryDb.TaskId = 0;
}

}  // namespace voran
