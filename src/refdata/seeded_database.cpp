#include "refdata/seeded_database.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"

#include <QFile>
#include <QFileInfo>

namespace voran {

namespace {

bool isDamage(const DbError& error)
{
    return error.number == dberr::kDamaged || error.number == dberr::kUnrecognizedFormat;
}

// The first of "<file>.BAK", "<file>.BAK2", ... that does not exist: an
// earlier backup is never replaced.
QString freeBackupName(const QString& file)
{
    QString name = file + QStringLiteral(".BAK");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = file + QStringLiteral(".BAK%1").arg(n);
    return name;
}

// Writes the database anew in the place of an empty or damaged one. The old
// file is kept as a backup unless it has no bytes at all; its journal goes
// with it, so that the new file never meets it.
bool replaceFile(const SeededDatabase& db, SeededFileState state, const QString& title)
{
    const QString& file = db.file;
    QString backup;
    if (QFileInfo(file).size() > 0) {
        backup = freeBackupName(file);
        if (!QFile::copy(file, backup)) {
            dbReport().showError(GetText(db.notCopiedText).arg(file, backup), title);
            return false;
        }
        for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")})
            if (QFileInfo::exists(file + suffix))
                QFile::rename(file + suffix, backup + suffix);
    }
    QFile::remove(file + QStringLiteral("-shm"));
    if (!WriteSeededDatabase(db, file))
        return false;
    if (state == SeededFileState::Empty)
        ShowInfo(GetText(db.emptyText).arg(file) +
                     (backup.isEmpty() ? QString() : QLatin1Char(' ') + GetText(9504).arg(backup)),
                 title);
    else
        dbReport().showError(GetText(db.damagedText).arg(file, backup), title);
    return true;
}

}  // namespace

SeededDatabase SeededDataFile(const QString& mdbName, const QString& contentTable, bool rowsNeeded,
                              std::function<bool(const QString& building)> build, int firstText)
{
    SeededDatabase db;
    db.file = paths::databaseFile(paths::join(gFolders.Data, mdbName));
    db.shownName = paths::databaseFile(mdbName);
    db.contentTable = contentTable;
    db.rowsNeeded = rowsNeeded;
    db.build = std::move(build);
    db.emptyText = firstText;
    db.damagedText = firstText + 1;
    db.notCopiedText = firstText + 2;
    return db;
}

SeededFileState SeededFileStateOf(const SeededDatabase& seeded)
{
    const QString& file = seeded.file;
    if (!QFileInfo::exists(file))
        return SeededFileState::Missing;
    DbError error;
    Db db = Db::openFile(file, false, &error, true);
    if (!db.isOpen())
        return isDamage(error) ? SeededFileState::Damaged : SeededFileState::Usable;
    SeededFileState state = SeededFileState::Usable;
    const Recordset check = OpenRecordset(db, SqlStatement(QStringLiteral("PRAGMA quick_check")));
    if (!check.valid)
        state = isDamage(check.error) ? SeededFileState::Damaged : SeededFileState::Usable;
    else if (check.recordCount() != 1 || ValueText(check.rows[0].value(0)) != QLatin1String("ok"))
        state = SeededFileState::Damaged;
    else if (!TableExists(db, seeded.contentTable) ||
             (seeded.rowsNeeded &&
              RetrieveStrValue(db, SqlStatement(QStringLiteral("SELECT COUNT(*) FROM ") + seeded.contentTable), false)
                      .toLongLong() == 0))
        state = SeededFileState::Empty;
    CloseObject(db);
    return state;
}

bool WriteSeededDatabase(const SeededDatabase& db, const QString& file)
{
    const QString building = PrivateBuildName(file);
    if (!db.build(building)) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        return false;
    }
    return PutInPlace(building, file);
}

bool EnsureSeededDatabase(const SeededDatabase& db, const QString& title, bool emptyToo)
{
    const auto usable = [emptyToo](SeededFileState state) {
        return state == SeededFileState::Usable || (!emptyToo && state == SeededFileState::Empty);
    };
    if (usable(SeededFileStateOf(db)))
        return true;
    // One process writes the file; the others wait for it and then find it
    // usable. A writer that has gone leaves its lock to the next one.
    SharedFileWriteLock lock(db.file);
    lock.acquire();
    const SeededFileState state = SeededFileStateOf(db);
    if (usable(state))
        return true;
    if (state == SeededFileState::Missing)
        return WriteSeededDatabase(db, db.file);
    return replaceFile(db, state, title.isEmpty() ? db.shownName : title);
}

}  // namespace voran
