// The settings dialog driven through its controls: program and task mode of
// the limits page, the rights of the built-in administrator, the key rules of
// its boxes, the backup export target, and the colours and sizes pages with
// the colour chooser answered by a script.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/db/users_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "solver/export_target_fixture.h"
#include "sources/source_kinds.h"
#include "sources/source_list.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/dialogs/settings_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The values stand directly after "=", while the dialog writes numbers with a blank, as in
// "ITERMAX= 11". The tests use this to tell a rewritten line from one left alone.
const char* kProgramFile =
    "[MERIDO]\r\nVERSION=8300\r\nPISDK=1\r\n"
    "[COMMON]\r\nINCIDMAX=60\r\nFRACTMAX=30\r\nPREVMAX=6\r\n"
    "[SOLVER]\r\nQXB=.001\r\nQEB=.01\r\nQNH=.001\r\nSQP=1\r\nSQPD=0\r\nITERMAX=10\r\nITERTWICE=0\r\n"
    "EPSA=1E-14\r\nEPSR=1E-04\r\nSTATUSMAX=0\r\n"
    "[COLORS]\r\nNCOLOR=7777777\r\n"
    "[SIZES]\r\nSTHICK=2\r\nFNODE=5\r\nFSTRM=5\r\nFCOM=5\r\n";

