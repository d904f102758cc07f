/*
 * Sends one JSON request per line over a blocking socket and waits for the line that answers it.
 * call fixes a deadline, ensureConnected opens the socket if needed, sends hello and runs the
 * hook, and exchange writes the request and reads the reply, within that same deadline. The
 * socket, the unread bytes and the id counter live in Impl. A transport or protocol failure leaves
 * no connection behind, so the next call starts with a fresh socket and an empty buffer.
 */
#include "gateway/gateway_client.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

namespace voran::gateway {

namespace {

constexpr int kProtocolVersion = 1;
// A line longer than this is no answer of a gateway.
constexpr qsizetype kMaxLine = 64 * 1024 * 1024;

}  // namespace

// Nothing is looked up: besides "localhost" in any case, only a literal address can pass. Another
// host name gives a null address and so false, even if it would resolve to this machine.
bool IsLoopbackHost(const QString& host)
{
    const QString h = host.trimmed();
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(h);
    return !address.isNull() && address.isLoopback();
}

struct Client::Impl {
    std::unique_ptr<QSslSocket> socket;
    QByteArray pending;  // received bytes not yet taken as a line
    // Not reset by close, so ids go on counting across the connections of one client.
    qint64 nextId = 1;
};

Client::Client(Endpoint endpoint) : d_(std::make_unique<Impl>()), endpoint_(std::move(endpoint)) {}

Client::~Client()
{
    close();
}

void Client::setOnConnected(std::function<bool(Client&)> hook)
{
    onConnected_ = std::move(hook);
}

bool Client::isConnected() const
{
    return d_->socket && d_->socket->state() == QAbstractSocket::ConnectedState;
}

// The unread bytes go with the socket; otherwise the rest of an old answer would be taken as the
// start of the next connection's first line.
void Client::close()
{
    if (d_->socket) {
        d_->socket->abort();
        d_->socket.reset();
    }
    d_->pending.clear();
}

// Closes first, since ensureConnected keeps using an open socket without comparing it with the
// endpoint.
void Client::setEndpoint(const Endpoint& endpoint)
{
    close();
    endpoint_ = endpoint;
}

bool Client::ensureConnected(const QDeadlineTimer& deadline, QString& why)
{
    if (isConnected())
        return true;
    close();
    const QString where = QStringLiteral("%1:%2").arg(endpoint_.host.trimmed()).arg(endpoint_.port);
    // The upper limit matters for the quint16 casts below: port 65536 would turn into 0.
    if (endpoint_.host.trimmed().isEmpty() || endpoint_.port <= 0 || endpoint_.port > 65535) {
        why = QStringLiteral("no historian gateway is set (host and port)");
        return false;
    }
    if (!endpoint_.tls && !IsLoopbackHost(endpoint_.host)) {
        why = QStringLiteral("the historian gateway %1 is not on this machine: it is reached only over TLS").arg(where);
        return false;
    }
    if (endpoint_.tls && !QSslSocket::supportsSsl()) {
        why = QStringLiteral("TLS is not available for the historian gateway %1").arg(where);
        return false;
    }
    auto socket = std::make_unique<QSslSocket>();
    if (endpoint_.tls) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!endpoint_.caFile.trimmed().isEmpty()) {
            const QList<QSslCertificate> cas = QSslCertificate::fromPath(endpoint_.caFile.trimmed());
            if (cas.isEmpty()) {
                why = QStringLiteral("no certificate could be read from \"%1\"").arg(endpoint_.caFile.trimmed());
                return false;
            }
            // Replaces the default list: with a caFile the system's authorities no longer count
            // for this connection.
            config.setCaCertificates(cas);
        }
        socket->setSslConfiguration(config);
        socket->connectToHostEncrypted(endpoint_.host.trimmed(), quint16(endpoint_.port));
        if (!socket->waitForEncrypted(int(deadline.remainingTime()))) {
            why = QStringLiteral("no TLS connection to the historian gateway %1: %2").arg(where, socket->errorString());
            return false;
        }
    } else {
        socket->connectToHost(endpoint_.host.trimmed(), quint16(endpoint_.port));
        if (!socket->waitForConnected(int(deadline.remainingTime()))) {
            why = QStringLiteral("no connection to the historian gateway %1: %2").arg(where, socket->errorString());
            return false;
        }
    }
    // exchange works on d_->socket, so the socket must be in place before hello is sent.
    d_->socket = std::move(socket);
    const Reply hello =
        exchange(QStringLiteral("hello"), QJsonObject {{QStringLiteral("token"), endpoint_.token},
                                                      {QStringLiteral("client"), QStringLiteral("voran")},
                                                      {QStringLiteral("protocol"), kProtocolVersion}},
                 deadline);
    if (!hello.ok) {
        why = QStringLiteral("the historian gateway %1 refused the connection: %2").arg(where, hello.error);
        // A refusal by an error field leaves the socket open in exchange; without this close the
        // next call would find it connected and skip hello.
        close();
        return false;
    }
    // Calls made by the hook find the socket connected and go straight to exchange. If the
    // connection drops meanwhile, such a call reconnects, and inHook_ keeps the hook from being
    // started inside itself.
    if (onConnected_ && !inHook_) {
        inHook_ = true;
        QDeadlineTimer hookDeadline = deadline;
        callDeadline_ = &hookDeadline;
        const bool ready = onConnected_(*this);
        // The pointer refers to a local variable and must be cleared before this function returns.
        callDeadline_ = nullptr;
        inHook_ = false;
        if (!ready) {
            why = QStringLiteral("the session at the historian gateway %1 could not be set up again").arg(where);
            close();
            return false;
        }
    }
    return true;
}

