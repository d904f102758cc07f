#include "history/history_access.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "history/history_db.h"
#include "history/history_dialect.h"
#include "history/history_period_writer.h"
#include "history/old_history_files.h"
#include "history/shared_history_tables.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>

namespace voran {

namespace {

const char* const kHistoryTables[] = {"HIST", "HIST2", "HIST3", "HIST4", "HIST5"};
// The indexes by which the values are looked up beside their key.
const char* const kValueLookups[] = {"HIST2_DTM ON HIST2 (DTM,CD)", "HIST2_MTAG ON HIST2 (MTAG,CD,DTM)"};

// Servers fold unquoted names to their own letter case.
bool ServerHasTable(const Db& server, const QString& table)
{
    for (const QString& name : server.connection().tables()) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A file is checked when it is first opened by this run of the program, not at
// every opening.
QSet<QString>& CheckedFiles()
{
    static QSet<QString> checked;
    return checked;
}

}  // namespace

bool IsSoundOrRecovered(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    const bool reported = DamageReported(path);
    if (!reported && CheckedFiles().contains(key))
        return true;
    bool sound = false;
    if (reported) {
        // Damage the engine met is looked for in the whole file, which takes
        // minutes on a large one: the pointer shows the wait.
        const BusyPointer busy;
        sound = PassesIntegrityCheck(path);
    } else {
        sound = IsHistoryFileSound(path);
    }
    if (!sound && !RecoverHistoryFile(path))
        return false;
    ForgetReportedDamage(path);
    CheckedFiles().insert(key);
    return true;
}

namespace {

bool SameLogin(const ServerLogin& a, const ServerLogin& b)
{
    return a.kind == b.kind && a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user &&
           a.password == b.password;
}

// The connection of the shared history that the last closing of the history
// left open, with the source and login it was made with. Never destroyed: a
// connection still open when the program ends is closed by Qt's database
// layer, which must not see it removed after its own end.
struct KeptServer {
    QString sourceId;
    ServerLogin login;
    Db connection;
};

KeptServer& Kept()
{
    static KeptServer* kept = new KeptServer;
    return *kept;
}

// The kept connection when it was made for this source and login and still
// answers (its history table is there); else it is closed and an empty
// handle comes back.
Db TakeKeptServer(const QString& sourceId, const ServerLogin& login)
{
    KeptServer& kept = Kept();
    Db server = kept.connection;
    kept.connection = Db {};
    if (!server.isOpen())
        return Db {};
    if (kept.sourceId.compare(sourceId, Qt::CaseInsensitive) == 0 && SameLogin(kept.login, login) &&
        ServerHasTable(server, QStringLiteral("VORANHIST")))
        return server;
    CloseObject(server);
    return Db {};
}

}  // namespace

void KeepHistoryServerConnection()
{
    KeptServer& kept = Kept();
    CloseObject(kept.connection);
    if (gHistoryDb.Connection.isOpen()) {
        kept.sourceId = gHistoryDb.Server.Id;
        kept.login = gHistoryDb.Server.Login;
        kept.connection = gHistoryDb.Connection;
    }
    gHistoryDb.Connection = Db {};
}

void CloseKeptHistoryServerConnection()
{
    CloseObject(Kept().connection);
}

void ForgetCheckedHistoryFiles()
{
    CheckedFiles().clear();
}

bool IsSharedHistory()
{
    return !gTaskData.HistoryDtb.isEmpty();
}

const Db& HistoryHandle()
{
    return IsSharedHistory() ? gHistoryDb.Connection : gHistoryDb.Database;
}

QString HistTableName(const QString& name)
{
    return IsSharedHistory() ? QStringLiteral("VORAN") + name : name;
}

bool HistTableExists(const QString& table)
{
    const Db& db = HistoryHandle();
    if (!db.isOpen())
        return false;
    return db.route() == DbRoute::Connection ? ServerHasTable(db, table) : TableExists(db, table);
}

bool ExecuteHistoryDML(const SqlStatement& statement, bool report)
{
    return ExecuteDML(HistoryHandle(), statement, report);
}

QString RetrieveHistoryValue(const SqlStatement& statement, bool report, bool* found)
{
    return RetrieveStrValue(HistoryHandle(), statement, report, found);
}

ColumnTable RetrieveHistoryColumnValues(const SqlStatement& statement, bool report, bool* found)
{
    return RetrieveColValues_JET(HistoryHandle(), statement, report, found);
}

void RetrieveHistory3StrValues(const SqlStatement& statement, bool report, QString& first, QString& second,
                               QString& third, bool& found)
{
    Retrieve3StrValues(HistoryHandle(), statement, report, first, second, third, found);
}

bool CreateHistoryTables(const QString& path, Db& handle)
{
    CloseObject(handle);
    for (const char* table : kHistoryTables) {
        if (!OpenOrCreateDatabase(path, QString::fromLatin1(table), handle, false)) {
            CloseObject(handle);
            return false;
        }
    }
    if (!CreateHistoryValueIndexes(handle)) {
        CloseObject(handle);
        return false;
    }
    return true;
}

bool CreateHistoryValueIndexes(const Db& handle)
{
    // SQLite sorts the rows of an index that is made anew in pieces of the
    // page cache's size and shares the pieces among its sorting threads: with
    // a small cache (4 MB) a large file is sorted in several threads at once,
    // where a cache that holds every row sorts them in one (for the 934000
    // rows of a Monte Carlo analysis of 1000 runs 1.0 s instead of 1.7 s).
    // The connection's cache is given back afterwards.
    const QString cache = RetrieveStrValue(handle, SqlStatement(QStringLiteral("PRAGMA cache_size")), false);
    RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA threads=4")));
    RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA cache_size=-4096")));
    bool made = true;
    // The key of the value rows, made with the table; a file filled without
    // it that was left unfinished gets it now.
    bool keyed = false;
    RetrieveStrValue(handle,
                     SqlStatement(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=?"),
                                  {LineIdIndexName(QStringLiteral("HIST2"))}),
                     false, &keyed);
    if (!keyed)
        made = CreateLineIdIndex(handle, QStringLiteral("HIST2"));
    // The values are also looked up by period alone and by tag.
    for (const char* index : kValueLookups) {
        if (made)
            made = ExecuteSql(handle, SqlStatement(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + QString::fromLatin1(index)));
    }
    bool number = false;
    cache.toInt(&number);
    if (number)
        RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA cache_size=") + cache));
    return made;
}

bool DropHistoryValueIndexes(const Db& handle, bool keepTagLookup)
{
    // The lookup by period stays: the periods come one after the other, each
    // at the end of it.
    QStringList names {LineIdIndexName(QStringLiteral("HIST2"))};
    if (!keepTagLookup)
        names.append(QStringLiteral("HIST2_MTAG"));
    for (const QString& name : names) {
        if (RunStatement(handle, SqlStatement(QStringLiteral("DROP INDEX IF EXISTS ") + name)).error.failed())
            return false;
    }
    return true;
}

bool OpenHistoryFile(const QString& folder, const QString& task, bool create)
{
    const QString path = HistoryDbFile(folder, task);
    DropKeptHistoryWriter();
    CloseObject(gHistoryDb.Database);
    gHistoryDb.Path.clear();
    if (!QFileInfo(path).isFile()) {
        const QString old = OldHistoryFile(folder, task);
        if (old.isEmpty() ? !create : !ImportOldHistoryFile(old, path))
            return false;
    } else if (!IsSoundOrRecovered(path)) {
        return false;
    }
    Db handle;
    if (create) {
        if (!CreateHistoryTables(path, handle))
            return false;
    } else {
        DbError error;
        handle = Db::openFile(path, false, &error);
        if (!handle.isOpen()) {
            dbReport().lastError = error;
            dbReport().reportError(QStringLiteral("OpenHistoryFile"), path);
            return false;
        }
    }
    // Several programs may use the file at once (the main window, a batch
    // run, the error management): readers then do not wait for a writer.
    RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA journal_mode=WAL")));
    // Every commit is on the disk before the store is reported: a period the
    // run log has passed survives a kill or a power cut.
    RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA synchronous=FULL")));
    // The journal of a statement of many rows stays in memory: a store does
    // not make, write and remove a temporary file for every period.
    RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA temp_store=MEMORY")));
    // A period's rows land on as many pages of the value indexes as it has
    // variables: a cache of 64 MB (not the 2 MB SQLite keeps by default)
    // holds them until the commit instead of writing them out early.
    RunStatement(handle, SqlStatement(QStringLiteral("PRAGMA cache_size=-65536")));
    if (!ConvertRecHist(handle, task)) {
        CloseObject(handle);
        return false;
    }
    gHistoryDb.Database = handle;
    gHistoryDb.Path = path;
    return true;
}

bool ConnectHistoryServer(const QString& sourceId, const ServerLogin& login, QString& message)
{
    message.clear();
    DropKeptHistoryWriter();
    CloseObject(gHistoryDb.Connection);
    if (Db kept = TakeKeptServer(sourceId, login); kept.isOpen()) {
        gHistoryDb.Connection = kept;
        gHistoryDb.Server = {sourceId, login};
        return true;
    }
    DbError error;
    Db server = Db::openServer(login, &error);
    if (!server.isOpen()) {
        message = dbReport().text(881) + QLatin1Char(' ') + sourceId + QStringLiteral(" ! ");
        return false;
    }
    // A new, empty database gets the tables of a shared history; another
    // program's tables of the same names are left alone.
    QString why;
    switch (PrepareSharedHistoryTables(server, why)) {
    case SharedTables::Ready:
        break;
    case SharedTables::Created:
        AppendReportToRunLogOnce(GetText(9480).arg(sourceId));
        break;
    case SharedTables::Refused:
        message = GetText(9481).arg(sourceId, why);
        break;
    case SharedTables::Failed:
        message = GetText(9482).arg(sourceId, why);
        break;
    }
    if (!message.isEmpty()) {
        AppendReportToRunLogOnce(message);
        CloseObject(server);
        return false;
    }
    AddMissingSharedHistoryIndexes(server);
    gHistoryDb.Connection = server;
    gHistoryDb.Server = {sourceId, login};
    return true;
}

}  // namespace voran