// Runs frmConf on real configuration files. SetUp writes and loads the program file, openTask adds
// a task with or without its own file, request says which page to open and for which task, and the
// tests then work the controls and compare files and global settings after OK or Cancel.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gFolders = FolderSet {};
        gFolders.Conf = test::freshFolder(QStringLiteral("settings/CONF"));
        taskFolder = test::freshFolder(QStringLiteral("settings/TASK"));
        writeFile(gFolders.Conf + QStringLiteral("VORAN.CFG"), kProgramFile);
        // Needs both the folder and the file made just above, since the path is formed from the
        // one and the values come from the other.
        LoadProgramConfig(ProgramConfigPath());
        test::StartEmptyTask();
        // No task is open at the start; tests that need one call openTask.
        gTaskFile = TaskFileSpec {};
        gTaskSizes = TaskSizes {};
        gTaskData = TaskDataSettings {};
        gUser = UserSettings {};
        // The administrator is the default, so the controls are free; tests about other users
        // replace the ID.
        gUser.Id = QString::fromLatin1(kAdministratorId);
        gUser.Rights = QStringLiteral("7");
    }
    void TearDown() override
    {
        gUser = UserSettings {};
        gTaskFile = TaskFileSpec {};
        gFolders = FolderSet {};
        gEdit = EditContext {};
        test::recorder().clear();
    }
    static void writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file was opened without text mode, so CR LF goes out exactly as given and whole
        // files can be compared byte for byte.
        f.write(text);
    }
    // An open task PLANT with its own configuration file (or none).
    void openTask(const QByteArray& config)
    {
        gTaskFile.Folder = taskFolder;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        // Only a null array means "no file": openTask(QByteArray()) writes nothing, while an empty
        // but non-null text would create an empty file.
        if (!config.isNull())
            writeFile(taskConfig(), config);
        ReadTaskConfig(taskConfig());
    }
    QString taskConfig() const { return taskFolder + QStringLiteral("PLANT.CFG"); }
    // The task name decides the mode: empty for the program file, PLANT for the file of that task.
    // It has to be called before frmConf is constructed.
    static void request(int page, const QString& task)
    {
        gEdit = EditContext {};
        gEdit.Kind = page;
        gEdit.Code = task;
    }
    // Returns a value, so it cannot use an ASSERT, which only works in void functions. A missing
    // control is named in the failure, but the null pointer still goes to the caller.
    template <class W>
    static W* control(const QWidget& form, const QString& name)
    {
        W* w = form.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static QString box(const QWidget& form, const QString& name) { return control<QLineEdit>(form, name)->text(); }
    static void press(QWidget& form, const char* button)
    {
        QTest::mouseClick(control<QPushButton>(form, QLatin1String(button)), Qt::LeftButton);
    }
    // The upper arrow of a bar, which raises the value it shows.
    static void raise(QWidget& form, const QString& bar)
    {
        // The limit bars run on negated values, so a step down raises the number shown: 30 is held
        // as -30, one step makes it -31, and the box shows 31.
        control<QScrollBar>(form, bar)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    }
    static QStringList comboTexts(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Lists the plain files of the folder by name, so a stray file left by a write makes the
    // comparison fail; subfolders are not listed.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    QString taskFolder;
};

TEST_F(SettingsDialogTest, ProgramModeWritesTheProgramFileOnlyAndKeepsTheRecord)
{
    // 33 differs from the 10 of the program file, so the box shows which of the two files the page
    // was filled from.
    openTask("[SOLVER]\r\nITERMAX=33\r\n");
    // Copied after the task was read, so a later difference can only come from the dialog.
    const TypeCFG before = gCfg;
    gTaskFile.Name.clear();  // as Administration > Limits does
    request(kLimitsPage, QString());
    frmConf form;
    EXPECT_FALSE(form.session().taskMode());
    // The program file's values, not the task's.
    EXPECT_EQ(box(form, "Text0(2)"), "10");
    EXPECT_EQ(control<QScrollBar>(form, "VScroll0(0)")->isEnabled(), true);
    raise(form, "VScroll0(0)");
    raise(form, "VScroll0(2)");
    raise(form, "VScroll0(4)");  // 1E-13
    EXPECT_EQ(box(form, "Text0(0)"), "31");
    EXPECT_EQ(box(form, "Text0(4)"), "1E-13");
    press(form, "cmdOK");
    EXPECT_FALSE(gCancelled);
    // In program mode OK changes the file and leaves the loaded record as it was.
    EXPECT_EQ(gCfg, before);
    // The complete text is compared, so order and spelling count too. FRACTMAX went from 30 to 31,
    // ITERMAX from 10 to 11 and EPSA to 1E-13; 1E-04 is rewritten as .0001, the colours and sizes
    // stay untouched, and the two sections that were missing are added at the end.
    EXPECT_EQ(QString::fromUtf8(test::readFile(ProgramConfigPath())),
              QStringLiteral("[MERIDO]\r\nVERSION=8300\r\nPISDK=1\r\n"
                             "[COMMON]\r\nINCIDMAX= 60\r\nFRACTMAX= 31\r\nPREVMAX= 6\r\n"
                             "[SOLVER]\r\nQXB= .001\r\nQEB= .01\r\nQNH= .001\r\nSQP= 1\r\nSQPD= 0\r\nITERMAX= 11\r\n"
                             "ITERTWICE= 0\r\nEPSA= 1E-13\r\nEPSR= .0001\r\nSTATUSMAX= 0\r\n"
                             "[COLORS]\r\nNCOLOR=7777777\r\n"
                             "[SIZES]\r\nSTHICK=2\r\nFNODE=5\r\nFSTRM=5\r\nFCOM=5\r\n"
                             "[HISTORY]\r\nDTB= \r\n[TARGET2]\r\nDTB= \r\n"));
    EXPECT_EQ(filesIn(gFolders.Conf), QStringList {"VORAN.CFG"});
    EXPECT_EQ(filesIn(taskFolder), QStringList {"PLANT.CFG"});
}

TEST_F(SettingsDialogTest, RouteSegmentBarStartsAtTwentyUnlessTheStoredValueIsSmaller)
{
    // The lower end is the smaller of 20 and the stored value, but at least 1, and the upper end
    // is 254. So 30 gives 20 to 254, 12 starts at 12, 300 is shown as 254, and 0 gives 1 for both
    // the end and the value.
    const struct {
        int stored;
        int low;
        int shown;
    } cases[] = {{30, 20, 30}, {12, 12, 12}, {300, 20, 254}, {0, 1, 1}};
    for (const auto& c : cases) {
        // The page reads the file, not the record, so the value has to be written before the form
        // is constructed.
        gCfg.FractMax = c.stored;
        ASSERT_TRUE(WriteCommonSection(ProgramConfigPath()));
        request(kLimitsPage, QString());
        frmConf form;
        QScrollBar* bar = control<QScrollBar>(form, "VScroll0(0)");
        // The range is negated like the values, so the bar's maximum is the low end and its
        // minimum the high one.
        EXPECT_EQ(-bar->maximum(), c.low) << c.stored;
        EXPECT_EQ(-bar->minimum(), 254) << c.stored;
        EXPECT_EQ(box(form, "Text0(0)"), QString::number(c.shown)) << c.stored;
        // Closes without writing, so the next case starts from its own stored value.
        form.reject();
    }
}

TEST_F(SettingsDialogTest, StoredValuesOutsideTheListsAndRangesStillOpenThePage)
{
    // One value that the QXB list does not hold, a tolerance of zero and an SQP beyond its range.
    writeFile(ProgramConfigPath(), QByteArray(kProgramFile).replace("QXB=.001", "QXB=.005")
                                       .replace("EPSA=1E-14", "EPSA=0").replace("SQP=1", "SQP=7"));
    request(kLimitsPage, QString());
    frmConf form;
    QComboBox* qxb = control<QComboBox>(form, "cboQXB");
    // Nine fixed entries and the stored value added as the tenth, hence index 9 below.
    EXPECT_EQ(comboTexts(qxb).size(), 10);
    EXPECT_EQ(qxb->currentText(), "0.005");
    EXPECT_EQ(qxb->currentIndex(), 9);
    EXPECT_EQ(control<QComboBox>(form, "cboQEB")->currentText(), "0.01");
    // Zero has no exponent to show, so the bar stands at 14 and the box reads 1E-14.
    EXPECT_EQ(SettingsBarValue(control<QScrollBar>(form, "VScroll0(4)")), 14);
    EXPECT_EQ(box(form, "Text0(4)"), "1E-14");
    EXPECT_EQ(box(form, "Text0(5)"), "1E-04");
    // The stored 7 is brought down to 3.
    EXPECT_EQ(box(form, "Text0(3)"), "3");
    // The zero-flow list belongs to a task.
    EXPECT_EQ(control<QComboBox>(form, "cboFLimit")->count(), 0);
}

TEST_F(SettingsDialogTest, TaskModeKeepsTheFileThatOkWrote)
{
    // The null array leaves the task without a file, so the file found after OK must have been
    // written by it.
    openTask(QByteArray());
    ASSERT_FALSE(QFile::exists(taskConfig()));
    gCfg.FLimit = QStringLiteral("1E-05");
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    EXPECT_TRUE(form.session().taskMode());
    // This limit can be changed in program mode only.
    EXPECT_FALSE(control<QScrollBar>(form, "VScroll0(0)")->isEnabled());
    EXPECT_EQ(control<QComboBox>(form, "cboFLimit")->currentText(), "1E-05");
    // The task has no ITERMAX of its own, so the bar starts at the program's 10 and the step makes
    // 11.
    raise(form, "VScroll0(2)");
    control<QLineEdit>(form, "txtExport")->setText(QStringLiteral("P_"));
    control<QLineEdit>(form, "txtStatusMax")->setText(QStringLiteral("2.5"));
    press(form, "cmdOK");
    EXPECT_FALSE(gCancelled);
    ASSERT_TRUE(QFile::exists(taskConfig()));
    // Read back into the task's settings.
    EXPECT_EQ(gSolverLimits.IterMax, 11);
    EXPECT_EQ(gSolverLimits.StatusMax, 2.5);
    EXPECT_EQ(gTaskData.ExportPrefix, "P_");
    EXPECT_EQ(gCfg.FLimit, "1E-05");
    // Nothing else appears beside the task, and the program file is as it was.
    EXPECT_EQ(filesIn(taskFolder), QStringList {"PLANT.CFG"});
    EXPECT_EQ(test::readFile(ProgramConfigPath()), QByteArray(kProgramFile));
}

TEST_F(SettingsDialogTest, OthersThanTheAdministratorChangeNoneOfTheAdministratorsKeys)
{
    // These lines are spelled as the dialog would not write the numbers itself, so a rewrite of
    // the same value would also be noticed.
    const QByteArray stored = "[SOLVER]\r\nEPSA=1E-12\r\nEPSR=1E-03\r\nSTATUSMAX=4\r\n"
                              "[EXPORT]\r\nPREF=OLD \r\n[HISTORY]\r\nDTB= \r\n[TARGET2]\r\nDTB=T2 \r\n";
    openTask(stored);
    // Only the ID changes and the rights stay at 7: it is the ID of the administrator that frees
    // these controls, not the rank.
    gUser.Id = QStringLiteral("ANNA");
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    for (const char* name : {"VScroll0(4)", "VScroll0(5)"})
        EXPECT_FALSE(control<QScrollBar>(form, name)->isEnabled()) << name;
    for (const char* name : {"cmdHistorian", "cmdTarget"})
        EXPECT_FALSE(control<QPushButton>(form, name)->isEnabled()) << name;
    for (const char* name : {"txtExport", "txtStatusMax"})
        EXPECT_FALSE(control<QLineEdit>(form, name)->isEnabled()) << name;
    // Whatever the controls show at OK.
    control<QScrollBar>(form, "VScroll0(4)")->setValue(17);
    // A disabled control can still be changed by code, so it is not enough to lock it: OK itself
    // must leave these keys out.
    control<QLineEdit>(form, "txtExport")->setText(QStringLiteral("NEW"));
    control<QLineEdit>(form, "txtStatusMax")->setText(QStringLiteral("9"));
    raise(form, "VScroll0(2)");
    press(form, "cmdOK");
    const QString file = QString::fromUtf8(test::readFile(taskConfig()));
    for (const char* kept : {"EPSA=1E-12\r\n", "EPSR=1E-03\r\n", "STATUSMAX=4\r\n", "PREF=OLD \r\n", "DTB=T2 \r\n"})
        EXPECT_TRUE(file.contains(QLatin1String(kept))) << kept << "\n" << file.toStdString();
    // An ordinary limit is still written for this user, and the key is added although the section
    // did not hold it before.
    EXPECT_TRUE(file.contains(QStringLiteral("ITERMAX= 11")));
}

TEST_F(SettingsDialogTest, InProgramModeOthersThanTheAdministratorWriteNoToleranceNorStorage)
{
    gUser.Id = QStringLiteral("ANNA");
    request(kLimitsPage, QString());
    frmConf form;
    EXPECT_FALSE(control<QPushButton>(form, "cmdHistorian")->isEnabled());
    // As in task mode, the locked bar is moved by code and must have no effect on the file.
    control<QScrollBar>(form, "VScroll0(5)")->setValue(2);
    raise(form, "VScroll0(2)");
    press(form, "cmdOK");
    const QString file = QString::fromUtf8(test::readFile(ProgramConfigPath()));
    EXPECT_TRUE(file.contains(QStringLiteral("ITERMAX= 11\r\n"))) << file.toStdString();
    // The missing blank after "=" shows that these lines were left alone, not rewritten with equal
    // values.
    for (const char* kept : {"EPSA=1E-14\r\n", "EPSR=1E-04\r\n", "STATUSMAX=0\r\n"})
        EXPECT_TRUE(file.contains(QLatin1String(kept))) << kept;
    // An OK by the administrator adds both sections, even with empty names; for others they must
    // not appear.
    EXPECT_FALSE(file.contains(QStringLiteral("[HISTORY]")));
    EXPECT_FALSE(file.contains(QStringLiteral("[TARGET2]")));
}

TEST_F(SettingsDialogTest, AFailedWriteIsReportedAndTheDialogStillCloses)
{
    openTask(QByteArray());
    // A file cannot be opened for writing where a folder has its name, which makes the write fail
    // without touching any access rights.
    ASSERT_TRUE(QDir().mkpath(taskConfig()));  // a folder where the file should be
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    // Shown first, as the check that the form has closed would otherwise pass for a form never
    // opened.
    form.show();
    press(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, GetText(790));
    // The later writes of that OK were skipped.
    EXPECT_TRUE(QDir(taskConfig()).isEmpty());
}

TEST_F(SettingsDialogTest, TheStatusBoxTakesOneDecimalPointAndTheCommaBecomesIt)
{
    openTask("[SOLVER]\r\nITERMAX=10\r\n");
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    form.show();
    QLineEdit* status = control<QLineEdit>(form, "txtStatusMax");
    status->clear();
    // The comma goes in as a decimal point without a beep.
    QTest::keyClicks(status, QStringLiteral("1,5"));
    EXPECT_EQ(status->text(), "1.5");
    EXPECT_EQ(test::recorder().beeps, 0);
    // The box already holds a point, so this second one is refused.
    QTest::keyClicks(status, QStringLiteral("."));
    EXPECT_EQ(test::recorder().beeps, 1);
    // Of the three keys sent here one minus gets in; the x and the other minus beep, which takes
    // the count from 1 to 3.
    QTest::keyClicks(status, QStringLiteral("-x"));
    QTest::keyClicks(status, QStringLiteral("-"));
    EXPECT_EQ(status->text(), "1.5-");
    EXPECT_EQ(test::recorder().beeps, 3);
}

TEST_F(SettingsDialogTest, TheExportPrefixTakesCapitalsAndRefusesABlank)
{
    openTask("[SOLVER]\r\nITERMAX=10\r\n");
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    form.show();
    QLineEdit* prefix = control<QLineEdit>(form, "txtExport");
    prefix->clear();
    // The letters become capitals and the comma a point, while the blank and "#" are refused:
    // seven keys leave five characters and two beeps.
    QTest::keyClicks(prefix, QStringLiteral("ab c,$#"));
    EXPECT_EQ(prefix->text(), "ABC.$");
    EXPECT_EQ(test::recorder().beeps, 2);
}

// Adds two registered targets, a task that uses one of them, and a scripted selection dialog.
// Before a click on the target button a test puts its choice in pick; afterwards seen holds the
// request the dialog was opened with.
class BackupTargetTest : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        // The base starts an empty task and clears the task file, so it must run before both are
        // filled here.
        SettingsDialogTest::SetUp();
        for (const char* id : {"TRG", "BACKUP"}) {
            // Each ID is registered as a source and as a target, so both lists hold two entries.
            test::RegisterSource(QLatin1String(id));
            test::RegisterTarget(QLatin1String(id), test::DefaultTargetColumns());
        }
        openTask("[TARGET2]\r\nDTB= \r\n");
        gTask.Target = QStringLiteral("TRG");
        // Stands in for the user. It copies the request before writing the answer into it, and
        // reads pick only when it is called, so one test can choose differently on each click.
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            seen = gSelection;
            gSelection.Id = pick;
            gCancelled = false;
        });
    }
    QString pick;
    SelectionRequest seen;
};

