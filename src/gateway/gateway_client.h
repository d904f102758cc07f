#pragma once
// The client of the historian gateway: one TCP connection to a gateway that
// stands beside a process historian (PI, and later the other historians) and
// answers requests of a small protocol of ours, one JSON object per line
// (docs/historian-gateway.md). Every call waits at most the endpoint's
// timeout; a call that gets no answer in time, a refused connection or a
// closed one fail with a reason, drop the connection and never hang.
//
// Plain TCP is used only towards a loopback address; any other host needs
// TLS with a certificate that the system's (or the configured) authorities
// sign, since the access token and historian passwords travel inside. The
// token and every password stay out of the failure texts.
//
// This library has no other dependency than Qt Core and Network, so that the
// PI API library of ours (piapi_shim.cpp) links it as well as the program.

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

namespace voran::gateway {

// Where the gateway listens and how to reach it.
struct Endpoint {
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    QString token;        // sent once per connection; never logged
    int timeoutMs = 10000;
    bool tls = false;     // TLS with a checked certificate
    QString caFile;       // certificates (PEM) of the authorities to trust; empty: the system's
};

// True for "localhost" and the loopback addresses (127.0.0.0/8, ::1).
bool IsLoopbackHost(const QString& host);

// The answer to one request.
struct Reply {
    bool ok = false;      // false: no answer (transport) or the gateway refused the request
    QString error;        // why, when not ok
    QJsonObject result;   // the answer's fields when ok

    // The status field of the answer (0 when absent).
    int status() const { return result.value(QStringLiteral("status")).toInt(); }
};

class Client {
public:
    explicit Client(Endpoint endpoint);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Sends the request and waits for its answer. The connection is made on
    // the first call and again after it was lost; making it (with its hello
    // and the session set up again) and the request share one timeout.
    Reply call(const QString& op, const QJsonObject& args = {});

    // Called after every new connection has been accepted, before the
    // request that made it: a session that lives in the connection is set up
    // again there. A false answer fails the call.
    void setOnConnected(std::function<bool(Client&)> hook);

    bool isConnected() const;
    void close();
    const Endpoint& endpoint() const { return endpoint_; }
    void setEndpoint(const Endpoint& endpoint);

private:
    bool ensureConnected(const QDeadlineTimer& deadline, QString& why);
    Reply exchange(const QString& op, const QJsonObject& args, const QDeadlineTimer& deadline);

    struct Impl;
    std::unique_ptr<Impl> d_;
    Endpoint endpoint_;
    std::function<bool(Client&)> onConnected_;
    bool inHook_ = false;
    QDeadlineTimer* callDeadline_ = nullptr;  // of the call that runs the hook
};

}  // namespace voran::gateway
