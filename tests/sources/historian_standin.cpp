#include "sources/historian_standin.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

namespace voran::test {

bool StandInHistorian::start(const QJsonObject& fixture, QString& why, const QString& certificate,
                             const QString& key)
{
    stop();
    token_ = fixture.value(QStringLiteral("token")).toString();
    const QString path = dir_.filePath(QStringLiteral("fixture.json"));
    QFile file(path);
    if (!dir_.isValid() || !file.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("cannot write the fixture");
        return false;
    }
    file.write(QJsonDocument(fixture).toJson());
    file.close();
    process_ = std::make_unique<QProcess>();
    process_->setProgram(QStringLiteral(VORAN_STANDIN_EXE));
    QStringList arguments {QStringLiteral("--fixture"), path};
    if (!certificate.isEmpty())
        arguments << QStringLiteral("--tls") << certificate << key;
    process_->setArguments(arguments);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start();
    if (!process_->waitForStarted(10000)) {
        why = QStringLiteral("the stand-in did not start: ") + process_->errorString();
        return false;
    }
    const QDeadlineTimer deadline(15000);
    while (!process_->canReadLine() && !deadline.hasExpired())
        if (!process_->waitForReadyRead(int(deadline.remainingTime())))
            break;
    const QByteArray line = process_->readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        why = QStringLiteral("the stand-in gave no port: ") + QString::fromUtf8(process_->readAllStandardError());
        stop();
        return false;
    }
    port_ = line.mid(5).toInt();
    return port_ > 0;
}

void StandInHistorian::stop()
{
    control_.reset();
    if (process_) {
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(10000);
        }
        process_.reset();
    }
    port_ = 0;
}

gateway::Client& StandInHistorian::control()
{
    if (!control_) {
        gateway::Endpoint e;
        e.port = port_;
        e.token = token_;
        e.timeoutMs = 10000;
        control_ = std::make_unique<gateway::Client>(e);
    }
    return *control_;
}

QJsonArray StandInHistorian::requests()
{
    return control().call(QStringLiteral("standin.requests")).result.value(QStringLiteral("requests")).toArray();
}

QStringList StandInHistorian::operations()
{
    QStringList ops;
    for (const QJsonValue& r : requests()) {
        const QString op = r.toObject().value(QStringLiteral("op")).toString();
        if (op != QLatin1String("hello"))
            ops.append(op);
    }
    return ops;
}

QList<QJsonObject> StandInHistorian::requestsOf(const QString& op)
{
    QList<QJsonObject> found;
    for (const QJsonValue& r : requests())
        if (r.toObject().value(QStringLiteral("op")).toString() == op)
            found.append(r.toObject().value(QStringLiteral("args")).toObject());
    return found;
}

bool StandInHistorian::fault(const QJsonObject& fault)
{
    return control().call(QStringLiteral("standin.fault"), fault).ok;
}

bool StandInHistorian::clear()
{
    return control().call(QStringLiteral("standin.clear")).ok;
}

}  // namespace voran::test
