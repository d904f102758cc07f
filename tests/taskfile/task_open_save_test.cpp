#include "taskfile/task_open.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "exchange/pending_tables.h"
#include "exchange/source_tag_lists.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_compare.h"
#include "taskfile/task_delete.h"
#include "taskfile/task_file.h"
#include "taskfile/task_save.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

class TaskOpenSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("tasks"));
        gFolders.Conf = test::freshFolder(QStringLiteral("conf"));
        gFolders.Task = folder;
        gAppState = AppState {};
        InitRecentTasks(6);
        test::recorder().clear();
        test::recorder().modalHandlers.clear();
    }
    void Put(const QString& name, const QByteArray& bytes = "x")
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void PutExample(const char* example, const QString& name)
    {
        Put(name, test::readFile(test::sourceDir() + QStringLiteral("examples/") + QString::fromLatin1(example)));
    }
    bool Open(const QString& name)
    {
        gTaskFile.Folder = folder;
        gTaskFile.Name = name;
        return OpenTask();
    }
    // The file dialog answers with a task name in the folder.
    void DialogChooses(const QString& name, bool option = false)
    {
        test::recorder().onModal(QStringLiteral("frmLoad"), [this, name, option] {
            gTaskFile.Folder = folder;
            gTaskFile.Name = name;
            gTaskFile.DialogResult = true;
            gTaskFile.OptionFlag = option;
        });
    }
    QString folder;
};

TEST_F(TaskOpenSave, ExamplesOpenAsTheCurrentTask)
{
    for (const char* example : {"MASSBAL.BDT", "STEAM.BDT", "FURNACE.BDT"}) {
        PutExample(example, QStringLiteral("PLANT.BDT"));
        QFile::remove(folder + QStringLiteral("PLANT.CFG"));
        ASSERT_TRUE(Open(QStringLiteral("PLANT"))) << example;
        EXPECT_EQ(gTask.Nodes.Id[0], QStringLiteral("ENVIRON"));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PLANT.CFG"))) << example;
        EXPECT_TRUE(test::recorder().shown.empty()) << example;
    }
}

TEST_F(TaskOpenSave, OpeningSetsTheStartOfTheLastBalancingPeriod)
{
    // The examples' last import ends and their periods (1440 and 60 minutes).
    const struct {
        const char* example;
        const char* start;
    } cases[] = {
        {"MASSBAL.BDT", "01.01.2024 06:00"},
        {"STEAM.BDT", "15.03.2024 12:00"},
        {"FURNACE.BDT", "01.06.2024 07:00"},
    };
    for (const auto& c : cases) {
        PutExample(c.example, QStringLiteral("PLANT.BDT"));
        gTask.BalanceStart = QStringLiteral("stale");
        ASSERT_TRUE(Open(QStringLiteral("PLANT"))) << c.example;
        EXPECT_EQ(gTask.BalanceStart, QString::fromLatin1(c.start)) << c.example;
    }

    // Without a last import there is no period start either.
    QByteArray bytes = test::readFile(test::sourceDir() + QStringLiteral("examples/MASSBAL.BDT"));
    bytes.replace("\"02.01.2024 06:00\"", "\"\"");
    Put(QStringLiteral("EMPTY.BDT"), bytes);
    gTask.BalanceStart = QStringLiteral("stale");
    ASSERT_TRUE(Open(QStringLiteral("EMPTY")));
    EXPECT_TRUE(gTask.BalanceEnd.isEmpty());
    EXPECT_EQ(gTask.BalanceStart, FormatPrevIntervalTime(QString()));
    EXPECT_TRUE(gTask.BalanceStart.isEmpty());
}