TEST_F(BackupTargetTest, TheTasksOwnTargetIsRefusedAndTargetTwoStaysEmpty)
{
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    // The task's target is TRG; the small letters check that the comparison ignores case.
    pick = QStringLiteral("trg");
    form.cmdTarget_Click();
    EXPECT_EQ(seen.Code, PickCode::ETStar);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text,
              GetText(800).toUpper() + "\n" + GetText(1510) + "  =  " + GetText(1510) + " 2  !");
    // The refused choice reaches neither the session nor the label, which keeps its text for no
    // target.
    EXPECT_EQ(form.session().target2, "");
    EXPECT_EQ(control<QLabel>(form, "lblTarget2")->text(), GetText(2138));
    EXPECT_GE(test::recorder().beeps, 1);
}

TEST_F(BackupTargetTest, ARegisteredTargetIsTakenWithItsKindAndAnUnknownOneRefused)
{
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    pick = QStringLiteral("BACKUP");
    form.cmdTarget_Click();
    EXPECT_EQ(form.session().target2, "BACKUP");
    EXPECT_EQ(control<QLabel>(form, "lblTargTp")->text(), GetText(1311));
    // No such target is registered; the refusal keeps the earlier choice instead of clearing it.
    pick = QStringLiteral("NOWHERE");
    form.cmdTarget_Click();
    EXPECT_EQ(form.session().target2, "BACKUP");
    // One message after two clicks: the accepted choice produced none.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(800).toUpper() + "\n" + GetText(1146) + ": NOWHERE");
    press(form, "cmdOK");
    EXPECT_EQ(gCfg.Target2Dtb, "BACKUP");
    // Names are written with a blank after them, so the text searched for includes it.
    EXPECT_TRUE(test::readFile(taskConfig()).contains("[TARGET2]\r\nDTB=BACKUP \r\n"));
}

