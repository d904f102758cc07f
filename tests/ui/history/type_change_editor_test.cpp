// The type-change editor over the mass-balance example saved as a task file
// with its own history: a measured flow that gross-error elimination turned
// off is put back with a test run of the real engine, and the log's commands
// (workbook, delete, redefinition) with their rights.

#include "core/config/app_state.h"
#include "history/ui/type_change_editing.h"
#include "core/config/ini_file.h"
#include "core/config/batch_request.h"
#include "core/config/task_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_variables.h"
#include "core/db/db_access.h"
#include "history/type_change_log.h"
#include "history/ui/type_change_editor.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"
#include "ui/equations/selection/selection_request.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr int kToA = 2;  // the measured flow "Splitter to line A"

class TypeChangeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState {};
        gTaskData = TaskDataSettings {};
        gHistoryDb = HistoryDbState {};
        const QString root = test::freshFolder(QStringLiteral("type_change_editor"));
        folder_ = root + QStringLiteral("TASK/");
        QDir().mkpath(folder_);
        // The last-task file goes to the configuration folder: this test's own.
        savedFolders_ = gFolders;
        gFolders.Conf = root;
        test::BuildMassBalanceExample();
        gTaskFile.Folder = folder_;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gUser.Id = QStringLiteral("ANNA");
        gUser.Rights = QStringLiteral("7");
        typeChangeLogServices().ReloadTask = [] { return OpenTask(); };
        ASSERT_TRUE(SaveTask());
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        typeChangeLogServices() = TypeChangeLogServices {};
        gUser = UserSettings {};
        gHistoryDb = HistoryDbState {};
        gFolders = savedFolders_;
    }

    // What gross-error elimination does: the snapshot, the flow set to N,
    // the change logged and the task saved.
    FolderSet savedFolders_;

    void eliminate(int stream)
    {
        if (!EnsureTypeLogTable(QString())) {
            ASSERT_TRUE(SaveTypeLogSnapshot(NowDateTime(), QStringLiteral("original"), QStringLiteral("original"), 0));
        }
        SetMeasurementText(Kind::MF, stream, 0, QStringLiteral("N"));
        test::recorder().onModal(QStringLiteral("frmName"), [] {
            gCancelled = false;
            gNameDialog.Name = QStringLiteral("suspect");
        });
        ASSERT_TRUE(LogMeasTypeChange(Kind::MF, stream, 0));
        ASSERT_TRUE(SaveTask());
    }
    QString taskFile() const { return folder_ + QStringLiteral("PLANT.BDT"); }
    QStringList logOf(const QString& where)
    {
        EXPECT_TRUE(IsHistOpen());
        const Recordset rs = OpenRecordset(HistoryHandle(), SqlStatement(QStringLiteral("SELECT NUM,USR,USR2 FROM HIST5 WHERE ") +
                                                                         where + QStringLiteral(" ORDER BY NUM")));
        QStringList rows;
        for (const QVariantList& r : rs.rows)
            rows << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString();
        CloseHistoryDb(false);
        return rows;
    }
    static void click(frmEditTp& form, const char* button)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    QString folder_;
};

