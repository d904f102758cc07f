// The stand-in historian: a program of the tests that answers the requests
// of the historian gateway protocol (docs/historian-gateway.md) from an
// archive seeded by a JSON fixture, on 127.0.0.1.
//
//   historian_standin --fixture FILE [--port N] [--tls CERT KEY]
//
// It listens on the port given (0 or none: a free one), with --tls over TLS
// with the certificate and key given (PEM files), and writes
// "PORT <n>" as its first line on standard output. Besides the historian's
// operations it answers three of its own for the tests:
//   standin.requests  every request received so far (passwords and the
//                     token shown as "***"), oldest first
//   standin.fault     {op, status, delay, disconnect, count}: the next
//                     count requests of op (all when count is absent) are
//                     answered with that status without being served, after
//                     delay milliseconds, or make the stand-in close the
//                     connection without an answer
//   standin.clear     forgets the requests and the faults
// The historians that answer SQL are served by sql_shapes.cpp.

#include "archive.h"
#include "historians.h"
#include "sql_shapes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace standin;

namespace {

// Status codes of the stand-in's PI API operations.
constexpr int kPointNotFound = -5;
constexpr int kUnknownPointNumber = -1;
constexpr int kUnknownNode = -1;
constexpr int kLoginRefused = -999;
constexpr int kNotConnected = -994;
constexpr int kBadCode = -2;
// Errors of the PI SDK operations (HRESULT values).
constexpr qint32 kSdkPointNotFound = qint32(0x8004040BU);
constexpr qint32 kSdkUnknownServer = qint32(0x80040401U);
constexpr qint32 kSdkLogonRefused = qint32(0x80040402U);
constexpr qint32 kSdkNotLoggedOn = qint32(0x80040403U);
constexpr qint32 kSdkBadArgument = qint32(0x80040404U);

struct Fault {
    int status = 0;
    bool hasStatus = false;
    int delayMs = 0;
    bool disconnect = false;
    int count = -1;  // requests left; -1 all
};

struct Session {
    bool hello = false;
    bool piConnected = false;
    int node = -1;          // index of the PI API's current server
    int sdkServer = -1;     // index of the PI SDK's logged-on server
    QList<int> search;      // points of the running wildcard search (PI API)
    int searchAt = 0;
    PhdSession phd;         // the PHD data object of this connection
    OpcSession opc;         // the OPC HDA server object of this connection
    SqlSession sql;         // the session of the historians that answer SQL
};

class StandIn : public QObject {
public:
    StandIn(QString token, QList<Server> servers, std::unique_ptr<QTcpServer> server)
        : server_(std::move(server)), token_(std::move(token)), servers_(std::move(servers))
    {
        connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &StandIn::accept);
    }