TEST_F(BackupTargetTest, ThePickerListsTheRegisteredTargetsAndSourcesOfAKind)
{
    const QList<RegisteredSource> targets = ListRegisteredTargets();
    ASSERT_EQ(targets.size(), 2);
    // Sorted by ID: TRG was registered first but comes second.
    EXPECT_EQ(targets[0].Id, "BACKUP");
    EXPECT_EQ(targets[1].Id, "TRG");
    EXPECT_EQ(targets[1].Kind, 3);
    EXPECT_EQ(targets[1].Format, 1);
    // The kind is given in small letters, so it too is matched without regard to case. Both
    // sources are of this kind, which is why the full list below equals this one.
    EXPECT_EQ(ListRegisteredSourcesOfKind(QStringLiteral("mdb")).size(), 2);
    EXPECT_EQ(ListRegisteredSources(), ListRegisteredSourcesOfKind(QStringLiteral("mdb")));
    EXPECT_TRUE(ListRegisteredSourcesOfKind(QStringLiteral("SQL")).isEmpty());
    EXPECT_TRUE(ListRegisteredSourcesOfKind(QStringLiteral("NONE")).isEmpty());
}

TEST_F(BackupTargetTest, WithoutATaskTargetNoBackupCanBeChosen)
{
    gTask.Target.clear();
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    form.cmdTarget_Click();
    // Still the initial value, so the selection dialog was never opened: without a target for the
    // task the button goes straight to the message.
    EXPECT_EQ(seen.Code, PickCode::None);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.startsWith(GetText(800).toUpper() + "\n\n"));
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith(GetText(1145) + ".\n\n" + GetText(1507)));
}

