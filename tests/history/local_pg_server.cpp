#include "history/local_pg_server.h"

#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "history/history_db.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/loopback_port.h"
#include "history/history_dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace voran::test {

namespace {

// The newest installed server programs ("" when none).
QString serverPrograms()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

}  // namespace

bool LocalPgServer::run(const QString& program, const QStringList& arguments, QString& why) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (runAs_.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), runAs_, QStringLiteral("--"), program} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        why = QFileInfo(program).fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    return true;
}

bool LocalPgServer::installed(std::string& what)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        what = "the Qt driver QPSQL is not installed (package libqt6sql6-psql)";
        return false;
    }
    if (serverPrograms().isEmpty()) {
        what = "no PostgreSQL server programs below /usr/lib/postgresql (package postgresql)";
        return false;
    }
    return true;
}

bool LocalPgServer::start(QString& why)
{
    bin_ = serverPrograms();
    if (bin_.isEmpty()) {
        why = QStringLiteral("no PostgreSQL server programs below /usr/lib/postgresql");
        return false;
    }
    if (!dir_.isValid()) {
        why = QStringLiteral("no temporary folder");
        return false;
    }
    // The server refuses to run as root: it runs as the packages' account.
    if (::geteuid() == 0) {
        const passwd* account = ::getpwnam("postgres");
        if (!account) {
            why = QStringLiteral("running as root and there is no account postgres");
            return false;
        }
        runAs_ = QStringLiteral("postgres");
        if (::chown(QFile::encodeName(dir_.path()).constData(), account->pw_uid, account->pw_gid) != 0) {
            why = QStringLiteral("the temporary folder cannot be handed to postgres");
            return false;
        }
    }
    const QString data = dir_.filePath(QStringLiteral("data"));
    if (!run(bin_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), user(), QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             why))
        return false;
    // No syncs of the server's own: set in its configuration rather than on
    // its command line, so that a benchmark may turn them on (ALTER SYSTEM).
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::Append) || conf.write("\nfsync = off\n") < 0) {
        why = QStringLiteral("the server's configuration cannot be written");
        return false;
    }
    conf.close();
    const QString log = dir_.filePath(QStringLiteral("server.log"));
    why = QStringLiteral("no free port on 127.0.0.1");
    running_ = StartOnFreeLoopbackPort([&](int port) {
        port_ = port;
        QFile::remove(log);
        const QString options =
            QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(port_).arg(dir_.path());
        if (run(bin_ + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), data, QStringLiteral("-l"), log, QStringLiteral("-w"), QStringLiteral("-t"),
                 QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")},
                why))
            return PortStart::Started;
        QFile text(log);
        return text.open(QIODevice::ReadOnly) && text.readAll().contains("Address already in use") ? PortStart::Taken
                                                                                                    : PortStart::Failed;
    });
    if (!running_)
        why += QLatin1Char('\n') + ServerLogEnd(log);
    return running_;
}

void LocalPgServer::stop()
{
    if (!running_)
        return;
    QString ignored;
    run(bin_ + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")},
        ignored);
    running_ = false;
}

LocalPgServer* LocalPgServer::processServer(ServerAbsence& why)
{
    static std::unique_ptr<LocalPgServer> server;
    static ServerAbsence reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!installed(reason.why)) {
            reason.notInstalled = true;
        } else {
            server = std::make_unique<LocalPgServer>();
            QString failure;
            if (!server->start(failure)) {
                reason.why = "the PostgreSQL server did not start: " + failure.toStdString();
                server.reset();
            }
        }
    }
    why = reason;
    return server.get();
}

ServerLogin LocalPgServer::login() const
{
    ServerLogin login;
    login.host = QStringLiteral("127.0.0.1");
    login.port = port_;
    login.database = QStringLiteral("postgres");
    login.user = user();
    return login;
}

bool LocalPgServer::resetSharedHistory(QString& why) const
{
    Db setup = Db::openServer(login());
    if (!setup.isOpen()) {
        why = QStringLiteral("the server cannot be reached");
        return false;
    }
    for (const char* statement : {"SET client_min_messages TO WARNING",
                                  "DROP TABLE IF EXISTS VORANHIST1, VORANHIST, VORANHIST2, VORANHIST3, VORANHIST4, "
                                  "VORANHIST5"}) {
        const ExecResult r = RunStatement(setup, QString::fromLatin1(statement));
        if (r.error.failed()) {
            why = QString::fromLatin1(statement) + QStringLiteral(": ") + r.error.description;
            return false;
        }
    }
    // The tables as the program creates them.
    return CreateSharedHistoryTables(setup, why);
}

bool LocalPgServer::useAsSharedHistory(QString& why) const
{
    if (!resetSharedHistory(why))
        return false;
    ResetSourceTables();
    const ServerLogin server = login();
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[gSources.Count];
    e.ID = QStringLiteral("PGHIST");
    e.CNN = QStringLiteral("postgres");
    e.SRV = QStringLiteral("127.0.0.1:%1").arg(server.port);
    e.USR = server.user;
    e.SRC = kHistoryServerKind;
    const int stored = SaveSourceRecord(gSources.Count, QString());
    ResetSourceTables();
    if (stored != 0) {
        why = QStringLiteral("the history server cannot be registered");
        return false;
    }
    gTaskData.HistoryDtb = QStringLiteral("PGHIST");
    gHistoryDb.ExistsAtOpen = true;
    return true;
}

}  // namespace voran::test
