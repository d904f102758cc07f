#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "sources/register_statements.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>

namespace voran {

namespace {

constexpr int kStored = 0;
constexpr int kNotChanged = 1;
constexpr int kNotOpened = 2;

// Without a configuration folder there is no register to open. A register
// created here gets the stamp column at once, which its creation layout lacks
// and every source statement names.
bool openTable(const QString& table, Db& db)
{
    if (gFolders.Conf.isEmpty() || !OpenOrCreateDatabase(SourcesRegisterPath(), table, db, true))
        return false;
    QString word;
    if (table == QLatin1String("SOURCES") &&
        GetColumnType(db, table, QStringLiteral("STAMP"), word) == 0 &&
        !AddColumnIfMissing(SourcesRegisterPath(), table, QStringLiteral("STAMP"), QStringLiteral("SHORT"), 0))
        Beep();
    return true;
}

// "<caption> '<id>':" a line break and the reason.
QString rowMessage(int caption, const QString& id, int reason)
{
    return GetText(caption) + QStringLiteral(" '") + id + QStringLiteral("':\n") + GetText(reason);
}

QString tableMessage(int text, const QString& table)
{
    return GetText(text) + QStringLiteral(" - ") + table;
}

bool validSource(int i)
{
    return i >= 1 && i <= gSources.Count && i < int(gSources.Entries.size());
}

bool validTarget(int i)
{
    return i >= 1 && i <= gTargets.Count && i < int(gTargets.Entries.size());
}

// Runs the first statement and, when it changed no row, the second.
bool runEither(const Db& db, const SqlStatement& first, const SqlStatement& second)
{
    return ExecuteDML(db, first, false) || ExecuteDML(db, second, false);
}

// A target statement with its messages: 979 '<id>': <reason> and 785 - TARGETS.
int runTargetStatement(const SqlStatement& statement, const QString& id, int reason, bool showMessages)
{
    Db db;
    if (!openTable(QStringLiteral("TARGETS"), db)) {
        if (showMessages)
            ShowError(tableMessage(785, QStringLiteral("TARGETS")));
        return kNotOpened;
    }
    const bool changed = ExecuteDML(db, statement, false);
    CloseObject(db);
    if (changed)
        return kStored;
    if (showMessages)
        ShowError(rowMessage(979, id, reason));
    return kNotChanged;
}

}  // namespace

int SaveSourceRecord(int i, const QString& oldId)
{
    Db db;
    if (!openTable(QStringLiteral("SOURCES"), db)) {
        ShowError(tableMessage(718, QStringLiteral("SOURCES")));
        return kNotOpened;
    }
    const bool stored = validSource(i) && runEither(db, SqlUpdateSource(i, oldId), SqlInsertSource(i));
    CloseObject(db);
    if (stored)
        return kStored;
    ShowError(rowMessage(719, validSource(i) ? gSources[i].ID : QString(), 273));
    return kNotChanged;
}

int AddSourceRecord(int i)
{
    if (!validSource(i))
        return kNotChanged;
    Db db;
    if (!openTable(QStringLiteral("SOURCES"), db)) {
        ShowError(tableMessage(718, QStringLiteral("SOURCES")));
        return kNotOpened;
    }
    const bool stored = runEither(db, SqlInsertSource(i), SqlUpdateSource(i, QString()));
    CloseObject(db);
    if (stored)
        return kStored;
    ShowError(rowMessage(719, gSources[i].ID, 273));
    return kNotChanged;
}

int DeleteSourceRecord(const QString& id)
{
    Db db;
    if (!openTable(QStringLiteral("SOURCES"), db)) {
        ShowError(tableMessage(718, QStringLiteral("SOURCES")));
        return kNotOpened;
    }
    const bool deleted = ExecuteDML(db, SqlDeleteSource(id), false);
    CloseObject(db);
    if (deleted)
        return kStored;
    ShowError(rowMessage(719, id, 891));
    return kNotChanged;
}

int SaveTargetRecord(int i, bool showMessages)
{
    const QString id = validTarget(i) ? gTargets[i].ID : QString();
    Db db;
    if (!openTable(QStringLiteral("TARGETS"), db)) {
        if (showMessages)
            ShowError(tableMessage(785, QStringLiteral("TARGETS")));
        return kNotOpened;
    }
    const bool stored = validTarget(i) && runEither(db, SqlUpdateTarget(i, QString()), SqlInsertTarget(i));
    CloseObject(db);
    if (stored)
        return kStored;
    if (showMessages)
        ShowError(rowMessage(979, id, 273));
    return kNotChanged;
}

int DeleteTargetRecord(const QString& id, bool showMessages)
{
    return runTargetStatement(SqlDeleteTarget(id), id, 891, showMessages);
}

int RenameTargetRecord(const QString& oldId, const QString& newId, bool showMessages)
{
    return runTargetStatement(SqlRenameTarget(oldId, newId), newId, 273, showMessages);
}

namespace {

// The stored IDs of one register query; false when it cannot be read.
bool readIds(const Db& db, const SqlStatement& query, QStringList& ids)
{
    const Recordset rs = OpenRecordset(db, query);
    if (!rs.valid)
        return false;
    ids.clear();
    for (const QVariantList& row : rs.rows)
        if (!row.isEmpty() && !row.first().isNull())
            ids << row.first().toString();
    return true;
}

}  // namespace

TargetTableStore StoreTargetTable()
{
    TargetTableStore out;
    const QString tableFailure = tableMessage(785, QStringLiteral("TARGETS"));
    Db db;
    if (!openTable(QStringLiteral("TARGETS"), db)) {
        out.message = tableFailure + QStringLiteral("\n\n") + GetText(9971);
        return out;
    }
    // The connection is asked through the handle each time, so that no copy
    // of it outlives the handle's closing.
    auto fail = [&](const QString& why) {
        db.connection().rollback();
        CloseObject(db);
        out = TargetTableStore {};
        out.message = why + QStringLiteral("\n\n") + GetText(9971);
        return out;
    };
    if (!db.connection().transaction())
        return fail(tableFailure);
    QStringList sourceIds;
    if (!readIds(db, SqlSelectSources(0, QStringLiteral("ID")), sourceIds))
        return fail(tableMessage(718, QStringLiteral("SOURCES")));
    QStringList storedIds;
    if (!readIds(db, SqlSelectTargets(QStringLiteral("ID")), storedIds))
        return fail(tableFailure);

    QSet<QString> sources;
    for (const QString& id : sourceIds)
        sources.insert(id.trimmed().toCaseFolded());
    auto registered = [&sources](const QString& id) { return sources.contains(id.trimmed().toCaseFolded()); };
    QSet<QString> kept;
    for (int i = 1; i <= gTargets.Count; ++i)
        kept.insert(gTargets[i].ID);

    // Stored targets whose source is gone, then those the table no longer
    // holds (exactly as stored, so that the rows end up equal to the table).
    for (qsizetype k = storedIds.size() - 1; k >= 0; --k) {
        const QString& id = storedIds.at(k);
        const bool orphan = !registered(id);
        if (!orphan && kept.contains(id))
            continue;
        if (!ExecuteDML(db, SqlDeleteTarget(id), false))
            return fail(rowMessage(979, id, 891));
        if (orphan)
            ++out.removedOrphans;
    }
    for (int i = 1; i <= gTargets.Count; ++i) {
        const QString& id = gTargets[i].ID;
        if (!registered(id)) {
            out.unregistered << id;
            continue;
        }
        if (!runEither(db, SqlUpdateTarget(i, QString()), SqlInsertTarget(i)))
            return fail(rowMessage(979, id, 273));
    }
    if (!db.connection().commit())
        return fail(tableFailure);
    CloseObject(db);
    out.stored = true;
    return out;
}

}  // namespace voran