TEST_F(SettingsDialogTest, AHistorySourceThatDoesNotAnswerIsTakenOnlyAfterYes)
{
    openTask("[HISTORY]\r\nDTB= \r\n");
    // Picks a server that this test has not registered; the request must ask for the SQL kind.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] {
        EXPECT_EQ(PickCodeText(gSelection.Code), "SQL");
        gSelection.Id = QStringLiteral("HISTSRV");
        gCancelled = false;
    });
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    // An empty source name is shown as MS Access.
    EXPECT_EQ(control<QLabel>(form, "lblHistorian2")->text(), "MS Access");
    // Answers are scripted before the click that asks the question: No leaves the source empty,
    // and Yes to the same question takes it.
    test::recorder().scriptAnswer(MsgAnswer::No);
    form.cmdHistorian_Click();
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].title, GetText(1799) + ":");
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(test::recorder().shown[0].defaultButton, 1);
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith("\n" + GetText(326)));
    EXPECT_EQ(form.session().historySource, "");
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    form.cmdHistorian_Click();
    EXPECT_EQ(form.session().historySource, "HISTSRV");
    EXPECT_EQ(control<QLabel>(form, "lblHistorian2")->text(), "HISTSRV");
    EXPECT_EQ(control<QLabel>(form, "lblHistTp")->text(), "SQL Server");
    press(form, "cmdOK");
    // OK passes the name on to the settings of the open task as well as to its file.
    EXPECT_EQ(gTaskData.HistoryDtb, "HISTSRV");
    EXPECT_TRUE(test::readFile(taskConfig()).contains("[HISTORY]\r\nDTB=HISTSRV \r\n"));
}