// Three measurements switched off, and the type list of the first one open,
// as the picture of the window shows it.
TEST_F(TypeChangeEditorTest, ThreePendingRowsOfferTheirTypeList)
{
    for (const int stream : {1, kToA, 4})
        eliminate(stream);
    frmEditTp form;
    ASSERT_TRUE(form.load());
    ASSERT_EQ(ItemRowCount(form.editing().rows()), 3);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QModelIndex cell = form.grid()->model()->index(0, kTcType);
    form.grid()->setCurrentIndex(cell);
    if (!form.grid()->findChild<QComboBox*>())
        form.grid()->edit(cell);
    auto* list = form.grid()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    list->showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(list->view()->isVisible());
    if (!qEnvironmentVariable("VORAN_SCREENSHOT_DIR").isEmpty()) {
        QTest::qWait(200);
        test::SaveScreenshotWithPopup(form, *list->view(), QStringLiteral("type-change-editor.png"));
    }
    list->hidePopup();
    // The editing ends before the window goes.
    QMetaObject::invokeMethod(form.grid(), "closeEditor", Q_ARG(QWidget*, list),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    QApplication::processEvents();
}

TEST_F(TypeChangeEditorTest, RestoringAFlowWithAConsistentTestRunRecordsItAndSavesTheTask)
{
    eliminate(kToA);
    frmEditTp form;
    ASSERT_TRUE(form.load());
    TypeChangeEditing& editing = form.editing();
    ASSERT_EQ(ItemRowCount(editing.rows()), 1);
    EXPECT_EQ(TableRow(editing.rows(), 0).mid(0, 6),
              QStringList({"MF", "TOA", editing.rows()(0, kTcChangedAt), "ANNA", "suspect", "N"}));
    EXPECT_EQ(editing.typeChoices(0), QStringList({"N", "M"}));
    // N to M: the task's measured value and the original error.
    form.grid()->model()->setData(form.grid()->model()->index(0, kTcType), QStringLiteral("M"));
    EXPECT_EQ(TableRow(editing.rows(), 0).mid(kTcType, 3), QStringList({"M", "59.4", "1.5"}));
    EXPECT_TRUE(editing.errorEditable(0));
    EXPECT_FALSE(editing.setError(0, QStringLiteral("abc")));

    test::recorder().scriptAnswer(MsgAnswer::Yes);  // keep the changes
    click(form, "cmdOK");
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(logOf(QStringLiteral("NUM<>0")), QStringList({"-1|ANNA|ANNA"}));
    gTask = TaskModel {};
    ASSERT_TRUE(OpenTask());
    EXPECT_EQ(GetMeasurementText(Kind::MF, kToA), QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(GetMeasurementError(Kind::MF, kToA), 1.5);
}

TEST_F(TypeChangeEditorTest, AGrossErrorAnsweredNoLogsNothingAndLeavesTheTaskFile)
{
    eliminate(kToA);
    // The flow's value became far off meanwhile: measured again, it is a gross error.
    SetMeasuredValue(Kind::MF, kToA, 0, 90);
    ASSERT_TRUE(SaveTask());
    const QByteArray before = test::readFile(taskFile());
    frmEditTp form;
    ASSERT_TRUE(form.load());
    form.editing().chooseType(0, QStringLiteral("M"));
    test::recorder().scriptAnswer(MsgAnswer::Yes);  // keep the changes
    test::recorder().scriptAnswer(MsgAnswer::No);   // not with a gross error
    click(form, "cmdOK");
    // After the question to keep the changes, the run's own warning and the
    // question whether to go on with a gross error.
    ASSERT_EQ(test::recorder().shown.size(), 3u);
    EXPECT_TRUE(test::recorder().shown[2].text.contains(GetText(543)));
    EXPECT_TRUE(test::recorder().shown[2].text.endsWith(GetText(162)));
    EXPECT_EQ(logOf(QStringLiteral("NUM<>0")), QStringList({"1|ANNA|"}));
    EXPECT_EQ(test::readFile(taskFile()), before);
}

TEST_F(TypeChangeEditorTest, TheWorkbookHasASheetPerStageOfTheLog)
{
    const auto sheetsWritten = [this] {
        CloseHistoryDb(false);
        TypeChangeEditing editing;
        const QString path = editing.exportWorkbook();
        QStringList names;
        EXPECT_TRUE(ReadXlsxSheetNames(path, names)) << path.toStdString();
        return names;
    };
    ASSERT_TRUE(SaveTypeLogSnapshot(NowDateTime(), QStringLiteral("original"), QStringLiteral("original"), 0));
    EXPECT_EQ(sheetsWritten(), QStringList({"Original"}));
    eliminate(kToA);
    EXPECT_EQ(sheetsWritten(), QStringList({"Original", "History", "Changed"}));
    ASSERT_TRUE(MarkTypeChangeRestored(gUser.Id, Kind::MF, kToA, 0));
    SetMeasurementText(Kind::MF, kToA, 0, QStringLiteral("M"));
    ASSERT_TRUE(SaveTask());
    EXPECT_EQ(sheetsWritten(), QStringList({"Original", "History"}));
}

TEST_F(TypeChangeEditorTest, DeletingTheLogNeedsFullRightsAndRemovesOnlyThisTasksRows)
{
    eliminate(kToA);
    frmEditTp form;
    ASSERT_TRUE(form.load());
    gUser.Rights = QStringLiteral("5");
    test::recorder().clear();
    click(form, "cmdDelete");
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(9730));
    click(form, "cmdOrig");
    EXPECT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmSelec2")));
    EXPECT_EQ(logOf(QStringLiteral("1=1")).size(), 7);  // six original rows and the change

    gUser.Rights = QStringLiteral("7");
    test::recorder().clear();
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    click(form, "cmdDelete");
    ASSERT_GE(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("The task is NOT fully restored !")));
    EXPECT_EQ(test::recorder().shown[0].defaultButton, 1);
    EXPECT_TRUE(logOf(QStringLiteral("1=1")).isEmpty());
}

