#include "sources/local_mariadb_server.h"

#include "core/db/db_access.h"
#include "sources/source_kinds.h"
#include "support/loopback_port.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlDatabase>

#include <pwd.h>
#include <unistd.h>

namespace voran::test {

namespace {

const QString kServer = QStringLiteral("/usr/sbin/mariadbd");
const QString kInstall = QStringLiteral("/usr/bin/mariadb-install-db");
// The server's redo log is made at its full size when the data folder is
// made (96 MB by default, for every server a test starts); the tests write
// little, and a small log leaves the disk to the build.
const QString kSmallRedoLog = QStringLiteral("--innodb-log-file-size=8M");

// Sets both owner and group, and reads `account` unchecked, so callers look the account up and
// handle a missing one first.
bool handTo(const QString& path, const passwd* account)
{
    return ::chown(QFile::encodeName(path).constData(), account->pw_uid, account->pw_gid) == 0;
}

// Bootstraps running side by side would share the system's temporary folder,
// whose temporary table files they name alike: each has its own.
QProcessEnvironment ServerEnvironment(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder);
    return environment;
}

}  // namespace

// Stops at the first missing piece and names its package in `what`, which is left alone when
// everything is there.
bool LocalMariaDbServer::installed(std::string& what)
{
    if (!QFileInfo::exists(kServer) || !QFileInfo::exists(kInstall)) {
        what = "no MariaDB server programs (package mariadb-server)";
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        what = "the Qt driver QODBC is not installed (package libqt6sql6-odbc)";
        return false;
    }
    // The section name has to be the driver name that odbcText() and writeOracleModeDsn() use. A
    // file that cannot be read counts as a missing driver.
    QFile drivers(QStringLiteral("/etc/odbcinst.ini"));
    if (!drivers.open(QIODevice::ReadOnly) || !drivers.readAll().contains("[MariaDB Unicode]")) {
        what = "the ODBC driver \"MariaDB Unicode\" is not installed (package odbc-mariadb)";
        return false;
    }
    return true;
}

// `why` has a meaning only when the result is false: a successful start can leave a text in it.
// The ODBC parts are not checked here, as the server runs without them.
bool LocalMariaDbServer::start(QString& why, int firstPort)
{
    if (!QFileInfo::exists(kServer) || !QFileInfo::exists(kInstall)) {
        why = QStringLiteral("no MariaDB server programs (package mariadb-server)");
        return false;
    }
    if (!dir_.isValid()) {
        why = QStringLiteral("no temporary folder");
        return false;
    }
    const QString data = dir_.filePath(QStringLiteral("data"));
    const QString init = dir_.filePath(QStringLiteral("init.sql"));
    QStringList owner;
    // The server refuses to run as root: it runs as the packages' account.
    if (::geteuid() == 0) {
        const passwd* account = ::getpwnam("mysql");
        if (!account) {
            why = QStringLiteral("running as root and there is no account mysql");
            return false;
        }
        // Must come before the bootstrap, which creates the data folder in here under the mysql
        // account.
        if (!handTo(dir_.path(), account)) {
            why = QStringLiteral("the temporary folder cannot be handed to mysql");
            return false;
        }
        // Passed to the bootstrap and to the server alike, so that the files of the one can be
        // opened by the other. When not running as root the list stays empty.
        owner << QStringLiteral("--user=mysql");
    }
    {
        // The block ends the life of the file object, which flushes and closes it before the
        // server reads the statements.
        QFile file(init);
        if (!file.open(QIODevice::WriteOnly)) {
            why = QStringLiteral("the start-up statements cannot be written");
            return false;
        }
        // The server runs this at every start, and a further port attempt uses the same data
        // folder, hence IF NOT EXISTS. The '%' host survives arg() because no digit follows its
        // percent sign.
        file.write(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2';\n"
                                  "GRANT ALL ON *.* TO '%1'@'%' WITH GRANT OPTION;\n"
                                  "CREATE DATABASE IF NOT EXISTS %3;\n")
                       .arg(user(), password(), database())
                       .toUtf8());
    }
    // Handing over the folder did not cover this file, which root created afterwards. The account
    // is known to exist, or start() would have returned above.
    if (::geteuid() == 0)
        handTo(init, ::getpwnam("mysql"));

    QProcess install;
    install.setProcessEnvironment(ServerEnvironment(dir_.path()));
    install.setProcessChannelMode(QProcess::MergedChannels);
    // --no-defaults has to be the first option; it keeps the machine's own option files out. The
    // normal method lets root log in without the socket plugin.
    install.start(kInstall, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                        QStringLiteral("--auth-root-authentication-method=normal"),
                                        QStringLiteral("--skip-test-db"), kSmallRedoLog} +
                                owner);
    // waitForFinished() is also false when the program could not be started. Only the last 2000
    // characters of its output are kept, where the cause of a failure usually stands.
    if (!install.waitForFinished(180000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
        why = QStringLiteral("mariadb-install-db: ") + QString::fromLocal8Bit(install.readAll()).trimmed().right(2000);
        return false;
    }
    // Set beforehand for the case that no attempt is made at all; a failed startOn() overwrites it
    // with its own reason.
    why = QStringLiteral("no free port on 127.0.0.1");
    return StartOnFreeLoopbackPort([&](int port) { return startOn(port, owner, why); }, 10, firstPort);
}

