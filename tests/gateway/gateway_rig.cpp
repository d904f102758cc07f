/*
 * Starts openssl, node and the gateway launcher as child processes and gathers in JSON objects
 * what the gateway needs to reach the test servers. Each historian start writes the fixture,
 * launches a node script, waits for its port line and records an endpoint. The gateway start then
 * turns the token and the gathered endpoints into a settings file, so the servers, further OPC
 * names and the TLS choice must come before it. Certificates, settings, logs and stores share one
 * temporary folder, and the long-running processes stay owned by the rig until its destructor
 * stops them.
 */
#include "gateway/gateway_rig.h"

#include "support/loopback_port.h"
#include "support/test_env.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>

namespace voran::test {

namespace {

// The first start of node-opcua makes its certificates, which takes a while.
constexpr int kStartMs = 60000;

QString launcher()
{
    // The folder is joined without a separator, so sourceDir() has to end in a slash.
    return sourceDir() + QStringLiteral("gateway/voran-gateway");
}

QString script(const char* name)
{
    return sourceDir() + QStringLiteral("tests/gateway/") + QLatin1String(name);
}

// Runs a program to its end and succeeds only on a normal exit with code 0. On failure the reason
// combines the program's error output with Qt's own error text, which covers a program that
// couldn't be started; the output parameter is then left untouched.
bool run(const QString& program, const QStringList& arguments, QString& why, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(kStartMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        why = program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

}  // namespace

// Each process is asked to end and killed if it still runs after 5 seconds. This happens before
// the members go, so the temporary folder still exists while the processes shut down.
GatewayRig::~GatewayRig()
{
    for (auto& p : processes_) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
}

bool GatewayRig::writeFixture(const QJsonObject& fixture, QString& path, QString& why)
{
    // The token comes from the fixture written last, so two servers behind one gateway need
    // fixtures with the same token. The file is replaced as well on a second start.
    token_ = fixture.value(QStringLiteral("token")).toString();
    path = dir_.filePath(QStringLiteral("fixture.json"));
    QFile file(path);
    if (!dir_.isValid() || !file.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("cannot write the fixture");
        return false;
    }
    file.write(QJsonDocument(fixture).toJson());
    return true;
}

// A test authority and a certificate of 127.0.0.1 signed by it.
bool GatewayRig::makeCertificates(QString& why)
{
    const QString d = dir_.path() + QLatin1Char('/');
    QFile ext(d + QStringLiteral("ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("cannot write the certificate extensions");
        return false;
    }
    // The clients connect by address, and TLS checks the address against this extension.
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Closing flushes the text to disk before openssl reads it in the last step.
    ext.close();
    const QString openssl = QStringLiteral("openssl");
    // Each step needs files of the one before: the authority's key and certificate, then the
    // server's key and request, then the signing that joins them. A failed step skips the rest.
    // The keys are left without a passphrase, so nothing waits for input.
    return run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "ca.key", "-out",
                         d + "ca.pem", "-days", "2", "-subj", "/CN=voran test authority"},
               why) &&
           run(openssl, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "server.key", "-out",
                         d + "server.csr", "-subj", "/CN=127.0.0.1"},
               why) &&
           run(openssl, {"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key",
                         "-CAcreateserial", "-out", d + "server.pem", "-days", "2", "-extfile", d + "ext.cnf"},
               why);
}

// The returned pointer is borrowed, as the rig keeps ownership; null means failure with the reason
// set.
QProcess* GatewayRig::startNode(const QStringList& arguments, QString& why)
{
    // The launcher is asked for the module folder once, and later starts reuse the answer.
    if (nodePath_.isEmpty()) {
        QByteArray out;
        if (!run(launcher(), {QStringLiteral("--node-path")}, why, &out))
            return nullptr;
        nodePath_ = QString::fromUtf8(out).trimmed();
    }
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The scripts lie outside the folder of the installed modules, so node has to be told where to
    // look.
    env.insert(QStringLiteral("NODE_PATH"), nodePath_);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral("node"), arguments);
    // This only shows that the process was launched. Whether the server is ready is learned from
    // its port line.
    if (!p->waitForStarted(10000)) {
        why = QStringLiteral("node did not start (bash scripts/deps.sh installs it): ") + p->errorString();
        return nullptr;
    }
    processes_.push_back(std::move(p));
    return processes_.back().get();
}