TEST_F(TaskOpenSave, OpeningATaskEmptiesTheTagCache)
{
    SourceTagCacheEntry loaded;
    loaded.Loaded = -1;
    loaded.Tags = {{QStringLiteral("TI1")}, {QStringLiteral("TI2")}};
    loaded.SourceId = QStringLiteral("S1");
    gTagCache = {SourceTagCacheEntry {}, loaded};
    PutExample("MASSBAL.BDT", QStringLiteral("PLANT.BDT"));
    ASSERT_TRUE(Open(QStringLiteral("PLANT")));
    ASSERT_EQ(gTagCache.size(), 1);
    EXPECT_EQ(gTagCache[0].Loaded, 0);
    EXPECT_TRUE(IsRowTableEmpty(gTagCache[0].Tags));
}

TEST_F(TaskOpenSave, FailedOpeningKeepsTheTaskAndItsSettings)
{
    PutExample("STEAM.BDT", QStringLiteral("GOOD.BDT"));
    ASSERT_TRUE(Open(QStringLiteral("GOOD")));
    const TaskModel before = gTask;
    const TypeCFG cfgBefore = gCfg;

    // Missing task file.
    EXPECT_FALSE(Open(QStringLiteral("MISSING")));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown.back().text.endsWith(folder + QStringLiteral("MISSING.BDT")));

    // A damaged copy with its own configuration: the section is named.
    QByteArray damaged = test::readFile(folder + QStringLiteral("GOOD.BDT"));
    damaged.truncate(damaged.indexOf("[NODES]") - 20);
    Put(QStringLiteral("BAD.BDT"), damaged);
    Put(QStringLiteral("BAD.CFG"), "[SOLVER]\r\nITERMAX= 77\r\n");
    EXPECT_FALSE(Open(QStringLiteral("BAD")));
    EXPECT_TRUE(test::recorder().shown.back().text.startsWith(QStringLiteral("[STREAMS]:\n")));

    // Versions too old to read.
    Put(QStringLiteral("OLD.BDT"), "\"5.1.0\"\r\n[TITLE]\r\n\"x\"\r\n");
    const int beeps = test::recorder().beeps;
    EXPECT_FALSE(Open(QStringLiteral("OLD")));
    EXPECT_GT(test::recorder().beeps, beeps);
    EXPECT_TRUE(test::recorder().shown.back().text.startsWith(
        QStringLiteral("The task file's version 5.1.0 is not one this program reads. This program reads task files "
                       "of versions 7.0.0 to ")))
        << test::recorder().shown.back().text.toStdString();

    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(gCfg == cfgBefore);
}

TEST_F(TaskOpenSave, UnattendedFailuresAreReportedWithoutBoxes)
{
    gAppState.LibraryMode = true;
    EXPECT_FALSE(Open(QStringLiteral("MISSING")));
    // In library mode the message goes to the run log, not to a box.
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(TaskOpenSave, SaveWritesTaskConfigurationAndRecentList)
{
    test::BuildMassBalanceExample();
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    Put(QStringLiteral("PLANT.GRT"));
    gTask.DeletedVariables.append(DeletedVariable {QStringLiteral("S"), 3, 0});
    ASSERT_TRUE(SaveTask());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PLANT.BDT")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PLANT.CFG")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLANT.GRT")));
    EXPECT_EQ(test::readFile(gFolders.Conf + QStringLiteral("VORAN.TSK")),
              (folder + QStringLiteral("PLANT.BDT\r\n")).toUtf8());
    // Without history and variants databases the deletions are done.
    EXPECT_EQ(UpperBound(gTask.DeletedVariables), 0);
}

TEST_F(TaskOpenSave, FailedSaveStopsAndKeepsTheRemovedVariables)
{
    test::BuildMassBalanceExample();
    gTaskFile.Folder = folder + QStringLiteral("NOWHERE/");
    gTaskFile.Name = QStringLiteral("PLANT");
    gTask.DeletedVariables.append(DeletedVariable {QStringLiteral("S"), 3, 0});
    EXPECT_FALSE(SaveTask());
    EXPECT_EQ(UpperBound(gTask.DeletedVariables), 1);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    // The box names the file and says why.
    const QString path = gTaskFile.Folder + QStringLiteral("PLANT.BDT");
    EXPECT_EQ(test::recorder().shown[0].text, TaskText(9425).arg(path) + QStringLiteral("\n") + gTaskWriteFailure);
    EXPECT_TRUE(gTaskWriteFailure.startsWith(TaskText(9424) + QLatin1Char(' '))) << gTaskWriteFailure.toStdString();
    EXPECT_FALSE(QFile::exists(gFolders.Conf + QStringLiteral("VORAN.TSK")));
}