// One attempt on one port, with the data folder and init.sql already in place. Taken is kept apart
// from Failed so that a port clash can be told from a server that cannot run.
PortStart LocalMariaDbServer::startOn(int port, const QStringList& owner, QString& why)
{
    port_ = port;
    const QString errorLog = dir_.filePath(QStringLiteral("server.log"));
    // The outcome is read from words in this log. Lines left by an earlier attempt could pass for
    // "ready for connections" or for a port already in use.
    QFile::remove(errorLog);
    // Why the server ended, with its log; whether another took its port.
    const auto ended = [&](const QString& reason) {
        QFile log(errorLog);
        const bool taken = log.open(QIODevice::ReadOnly) && log.readAll().contains("Address already in use");
        why = reason + QLatin1Char('\n') + ServerLogEnd(errorLog);
        return taken ? PortStart::Taken : PortStart::Failed;
    };
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(ServerEnvironment(dir_.path()));
    server_->setProcessChannelMode(QProcess::MergedChannels);
    // Messages go to the error log, so the output is dropped; nobody reads a pipe here, and a full
    // one would block the server.
    server_->setStandardOutputFile(QProcess::nullDevice());
    // Socket, pid file and logs get paths of their own, so that servers of parallel tests do not
    // meet. The data folder and redo log size match the bootstrap, and the general log feeds
    // loggedStatements().
    server_->start(kServer,
                   QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dir_.filePath(QStringLiteral("data")),
                               QStringLiteral("--socket=") + dir_.filePath(QStringLiteral("sock")),
                               QStringLiteral("--port=%1").arg(port_), QStringLiteral("--bind-address=127.0.0.1"),
                               QStringLiteral("--pid-file=") + dir_.filePath(QStringLiteral("server.pid")),
                               QStringLiteral("--log-error=") + errorLog, QStringLiteral("--general-log=1"),
                               QStringLiteral("--general-log-file=") + dir_.filePath(QStringLiteral("general.log")),
                               QStringLiteral("--skip-log-bin"), QStringLiteral("--skip-name-resolve"),
                               QStringLiteral("--innodb-buffer-pool-size=16M"), kSmallRedoLog,
                               QStringLiteral("--init-file=") + dir_.filePath(QStringLiteral("init.sql"))} +
                       owner);
    if (!server_->waitForStarted(30000)) {
        server_.reset();
        return ended(QStringLiteral("mariadbd did not start"));
    }
    // Ready when the error log says so (the start-up statements have run by
    // then). The wait between two looks at the log is a wait on the server:
    // without an event loop, that is what notices that it ended (its state
    // would stay "running"), as it does at once when its port was taken.
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        QFile log(errorLog);
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains("ready for connections"))
            return PortStart::Started;
        // waitForFinished() is false both after 100 ms without an end and for a process already
        // known to have ended; the state tells these two apart.
        if (server_->waitForFinished(100) || server_->state() != QProcess::Running) {
            server_.reset();
            return ended(QStringLiteral("mariadbd ended"));
        }
    }
    // Stopped first, so that the log is complete when it is quoted. ended() is called only to fill
    // `why`: a slow start counts as Failed whatever the log says.
    stop();
    ended(QStringLiteral("mariadbd was not ready in time"));
    return PortStart::Failed;
}

