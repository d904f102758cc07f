#include "sources/source_connectors.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "sources/database_connection.h"
#include "sources/server_login.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

#include <memory>

namespace voran {

namespace {

constexpr int kDefaultLoginTimeout = 15;
constexpr int kMaxLoginTimeout = 600;

const QString kCrLf = QStringLiteral("\r\n");

QString masked(const QString& password)
{
    return QString(password.size(), QLatin1Char('*'));
}

// "KEY={value}" of an ODBC text.
QString pair(const char* key, const QString& value)
{
    return QLatin1String(key) + QLatin1Char('=') + OdbcValue(value);
}

// SERVER and, when SRV names one, PORT of an ODBC text.
QString serverPairs(const QString& srv)
{
    QString host;
    int port = 0;
    SplitHostPort(srv, host, port);
    QString text = pair("SERVER", host);
    if (port > 0)
        text += QLatin1Char(';') + pair("PORT", QString::number(port));
    return text;
}

QString oracleText(const SourceTableEntry& e, const QString& password)
{
    return QStringLiteral("Provider=OraOLEDB.Oracle;Password=") + password + QStringLiteral(";User ID=") +
           e.USR.trimmed() + QStringLiteral(";Data Source=") + e.CNN.trimmed();
}

QString sqlServerText(const SourceTableEntry& e, const QString& password)
{
    return QStringLiteral("Provider=SQLOLEDB;Server=") + e.SRV + QStringLiteral(";Database=") + e.CNN.trimmed() +
           QStringLiteral(";User ID=") + e.USR.trimmed() + QStringLiteral(";Password=") + password + QLatin1Char(';');
}

QString mySqlText(const SourceTableEntry& e, const QString& password)
{
    // Without "Persist Security Info": the password is not kept in the connection.
    if (e.SRV.trimmed().isEmpty())
        return QStringLiteral("Provider=MSDASQL.1;Data Source=") + e.CNN.trimmed() + QStringLiteral(";User ID=") +
               e.USR.trimmed() + QStringLiteral(";Password=") + password;
    return QStringLiteral("Provider=MySqlProv;Location=") + e.SRV + QStringLiteral(";Data Source=") + e.CNN.trimmed() +
           QStringLiteral(";User ID=") + e.USR.trimmed() + QStringLiteral(";Password=") + password +
           QStringLiteral(";Integrated Security=;Extended Properties=");
}

// Connects the ODBC text into the entry's slot; the slot holds nothing
// after a failure.
bool connectInto(SourceTableEntry& e, int kind, const QString& odbcText, DbError& error)
{
    BusyPointer busy;
    e.Connection.reset();
    Db db = Db::openOdbc(odbcText, SourceLoginTimeout(), &error);
    if (!db.isOpen())
        return false;
    e.Connection.set(std::make_unique<DatabaseConnection>(std::move(db), kind));
    return true;
}

void logFailure(const char* procedure, const QString& shownText, const QString& description)
{
    WriteDebugLog({QLatin1String(procedure) + QLatin1Char(':'), QStringLiteral("CNN \"") + shownText + QLatin1Char('"'),
                   QStringLiteral("Error \"") + description + QLatin1Char('"')});
}

struct ConnectorKind {
    int statusText;   // shown while connecting
    int messageText;  // begins the message of a failure
    bool (*primitive)(SourceTableEntry&, QString&);
    QString (*shownText)(const SourceTableEntry&);
    bool blankBeforeText;  // an empty line before the connection text of the long message
};

bool runConnector(StatusPanels* bar, int i, const ConnectorKind& kind, QString& message, QString* longMessage)
{
    if (bar)
        ShowStatusText(bar, GetText(kind.statusText), 1);
    QString id;
    QString description;
    QString shown;
    bool ok = false;
    if (i >= 1 && i <= gSources.Count) {
        SourceTableEntry& e = gSources[i];
        id = e.ID;
        ok = kind.primitive(e, description);
        shown = kind.shownText(e);
    }
    if (!ok) {
        const QString head = GetText(kind.messageText);
        message = ConnectFailureMessage(kind.messageText, id, description);
        if (longMessage) {
            QStringList lines{head + QLatin1Char(' '), QString(), GetText(719) + QLatin1Char(' ') + id, QString(),
                              GetText(804) + QStringLiteral(": ") + description};
            if (kind.blankBeforeText)
                lines.append(QString());
            lines.append(GetText(999) + QLatin1Char(' ') + shown);
            *longMessage = lines.join(kCrLf);
        }
    }
    ShowStatusText(bar, QString(), 1);
    return ok;
}

bool openWith(int i, bool (*primitive)(SourceTableEntry&, QString&))
{
    if (i < 1 || i > gSources.Count)
        return false;
    SourceTableEntry& e = gSources[i];
    if (e.Connection.isOpen())
        return true;
    QString description;
    return primitive(e, description);
}

}  // namespace

QString ConnectFailureMessage(int headText, const QString& id, const QString& description)
{
    return GetText(headText) + QLatin1Char(' ') + id + QStringLiteral(" ... ") + description;
}

int SourceLoginTimeout()
{
    QString text;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("LOGINTIMEOUT"), text);
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    return ok && seconds >= 1 && seconds <= kMaxLoginTimeout ? seconds : kDefaultLoginTimeout;
}

