#pragma once
// An automation object of a historian that lives behind the historian
// gateway (docs/historian-gateway.md): one gateway connection per object, its
// calls as requests, each answering success or a description of the error.

#include "gateway/gateway.h"
#include "sources/historian_gateway.h"
#include "sources/source_connection.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace voran {

// The outcome of one call of a gateway object.
struct GatewayCall {
    bool answered = false;  // false: the gateway did not answer (no connection, timeout)
    int status = 0;         // the answer's status; 0 success
    QString description;    // why it failed
    QJsonObject result;
    bool ok() const { return answered && status == 0; }
};

class GatewayObject : public SourceConnection {
public:
    GatewayObject() : client_(GatewayEndpoint()) {}

    GatewayCall call(const QString& op, const QJsonObject& args = {})
    {
        GatewayCall c;
        const gateway::Reply reply = client_.call(op, args);
        if (!reply.ok) {
            c.description = reply.error;
            c.status = -1;
            return c;
        }
        c.answered = true;
        c.result = reply.result;
        c.status = int(reply.result.value(QStringLiteral("status")).toInteger());
        if (c.status != 0) {
            c.description = reply.result.value(QStringLiteral("description")).toString();
            if (c.description.isEmpty())
                c.description = QStringLiteral("Error %1").arg(c.status);
        }
        return c;
    }

protected:
    void closeClient() { client_.close(); }
    // The calls that set the object up again on a new gateway connection
    // (the historian's session lives in the connection), run before the
    // request that made the connection; the calls' op and args in order.
    void setSessionSetup(QList<std::pair<QString, QJsonObject>> calls)
    {
        client_.setOnConnected([calls = std::move(calls)](gateway::Client& client) {
            for (const auto& [op, args] : calls) {
                const gateway::Reply reply = client.call(op, args);
                if (!reply.ok || reply.status() != 0)
                    return false;
            }
            return true;
        });
    }

private:
    gateway::Client client_;
};

}  // namespace voran