// The port of a server's "PORT <n>" line; node-opcua may write notes before it.
int GatewayRig::readPort(QProcess& process, QString& why)
{
    // One deadline covers the whole wait, however many other lines arrive first.
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            // A line "PORT 4840" gives 4840, cut after the five leading characters. Text that is
            // no number gives 0, which the callers take as failure.
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("PORT "))
                return line.mid(5).toInt();
        }
        // The state is checked after the waiting lines are read, so a port line printed just
        // before an exit still counts.
        if (process.state() != QProcess::Running)
            break;
        process.waitForReadyRead(100);
    }
    // The error output is part of the reason because startOpcUa searches it for a taken port.
    why = QStringLiteral("a server of the tests gave no port: ") + QString::fromUtf8(process.readAllStandardError());
    return 0;
}

bool GatewayRig::startPiWebApi(const QJsonObject& fixture, QString& why)
{
    QString path;
    if (!writeFixture(fixture, path, why) || !makeCertificates(why))
        return false;
    const QString d = dir_.path() + QLatin1Char('/');
    // No port is passed here; the script reports the one it listens on.
    QProcess* p = startNode({script("pi_webapi_standin.js"), QStringLiteral("--fixture"), path,
                             QStringLiteral("--cert"), d + "server.pem", QStringLiteral("--key"), d + "server.key"},
                            why);
    piPort_ = p ? readPort(*p, why) : 0;
    if (piPort_ <= 0)
        return false;
    const QString url = QStringLiteral("https://127.0.0.1:%1/piwebapi").arg(piPort_);
    // The fixture's servers all get the same address and differ only by the name under which the
    // gateway knows them.
    for (const QJsonValue& server : fixture.value(QStringLiteral("servers")).toArray())
        piSettings_.insert(server.toObject().value(QStringLiteral("name")).toString(),
                           QJsonObject {{QStringLiteral("url"), url}, {QStringLiteral("ca"), d + "ca.pem"}});
    return true;
}

bool GatewayRig::startOpcUa(const QJsonObject& fixture, const QString& server, QString& why)
{
    QString path;
    if (!writeFixture(fixture, path, why))
        return false;
    int port = 0;
    // A port found free can be taken before the server binds it, so each candidate is tried by a
    // real start. A reason left by a failed attempt isn't cleared by a later success, so callers
    // must go by the return value.
    const bool started = StartOnFreeLoopbackPort([&](int candidate) {
        QProcess* p = startNode({script("opcua_historian.js"), QStringLiteral("--fixture"), path,
                                 QStringLiteral("--server"), server, QStringLiteral("--port"),
                                 QString::number(candidate), QStringLiteral("--pki"), dir_.filePath("server-pki")},
                                why);
        if (p == nullptr)
            return PortStart::Failed;
        port = readPort(*p, why);
        if (port > 0)
            return PortStart::Started;
        // Only an address already in use is reported as taken; other errors count as a failed
        // start.
        return why.contains(QLatin1String("EADDRINUSE")) ? PortStart::Taken : PortStart::Failed;
    });
    if (!started)
        return false;
    // The endpoint must be set before addOpcSecurity, which copies it into the entry.
    opcEndpoint_ = QStringLiteral("opc.tcp://127.0.0.1:%1").arg(port);
    addOpcSecurity(server, QStringLiteral("None"), QStringLiteral("None"));
    return true;
}

// Adds one more name for the same endpoint; a name used before is replaced. It takes effect only
// if called after startOpcUa and before startGateway writes the settings.
void GatewayRig::addOpcSecurity(const QString& name, const QString& mode, const QString& policy)
{
    opcSettings_.insert(name, QJsonObject {{QStringLiteral("endpoint"), opcEndpoint_},
                                           {QStringLiteral("namespace"), QStringLiteral("urn:voran:test:historian")},
                                           {QStringLiteral("securityMode"), mode},
                                           {QStringLiteral("securityPolicy"), policy}});
}