TEST_F(SettingsDialogTest, AHistorySourceIsNamedByItsRegisteredKind)
{
    openTask("[HISTORY]\r\nDTB= \r\n");
    // The count is raised and the arrays resized before index 1 is filled.
    ++gSources.Count;
    ResizeSourceTableArrays();
    gSources[1].ID = QStringLiteral("PGHIST");
    gSources[1].CNN = QStringLiteral("history");
    gSources[1].SRV = QStringLiteral("127.0.0.1:1");  // nothing listens there
    gSources[1].SRC = kHistoryServerKind;
    ASSERT_EQ(SaveSourceRecord(1, QString()), 0);
    // Drops the table in memory after saving, so the kind shown later has to come from the stored
    // record.
    ResetSourceTables();
    test::recorder().onModal(QStringLiteral("frmSelec"), [] {
        // Small letters again: the record PGHIST is found all the same, while the session keeps
        // the name as it was picked.
        gSelection.Id = QStringLiteral("pghist");
        gCancelled = false;
    });
    request(kLimitsPage, QStringLiteral("PLANT"));
    frmConf form;
    // Nothing answers at the registered address, so the question comes here too and needs its Yes.
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    form.cmdHistorian_Click();
    EXPECT_EQ(form.session().historySource, "pghist");
    // A registered source gets the name of its own kind, not the "SQL Server" shown for HISTSRV.
    EXPECT_EQ(control<QLabel>(form, "lblHistTp")->text(), GetText(9791));
}

// The colour chooser takes its start value and title from gCfg and returns the colour there too.
// The script notes what it was asked and answers with the members answer and cancel, which a test
// may change between two clicks.
class ColorsPageTest : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        SettingsDialogTest::SetUp();
        test::recorder().onModal(QStringLiteral("frmColor"), [this] {
            asked = gCfg.ColorValue;
            title = gCfg.ColorCaption;
            // Written even when the answer is a cancel, so the page has to go by gCancelled and
            // not by a changed value.
            gCfg.ColorValue = answer;
            gCancelled = cancel;
        });
    }
    static void clickSwatch(frmConf& form, int index)
    {
        QTest::mouseClick(control<QLabel>(form, QStringLiteral("Label1(%1)").arg(index)), Qt::LeftButton);
    }
    // No colour is negative, so -1 would show that the chooser was never opened.
    WinColor asked = -1;
    WinColor answer = 0x123456;
    bool cancel = false;
    QString title;
};

