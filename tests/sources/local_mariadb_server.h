#pragma once
// A MariaDB server of the test's own: a fresh data folder in a temporary
// folder, listening on a free loopback port, with its general query log on,
// stopped again when the object goes. Needs the server programs of the
// system's MariaDB packages (mariadb-server) and, for the connections, the
// MariaDB ODBC driver (odbc-mariadb) and Qt's ODBC driver.

#include "core/db/db_handle.h"
#include "sources/source_tables.h"
#include "support/loopback_port.h"
#include "support/server_absence.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace voran::test {

class LocalMariaDbServer {
public:
    LocalMariaDbServer() = default;
    ~LocalMariaDbServer() { stop(); }
    LocalMariaDbServer(const LocalMariaDbServer&) = delete;
    LocalMariaDbServer& operator=(const LocalMariaDbServer&) = delete;

    // Whether the server programs, Qt's driver QODBC and the MariaDB ODBC
    // driver are installed; when not, what is missing in `what`.
    static bool installed(std::string& what);
    // Creates the data folder and starts the server, on `firstPort` when it is
    // not 0 and free, otherwise on a free port; false with the reason and the
    // end of the server's log.
    bool start(QString& why, int firstPort = 0);
    void stop();
    int port() const { return port_; }
    QString folder() const { return dir_.path(); }

    // The account of the tests (all rights, password "secret") and the
    // database made for them.
    static QString user() { return QStringLiteral("voran"); }
    static QString password() { return QStringLiteral("secret"); }
    static QString database() { return QStringLiteral("plant"); }

    // The server of this test process, started on its first use and stopped
    // when the process ends; nullptr, with the reason, where it is not
    // installed, did not start or cannot be reached.
    static LocalMariaDbServer* processServer(ServerAbsence& why);

    // An ODBC text to the server (database as given, may be empty) and an
    // open connection with the tests' account.
    QString odbcText(const QString& db) const;
    Db connect(const QString& db = database()) const;
    // The server's count of connection attempts (successful or not), read
    // through `admin`; -1 when it cannot be read.
    static long long connectionAttempts(const Db& admin);
    // The statements the server received, from its general query log.
    QStringList loggedStatements() const;

    // Makes `e` a MySQL source on this server's database with the tests'
    // account: values in `table`, columns TAG, DAT and VAL (a number).
    void fillMySqlEntry(SourceTableEntry& e, const QString& table) const;
    // Runs the statements in turn through `admin`; false at the first that
    // fails, with that statement and the server's reason in `why`.
    static bool runAll(const Db& admin, const QStringList& statements, QString& why);
    // Writes the odbc.ini `path` naming the data source `dsn`: this server
    // in its Oracle mode, on `database`. False, with the reason in `why`, when
    // it cannot be written.
    bool writeOracleModeDsn(const QString& path, const QString& dsn, const QString& database, QString& why) const;

private:
    // Starts the server on `port` once its data folder is there.
    PortStart startOn(int port, const QStringList& owner, QString& why);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> server_;
    int port_ = 0;
};

}  // namespace voran::test
