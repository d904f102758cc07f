#include "support/day_logs.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace voran::test {

QStringList dayLogs(const QString& folder, const QString& tail)
{
    const QDate today = QDate::currentDate();
    QStringList logs;
    for (const QDate& day : {today.addDays(-1), today}) {
        const QString path = folder + day.toString(QStringLiteral("yyyyMMdd")) + tail;
        if (QFileInfo::exists(path))
            logs << path;
    }
    return logs;
}

QByteArray dayLogBytes(const QString& folder, const QString& tail)
{
    QByteArray bytes;
    for (const QString& log : dayLogs(folder, tail))
        bytes += readFile(log);
    return bytes;
}

QString dayLogText(const QString& folder, const QString& tail)
{
    return QString::fromUtf8(dayLogBytes(folder, tail));
}

QString dayLog(const QString& folder, const QString& tail)
{
    const QStringList logs = dayLogs(folder, tail);
    if (logs.size() != 1)
        ADD_FAILURE() << "Expected one day log yyyyMMdd" << tail.toStdString() << " of yesterday or today in "
                      << folder.toStdString() << ", found " << logs.size() << ": "
                      << logs.join(QStringLiteral(", ")).toStdString();
    return logs.value(logs.size() - 1);
}

void removeDayLogs(const QString& folder, const QString& tail)
{
    for (const QString& log : dayLogs(folder, tail))
        QFile::remove(log);
}

}  // namespace voran::test