bool GatewayRig::trustOpcServer(QString& why)
{
    const QString trusted = gatewayPki() + QStringLiteral("/trusted/certs");
    // The server keeps its certificate in the store startOpcUa gave it, so that start must come
    // first.
    const QString own = dir_.filePath(QStringLiteral("server-pki/own/certs/certificate.pem"));
    // QFile::copy doesn't overwrite, so a second call on the same rig fails.
    if (!QDir().mkpath(trusted) || !QFile::copy(own, trusted + QStringLiteral("/test-historian.pem"))) {
        why = QStringLiteral("cannot trust the OPC UA server's certificate ") + own;
        return false;
    }
    return true;
}

QString GatewayRig::gatewayLog() const
{
    QFile log(dir_.filePath(QStringLiteral("gateway.log")));
    // Without keepGatewayLog() no such file is written and the log reads as empty.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool GatewayRig::startGateway(QString& why)
{
    QProcess hash;
    hash.start(launcher(), {QStringLiteral("--hash-token")});
    hash.write(token_.toUtf8());
    // The end of input tells the launcher that the token is complete.
    hash.closeWriteChannel();
    if (!hash.waitForFinished(kStartMs) || hash.exitCode() != 0) {
        why = QStringLiteral("the gateway cannot hash the token: ") + QString::fromUtf8(hash.readAllStandardError());
        return false;
    }
    // Port 0 lets the system pick a free port, which is read back from the port file below.
    QJsonObject listen {{QStringLiteral("host"), QStringLiteral("127.0.0.1")}, {QStringLiteral("port"), 0}};
    if (tls_) {
        // These two files exist only after startPiWebApi has made them.
        listen.insert(QStringLiteral("certificate"), dir_.filePath(QStringLiteral("server.pem")));
        listen.insert(QStringLiteral("key"), dir_.filePath(QStringLiteral("server.key")));
    }
    const QJsonObject settings {
        {QStringLiteral("listen"), listen},
        {QStringLiteral("tokenSha256"), QString::fromUtf8(hash.readAllStandardOutput()).trimmed()},
        {QStringLiteral("timeoutMs"), 20000},
        {QStringLiteral("pi"), piSettings_},
        {QStringLiteral("opc"), opcSettings_}};
    const QString path = dir_.filePath(QStringLiteral("gateway.json"));
    const QString portFile = dir_.filePath(QStringLiteral("gateway.port"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("cannot write the gateway settings");
        return false;
    }
    file.write(QJsonDocument(settings).toJson());
    // The settings must be on disk before the gateway opens them.
    file.close();
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This folder has to match gatewayPki(), which looks for the store in state/pki.
    env.insert(QStringLiteral("STATE_DIRECTORY"), dir_.filePath(QStringLiteral("state")));
    p->setProcessEnvironment(env);
    if (keepLog_)
        p->setStandardErrorFile(dir_.filePath(QStringLiteral("gateway.log")));
    else
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(launcher(), {QStringLiteral("--settings"), path, QStringLiteral("--port-file"), portFile});
    if (!p->waitForStarted(10000)) {
        why = QStringLiteral("the gateway did not start: ") + p->errorString();
        return false;
    }
    // Ownership moves to the list on the next line, so the pointer is taken first.
    QProcess* gateway = p.get();
    processes_.push_back(std::move(p));
    const QDeadlineTimer deadline(kStartMs);
    // The wait of 100 ms serves as the pause between looks at the file and also notices an early
    // exit, which ends the loop before the deadline.
    while (!QFile::exists(portFile) && !deadline.hasExpired() && gateway->state() == QProcess::Running)
        gateway->waitForFinished(100);
    QFile port(portFile);
    gatewayPort_ = port.open(QIODevice::ReadOnly) ? port.readAll().trimmed().toInt() : 0;
    if (gatewayPort_ <= 0)
        why = QStringLiteral("the gateway gave no port");
    return gatewayPort_ > 0;
}

QStringList GatewayRig::piWebApiRequests() const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/standin/requests").arg(piPort_)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(authorityFile()));
    request.setSslConfiguration(tls);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop also ends when the request fails. The body then parses to nothing, so an empty list
    // can mean a failed request as well as none received.
    loop.exec();
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("Items")).toArray())
        out << v.toString();
    reply->deleteLater();
    return out;
}

}  // namespace voran::test