QString OracleConnectionText(const SourceTableEntry& e)
{
    return oracleText(e, masked(e.PSW));
}

QString SqlServerConnectionText(const SourceTableEntry& e)
{
    return sqlServerText(e, masked(e.PSW));
}

QString MySqlConnectionText(const SourceTableEntry& e)
{
    return mySqlText(e, masked(e.PSW));
}

QString OracleOdbcText(const SourceTableEntry& e)
{
    return pair("DSN", e.CNN.trimmed()) + QLatin1Char(';') + pair("UID", e.USR.trimmed()) + QLatin1Char(';') +
           pair("PWD", e.PSW);
}

QString SqlServerOdbcText(const SourceTableEntry& e)
{
    return QStringLiteral("DRIVER={FreeTDS};") + serverPairs(e.SRV) + QLatin1Char(';') +
           pair("DATABASE", e.CNN.trimmed()) + QLatin1Char(';') + pair("UID", e.USR.trimmed()) + QLatin1Char(';') +
           pair("PWD", e.PSW) + QStringLiteral(";TDS_Version=7.4;");
}

QString MySqlOdbcText(const SourceTableEntry& e)
{
    const QString login = pair("UID", e.USR.trimmed()) + QLatin1Char(';') + pair("PWD", e.PSW);
    if (e.SRV.trimmed().isEmpty())
        return pair("DSN", e.CNN.trimmed()) + QLatin1Char(';') + login;
    return QStringLiteral("DRIVER={MariaDB Unicode};") + serverPairs(e.SRV) + QLatin1Char(';') +
           pair("DATABASE", e.CNN.trimmed()) + QLatin1Char(';') + login;
}

bool ConnectOracleAdo(SourceTableEntry& e, QString& description)
{
    description.clear();
    e.Connection.reset();
    if (e.USR.trimmed().isEmpty() || e.CNN.trimmed().isEmpty())
        return false;
    DbError error;
    if (connectInto(e, source_kind::kOracle, OracleOdbcText(e), error))
        return true;
    description = error.description;
    logFailure("ConnectOracleAdo", OracleConnectionText(e), description);
    return false;
}

bool LoginSQLServerAdo(SourceTableEntry& e, QString& description)
{
    description.clear();
    e.Connection.reset();
    e.USR = e.USR.trimmed();
    e.CNN = e.CNN.trimmed();
    if (e.USR.isEmpty() || e.CNN.isEmpty())
        return false;
    DbError error;
    if (connectInto(e, source_kind::kSqlServer, SqlServerOdbcText(e), error))
        return true;
    logFailure("LoginSQLServerAdo", SqlServerConnectionText(e), error.description);
    description = GetText(807) + QLatin1Char(' ') + error.description + kCrLf + GetText(806) + QLatin1Char(' ') +
                  QString::number(NativeErrorNumber(error.nativeCode));
    return false;
}

bool ConnectMySqlAdo(SourceTableEntry& e, QString& description)
{
    description.clear();
    e.Connection.reset();
    e.USR = e.USR.trimmed();
    e.CNN = e.CNN.trimmed();
    if (e.USR.isEmpty() || e.CNN.isEmpty())
        return false;
    DbError error;
    if (connectInto(e, source_kind::kMySql, MySqlOdbcText(e), error))
        return true;
    description = error.description;
    logFailure("ConnectMySqlAdo", MySqlConnectionText(e), description);
    return false;
}

bool ConnectOracleSource(StatusPanels* bar, int i, QString& message, QString& longMessage)
{
    static const ConnectorKind kind{862, 859, ConnectOracleAdo, OracleConnectionText, false};
    return runConnector(bar, i, kind, message, &longMessage);
}

bool ConnectSqlServerSource(StatusPanels* bar, int i, QString& message, QString& longMessage)
{
    static const ConnectorKind kind{883, 881, LoginSQLServerAdo, SqlServerConnectionText, true};
    return runConnector(bar, i, kind, message, &longMessage);
}

bool ConnectSqlServerSourceAlias(StatusPanels* bar, int i, QString& message, QString& longMessage)
{
    return ConnectSqlServerSource(bar, i, message, longMessage);
}

bool ConnectMySqlSource(StatusPanels* bar, int i, QString& message, QString* longMessage)
{
    static const ConnectorKind kind{883, 1525, ConnectMySqlAdo, MySqlConnectionText, false};
    return runConnector(bar, i, kind, message, longMessage);
}

bool OpenOracleSource(int i)
{
    return openWith(i, ConnectOracleAdo);
}

bool OpenAdoSource(int i)
{
    return openWith(i, LoginSQLServerAdo);
}

bool OpenMySqlSource(int i)
{
    return openWith(i, ConnectMySqlAdo);
}

}  // namespace voran