// Asks for an orderly shutdown and kills only after a minute. A second call does nothing; port_
// and the files in dir_ are not touched, so the logs can still be read.
void LocalMariaDbServer::stop()
{
    if (!server_)
        return;
    server_->terminate();
    if (!server_->waitForFinished(60000)) {
        server_->kill();
        server_->waitForFinished(10000);
    }
    server_.reset();
}

LocalMariaDbServer* LocalMariaDbServer::processServer(ServerAbsence& why)
{
    // The statics keep the first outcome for the whole process. `tried` is needed besides the
    // pointer, because a null server also stands for a failed attempt, which is not repeated. The
    // caller gets a borrowed pointer.
    static std::unique_ptr<LocalMariaDbServer> server;
    static ServerAbsence reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!installed(reason.why)) {
            reason.notInstalled = true;
        } else {
            server = std::make_unique<LocalMariaDbServer>();
            QString failure;
            if (!server->start(failure)) {
                reason.why = "the MariaDB server did not start: " + failure.toStdString();
                server.reset();
            } else if (!server->connect().isOpen()) {
                // The log is read before the reset, since its path comes from the server's own
                // dir_.
                reason.why = "the MariaDB server cannot be reached through the ODBC driver \"MariaDB Unicode\"\n" +
                             ServerLogEnd(server->dir_.filePath(QStringLiteral("server.log"))).toStdString();
                server.reset();
            }
        }
    }
    why = reason;
    return server.get();
}

QString LocalMariaDbServer::odbcText(const QString& db) const
{
    // The port goes in first, then the other three in a single arg() call, so that a percent sign
    // with a digit in a password is not taken for a placeholder.
    return QStringLiteral("DRIVER={MariaDB Unicode};SERVER={127.0.0.1};PORT={%1};DATABASE=%2;UID=%3;PWD=%4")
        .arg(port_)
        .arg(OdbcValue(db), OdbcValue(user()), OdbcValue(password()));
}

Db LocalMariaDbServer::connect(const QString& db) const
{
    return Db::openOdbc(odbcText(db), 10);
}

// Sets only the fields below and leaves the others as the caller had them.
void LocalMariaDbServer::fillMySqlEntry(SourceTableEntry& e, const QString& table) const
{
    e.SRC = source_kind::kMySql;
    e.CNN = database();
    e.SRV = QStringLiteral("127.0.0.1:%1").arg(port_);
    e.USR = user();
    e.PSW = password();
    e.VTAB = table;
    e.TCOL = QStringLiteral("TAG");
    e.DCOL = QStringLiteral("DAT");
    e.VCOL = QStringLiteral("VAL");
    e.VTP = QStringLiteral("N");
}

// Stops at the first failing statement and puts its text before the error; the statements before
// it are not undone here.
bool LocalMariaDbServer::runAll(const Db& admin, const QStringList& statements, QString& why)
{
    for (const QString& s : statements) {
        const ExecResult r = RunStatement(admin, SqlStatement(s));
        if (r.error.failed()) {
            why = s + QStringLiteral(": ") + r.error.description;
            return false;
        }
    }
    return true;
}

bool LocalMariaDbServer::writeOracleModeDsn(const QString& path, const QString& dsn, const QString& database,
                                            QString& why) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("odbc.ini cannot be written");
        return false;
    }
    // INITSTMT is run by the driver on connecting, which puts each connection through this DSN in
    // Oracle mode. User and password are not in the file, so the connection has to bring them.
    file.write(QStringLiteral("[%1]\nDriver=MariaDB Unicode\nSERVER=127.0.0.1\nPORT=%2\nDATABASE=%3\n"
                              "INITSTMT=SET sql_mode=ORACLE\n")
                   .arg(dsn)
                   .arg(port_)
                   .arg(database)
                   .toUtf8());
    return true;
}

// The server counts failed attempts too, and the connection of `admin` itself, so the difference
// between two readings is what tells something. -1 means that the counter could not be read.
long long LocalMariaDbServer::connectionAttempts(const Db& admin)
{
    const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Connections'")));
    if (!rs.valid || rs.recordCount() == 0 || rs.fieldCount() < 2)
        return -1;
    bool ok = false;
    const long long n = rs.rows[0].at(1).toLongLong(&ok);
    return ok ? n : -1;
}

// Raw lines of the log, not one entry per statement: a statement with line breaks spans several,
// and the log's own header lines are among them.
QStringList LocalMariaDbServer::loggedStatements() const
{
    QFile log(dir_.filePath(QStringLiteral("general.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
}

}  // namespace voran::test