    bool listen(quint16 port) { return server_->listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return server_->serverPort(); }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            sessions_.insert(socket, Session {});
            buffers_.insert(socket, QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                sessions_.remove(socket);
                buffers_.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer.append(socket->readAll());
        for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 1);
            handle(socket, line);
            if (!sessions_.contains(socket))
                return;
        }
    }

    static QJsonObject masked(const QJsonObject& args)
    {
        QJsonObject shown = args;
        for (const char* key : {"password", "token"})
            if (shown.contains(QLatin1String(key)))
                shown.insert(QLatin1String(key), QStringLiteral("***"));
        return shown;
    }

    void answer(QTcpSocket* socket, qint64 id, const QJsonObject& result, int delayMs = 0)
    {
        send(socket, QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("result"), result}}, delayMs);
    }

    void refuse(QTcpSocket* socket, qint64 id, const QString& why)
    {
        send(socket, QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("error"), why}}, 0);
    }

    void send(QTcpSocket* socket, const QJsonObject& o, int delayMs)
    {
        QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        if (delayMs <= 0) {
            socket->write(line);
            return;
        }
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(delayMs, this, [guarded, line] {
            if (guarded)
                guarded->write(line);
        });
    }

    void handle(QTcpSocket* socket, const QByteArray& line)
    {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        const qint64 id = request.value(QStringLiteral("id")).toInteger();
        const QString op = request.value(QStringLiteral("op")).toString();
        const QJsonObject args = request.value(QStringLiteral("args")).toObject();
        Session& session = sessions_[socket];
        if (!op.startsWith(QLatin1String("standin.")))
            log_.append(QJsonObject {{QStringLiteral("op"), op}, {QStringLiteral("args"), masked(args)}});
        int delayMs = 0;
        auto fault = faults_.find(op);
        if (fault != faults_.end()) {
            Fault f = *fault;
            if (fault->count > 0 && --fault->count == 0)
                faults_.erase(fault);
            if (f.disconnect) {
                sessions_.remove(socket);
                buffers_.remove(socket);
                socket->abort();
                socket->deleteLater();
                return;
            }
            delayMs = f.delayMs;
            if (f.hasStatus) {
                answer(socket, id,
                       {{QStringLiteral("status"), f.status}, {QStringLiteral("description"), QStringLiteral("fault")}},
                       delayMs);
                return;
            }
        }
        if (op == QLatin1String("hello")) {
            if (!token_.isEmpty() && args.value(QStringLiteral("token")).toString() != token_) {
                refuse(socket, id, QStringLiteral("access refused"));
                return;
            }
            session.hello = true;
            answer(socket, id, {{QStringLiteral("status"), 0}, {QStringLiteral("server"), QStringLiteral("standin")}},
                   delayMs);
            return;
        }
        if (!session.hello) {
            refuse(socket, id, QStringLiteral("hello first"));
            return;
        }
        if (op.startsWith(QLatin1String("standin."))) {
            control(socket, id, op, args);
            return;
        }
        QJsonObject result;
        QString why;
        if (!serve(session, op, args, result, why)) {
            refuse(socket, id, why);
            return;
        }
        answer(socket, id, result, delayMs);
    }

    void control(QTcpSocket* socket, qint64 id, const QString& op, const QJsonObject& args)
    {
        if (op == QLatin1String("standin.requests")) {
            answer(socket, id, {{QStringLiteral("status"), 0}, {QStringLiteral("requests"), log_}});
        } else if (op == QLatin1String("standin.fault")) {
            Fault f;
            f.hasStatus = args.contains(QStringLiteral("status"));
            f.status = args.value(QStringLiteral("status")).toInt();
            f.delayMs = args.value(QStringLiteral("delay")).toInt();
            f.disconnect = args.value(QStringLiteral("disconnect")).toBool();
            f.count = args.value(QStringLiteral("count")).toInt(-1);
            faults_.insert(args.value(QStringLiteral("op")).toString(), f);
            answer(socket, id, {{QStringLiteral("status"), 0}});
        } else if (op == QLatin1String("standin.clear")) {
            log_ = QJsonArray();
            faults_.clear();
            answer(socket, id, {{QStringLiteral("status"), 0}});
        } else {
            refuse(socket, id, QStringLiteral("unknown operation ") + op);
        }
    }

    int findServer(const QString& name) const
    {
        for (int k = 0; k < servers_.size(); ++k)
            if (servers_.at(k).name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }

    // The PI API's server: the node set last, else the first server.
    Server* apiServer(Session& s)
    {
        if (servers_.isEmpty())
            return nullptr;
        return &servers_[s.node >= 0 ? s.node : 0];
    }

    static qint64 intArg(const QJsonObject& args, const char* key)
    {
        return args.value(QLatin1String(key)).toInteger();
    }

    bool serve(Session& s, const QString& op, const QJsonObject& args, QJsonObject& r, QString& why)
    {
        r.insert(QStringLiteral("status"), 0);
        if (op.startsWith(QLatin1String("pi.")))
            return servePiApi(s, op, args, r, why);
        if (op.startsWith(QLatin1String("pisdk.")))
            return servePiSdk(s, op, args, r, why);
        if (op.startsWith(QLatin1String("phd.")))
            return ServePhd(s.phd, servers_, op, args, r, why);
        if (op.startsWith(QLatin1String("opc.")))
            return ServeOpc(s.opc, servers_, op, args, r, why);
        if (op.startsWith(QLatin1String("sql.")))
            return ServeSql(servers_, s.sql, op, args, r, why);
        why = QStringLiteral("unknown operation ") + op;
        return false;
    }

    bool servePiApi(Session& s, const QString& op, const QJsonObject& args, QJsonObject& r, QString& why)
    {
        auto status = [&r](int code) { r.insert(QStringLiteral("status"), code); };
        if (op == QLatin1String("pi.connect")) {
            s.piConnected = true;
            return true;
        }
        if (op == QLatin1String("pi.disconnect")) {
            s.piConnected = false;
            s.node = -1;
            return true;
        }
        if (!s.piConnected) {
            status(kNotConnected);
            return true;
        }
        if (op == QLatin1String("pi.login")) {
            const QString user = args.value(QStringLiteral("user")).toString();
            const QString password = args.value(QStringLiteral("password")).toString();
            bool accepted = false;
            for (const Server& server : servers_)
                accepted = accepted || (!user.trimmed().isEmpty() && server.accepts(user, password));
            status(accepted ? 0 : kLoginRefused);
            r.insert(QStringLiteral("valid"), accepted ? 1 : 0);
            return true;
        }
        if (op == QLatin1String("pi.setservernode")) {
            const int k = findServer(args.value(QStringLiteral("node")).toString());
            if (k < 0)
                status(kUnknownNode);
            else
                s.node = k;
            return true;
        }
        Server* server = apiServer(s);
        if (server == nullptr) {
            status(kUnknownNode);
            return true;
        }
        if (op == QLatin1String("pi.findpoint")) {
            const Point* p = server->findTag(args.value(QStringLiteral("tag")).toString());
            if (p == nullptr)
                status(kPointNotFound);
            else
                r.insert(QStringLiteral("point"), p->number);
            return true;
        }
        if (op == QLatin1String("pi.wildcardsearch")) {
            if (intArg(args, "direction") == 0) {
                s.search.clear();
                s.searchAt = 0;
                const QRegularExpression mask(QRegularExpression::wildcardToRegularExpression(
                                                  args.value(QStringLiteral("mask")).toString().trimmed()),
                                              QRegularExpression::CaseInsensitiveOption);
                for (const Point& p : server->points)
                    if (mask.match(p.tag).hasMatch())
                        s.search.append(p.number);
            }
            r.insert(QStringLiteral("count"), int(s.search.size()));
            const Point* p = s.searchAt < s.search.size() ? server->findNumber(s.search.at(s.searchAt++)) : nullptr;
            r.insert(QStringLiteral("found"), p != nullptr ? 1 : 0);
            if (p != nullptr) {
                r.insert(QStringLiteral("name"), p->tag);
                r.insert(QStringLiteral("point"), p->number);
            }
            return true;
        }
        Point* p = server->findNumber(int(intArg(args, "point")));
        if (p == nullptr) {
            status(kUnknownPointNumber);
            return true;
        }
        if (op == QLatin1String("pi.engunitstring")) {
            r.insert(QStringLiteral("unit"), p->unit);
        } else if (op == QLatin1String("pi.getsnapshot")) {
            const Event e = p->events.isEmpty() ? Event {0, 0, kNoDataStatus} : p->events.last();
            r.insert(QStringLiteral("value"), e.value);
            r.insert(QStringLiteral("istat"), e.status);
            r.insert(QStringLiteral("time"), e.time);
        } else if (op == QLatin1String("pi.interpvalues")) {
            QJsonArray values;
            for (const QJsonValue& t : args.value(QStringLiteral("times")).toArray()) {
                const Event e = ValueAt(*p, t.toInteger());
                values.append(QJsonObject {{QStringLiteral("value"), e.value}, {QStringLiteral("istat"), e.status}});
            }
            r.insert(QStringLiteral("values"), values);
        } else if (op == QLatin1String("pi.summary")) {
            const Summary m = Summarize(*p, intArg(args, "start"), intArg(args, "end"));
            double value = 0;
            switch (intArg(args, "code")) {
            case 0: value = m.total; break;
            case 1: value = m.minimum; break;
            case 2: value = m.maximum; break;
            case 4: value = m.maximum - m.minimum; break;
            case 5: value = m.average; break;
            case 6: value = m.mean; break;
            default: status(kBadCode); return true;
            }
            r.insert(QStringLiteral("value"), m.any ? value : 0.0);
            r.insert(QStringLiteral("pctgood"), m.percentGood);
        } else if (op == QLatin1String("pi.putvalue")) {
            PutEvent(*p, Event {intArg(args, "time"), args.value(QStringLiteral("value")).toDouble(),
                                int(intArg(args, "istat"))});
        } else if (op == QLatin1String("pi.deletevalue")) {
            RemoveEvents(*p, intArg(args, "time"), intArg(args, "time"));
        } else {
            why = QStringLiteral("unknown operation ") + op;
            return false;
        }
        return true;
    }

    static void sdkError(QJsonObject& r, qint32 code, const QString& description)
    {
        r.insert(QStringLiteral("status"), code);
        r.insert(QStringLiteral("description"), description);
    }

    // The point types of a filter "pointtype = a or pointtype = b ...".
    static QList<int> filterTypes(const QString& filter)
    {
        QList<int> types;
        static const QRegularExpression term(QStringLiteral("pointtype\\s*=\\s*(\\d+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (auto it = term.globalMatch(filter); it.hasNext();)
            types.append(it.next().captured(1).toInt());
        return types;
    }

    bool servePiSdk(Session& s, const QString& op, const QJsonObject& args, QJsonObject& r, QString& why)
    {
        if (op == QLatin1String("pisdk.logon")) {
            const QString name = args.value(QStringLiteral("server")).toString();
            const int k = findServer(name);
            if (k < 0) {
                sdkError(r, kSdkUnknownServer, QStringLiteral("The server '%1' is not known.").arg(name));
                return true;
            }
            if (!servers_.at(k).accepts(args.value(QStringLiteral("user")).toString(),
                                        args.value(QStringLiteral("password")).toString())) {
                sdkError(r, kSdkLogonRefused, QStringLiteral("Logon to '%1' refused.").arg(name));
                return true;
            }
            s.sdkServer = k;
            r.insert(QStringLiteral("name"), servers_.at(k).name);
            r.insert(QStringLiteral("connected"), true);
            return true;
        }
        if (s.sdkServer < 0) {
            sdkError(r, kSdkNotLoggedOn, QStringLiteral("Not logged on."));
            return true;
        }
        Server& server = servers_[s.sdkServer];
        if (op == QLatin1String("pisdk.points")) {
            const QList<int> types = filterTypes(args.value(QStringLiteral("filter")).toString());
            QJsonArray names;
            for (const Point& p : server.points)
                if (types.isEmpty() || types.contains(p.type))
                    names.append(p.tag);
            r.insert(QStringLiteral("names"), names);
            return true;
        }
        const QString tag = args.value(QStringLiteral("tag")).toString();
        Point* p = server.findTag(tag);
        if (p == nullptr) {
            sdkError(r, kSdkPointNotFound, QStringLiteral("Requested point does not exist on server"));
            return true;
        }
        if (op == QLatin1String("pisdk.summaries")) {
            const qint64 start = intArg(args, "start");
            const qint64 end = intArg(args, "end");
            const qint64 period = intArg(args, "period");
            const int type = int(intArg(args, "type"));
            const char* name = nullptr;
            switch (type) {
            case 0: name = "Total"; break;
            case 1: name = "Minimum"; break;
            case 2: name = "Maximum"; break;
            case 5: name = "Average"; break;
            default: sdkError(r, kSdkBadArgument, QStringLiteral("Summary type not supported")); return true;
            }
            QJsonArray items;
            qint64 from = start;
            do {
                const qint64 to = period > 0 ? std::min(from + period, end) : end;
                const Summary m = Summarize(*p, from, to);
                if (m.any) {
                    double value = m.average;
                    if (type == 0)
                        value = m.total;
                    else if (type == 1)
                        value = m.minimum;
                    else if (type == 2)
                        value = m.maximum;
                    items.append(QJsonObject {{QStringLiteral("value"), value},
                                              {QStringLiteral("EarliestTime"), m.earliest},
                                              {QStringLiteral("MostRecentTime"), m.mostRecent},
                                              {QStringLiteral("Percentgood"), m.percentGood}});
                }
                from = to;
            } while (period > 0 && from < end);
            r.insert(QStringLiteral("results"), QJsonObject {{QLatin1String(name), items}});
            return true;
        }
        if (op == QLatin1String("pisdk.engunits")) {
            r.insert(QStringLiteral("unit"), p->unit);
            return true;
        }
        if (op == QLatin1String("pisdk.updatevalue")) {
            bool ok = false;
            const double value = args.value(QStringLiteral("value")).toString().trimmed().toDouble(&ok);
            if (!ok) {
                sdkError(r, kSdkBadArgument, QStringLiteral("The value is not a number."));
                return true;
            }
            PutEvent(*p, Event {intArg(args, "time"), value, 0});
            return true;
        }
        if (op == QLatin1String("pisdk.removevalues")) {
            RemoveEvents(*p, intArg(args, "start"), intArg(args, "end"));
            return true;
        }
        why = QStringLiteral("unknown operation ") + op;
        return false;
    }

    std::unique_ptr<QTcpServer> server_;
    QString token_;
    QList<Server> servers_;
    QHash<QTcpSocket*, Session> sessions_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, Fault> faults_;
    QJsonArray log_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString fixture;
    QString certificate;
    QString key;
    int port = 0;
    for (int k = 1; k + 1 < args.size(); ++k) {
        if (args.at(k) == QLatin1String("--fixture"))
            fixture = args.at(k + 1);
        else if (args.at(k) == QLatin1String("--port"))
            port = args.at(k + 1).toInt();
        else if (args.at(k) == QLatin1String("--tls") && k + 2 < args.size()) {
            certificate = args.at(k + 1);
            key = args.at(k + 2);
        }
    }
    QString token;
    QList<Server> servers;
    QString why;
    if (fixture.isEmpty() || !LoadFixture(fixture, token, servers, why)) {
        std::fprintf(stderr, "historian_standin: %s\n",
                     qPrintable(why.isEmpty() ? QStringLiteral("--fixture FILE is needed") : why));
        return 2;
    }
    std::unique_ptr<QTcpServer> server;
    if (certificate.isEmpty()) {
        server = std::make_unique<QTcpServer>();
    } else {
        QFile keyFile(key);
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificate);
        if (chain.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "historian_standin: cannot read the certificate or the key\n");
            return 2;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificateChain(chain);
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        auto tls = std::make_unique<QSslServer>();
        tls->setSslConfiguration(config);
        server = std::move(tls);
    }
    StandIn standIn(token, servers, std::move(server));
    if (!standIn.listen(quint16(port))) {
        std::fprintf(stderr, "historian_standin: cannot listen on 127.0.0.1:%d\n", port);
        return 3;
    }
    std::printf("PORT %d\n", int(standIn.port()));
    std::fflush(stdout);
    return app.exec();
}
