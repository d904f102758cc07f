// The end of the program: a batch run leaves no database connection in use,
// and a program that returns from main after a run, without the program's
// shutdown, ends cleanly whatever it still holds.
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The defaults stand for a run that did not finish: a timeout leaves normal false, exitCode -1 and
// errors empty.
struct Ended {
    bool normal = false;
    int exitCode = -1;
    QString errors;
};

// Runs the program on a copy of the test's own environment, so the two variables set here do not
// reach the test process.
Ended runToEnd(const QString& program, const QString& home, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORAN_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Ended e;
    // After two minutes the early return destroys the QProcess, which kills the program if it is
    // still running.
    if (!p.waitForFinished(120000))
        return e;
    e.normal = p.exitStatus() == QProcess::NormalExit;
    e.exitCode = p.exitCode();
    e.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return e;
}

QString rootWithExample(const QString& folder)
{
    const QString home = test::freshFolder(folder);
    QDir().mkpath(home + "TASK");
    // A failed copy is only recorded, because ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(QFile::copy(test::sourceDir() + "examples/MASSBAL.BDT", home + "TASK/MASSBAL.BDT"));
    return home;
}

}  // namespace

TEST(ProgramEnd, ABatchRunLeavesNoConnectionInUse)
{
    const QString home = rootWithExample("end-batch");
    const Ended run = runToEnd(QStringLiteral(VORAN_EXE), home,
                               {"/A=AC", "/tN=" + home + "TASK/MASSBAL.BDT", "/d1=01.01.2024", "/nI", "/nE"});
    ASSERT_TRUE(run.normal);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Qt reports a connection removed while in use as a warning on standard error, which leaves
    // the exit code unchanged, so the text is searched too.
    EXPECT_FALSE(run.errors.contains("QSql")) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("still in use")) << run.errors.toStdString();
}

TEST(ProgramEnd, ReturningFromMainWithoutShutdownEndsCleanly)
{
    const QString home = rootWithExample("end-without-shutdown");
    const Ended run = runToEnd(QStringLiteral(VORAN_END_WITHOUT_SHUTDOWN_EXE), home, {home + "TASK/MASSBAL.BDT"});
    // A crash in the destructors that run after main shows up here as an abnormal exit.
    ASSERT_TRUE(run.normal) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("still in use")) << run.errors.toStdString();
}
