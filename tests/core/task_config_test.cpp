#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class TaskConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        gAppState = AppState {};
        dir = test::freshFolder(QStringLiteral("task"));
        gCfg = TypeCFG {};
        SetConfigDefaults();
        gCfg.IterMax = 10;
        gCfg.FNode = 5;
        gProgramCfg = gCfg;
        test::recorder().clear();
    }
    QString file(const char* name, const QByteArray& text)
    {
        const QString path = dir + QString::fromLatin1(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QString dir;
};

TEST_F(TaskConfig, ATaskNeverInheritsTheSettingsOfTheTaskBefore)
{
    const QString a = file("A.CFG", "[SOLVER]\r\nITERMAX=40\r\n[SIZES]\r\nFNODE=9\r\n[EXPORT]\r\nPREF=AX\r\n");
    const QString b = file("B.CFG", "[SOLVER]\r\nQXB=0.002\r\n");
    ASSERT_TRUE(ReadTaskConfig(a));
    EXPECT_EQ(gSolverLimits.IterMax, 40);
    EXPECT_EQ(gTaskSizes.FNode, 9);
    EXPECT_EQ(gTaskData.ExportPrefix, QStringLiteral("AX"));
    ASSERT_TRUE(ReadTaskConfig(b));
    EXPECT_EQ(gSolverLimits.IterMax, 10);
    EXPECT_DOUBLE_EQ(gSolverLimits.QXB, 0.002);
    EXPECT_EQ(gTaskSizes.FNode, 5);
    EXPECT_TRUE(gTaskData.ExportPrefix.isEmpty());
    EXPECT_TRUE(gCfg.ExportPrefix.isEmpty());
}

// PIVOT and STEP are read with the other solver keys, a task without them
// takes the program's order and step (the order that fills less, the
// elimination's step), and saving the task's settings neither writes nor
// drops them.
TEST_F(TaskConfig, PivotOrderAndStepAreReadAndKeptAsTheyStand)
{
    const struct {
        const char* key;
        int SolverLimits::*field;
        int withoutKey;
    } keys[] = {{"PIVOT", &SolverLimits::Pivot, 2}, {"STEP", &SolverLimits::Step, 1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        const QByteArray line = QByteArray(k.key) + "=1\r\n";
        const QString set = file("S.CFG", "[SOLVER]\r\nITERMAX=12\r\n" + line);
        const QString plain = file("P.CFG", "[SOLVER]\r\nITERMAX=12\r\n");
        ASSERT_TRUE(ReadTaskConfig(set));
        EXPECT_EQ(gSolverLimits.*k.field, 1);
        ASSERT_TRUE(WriteTaskConfig(set));
        EXPECT_TRUE(test::readFile(set).contains(line));
        ASSERT_TRUE(ReadTaskConfig(plain));
        EXPECT_EQ(gSolverLimits.*k.field, k.withoutKey);
        ASSERT_TRUE(WriteTaskConfig(plain));
        EXPECT_FALSE(test::readFile(plain).contains(k.key));
    }
}

TEST_F(TaskConfig, SavingCorrectsTheLimitsAndUsesProgramSizesForZeroSizes)
{
    const QString path = dir + QStringLiteral("S.CFG");
    CopyGlobalSettingsToTask();
    gSolverLimits.IterMax = 0;
    gSolverLimits.SQPD = 7;
    gSolverLimits.StatusMax = -1;
    gSolverLimits.QXB = 0;
    gTaskSizes = TaskSizes {};
    gTaskData.ExportPrefix = QStringLiteral("PX");
    ASSERT_TRUE(WriteTaskConfig(path));
    EXPECT_EQ(gSolverLimits.IterMax, 1);
    EXPECT_EQ(gSolverLimits.SQPD, 1);
    EXPECT_EQ(gSolverLimits.StatusMax, 0);
    IniDocument doc;
    ASSERT_TRUE(doc.load(path));
    EXPECT_EQ(doc.value(QStringLiteral("SOLVER"), QStringLiteral("ITERMAX")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(QStringLiteral("SOLVER"), QStringLiteral("QXB")), QStringLiteral(".001"));
    EXPECT_EQ(doc.value(QStringLiteral("SIZES"), QStringLiteral("FNODE")), QStringLiteral("5"));
    EXPECT_EQ(doc.value(QStringLiteral("EXPORT"), QStringLiteral("PREF")), QStringLiteral("PX"));
    EXPECT_TRUE(test::readFile(path).contains("PREF=PX \r\n"));
    EXPECT_TRUE(test::readFile(path).contains("DTB= \r\n"));

    // Read back, the task has what was saved.
    gSolverLimits = SolverLimits {};
    ASSERT_TRUE(ReadTaskConfig(path));
    EXPECT_EQ(gSolverLimits.IterMax, 1);
    EXPECT_EQ(gTaskData.ExportPrefix, QStringLiteral("PX"));
}

TEST_F(TaskConfig, CreateGivesTheTaskTheProgramSettings)
{
    gCfg.IterMax = 77;  // left over from a task opened before
    const QString path = dir + QStringLiteral("NEW.CFG");
    ASSERT_TRUE(CreateTaskConfig(path));
    EXPECT_EQ(gSolverLimits.IterMax, 10);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(TaskConfig, WhatIfSectionMayBeMissing)
{
    const QString path = file("Q.CFG", "[SOLVER]\r\nITERMAX=4\r\n");
    QString database = QStringLiteral("old");
    QString variants = QStringLiteral("old");
    EXPECT_TRUE(ReadQirSection(path, database, variants));
    EXPECT_TRUE(database.isEmpty());
    EXPECT_TRUE(variants.isEmpty());
    ASSERT_TRUE(WriteQirSection(path, QStringLiteral("W.DB"), QStringLiteral("1,2")));
    EXPECT_TRUE(ReadQirSection(path, database, variants));
    EXPECT_EQ(database, QStringLiteral("W.DB"));
    EXPECT_EQ(variants, QStringLiteral("1,2"));
}

}  // namespace
}  // namespace voran
