#pragma once
// The historians that answer SQL (Ovation, IP.21, InSQL) reached through the
// historian gateway's SQL operations (docs/historian-gateway.md, "sql.*"):
// a connection that opens the historian's session on its own gateway
// connection (sql.open with the source's fields) and runs statements there,
// their values bound as in every other source statement (sql.query,
// sql.execute). It is a database connection to the rest of the program, so
// the retrieval and execution routines of the sources serve it unchanged.
//
// A connection that the gateway lost is opened again (with the same session
// fields) before the next statement. The password travels only inside the
// requests; it is never logged or shown.

#include "sources/database_connection.h"

#include <QJsonValue>
#include <QString>

#include <memory>

namespace voran {

namespace gateway {
class Client;
}

// The historian names of sql.open.
inline constexpr const char* kSqlHistorianOvation = "ovation";
inline constexpr const char* kSqlHistorianIp21 = "ip21";
inline constexpr const char* kSqlHistorianInSql = "insql";

// What sql.open sends.
struct SqlHistorianLogin {
    QString historian;  // one of the names above
    QString server;     // SRV: the host, location or server
    QString database;   // CNN: the data source or database
    QString user;
    QString password;   // never logged
};

class GatewaySqlConnection : public DatabaseConnection {
public:
    GatewaySqlConnection(int kind, SqlHistorianLogin login);
    ~GatewaySqlConnection() override;

    // Opens the session; false with the gateway's or the historian's reason.
    bool connect(QString& description);

    void close() override;
    Recordset open(const SqlStatement& statement, int maxRows = -1, QList<OdbcColumn>* columns = nullptr) override;
    ExecResult run(const SqlStatement& statement) override;

private:
    bool openSession(gateway::Client& client, QString& description);

    SqlHistorianLogin login_;
    std::unique_ptr<gateway::Client> client_;
};

// The JSON form of a bound value: numbers as numbers, date-times as
// "yyyy-MM-dd hh:mm:ss" (the clock time as it stands), texts as texts, Null
// as null.
QJsonValue SqlHistorianValue(const QVariant& value);

}  // namespace voran
