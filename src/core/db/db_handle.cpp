#include "core/db/db_handle.h"
#include "core/db/sqlite_connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace voran {

namespace {

// A connection that the end of the application closes if it is still open.
struct ClosedAtExit {
    virtual void release() = 0;

protected:
    ~ClosedAtExit() = default;
};

// Every handle's connection, so that the end of the application closes the
// ones still open: a handle held by a global (the components database) is
// released after the application and Qt SQL's own globals are gone, and must
// find nothing left to close then. The register itself is never destroyed.
struct OpenConnections {
    std::mutex mutex;
    std::set<ClosedAtExit*> all;
    bool routineAdded = false;
};

OpenConnections& openConnections()
{
    static auto* connections = new OpenConnections;
    return *connections;
}

void closeOpenConnectionsAtExit()
{
    OpenConnections& c = openConnections();
    std::set<ClosedAtExit*> open;
    {
        const std::lock_guard lock(c.mutex);
        open = c.all;
        c.routineAdded = false;
    }
    for (ClosedAtExit* connection : open)
        connection->release();
}

}  // namespace

struct Db::Impl final : ClosedAtExit {
    QString name;
    QString path;
    DbRoute route = DbRoute::None;
    bool owned = true;
    // The queries kept for their statement texts (KeptQuery), at most
    // kMostKept; they go before the connection closes.
    struct Kept {
        std::unique_ptr<QSqlQuery> query;
        bool prepared = false;
        QStringList fields;
        bool lent = false;
    };
    static constexpr std::size_t kMostKept = 64;
    std::map<QString, Kept> kept;

    Impl()
    {
        OpenConnections& c = openConnections();
        const std::lock_guard lock(c.mutex);
        c.all.insert(this);
        // The routine runs when the application object ends; one
        // registration for each application.
        if (!c.routineAdded) {
            c.routineAdded = true;
            qAddPostRoutine(closeOpenConnectionsAtExit);
        }
    }
    ~Impl()
    {
        {
            OpenConnections& c = openConnections();
            const std::lock_guard lock(c.mutex);
            c.all.erase(this);
        }
        release();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void release() override
    {
        kept.clear();
        if (name.isEmpty())
            return;
        if (owned) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isValid())
                    db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        name.clear();
    }
};

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("voran_db_%1").arg(++counter);
}

// casefold(text): the folded key of a name (QString::toCaseFolded), by which
// names are found without regard to letter case beyond ASCII.
void caseFold(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const void* text = sqlite3_value_text16(argv[0]);
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded = QString::fromUtf16(static_cast<const char16_t*>(text), bytes / 2).toCaseFolded();
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

void addFunctions(const QSqlDatabase& db)
{
    if (sqlite3* sqlite = SqliteConnectionOf(db))
        sqlite3_create_function_v2(sqlite, "casefold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, caseFold,
                                   nullptr, nullptr, nullptr);
}

bool hasContent(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

// A journal that a writer left when it was killed mid-transaction is rolled
// back by SQLite only on a connection that may write: a read-only one refuses
// the file or reads the half-written pages as they are. Before any open such
// a file is opened once for writing and read, which rolls the journal back (a
// journal of a writer that is still at work is left to it: SQLite sees its
// lock).
void rollBackLeftJournal(const QString& path)
{
    if (!hasContent(path + QStringLiteral("-journal")) && !hasContent(path + QStringLiteral("-wal")))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

Db failed(DbError* error, int number, const QString& text)
{
    if (error)
        *error = DbError{number, text};
    return Db();
}

}  // namespace

bool IsOwnDatabaseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

Db Db::openFile(const QString& path, bool create, DbError* error, bool readOnly)
{
    if (error)
        *error = DbError{};
    if (path.trimmed().isEmpty() || QFileInfo(path).fileName().isEmpty())
        return failed(error, dberr::kInvalidFileName, QStringLiteral("Invalid file name"));
    const bool exists = QFileInfo::exists(path);
    if (!exists && !create)
        return failed(error, dberr::kFileNotFound, QStringLiteral("File not found: %1").arg(path));
    // Before the check of the file's kind: a writer killed before it wrote
    // the first page leaves a file whose header is not there yet.
    if (exists)
        rollBackLeftJournal(path);
    if (exists && !IsOwnDatabaseFile(path))
        return failed(error, dberr::kUnrecognizedFormat,
                      QStringLiteral("'%1' is not a database of this program (an Access file must be converted first)")
                          .arg(path));

    auto impl = std::make_shared<Impl>();
    impl->name = nextConnectionName();
    impl->path = path;
    impl->route = DbRoute::File;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), impl->name);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        const DbError e = toDbError(db.lastError(), false);
        return failed(error, e.failed() ? e.number : dberr::kCannotOpen, e.description);
    }
    addFunctions(db);
    // Reading the schema makes SQLite check the file now rather than at the first statement.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const DbError e = toDbError(probe.lastError(), false);
        return failed(error, e.number, e.description);
    }
    Db handle;
    handle.d_ = std::move(impl);
    return handle;
}

