#include "taskfile/task_family.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "history/history_db.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_builders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

void Touch(const QString& folder, const QString& name, const QByteArray& content = "x")
{
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList Files(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    return names;
}

TEST(TaskFamily, DeleteRemovesTheWholeFamilyAndNothingElse)
{
    const QString folder = test::freshFolder(QStringLiteral("family_delete"));
    for (const char* name : {"PLANT.BDT", "PLANT.CFG", "PLANT.DB", "PLANT.TXT", "PLANT.BAK", "PLANT.IMP",
                             "PLANT.GRT", "PLANT.116", "PLANT.RES", "PLANT.xlsx", "PLANT@V.DB", "PLANT@V3.EXP",
                             "PLANT@V3.BDT", "PLANT@W.DB", "PLANT@MC.DAT", "PLANT@S1.DAT", "PLANT@S1.CFG",
                             "PLANTX.BDT", "OTHER.BDT", "REPORT.RES"})
        Touch(folder, QString::fromLatin1(name));
    DeleteTaskFamily(folder, QStringLiteral("plant"));
    EXPECT_EQ(Files(folder), (QStringList {QStringLiteral("OTHER.BDT"), QStringLiteral("PLANTX.BDT"),
                                           QStringLiteral("REPORT.RES")}));
}

TEST(TaskFamily, DeleteOfAnAtNameDeletesOnlyItsOwnFiles)
{
    const QString folder = test::freshFolder(QStringLiteral("family_at"));
    for (const char* name : {"PLANT.BDT", "PLANT@V3.BDT", "PLANT@V3.EXP", "PLANT@S1.DAT"})
        Touch(folder, QString::fromLatin1(name));
    DeleteTaskFamily(folder, QStringLiteral("PLANT@V3"));
    EXPECT_EQ(Files(folder), (QStringList {QStringLiteral("PLANT.BDT"), QStringLiteral("PLANT@S1.DAT")}));
}

TEST(TaskFamily, ReservedStemsAreNeverDeleted)
{
    const QString folder = test::freshFolder(QStringLiteral("family_reserved"));
    Touch(folder, QStringLiteral("REPORT.BDT"));
    Touch(folder, QStringLiteral("REPORT.CFG"));
    test::recorder().clear();
    DeleteTaskFamily(folder, QStringLiteral("REPORT"));
    EXPECT_EQ(Files(folder).size(), 2);
    EXPECT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(IsReservedFamilyStem(QStringLiteral("voran@S1.cfg")));
    EXPECT_TRUE(IsReservedFamilyStem(QStringLiteral("@V.DB")));
    EXPECT_FALSE(IsReservedFamilyStem(QStringLiteral("PLANT@V.DB")));
}

TEST(TaskFamily, CopiesTakeTheNewNameAndKeepTheirTail)
{
    const QString from = test::freshFolder(QStringLiteral("family_from"));
    const QString to = test::freshFolder(QStringLiteral("family_to"));
    for (const char* name : {"OLD@V3.EXP", "OLD@V.DB", "OLD.xlsx", "OLD.XLSX1", "OLD.TXT"})
        Touch(from, QString::fromLatin1(name), name);
    gTaskFile.Folder = to;
    gTaskFile.Name = QStringLiteral("NEW");
    CopyTaskFilesByPattern(from, QStringLiteral("OLD@V*.*"));
    CopyTaskFilesByPattern(from, QStringLiteral("OLD.XLS*"));
    CopyFamilyFile(from, QStringLiteral("OLD"), QStringLiteral(".TXT"), QString());
    CopyFamilyFile(from, QStringLiteral("OLD"), QStringLiteral(".CFG"), QString());  // missing: nothing
    EXPECT_EQ(Files(to), (QStringList {QStringLiteral("NEW.TXT"), QStringLiteral("NEW.XLSX1"),
                                       QStringLiteral("NEW.xlsx"), QStringLiteral("NEW@V.DB"),
                                       QStringLiteral("NEW@V3.EXP")}));
    EXPECT_EQ(test::readFile(to + QStringLiteral("NEW@V3.EXP")), QByteArray("OLD@V3.EXP"));
}

TEST(TaskFamily, BackupFileWritesBesideTheFile)
{
    const QString folder = test::freshFolder(QStringLiteral("family_backup"));
    Touch(folder, QStringLiteral("PLANT.BDT"), "task");
    Touch(folder, QStringLiteral("PLANT.BAK"), "old backup");
    EXPECT_TRUE(BackupFile(folder + QStringLiteral("PLANT.BDT")));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("PLANT.BAK")), QByteArray("task"));
    EXPECT_TRUE(BackupFile(folder + QStringLiteral("PLANT.BDT"), QStringLiteral(".OLD")));
    EXPECT_FALSE(BackupFile(folder + QStringLiteral("MISSING.BDT")));
}