TEST_F(TypeChangeEditorTest, ARedefinedVariableKeepsTypeNForGood)
{
    eliminate(kToA);
    TypeChangeEditing editing;
    ASSERT_TRUE(editing.load());
    test::recorder().onModal(QStringLiteral("frmSelec2"), [] {
        gSelection.Text = QStringLiteral("MF TOA");
        gCancelled = false;
    });
    for (int i = 0; i < 3; ++i)
        test::recorder().scriptAnswer(MsgAnswer::Yes);  // go on, continue after the run, this variable
    ASSERT_TRUE(editing.redefine());
    EXPECT_EQ(logOf(QStringLiteral("NUM<>0")), QStringList());
    EXPECT_EQ(logOf(QStringLiteral("MTP='N' AND COMM='updated'")), QStringList({"0|ANNA|original"}));
    gTask = TaskModel {};
    ASSERT_TRUE(OpenTask());
    EXPECT_EQ(GetMeasurementText(Kind::MF, kToA), QStringLiteral("N"));
}

// Under a GEE request the task's shared history becomes the one the launcher
// works with; without a request, or for a task on its own history file, the
// task keeps its own.
TEST_F(TypeChangeEditorTest, UnderErrorManagementTheSharedHistoryIsTheLaunchers)
{
    const QString taskConfig = TaskConfigPath(folder_, QStringLiteral("PLANT"));
    ASSERT_TRUE(SetProfileString(gFolders.Conf + QStringLiteral("VORAN.CFG"), QStringLiteral("HISTORY"),
                                 QStringLiteral("TYP"), QStringLiteral("LAUNCHERDB")));
    struct Case {
        const char* mode;
        const char* own;
        const char* taken;
    };
    for (const Case& c : {Case {"GEE", "TASKDB", "LAUNCHERDB"}, Case {"", "TASKDB", "TASKDB"}, Case {"GEE", "", ""}}) {
        ASSERT_TRUE(SetProfileString(taskConfig, QStringLiteral("HISTORY"), QStringLiteral("DTB"), QLatin1String(c.own)));
        gBatch = gBatchEmpty;
        gBatch.Mode = QLatin1String(c.mode);
        TypeChangeEditing editing;
        editing.load();  // no server holds either history: the editor does not open
        EXPECT_EQ(gTaskData.HistoryDtb, QLatin1String(c.taken)) << "mode '" << c.mode << "', own '" << c.own << "'";
    }
    gBatch = gBatchEmpty;
}

}  // namespace
}  // namespace voran