Db Db::openConnectionFile(const QString& path, DbError* error)
{
    Db handle = openFile(path, false, error);
    if (handle.d_)
        handle.d_->route = DbRoute::Connection;
    return handle;
}

Db Db::adopt(const QString& connectionName, DbRoute route)
{
    if (!QSqlDatabase::contains(connectionName))
        return Db();
    auto impl = std::make_shared<Impl>();
    impl->name = connectionName;
    impl->route = route;
    impl->owned = false;
    impl->path = QSqlDatabase::database(connectionName, false).databaseName();
    Db handle;
    handle.d_ = std::move(impl);
    return handle;
}

QString OdbcValue(const QString& value)
{
    // Braces only where they are needed: some drivers (PostgreSQL's) read a
    // braced user or data source name with its braces.
    static const QString reserved = QStringLiteral("[]{}(),;?*=!@");
    bool plain = value.trimmed() == value;
    for (const QChar c : value)
        plain = plain && !reserved.contains(c) && c.unicode() >= 32;
    if (plain)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

namespace {

// The database name to give QODBC for a connection text. The driver reads a
// name holding ".dsn" as a file DSN and puts "FILEDSN=" before it, passes a
// name holding "DRIVER=" or "SERVER=" as it is, and puts "DSN=" before any
// other; user and password are never set on the driver, which would append
// them unquoted. Empty when the driver would misread the text.
QString qodbcDatabaseName(const QString& text)
{
    if (text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return QString();
    if (text.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return text;
    static const QLatin1String dsn("DSN=");
    return text.startsWith(dsn, Qt::CaseInsensitive) ? text.mid(dsn.size()) : QString();
}

}  // namespace

Db Db::openOdbc(const QString& connectionText, int loginTimeoutSeconds, DbError* error)
{
    if (error)
        *error = DbError{};
    const QString driver = QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return failed(error, dberr::kCannotOpen, QStringLiteral("The database driver %1 is not installed.").arg(driver));
    const QString name = qodbcDatabaseName(connectionText);
    if (name.isEmpty())
        return failed(error, dberr::kCannotOpen,
                      QStringLiteral("The connection settings hold \".dsn\" or name no driver or data source; the ODBC "
                                     "layer cannot pass them on."));
    auto impl = std::make_shared<Impl>();
    impl->name = nextConnectionName();
    impl->route = DbRoute::Connection;
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, impl->name);
    db.setDatabaseName(name);
    if (loginTimeoutSeconds > 0)
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
    if (!db.open()) {
        DbError e = toDbError(db.lastError(), true);
        e.number = dberr::kCannotOpen;
        if (e.description.isEmpty())
            e.description = QStringLiteral("The server cannot be reached.");
        if (error)
            *error = e;
        db = QSqlDatabase();
        return Db();  // the end of impl removes the connection
    }
    Db handle;
    handle.d_ = std::move(impl);
    return handle;
}

Db Db::openServer(const ServerLogin& login, DbError* error)
{
    if (error)
        *error = DbError{};
    const QString driver = login.kind == ServerKind::PostgreSql ? QStringLiteral("QPSQL") : QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return failed(error, dberr::kCannotOpen, QStringLiteral("The database driver %1 is not installed.").arg(driver));
    auto impl = std::make_shared<Impl>();
    impl->name = nextConnectionName();
    impl->route = DbRoute::Connection;
    impl->path = login.host + QLatin1Char('/') + login.database;
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, impl->name);
    if (login.kind == ServerKind::PostgreSql) {
        db.setHostName(login.host);
        db.setDatabaseName(login.database);
        if (login.port > 0)
            db.setPort(login.port);
    } else {
        QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=") + OdbcValue(login.host) + QStringLiteral(";DATABASE=") +
                       OdbcValue(login.database);
        if (login.port > 0)
            text += QStringLiteral(";PORT=%1").arg(login.port);
        // The driver would append user and password unquoted: they go into
        // the text as quoted values instead.
        text += QStringLiteral(";UID=") + OdbcValue(login.user) + QStringLiteral(";PWD=") + OdbcValue(login.password);
        db.setDatabaseName(qodbcDatabaseName(text));
    }
    if (login.kind == ServerKind::PostgreSql) {
        db.setUserName(login.user);
        db.setPassword(login.password);
    }
    if (!db.open()) {
        const DbError e = toDbError(db.lastError(), true);
        return failed(error, dberr::kCannotOpen, e.description.isEmpty() ? QStringLiteral("The server cannot be reached.") : e.description);
    }
    Db handle;
    handle.d_ = std::move(impl);
    return handle;
}

Db Db::openMemory(DbError* error)
{
    auto impl = std::make_shared<Impl>();
    impl->name = nextConnectionName();
    impl->route = DbRoute::File;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), impl->name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        return failed(error, dberr::kCannotOpen, db.lastError().text());
    addFunctions(db);
    Db handle;
    handle.d_ = std::move(impl);
    return handle;
}

