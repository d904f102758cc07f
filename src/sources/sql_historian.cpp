#include "sources/sql_historian.h"

#include "gateway/gateway.h"
#include "sources/historian_gateway.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace voran {

namespace {

// The error numbers of a statement the gateway did not answer and of one the
// historian refused.
constexpr int kNoAnswer = dberr::kCannotOpen;


QJsonObject statementArgs(const SqlStatement& statement)
{
    QJsonArray values;
    for (const QVariant& v : statement.values)
        values.append(SqlHistorianValue(v));
    return {{QStringLiteral("text"), statement.text}, {QStringLiteral("values"), values}};
}

// The failure of an answer, or none.
DbError failureOf(const gateway::Reply& reply)
{
    if (!reply.ok)
        return DbError {kNoAnswer, reply.error};
    const int status = reply.status();
    if (status == 0)
        return DbError {};
    const QString description = reply.result.value(QStringLiteral("description")).toString();
    return DbError {dberr::kInvalidArgument,
                    description.isEmpty() ? QStringLiteral("Error %1").arg(status) : description,
                    QString::number(status)};
}

QVariant variantOf(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined())
        return QVariant();
    if (v.isDouble())
        return v.toDouble();
    if (v.isBool())
        return v.toBool();
    return v.toString();
}

// Why a statement is not sent: refused, empty, or no historian connected.
// No error when it may go.
DbError unsent(const SqlStatement& statement, bool connected)
{
    if (statement.isRefused())
        return DbError {dberr::kNotAValidName, QStringLiteral("The statement was refused: ") + statement.refusedName};
    if (statement.isEmpty())
        return DbError {dberr::kInvalidArgument, QStringLiteral("The statement is empty.")};
    if (!connected)
        return DbError {dberr::kObjectNotSet, QStringLiteral("The historian is not connected.")};
    return DbError {};
}

}  // namespace

QJsonValue SqlHistorianValue(const QVariant& value)
{
    if (value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool();
    default:
        return value.toString();
    }
}

GatewaySqlConnection::GatewaySqlConnection(int kind, SqlHistorianLogin login)
    : DatabaseConnection(Db(), kind), login_(std::move(login))
{
}

GatewaySqlConnection::~GatewaySqlConnection() = default;

bool GatewaySqlConnection::openSession(gateway::Client& client, QString& description)
{
    const gateway::Reply reply = client.call(QStringLiteral("sql.open"),
                                             {{QStringLiteral("historian"), login_.historian},
                                              {QStringLiteral("server"), login_.server},
                                              {QStringLiteral("database"), login_.database},
                                              {QStringLiteral("user"), login_.user},
                                              {QStringLiteral("password"), login_.password}});
    const DbError e = failureOf(reply);
    description = e.description;
    return !e.failed();
}

bool GatewaySqlConnection::connect(QString& description)
{
    description.clear();
    const gateway::Endpoint endpoint = GatewayEndpoint();
    if (endpoint.port == 0) {
        description = QStringLiteral("No historian gateway is set up (section [GATEWAY], key PORT).");
        return false;
    }
    auto client = std::make_unique<gateway::Client>(endpoint);
    if (!openSession(*client, description))
        return false;
    // A lost connection opens the session again before the next statement.
    client->setOnConnected([this](gateway::Client& c) {
        QString why;
        return openSession(c, why);
    });
    client_ = std::move(client);
    return true;
}

void GatewaySqlConnection::close()
{
    if (!client_)
        return;
    if (client_->isConnected())
        client_->call(QStringLiteral("sql.close"));
    client_->close();
    client_.reset();
}

Recordset GatewaySqlConnection::open(const SqlStatement& statement, int maxRows, QList<OdbcColumn>* columns)
{
    Recordset rs;
    if (columns)
        columns->clear();
    rs.error = unsent(statement, client_ != nullptr);
    if (!rs.error.failed()) {
        QJsonObject args = statementArgs(statement);
        if (maxRows >= 0)
            args.insert(QStringLiteral("maxrows"), maxRows);
        const gateway::Reply reply = client_->call(QStringLiteral("sql.query"), args);
        rs.error = failureOf(reply);
        if (!rs.error.failed()) {
            for (const QJsonValue& f : reply.result.value(QStringLiteral("fields")).toArray()) {
                rs.fields.append(f.toString());
                if (columns)
                    columns->append(OdbcColumn {f.toString(), true, 0});
            }
            for (const QJsonValue& r : reply.result.value(QStringLiteral("rows")).toArray()) {
                if (maxRows >= 0 && rs.rows.size() >= maxRows)
                    break;
                QVariantList row;
                for (const QJsonValue& v : r.toArray())
                    row.append(variantOf(v));
                rs.rows.append(row);
            }
            rs.valid = true;
        }
    }
    if (!rs.valid)
        noteError(rs.error);
    return rs;
}

ExecResult GatewaySqlConnection::run(const SqlStatement& statement)
{
    ExecResult result;
    result.error = unsent(statement, client_ != nullptr);
    if (!result.error.failed()) {
        const gateway::Reply reply = client_->call(QStringLiteral("sql.execute"), statementArgs(statement));
        result.error = failureOf(reply);
        result.rowsAffected = reply.result.value(QStringLiteral("affected")).toInt();
    }
    if (result.error.failed())
        noteError(result.error);
    return result;
}

}  // namespace voran
