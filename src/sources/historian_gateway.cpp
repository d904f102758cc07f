/*
 * Turns the text settings of the gateway section into an endpoint and finds the PI API library.
 * Values that are missing or out of range fall back to defaults instead of reporting an error.
 */
#include "sources/historian_gateway.h"

#include "core/config/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace voran {

namespace {

constexpr int kDefaultTimeoutMs = 10000;
constexpr int kMinTimeoutMs = 100;
constexpr int kMaxTimeoutMs = 600000;

QString setting(const char* key)
{
    QString text;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("GATEWAY"), QLatin1String(key), text);
    return text.trimmed();
}

}  // namespace

gateway::Endpoint GatewayEndpoint()
{
    gateway::Endpoint e;
    const QString host = setting("HOST");
    // An empty HOST leaves the default that the Endpoint type brings along.
    if (!host.isEmpty())
        e.host = host;
    bool ok = false;
    const int port = setting("PORT").toInt(&ok);
    e.port = ok && port > 0 && port <= 65535 ? port : 0;
    e.token = setting("TOKEN");
    const int timeout = setting("TIMEOUT").toInt(&ok);
    // A value out of range is replaced, not clamped: 50 gives 10000, not 100.
    e.timeoutMs = ok && timeout >= kMinTimeoutMs && timeout <= kMaxTimeoutMs ? timeout : kDefaultTimeoutMs;
    e.tls = setting("TLS").toInt() != 0;
    e.caFile = setting("CAFILE");
    return e;
}

QString PiApiLibraryName()
{
    const QString name = setting("PIAPI");
    return name.isEmpty() ? QStringLiteral("libvoran_piapi.so") : name;
}

QString PiApiLibraryFile(const QString& name)
{
    // applicationDirPath needs an application object; without one the name is returned as it
    // stands.
    if (name.contains(QLatin1Char('/')) || QCoreApplication::instance() == nullptr)
        return name;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    return QFileInfo::exists(beside) ? beside : name;
}

}  // namespace voran