TEST_F(TaskOpenSave, AVariantChosenForACalculationNeverBlocksTheSave)
{
    test::BuildMassBalanceExample();
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    gTask.Variant.Id = 3;
    gTask.Variant.Description = QStringLiteral("Winter");
    ASSERT_TRUE(SaveTask());
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("PLANT.BDT")));
}

QList<TaskRefresh>& refreshes()
{
    static QList<TaskRefresh> list;
    return list;
}

TEST_F(TaskOpenSave, SaveAsCopiesTheFamilyUnderTheNewName)
{
    refreshes().clear();
    SetTaskRefreshHandler([](TaskRefresh what) { refreshes().append(what); });
    PutExample("MASSBAL.BDT", QStringLiteral("OLD.BDT"));
    for (const char* name : {"OLD.CFG", "OLD.TXT", "OLD.xlsx", "OLD@V.DB", "OLD@V3.EXP", "OLD@S1.DAT", "OLD.RES",
                             "OLD.BAK"})
        Put(QString::fromLatin1(name), name);
    ASSERT_TRUE(Open(QStringLiteral("OLD")));
    DialogChooses(QStringLiteral("NEW"));
    test::recorder().scriptAnswer(MsgAnswer::Yes);  // copy the variants
    ASSERT_TRUE(SaveTaskAs());
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("NEW"));
    for (const char* name : {"NEW.BDT", "NEW.CFG", "NEW.TXT", "NEW.xlsx", "NEW@V.DB", "NEW@V3.EXP", "NEW@S1.DAT"})
        EXPECT_TRUE(QFile::exists(folder + QString::fromLatin1(name))) << name;
    for (const char* name : {"NEW.RES", "NEW.BAK"})
        EXPECT_FALSE(QFile::exists(folder + QString::fromLatin1(name))) << name;
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("OLD@V.DB")));
    EXPECT_FALSE(gAppState.TaskModified);
    // The menus and the caption are shown again once, after the save.
    EXPECT_EQ(refreshes(), QList<TaskRefresh> {TaskRefresh::SavedAs});
    SetTaskRefreshHandler(nullptr);
}

TEST_F(TaskOpenSave, SaveAsOntoItselfDeletesNothing)
{
    PutExample("MASSBAL.BDT", QStringLiteral("PLANT.BDT"));
    for (const char* name : {"PLANT@V.DB", "PLANT@W.DB", "PLANT.DB"})
        Put(QString::fromLatin1(name), name);
    ASSERT_TRUE(Open(QStringLiteral("PLANT")));
    DialogChooses(QStringLiteral("PLANT"), true);
    test::recorder().scriptAnswer(MsgAnswer::Yes);  // save it again under the same name
    test::recorder().scriptAnswer(MsgAnswer::No);   // would be the variants question
    test::recorder().scriptAnswer(MsgAnswer::No);   // would be the history question
    ASSERT_TRUE(SaveTaskAs());
    for (const char* name : {"PLANT@V.DB", "PLANT@W.DB", "PLANT.DB", "PLANT.BAK"})
        EXPECT_TRUE(QFile::exists(folder + QString::fromLatin1(name))) << name;
}

TEST_F(TaskOpenSave, SaveAsOverAnotherTaskReplacesItsFamily)
{
    PutExample("MASSBAL.BDT", QStringLiteral("MINE.BDT"));
    PutExample("STEAM.BDT", QStringLiteral("OTHER.BDT"));
    Put(QStringLiteral("OTHER.TXT"));
    Put(QStringLiteral("REPORT.RES"));
    ASSERT_TRUE(Open(QStringLiteral("MINE")));
    DialogChooses(QStringLiteral("OTHER"));
    test::recorder().scriptAnswer(MsgAnswer::No);  // keep the other task
    EXPECT_FALSE(SaveTaskAs());
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("MINE"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("OTHER.TXT")));

    test::recorder().scriptAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(SaveTaskAs());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("OTHER.TXT")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("REPORT.RES")));
    ASSERT_TRUE(ReadTaskFile(folder + QStringLiteral("OTHER.BDT")));
    EXPECT_EQ(gTask.Title, QStringLiteral("Mass balance: splitter and mixer"));
}

