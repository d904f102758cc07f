#include "history/local_pg_server.h"

#include "core/db/db_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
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

// A loopback port that is free now.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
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
    port_ = freePort();
    const QString data = dir_.filePath(QStringLiteral("data"));
    if (!run(bin_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), user(), QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             why))
        return false;
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(port_).arg(dir_.path());
    if (!run(bin_ + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-l"), dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")},
             why))
        return false;
    running_ = true;
    return true;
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

QStringList LocalPgServer::sharedHistorySchema()
{
    return {
        "SET client_min_messages TO WARNING",
        "DROP TABLE IF EXISTS VORANHIST1, VORANHIST, VORANHIST2, VORANHIST3, VORANHIST4, VORANHIST5",
        "CREATE TABLE VORANHIST1 (COUNT SERIAL PRIMARY KEY, TASKNM VARCHAR(64) NOT NULL, TASKDSC VARCHAR(255), "
        "TASKPRFX VARCHAR(16), USR VARCHAR(16), DTM TIMESTAMP, BDT VARCHAR(255))",
        "CREATE TABLE VORANHIST (COUNT SERIAL PRIMARY KEY, TID INTEGER NOT NULL, QTP VARCHAR(4) NOT NULL, "
        "QID INTEGER NOT NULL, QNM VARCHAR(16), CID INTEGER NOT NULL, CNM VARCHAR(16), UNIQUE (TID,QTP,QID,CID))",
        "CREATE TABLE VORANHIST2 (IDX INTEGER NOT NULL, DTM TIMESTAMP NOT NULL, CD INTEGER NOT NULL, QUT VARCHAR(16), "
        "MTP VARCHAR(1), MTAG VARCHAR(64), MVAL DOUBLE PRECISION, RVAL DOUBLE PRECISION, MERR DOUBLE PRECISION, "
        "UNIQUE (IDX,DTM,CD))",
        "CREATE TABLE VORANHIST3 (IDX INTEGER NOT NULL, DTM TIMESTAMP NOT NULL, CD INTEGER NOT NULL, COMM VARCHAR(255), "
        "UNIQUE (IDX,DTM,CD))",
        "CREATE TABLE VORANHIST4 (IDX INTEGER NOT NULL, DTM TIMESTAMP NOT NULL, CD INTEGER NOT NULL, TP INTEGER NOT NULL, "
        "QUT VARCHAR(16), VAL1 DOUBLE PRECISION, VAL2 DOUBLE PRECISION, VAL3 DOUBLE PRECISION, VAL4 DOUBLE PRECISION, "
        "VAL5 DOUBLE PRECISION, VAL6 DOUBLE PRECISION, VAL7 DOUBLE PRECISION, VAL8 DOUBLE PRECISION, "
        "VAL9 DOUBLE PRECISION, TXT1 VARCHAR(64), TXT2 VARCHAR(64), TXT3 VARCHAR(64), TXT4 VARCHAR(64), "
        "TXT5 VARCHAR(64), UNIQUE (IDX,DTM,CD))",
        "CREATE TABLE VORANHIST5 (IDX INTEGER NOT NULL, NUM INTEGER NOT NULL, DTM TIMESTAMP NOT NULL, "
        "USR VARCHAR(16) NOT NULL, QUT VARCHAR(16), MTP VARCHAR(1), MVAL DOUBLE PRECISION, MERR DOUBLE PRECISION, "
        "COMM VARCHAR(90), DTM2 TIMESTAMP, USR2 VARCHAR(16), UNIQUE (IDX,NUM,DTM))",
    };
}

LocalPgServer* LocalPgServer::processServer(std::string& why)
{
    static std::unique_ptr<LocalPgServer> server;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            reason = "the Qt driver QPSQL is not installed";
        } else {
            server = std::make_unique<LocalPgServer>();
            QString failure;
            if (!server->start(failure)) {
                reason = "no PostgreSQL server: " + failure.toStdString();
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
    for (const QString& statement : sharedHistorySchema()) {
        const ExecResult r = RunStatement(setup, statement);
        if (r.error.failed()) {
            why = statement + QStringLiteral(": ") + r.error.description;
            return false;
        }
    }
    return true;
}

}  // namespace voran::test