TEST(TaskFamily, SimulationCases)
{
    struct Case {
        const char* name;
        int number;
    };
    for (const Case& c : {Case {"PLANT@S3", 3}, Case {"PLANT@S", -1}, Case {"PLANT@SX", -1},
                          Case {"PLANT@S12.DAT", 12}, Case {"PLANT.DAT", -1}})
        EXPECT_EQ(IsSimulationCaseName(QString::fromLatin1(c.name)), c.number) << c.name;

    const QString folder = test::freshFolder(QStringLiteral("family_cases"));
    for (const char* name : {"PLANT@S5.DAT", "PLANT@S2.DAT", "PLANT@S7.DAT", "PLANT@S12.DAT", "PLANT@S4.CFG"})
        Touch(folder, QString::fromLatin1(name));
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    int first = 0, last = 0;
    ASSERT_TRUE(GetSimulationCaseRange(QStringLiteral(".DAT"), first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 7);
    EXPECT_FALSE(GetSimulationCaseRange(QStringLiteral(".RES"), first, last));
    EXPECT_EQ(SimulationCaseFile(4), folder + QStringLiteral("PLANT@S4.CFG"));

    // Case settings: a missing file is created with both keys empty.
    QString value = QStringLiteral("stale");
    GetSimulationCaseValue(9, QStringLiteral("INPUT"), value);
    EXPECT_TRUE(value.isEmpty());
    const QString settings = QString::fromUtf8(test::readFile(SimulationCaseFile(9)));
    EXPECT_TRUE(settings.contains(QStringLiteral("[SIMUL]")));
    EXPECT_TRUE(settings.contains(QStringLiteral("OUTPUT")));
    SetSimulationCaseValue(9, QStringLiteral("OUTPUT"), QStringLiteral("RESULT.DAT"));
    GetSimulationCaseValue(9, QStringLiteral("OUTPUT"), value);
    EXPECT_EQ(value, QStringLiteral("RESULT.DAT"));
}

TEST(TaskFamily, HistoryDatabaseOfTheTask)
{
    const QString folder = test::freshFolder(QStringLiteral("family_history"));
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    QString task;
    EXPECT_FALSE(HistoryDbExists(task));
    EXPECT_EQ(task, QStringLiteral("PLANT"));
    Touch(folder, QStringLiteral("PLANT.DB"));
    EXPECT_TRUE(HistoryDbExists());
    EXPECT_EQ(GetHistoryDbName(), QStringLiteral("PLANT.DB"));
}

TEST(TaskFamily, TaskCopiesAreWrittenAsTheTask)
{
    const QString folder = test::freshFolder(QStringLiteral("family_copy"));
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    test::BuildMassBalanceExample();
    gTask.Variant.Id = 3;
    EXPECT_TRUE(WriteTaskCopy(QStringLiteral("@V3")));
    EXPECT_EQ(gTask.Variant.Id, 3);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PLANT@V3.BDT")));
    DeleteTaskCopy(QStringLiteral("@V3"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLANT@V3.BDT")));
    EXPECT_FALSE(WriteTaskCopy(QString()));
}

TEST(RecentTasks, KeepsOrderAndCapacity)
{
    const QString folder = test::freshFolder(QStringLiteral("recent"));
    const QString list = folder + QStringLiteral("VORAN.TSK");
    InitRecentTasks(6);
    for (int i = 1; i <= 7; ++i) {
        Touch(folder, QStringLiteral("T%1.BDT").arg(i));
        ASSERT_TRUE(PrevRuns_Add(folder, QStringLiteral("T%1.BDT").arg(i)));
    }
    EXPECT_EQ(gRecent.Count, 6);
    EXPECT_EQ(gRecent.Names.mid(0, 6), (QStringList {"T7.BDT", "T6.BDT", "T5.BDT", "T4.BDT", "T3.BDT", "T2.BDT"}));
    // A task already third moves to the top; the others keep their order.
    PrevRuns_Add(folder, QStringLiteral("T5.BDT"));
    EXPECT_EQ(gRecent.Names.mid(0, 6), (QStringList {"T5.BDT", "T7.BDT", "T6.BDT", "T4.BDT", "T3.BDT", "T2.BDT"}));
    // The same task in another letter case is the same entry.
    PrevRuns_Add(folder.toUpper(), QStringLiteral("t4.bdt"));
    EXPECT_EQ(gRecent.Count, 6);
    EXPECT_EQ(gRecent.Names.at(0), QStringLiteral("t4.bdt"));
    EXPECT_EQ(gRecent.Names.at(4), QStringLiteral("T3.BDT"));

    WriteRecentTasks(list);
    const QStringList lines = QString::fromUtf8(test::readFile(list)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), folder.toUpper() + QStringLiteral("t4.bdt"));
    EXPECT_EQ(RecentTasksMenuCaptions().size(), 5);
    EXPECT_TRUE(RecentTasksMenuCaptions().first().startsWith(QStringLiteral("&1 ")));

    // A deleted task vanishes without a gap.
    QFile::remove(folder + QStringLiteral("T5.BDT"));
    LoadRecentTasks(list);
    EXPECT_EQ(gRecent.Count, 5);
    EXPECT_EQ(gRecent.Names.at(1), QStringLiteral("T7.BDT"));
}

TEST(RecentTasks, LoadingTheConfigurationResizesTheList)
{
    InstallRecentTasksReset();
    InitRecentTasks(6);
    PrevRuns_Add(QStringLiteral("/t/"), QStringLiteral("A.BDT"));
    gCfg.PrevMax = 3;
    ResetRecentTasks();
    EXPECT_EQ(gRecent.Count, 0);
    EXPECT_EQ(RecentTasksCapacity(), 3);
    EXPECT_EQ(gRecent.Names.size(), 4);
    gCfg.PrevMax = 6;
    ResetRecentTasks();
}

TEST(RecentTasks, EmptyFirstLineGivesAnEmptyList)
{
    const QString folder = test::freshFolder(QStringLiteral("recent_empty"));
    Touch(folder, QStringLiteral("A.BDT"));
    Touch(folder, QStringLiteral("VORAN.TSK"), "\r\n" + (folder + QStringLiteral("A.BDT")).toUtf8() + "\r\n");
    InitRecentTasks(6);
    LoadRecentTasks(folder + QStringLiteral("VORAN.TSK"));
    EXPECT_EQ(gRecent.Count, 0);
    LoadRecentTasks(folder + QStringLiteral("MISSING.TSK"));
    EXPECT_EQ(gRecent.Count, 0);
}

}  // namespace
}  // namespace voran
