#pragma once
// The program names its day logs ("yyyyMMdd_MASSBAL.LOG", "yyyyMMdd_DEBUG.LOG",
// "yyyyMMdd.USR") by the day it starts writing them. A test that reads one
// after a run finds it among the logs of yesterday and today, so that a run
// that crosses midnight still finds the log it wrote.

#include <QString>
#include <QStringList>

namespace voran::test {

// The day logs "yyyyMMdd" + `tail` in the folder (ending with "/") dated
// yesterday or today, oldest first.
QStringList dayLogs(const QString& folder, const QString& tail);
// Their bytes and their text, one after the other (empty when there is none).
QByteArray dayLogBytes(const QString& folder, const QString& tail);
QString dayLogText(const QString& folder, const QString& tail);
// The one such log; fails the test, naming what it found, when there is none
// or there are several.
QString dayLog(const QString& folder, const QString& tail);
// Removes them, so that the next run starts a log of its own.
void removeDayLogs(const QString& folder, const QString& tail);

}  // namespace voran::test
