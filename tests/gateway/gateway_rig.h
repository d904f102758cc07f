#pragma once
// The historian gateway (gateway/voran-gateway) between the program and
// historian servers of the tests, all started on loopback by the test and
// stopped when the rig goes: a PI Web API stand-in over HTTPS with a test
// authority made by openssl at run time, and an OPC UA server with
// Historical Access (node-opcua), both seeded from a fixture of the stand-in
// historian (tests/historian_standin). The Node modules are those that
// scripts/deps.sh installed.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace voran::test {

class GatewayRig {
public:
    GatewayRig() = default;
    ~GatewayRig();
    GatewayRig(const GatewayRig&) = delete;
    GatewayRig& operator=(const GatewayRig&) = delete;

    // Serves every server of the fixture as a data server of one PI Web API.
    bool startPiWebApi(const QJsonObject& fixture, QString& why);
    // Serves the named server of the fixture as an OPC UA server, reached
    // under that name with security None.
    bool startOpcUa(const QJsonObject& fixture, const QString& server, QString& why);
    // Reaches the OPC UA server under another name as well, with a security
    // mode and policy of node-opcua's names ("SignAndEncrypt", "Basic256Sha256").
    void addOpcSecurity(const QString& name, const QString& mode, const QString& policy);
    // Puts the OPC UA server's certificate into the gateway's store of
    // trusted certificates (before the gateway starts).
    bool trustOpcServer(QString& why);
    // The gateway's certificate store: pki below its state folder, which
    // the gateway is given as systemd gives it to the service.
    QString gatewayPki() const { return dir_.filePath(QStringLiteral("state/pki")); }
    // Keeps what the gateway logs for gatewayLog() instead of passing it on.
    void keepGatewayLog() { keepLog_ = true; }
    QString gatewayLog() const;
    // Has the gateway serve TLS with the certificate of 127.0.0.1 that
    // startPiWebApi made, signed by the test authority.
    void listenOverTls() { tls_ = true; }
    // The test authority's certificate (PEM).
    QString authorityFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    // Starts the gateway with the fixture's token, reaching the servers
    // started before: the PI servers under their names, the OPC UA server
    // under the name given to startOpcUa.
    bool startGateway(QString& why);

    int port() const { return gatewayPort_; }
    QString token() const { return token_; }
    // The requests the PI Web API stand-in received ("METHOD path?query").
    QStringList piWebApiRequests() const;

private:
    bool writeFixture(const QJsonObject& fixture, QString& path, QString& why);
    bool makeCertificates(QString& why);
    QProcess* startNode(const QStringList& arguments, QString& why);
    static int readPort(QProcess& process, QString& why);

    QTemporaryDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QString nodePath_;
    QString token_;
    QJsonObject piSettings_;
    QJsonObject opcSettings_;
    QString opcEndpoint_;
    int piPort_ = 0;
    int gatewayPort_ = 0;
    bool tls_ = false;
    bool keepLog_ = false;
};

}  // namespace voran::test
