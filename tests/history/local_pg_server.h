#pragma once
// A PostgreSQL server of the test's own: a fresh cluster in a temporary
// folder, listening on a free loopback port, stopped again when the object
// goes. Needs the server programs of the system's PostgreSQL packages.

#include "core/db/db_handle.h"
#include "support/server_absence.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace voran::test {

class LocalPgServer {
public:
    LocalPgServer() = default;
    ~LocalPgServer() { stop(); }
    LocalPgServer(const LocalPgServer&) = delete;
    LocalPgServer& operator=(const LocalPgServer&) = delete;

    // Whether the server programs and Qt's driver QPSQL are installed; when
    // not, what is missing in `what`.
    static bool installed(std::string& what);
    // Creates the cluster and starts the server; false with the reason and
    // the end of the server's log.
    bool start(QString& why);
    void stop();
    int port() const { return port_; }
    // The superuser of the cluster (trusted on loopback, no password).
    static QString user() { return QStringLiteral("voran"); }

    // The server of this test process, started on its first use and stopped
    // when the process ends; nullptr, with the reason, where it is not
    // installed or did not start.
    static LocalPgServer* processServer(ServerAbsence& why);
    // The superuser's login on loopback, to the database "postgres".
    ServerLogin login() const;
    // Creates the tables of an empty shared history as the program does (old
    // ones are dropped).
    bool resetSharedHistory(QString& why) const;
    // Makes an empty shared history on this server the history of the tasks:
    // its tables made afresh, the server registered as PGHIST (kind PGS) in
    // the register of gFolders.Conf, and the task settings naming it. The
    // source tables are emptied, so their next user reloads the register.
    bool useAsSharedHistory(QString& why) const;

private:
    bool run(const QString& program, const QStringList& arguments, QString& why) const;

    QTemporaryDir dir_;
    QString bin_;
    QString runAs_;  // the account the server runs under when the test runs as root
    int port_ = 0;
    bool running_ = false;
};

}  // namespace voran::test
