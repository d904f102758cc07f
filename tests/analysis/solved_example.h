#pragma once
// The mass-balance example solved for the analyses of its solution, and the
// lines of the report files they write.
//
// Streams of the example: FEED 101.2 +-2, TOA 59.4 +-1.5, TOB 40, FROMA
// 60.7 +-1.5, FROMB 40, PRODUCT 99.6 +-2 (t/h). The fixture measures TOB and
// FROMB too (+-1.5), so that every stream takes part in the redundancy.

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace voran::test {

enum ExampleStream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };

// The lines of a report; every line must end with CR LF.
inline QStringList reportLines(const QString& path)
{
    QString text = QString::fromUtf8(readFile(path));
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n"))) << "every line ends with CR LF";
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class SolvedExample : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = freshFolder(QStringLiteral("analysis"));
        ASSERT_TRUE(loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        gAppState = AppState {};
        gSilentRun = true;
        for (ExampleStream s : {TOB, FROMB}) {
            gTask.Streams.Type[s] = QStringLiteral("M");
            gTask.Streams.MaxError[s] = 1.5;
        }
        recorder().clear();
    }
    void TearDown() override
    {
        gAppState = AppState {};
        gSilentRun = false;
    }

    // Solves the task and makes its solved copy current, as the callers of
    // the analyses do.
    void solve(double level = 0.001)
    {
        ASSERT_EQ(RunBase(), 0);
        ASSERT_TRUE(RunSolved());
        gTask = gTaskSolvedInternal;
        gSolver.GrossErrorLevel = level;
        recorder().clear();
    }
    void unmeasure(ExampleStream s)
    {
        gTask.Streams.Type[s] = QStringLiteral("N");
        gTask.Streams.MaxError[s] = 0;
    }
    QString report(const char* name = "REPORT.GER") const { return folder_ + QLatin1String(name); }

    QString folder_;
};

}  // namespace voran::test
