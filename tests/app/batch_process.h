#pragma once
// One run of the built program in batch mode with its root in VORAN_HOME,
// and the run log it wrote, for the process tests of batch runs.
#include "support/test_env.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>

namespace voran::test {

struct Finished {
    int exitCode = -1;  // -1: the program did not end by itself in time
    QString errors;     // its standard error
};

inline Finished RunBatch(const QString& home, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VORAN_TEST_SIGNAL_AFTER_PERIOD");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORAN_EXE), arguments);
    Finished f;
    if (!p.waitForStarted() || !p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return f;
    f.exitCode = p.exitCode();
    f.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return f;
}

// The day's run log of `task` in the root from the last start of a run on.
inline QString LastRunLog(const QString& home, const QString& task)
{
    const QString text = QString::fromUtf8(
        readFile(home + "LOGBOOK/" + QDate::currentDate().toString("yyyyMMdd") + "_" + task + ".LOG"));
    return text.mid(text.lastIndexOf(task + QStringLiteral(" - Start")));
}

}  // namespace voran::test