Reply Client::exchange(const QString& op, const QJsonObject& args, const QDeadlineTimer& deadline)
{
    Reply reply;
    // close destroys this socket, so the failure paths below read its state and error text first
    // and return right after closing.
    QSslSocket* socket = d_->socket.get();
    if (socket == nullptr) {
        reply.error = QStringLiteral("not connected");
        return reply;
    }
    const qint64 id = d_->nextId++;
    QJsonObject request {{QStringLiteral("id"), id}, {QStringLiteral("op"), op}, {QStringLiteral("args"), args}};
    QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact);
    line.append('\n');
    socket->write(line);
    while (socket->bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket->waitForBytesWritten(int(deadline.remainingTime()))) {
            reply.error = QStringLiteral("the request %1 could not be sent: %2").arg(op, socket->errorString());
            close();
            return reply;
        }
    }
    // Takes a complete line from the buffer first, and waits for more bytes only when there is
    // none. An answer may arrive in several pieces; bytes after its newline stay in pending.
    for (;;) {
        const qsizetype end = d_->pending.indexOf('\n');
        if (end >= 0) {
            const QByteArray answer = d_->pending.left(end);
            d_->pending.remove(0, end + 1);
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
            const QJsonObject o = doc.object();
            if (error.error != QJsonParseError::NoError || !doc.isObject() ||
                o.value(QStringLiteral("id")).toInteger(-1) != id) {
                reply.error = QStringLiteral("the answer to %1 is not one of the gateway protocol").arg(op);
                close();
                return reply;
            }
            // The presence of the field decides, whatever its value. The line was read whole, so
            // the connection stays usable.
            if (o.contains(QStringLiteral("error"))) {
                reply.error = o.value(QStringLiteral("error")).toString();
                return reply;
            }
            reply.ok = true;
            reply.result = o.value(QStringLiteral("result")).toObject();
            return reply;
        }
        if (d_->pending.size() > kMaxLine) {
            reply.error = QStringLiteral("the answer to %1 is too long").arg(op);
            close();
            return reply;
        }
        // Comes before the state check, so that an answer received just before the gateway closed
        // is still read.
        if (socket->bytesAvailable() > 0) {
            d_->pending.append(socket->readAll());
            continue;
        }
        if (socket->state() != QAbstractSocket::ConnectedState) {
            reply.error = QStringLiteral("the historian gateway closed the connection during %1").arg(op);
            close();
            return reply;
        }
        if (deadline.hasExpired() || !socket->waitForReadyRead(int(deadline.remainingTime()))) {
            if (socket->bytesAvailable() > 0)
                continue;
            reply.error = socket->state() == QAbstractSocket::ConnectedState && deadline.hasExpired()
                              ? QStringLiteral("the historian gateway did not answer %1 within %2 ms")
                                    .arg(op)
                                    .arg(endpoint_.timeoutMs)
                              : QStringLiteral("the historian gateway closed the connection during %1").arg(op);
            close();
            return reply;
        }
    }
}

// With a timeout of 10000 ms and 3000 ms spent on connecting, hello and the hook, 7000 ms remain
// for the request. A failed request is not repeated here; the caller gets the reason.
Reply Client::call(const QString& op, const QJsonObject& args)
{
    // A call made by the hook runs within the deadline of the call that
    // connected.
    const QDeadlineTimer deadline = callDeadline_ != nullptr ? *callDeadline_ : QDeadlineTimer(endpoint_.timeoutMs);
    QString why;
    if (!ensureConnected(deadline, why)) {
        Reply reply;
        reply.error = why;
        return reply;
    }
    return exchange(op, args, deadline);
}

}  // namespace voran::gateway