TEST(TaskDialogs, NewItemNames)
{
    test::BuildMassBalanceExample();
    gTask.Streams.Name[1] = QStringLiteral("S1");
    gTask.Streams.Name[2] = QStringLiteral("S3");
    test::recorder().modalHandlers.clear();
    test::recorder().modalsShown.clear();
    test::recorder().onModal(QStringLiteral("frmName"), [] {});
    EXPECT_TRUE(CheckNewItemName(NameList::S, -1, QString()));
    EXPECT_EQ(gNameDialog.Name, QStringLiteral("S2"));
    EXPECT_EQ(gNameDialog.Item, 7);
    EXPECT_EQ(gNameDialog.KindCode, QStringLiteral("S"));

    const int beeps = test::recorder().beeps;
    EXPECT_FALSE(CheckNewItemName(NameList::T, -1, QString()));
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(test::recorder().modalsShown, QStringList {QStringLiteral("frmName")});
}

TEST(TaskDialogs, EditorsFollowTheirModes)
{
    test::BuildMassBalanceExample();
    test::recorder().modalHandlers.clear();
    test::recorder().modalsShown.clear();
    EXPECT_FALSE(EditExchanger(QStringLiteral("E"), 1, GuiModeViewOnly));
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());

    // The general mode marks the node balancing before the editor opens: a
    // cancelled editor leaves the mark.
    gTask.Nodes.Balancing[2] = 0;
    int seen = -1;
    test::recorder().onModal(QStringLiteral("frmNode"), [&] {
        seen = gTask.Nodes.Balancing[2];
        gCancelled = true;
    });
    EXPECT_FALSE(EditNode(QStringLiteral("Node"), 2, GuiModeFull));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(gTask.Nodes.Balancing[2], 1);
    gTask.Nodes.Balancing[2] = 0;
    EXPECT_FALSE(EditNode(QStringLiteral("Node"), 2, GuiModeNodes));
    EXPECT_EQ(gTask.Nodes.Balancing[2], 0);
    test::recorder().onModal(QStringLiteral("frmNode"), [] {});
    EXPECT_TRUE(EditNode(QStringLiteral("Node"), 2, GuiModeFull));
    EXPECT_EQ(gTask.Nodes.Balancing[2], 1);
    EXPECT_EQ(gEdit.Description, QStringLiteral("Process line A"));
}