TEST_F(ColorsPageTest, CancelLeavesRecordAndFileUnchanged)
{
    const TypeCFG before = gCfg;
    request(kColorsPage, QString());
    frmConf form;
    form.show();
    clickSwatch(form, 1);
    EXPECT_EQ(asked, 7777777);
    EXPECT_EQ(title, GetText(301));
    // The chosen colour goes into the record at once, while the page is still open; Cancel
    // therefore has to put the old one back.
    EXPECT_EQ(gCfg.NColor, 0x123456);
    press(form, "cmdCancel");
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gCfg, before);
    EXPECT_EQ(test::readFile(ProgramConfigPath()), QByteArray(kProgramFile));
}

TEST_F(ColorsPageTest, OkWritesTheColoursAsDecimalsAndTheSizes)
{
    request(kColorsPage, QString());
    frmConf form;
    form.show();
    clickSwatch(form, 0);
    // From here on the chooser is cancelled, so swatch 8 must keep its colour.
    cancel = true;
    clickSwatch(form, 8);
    raise(form, "VScroll1(1)");  // already at the top
    press(form, "cmdOK");
    const QString file = QString::fromUtf8(test::readFile(ProgramConfigPath()));
    // Colours are written in decimal: 0x123456 is 1193046, and the unchanged 0xFF0000 below is
    // 16711680.
    EXPECT_TRUE(file.contains(QStringLiteral("BCOLOR= 1193046\r\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("SCOLORD= 16711680\r\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("FNODE= 5\r\n")));
    // The record keeps its colours until the next start of the program.
    EXPECT_EQ(gCfg.BColor, 0xFFFFFF);
}

TEST_F(ColorsPageTest, AThicknessOutOfRangeShowsAndWritesItsUpperEnd)
{
    // 9 lies above the range, whose upper end is 3; the opening of the page already corrects the
    // record, before any OK.
    writeFile(ProgramConfigPath(), QByteArray(kProgramFile).replace("STHICK=2", "STHICK=9"));
    request(kColorsPage, QString());
    frmConf form;
    EXPECT_EQ(box(form, "Text1(0)"), "3");
    EXPECT_EQ(gCfg.SThick, 3);
    // Typed directly, past the bar, so OK has to bring the 0 up to the lowest size, 1.
    control<QLineEdit>(form, "Text1(3)")->setText(QStringLiteral("0"));
    press(form, "cmdOK");
    const QString file = QString::fromUtf8(test::readFile(ProgramConfigPath()));
    EXPECT_TRUE(file.contains(QStringLiteral("STHICK= 3\r\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("FCOM= 1\r\n"))) << file.toStdString();
}

TEST_F(SettingsDialogTest, TaskSizesOfZeroShowOneAndAreWrittenAsShown)
{
    openTask("[SIZES]\r\nSTHICK=0\r\nFNODE=0\r\nFSTRM=0\r\nFCOM=0\r\n");
    // Cleared after the task was read, so the sizes are zero whatever reading the file made of
    // them.
    gTaskSizes = TaskSizes {};
    request(kTaskSizesPage, QStringLiteral("PLANT"));
    frmConf form;
    for (const char* name : {"txtThick(0)", "txtFont(0)", "txtFont(1)", "txtFont(2)"})
        EXPECT_EQ(box(form, QLatin1String(name)), "1") << name;
    // Raises one size from the shown 1 to 2; the other three are written as 1 although they were
    // stored as 0.
    raise(form, "vsbFont(1)");
    press(form, "cmdOK");
    // The members stand in the order of the keys in the file, with FNODE second.
    EXPECT_EQ(gTaskSizes, (TaskSizes {1, 2, 1, 1}));
    const QString file = QString::fromUtf8(test::readFile(taskConfig()));
    EXPECT_TRUE(file.contains(QStringLiteral("STHICK= 1\r\nFNODE= 2\r\nFSTRM= 1\r\nFCOM= 1\r\n"))) << file.toStdString();
    EXPECT_EQ(test::readFile(ProgramConfigPath()), QByteArray(kProgramFile));
}

}  // namespace