bool Db::isOpen() const
{
    return d_ && !d_->name.isEmpty() && QSqlDatabase::database(d_->name, false).isOpen();
}

DbRoute Db::route() const
{
    return isOpen() ? d_->route : DbRoute::None;
}

QString Db::path() const
{
    return d_ ? d_->path : QString();
}

QSqlDatabase Db::connection() const
{
    if (!d_ || d_->name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(d_->name, false);
}

void Db::close()
{
    if (d_)
        d_->release();
    d_.reset();
}

KeptQuery Db::keptQuery(const QString& text) const
{
    if (!d_ || !d_->owned || d_->route == DbRoute::Connection || d_->name.isEmpty() || text.isEmpty())
        return KeptQuery();
    auto at = d_->kept.find(text);
    if (at == d_->kept.end()) {
        const QSqlDatabase db = connection();
        if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
            return KeptQuery();
        if (d_->kept.size() >= Impl::kMostKept)
            std::erase_if(d_->kept, [](const auto& k) { return !k.second.lent; });
        Impl::Kept k;
        k.query = std::make_unique<QSqlQuery>(db);
        k.query->setForwardOnly(true);
        at = d_->kept.emplace(text, std::move(k)).first;
    }
    if (at->second.lent)
        return KeptQuery();
    at->second.lent = true;
    return KeptQuery(d_, text, at->second.query.get());
}

KeptQuery::KeptQuery(KeptQuery&& other) noexcept
    : owner_(std::move(other.owner_)), text_(std::move(other.text_)), query_(std::exchange(other.query_, nullptr)),
      dropped_(other.dropped_)
{
}

KeptQuery::~KeptQuery()
{
    if (!query_ || !owner_)
        return;
    // A connection closed meanwhile has let its queries go.
    const auto at = owner_->kept.find(text_);
    if (at == owner_->kept.end() || at->second.query.get() != query_)
        return;
    query_->finish();
    at->second.lent = false;
    if (dropped_)
        owner_->kept.erase(at);
}

bool KeptQuery::prepared() const
{
    const auto at = owner_->kept.find(text_);
    return at != owner_->kept.end() && at->second.prepared;
}

const QStringList& KeptQuery::fields() const
{
    static const QStringList none;
    const auto at = owner_->kept.find(text_);
    return at != owner_->kept.end() ? at->second.fields : none;
}

void KeptQuery::setPrepared(const QStringList& fields)
{
    if (const auto at = owner_->kept.find(text_); at != owner_->kept.end()) {
        at->second.prepared = true;
        at->second.fields = fields;
    }
}

void CloseObject(Db& db)
{
    db.close();
}

sqlite3* SqliteConnectionOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace voran