TEST(TaskDialogs, QuestionsBeforeEditors)
{
    test::recorder().clear();
    test::recorder().modalHandlers.clear();
    test::recorder().onModal(QStringLiteral("frmMan"), [] {});
    test::recorder().onModal(QStringLiteral("frmEdit"), [] {});
    bool ok = true;
    test::recorder().scriptAnswer(MsgAnswer::No);
    AskAboutPendingTables(ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(test::recorder().shown.back().text.endsWith(
        QStringLiteral("( Otherwise the entire import will be canceled ! )")));
    EXPECT_EQ(test::recorder().shown.back().defaultButton, 1);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    AskAboutPendingTables(ok);
    EXPECT_TRUE(ok);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    AskEditStocks(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gEdit.GridKind, QStringLiteral("STOCK"));
    EXPECT_EQ(test::recorder().modalsShown, (QStringList {QStringLiteral("frmMan"), QStringLiteral("frmEdit")}));
}

TEST(TaskDialogs, EditModeByRights)
{
    gFolders.User = QStringLiteral("/home/user/ANN/");
    struct Case {
        const char* id;
        const char* rights;
        const char* folder;
        int mode;
    };
    const Case cases[] = {
        {"", "7", "/t/", 6}, {"ANN", "1", "/t/", 6}, {"ANN", "2", "/t/", 6},
        {"ANN", "3", "/t/", 6}, {"ANN", "3", "/home/user/ANN/", 2}, {"ANN", "5", "/t/", 1},
    };
    for (const Case& c : cases) {
        gUser.Id = QString::fromLatin1(c.id);
        gUser.Rights = QString::fromLatin1(c.rights);
        gTaskFile.Folder = QString::fromLatin1(c.folder);
        EXPECT_EQ(LimitEditModeByRights(3), c.mode) << c.id << c.rights << c.folder;
    }
    gUser = gUserEmpty;
}

TEST(TaskDialogs, FileDialogStartsInTheTaskFolder)
{
    gFolders.Task = test::freshFolder(QStringLiteral("dialog_tasks"));
    gTaskFile.Folder.clear();
    test::recorder().modalHandlers.clear();
    EXPECT_FALSE(AskFileName(2, QStringLiteral("OPEN"), QString(), QString(), QStringLiteral(".BDT")));
    EXPECT_EQ(gTaskFile.Folder, gFolders.Task);
    EXPECT_EQ(gTaskFile.FilePattern, QStringLiteral("*.BDT"));
    int option = 1;
    test::recorder().onModal(QStringLiteral("frmOkNo"), [] { gQuestion.Answer = 1; });
    EXPECT_EQ(AskOkNo(QStringLiteral("T"), QStringLiteral("Go?"), QStringLiteral(" "), QString(), option), 1);
    EXPECT_FALSE(gQuestion.OkCaption.trimmed().isEmpty());
    test::recorder().modalsShown.clear();
    BrowseTextFile(gFolders.Task + QStringLiteral("MISSING.TXT"));
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(TaskOpenSave, DeleteCommandOfTheFileDialog)
{
    refreshes().clear();
    SetTaskRefreshHandler([](TaskRefresh what) { refreshes().append(what); });
    PutExample("MASSBAL.BDT", QStringLiteral("MINE.BDT"));
    PutExample("STEAM.BDT", QStringLiteral("OTHER.BDT"));
    Put(QStringLiteral("OTHER.DB"));
    Put(QStringLiteral("OTHER.TXT"));
    ASSERT_TRUE(Open(QStringLiteral("MINE")));

    test::recorder().scriptAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(DeleteTaskOrHistory(DeleteRequest::Task, folder, QStringLiteral("OTHER.BDT"), QStringLiteral("D")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("OTHER.TXT")));

    test::recorder().scriptAnswer(MsgAnswer::Ok);
    EXPECT_TRUE(DeleteTaskOrHistory(DeleteRequest::HistoryDatabase, folder, QStringLiteral("OTHER.BDT"), QString()));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("OTHER.DB")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("OTHER.BDT")));

    test::recorder().scriptAnswer(MsgAnswer::Ok);
    EXPECT_TRUE(DeleteTaskOrHistory(DeleteRequest::Task, folder, QStringLiteral("OTHER.BDT"), QStringLiteral("D")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList {QStringLiteral("MINE.BDT"), QStringLiteral("MINE.CFG")}));
    EXPECT_EQ(gTask.Streams.Count, 6);
    // A cancelled deletion redraws nothing; each performed one the menu and list.
    EXPECT_EQ(refreshes(), (QList<TaskRefresh> {TaskRefresh::Deleted, TaskRefresh::Deleted}));

    // Deleting the open task empties it.
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    EXPECT_TRUE(DeleteTaskOrHistory(DeleteRequest::Task, folder, QStringLiteral("MINE.BDT"), QStringLiteral("D")));
    EXPECT_EQ(gTask.Streams.Count, 0);
    EXPECT_TRUE(gTaskFile.Name.isEmpty());
    EXPECT_EQ(refreshes().size(), 2);
    SetTaskRefreshHandler(nullptr);
}

}  // namespace
}  // namespace voran
