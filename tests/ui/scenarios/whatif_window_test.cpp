// The what-if application's window frmQiR on the mass-balance example in the
// test root: the task it opens, the rights, the checks before a start and
// what a start stores. The picker, the file dialog, the login and the queries
// window are played by the recording message service.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/db/variants_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/task/task_model.h"
#include "scenarios/ui/whatif_table_forms.h"
#include "scenarios/ui/whatif_window.h"
#include "scenarios/variants/variant_rows.h"
#include "scenarios/whatif/whatif_db.h"
#include "startup/app_startup.h"
#include "startup/login.h"
#include "support/kept_modal_forms.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/qt_message_service.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace voran {
namespace {

class WhatIfWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms_.emplace();
        ASSERT_TRUE(InitApplication(QString()));
        test::recorder().clear();
        gUser = gUserEmpty;
        gUser.Id = QStringLiteral("ANNA");
        gUser.Rights = QStringLiteral("1");
        gTaskFile = TaskFileSpec {};
        QFile::remove(settings());
        QFile::remove(gFolders.Task + QStringLiteral("MASSBAL.CFG"));
        QFile::remove(task());
        ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("examples/MASSBAL.BDT"), task()));
        QFile::setPermissions(task(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(paths::databaseFile(gFolders.Task + QStringLiteral("MASSBAL@W.MDB")));
        CloseVariantsDb();
        QFile::remove(paths::databaseFile(gFolders.Task + QStringLiteral("MASSBAL@V.MDB")));
    }
    void TearDown() override
    {
        selectionSources().targets = nullptr;
        gUser = gUserEmpty;
        gTaskFile = TaskFileSpec {};
        test::recorder().clear();
        forms_.reset();
    }
    static QString settings() { return gFolders.Conf + QStringLiteral("VORAN.QIR"); }
    static QString task() { return gFolders.Task + QStringLiteral("MASSBAL.BDT"); }
    static void listTasks(const QStringList& paths)
    {
        QFile f(settings());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((paths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    static QStringList enabledButtons(const frmQiR& form)
    {
        QStringList names;
        for (const char* name : {"cmdTask", "cmdAllTask", "cmdVari", "cmdData", "cmdInputs", "cmdOutputs", "cmdCalc"})
            if (form.findChild<QPushButton*>(QLatin1String(name))->isEnabled())
                names << QLatin1String(name);
        return names;
    }
    static QString label(const frmQiR& form, const char* name)
    {
        return form.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // The task's settings name the registered target PLANT as its data source.
    static void namePlantAsDataSource()
    {
        ASSERT_TRUE(SetProfileString(gFolders.Task + QStringLiteral("MASSBAL.CFG"), QStringLiteral("QIR"),
                                     QStringLiteral("DTB"), QStringLiteral("PLANT")));
        selectionSources().targets = [] {
            SourceEntry plant;
            plant.Id = QStringLiteral("PLANT");
            plant.KindText = QStringLiteral("SQL");
            return QList<SourceEntry> {plant};
        };
    }
    // The item the picker gives for the next request.
    static void pickerAnswers(const QString& id, const QString& text, QStringList* kinds = nullptr)
    {
        test::recorder().onModal(QStringLiteral("frmSelec"), [=] {
            if (kinds)
                *kinds << PickCodeText(gSelection.Code) + u'=' + gSelection.Id;
            gSelection.Id = id;
            gSelection.Text = text;
            gCancelled = false;
        });
    }

private:
    std::optional<test::KeptModalForms> forms_;
};

TEST_F(WhatIfWindow, WithoutATaskTheFileDialogIsOfferedThreeTimesAndTheWindowStaysClosed)
{
    int offers = 0;
    test::recorder().onModal(QStringLiteral("frmLoad"), [&] {
        ++offers;
        EXPECT_EQ(gTaskFile.DialogCaption, GetText(31));
        gTaskFile.DialogResult = false;
    });
    frmQiR form(frmQiR::Life::OverMainWindow);
    EXPECT_FALSE(form.load());
    EXPECT_EQ(offers, 3);

    // A task chosen at the second offer opens.
    offers = 0;
    test::recorder().onModal(QStringLiteral("frmLoad"), [&] {
        if (++offers < 2)
            return;
        gTaskFile.Folder = gFolders.Task;
        gTaskFile.Name = QStringLiteral("MASSBAL");
        gTaskFile.DialogResult = true;
    });
    frmQiR chosen(frmQiR::Life::OverMainWindow);
    EXPECT_TRUE(chosen.load());
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(label(chosen, "lblTask"), QStringLiteral("MASSBAL"));
    EXPECT_EQ(gSnapTask.Title, gTask.Title);
}

TEST_F(WhatIfWindow, LimitedRightsLeaveTheListAndTheStartUntilAFullLogin)
{
    listTasks({task()});
    frmQiR form(frmQiR::Life::OverMainWindow);
    ASSERT_TRUE(form.load());
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty()) << test::recorder().modalsShown.join(' ').toStdString();
    EXPECT_EQ(label(form, "lblTask"), QStringLiteral("MASSBAL"));
    EXPECT_EQ(label(form, "lblVari"), QStringLiteral("0     ") + GetText(2058));
    EXPECT_EQ(label(form, "lblRank"), QStringLiteral("Limited"));
    EXPECT_EQ(label(form, "lblUserName"), QStringLiteral("ANNA"));
    EXPECT_EQ(enabledButtons(form), (QStringList {"cmdTask", "cmdCalc"}));
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("imgLogin"))->isHidden());
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("lblKind"))->isHidden());
    // A command of the administration checks the rights itself.
    test::recorder().beeps = 0;
    form.cmdData_Click();
    form.cmdInputs_Click();
    EXPECT_EQ(test::recorder().beeps, 2);
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmSelec")));
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmQiR1")));

    test::recorder().onModal(QStringLiteral("frmPass"), [] {
        gUser.Id = QStringLiteral("KELPO");
        gUser.Rights = QStringLiteral("7");
        gLoginCancelled = false;
    });
    form.imgLogin_Click();
    EXPECT_EQ(label(form, "lblRank"), QStringLiteral("Full"));
    // Without stored variants there is no variant to choose.
    EXPECT_EQ(enabledButtons(form), (QStringList {"cmdTask", "cmdAllTask", "cmdData", "cmdInputs", "cmdOutputs", "cmdCalc"}));
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("imgLogin"))->isHidden());
}

TEST_F(WhatIfWindow, AStartIsRefusedUntilTaskVariantAndDataSourceAreThere)
{
    // The first task of the list is gone: no dialog, no task, and text 56.
    listTasks({gFolders.Task + QStringLiteral("GONE.BDT"), task()});
    frmQiR form(frmQiR::Life::OverMainWindow);
    ASSERT_TRUE(form.load());
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmLoad")));
    EXPECT_EQ(label(form, "lblTask"), QString());
    const auto lastText = [] { return test::recorder().shown.back().text; };
    form.cmdCalc_Click();
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(lastText(), GetText(56));
    EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("What-If? Simulations:"));

    // The task from the list; without a what-if or variants database the
    // tables are missing, not the task.
    pickerAnswers(task(), QString());
    form.cmdTask_Click();
    EXPECT_EQ(label(form, "lblTask"), QStringLiteral("MASSBAL"));
    form.cmdCalc_Click();
    EXPECT_EQ(lastText(), GetText(9540));
    // With its what-if database, the data source is missing.
    Db db;
    ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
    db.close();
    form.cmdCalc_Click();
    EXPECT_EQ(lastText(), QStringLiteral("Missing name of database"));
    // A task file deleted while its name is shown.
    QFile::remove(task());
    form.cmdCalc_Click();
    EXPECT_EQ(lastText(), GetText(57));
    EXPECT_FALSE(test::recorder().modalsShown.contains(QStringLiteral("frmQiR3")));
}

TEST_F(WhatIfWindow, AStartStoresTheChoicesAndOpensTheQueriesOnTheTaskRead)
{
    gUser.Rights = QStringLiteral("7");
    listTasks({task()});
    namePlantAsDataSource();
    frmQiR form(frmQiR::Life::OverMainWindow);
    ASSERT_TRUE(form.load());
    EXPECT_TRUE(label(form, "lblData").startsWith(QStringLiteral("PLANT  [SQL"))) << label(form, "lblData").toStdString();
    Db db;
    ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
    db.close();

    // Another data source chosen; its description's runs of blanks made one.
    QStringList asked;
    pickerAnswers(QStringLiteral("HIS"), QStringLiteral("SQL    (plant   history)"), &asked);
    form.cmdData_Click();
    EXPECT_EQ(asked, QStringList {"SQL-=PLANT"});
    EXPECT_EQ(label(form, "lblData"), QStringLiteral("HIS  [SQL (plant history)]"));

    QString modelTitle;
    bool panelsShown = false;
    test::recorder().onModal(QStringLiteral("frmQiR3"), [&] {
        modelTitle = gSnapTask.Title;
        panelsShown = gCallerForm == form.statusPanels() &&
                      !form.findChild<QWidget*>(QStringLiteral("sbrStatus"))->isHidden();
    });
    form.cmdCalc_Click();
    ASSERT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmQiR3")));
    EXPECT_FALSE(modelTitle.isEmpty());
    EXPECT_TRUE(panelsShown);
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("sbrStatus"))->isHidden());
    QString database, variant;
    ASSERT_TRUE(ReadQirSection(gFolders.Task + QStringLiteral("MASSBAL.CFG"), database, variant));
    EXPECT_EQ(database, QStringLiteral("HIS"));
    EXPECT_EQ(variant, QStringLiteral("0"));
    EXPECT_EQ(LoadFromConfQIR(settings()), task());

    // Closing gives back the task the window found and empties the model.
    form.reject();
    EXPECT_TRUE(gSnapTask == TaskModel {});
}

// One stored variant is the variant of every query; of several the one chosen,
// its label read from the variants file when the picker gave no description.
TEST_F(WhatIfWindow, TheVariantIsTheOnlyOneStoredOrTheOneChosen)
{
    gUser.Rights = QStringLiteral("7");
    listTasks({task()});
    gTaskFile.Folder = gFolders.Task;
    gTaskFile.Name = QStringLiteral("MASSBAL");
    Db db;
    ASSERT_TRUE(OpenVariantsDatabase(db, false));
    db.close();
    ASSERT_TRUE(SaveTabVariant(3, QStringLiteral("Summer"), 1));
    CloseVariantsDb();
    gTaskFile = TaskFileSpec {};
    {
        frmQiR form(frmQiR::Life::OverMainWindow);
        ASSERT_TRUE(form.load());
        EXPECT_TRUE(label(form, "lblVari").startsWith(QStringLiteral("3    Summer"))) << label(form, "lblVari").toStdString();
        EXPECT_EQ(form.launcher().variant(), QStringLiteral("3"));
        EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("lblKind"))->isHidden());
        EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("cmdVari"))->isEnabled());
        form.reject();
    }
    gTaskFile.Folder = gFolders.Task;
    gTaskFile.Name = QStringLiteral("MASSBAL");
    ASSERT_TRUE(SaveTabVariant(7, QStringLiteral("Winter"), 0));
    CloseVariantsDb();
    frmQiR form(frmQiR::Life::OverMainWindow);
    ASSERT_TRUE(form.load());
    // Several and no choice stored yet: the base task.
    EXPECT_EQ(label(form, "lblVari"), QStringLiteral("0     ") + GetText(2058));
    ASSERT_TRUE(form.findChild<QPushButton*>(QStringLiteral("cmdVari"))->isEnabled());
    QStringList asked;
    pickerAnswers(QStringLiteral("7"), QString(), &asked);
    form.cmdVari_Click();
    EXPECT_EQ(asked, QStringList {"VARI0=0"});
    EXPECT_EQ(label(form, "lblVari"), QStringLiteral("7  [Winter]"));
    QString database, variant;
    ASSERT_TRUE(ReadQirSection(gFolders.Task + QStringLiteral("MASSBAL.CFG"), database, variant));
    EXPECT_EQ(variant, QStringLiteral("7"));
}

// Give up in the queries window leaves the start of new queries working: the
// queries window opens again at the next start. The application's own window
// of a user with limited rights, with the program's message boxes, answered as
// a user answers them.
TEST_F(WhatIfWindow, AfterGiveUpInTheQueriesTheNextStartOpensThemAgain)
{
    gUser.Rights = QStringLiteral("1");
    listTasks({task()});
    namePlantAsDataSource();
    frmQiR form(frmQiR::Life::Application);
    ASSERT_TRUE(form.load());
    Db db;
    ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
    ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfInputs, {"MF", "FEED", "Feed from storage", "101.2", "[T/H]", "5"}));
    ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "TOB", "Splitter to line B", "40", "[T/H]", ""}));
    db.close();
    registerWhatIfTableForms();
    std::unique_ptr<MessageService> kept = installMessageService(std::make_unique<QtMessageService>());
    QStringList seen;
    QTimer user;
    user.setInterval(50);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            seen << QStringLiteral("message ") + box->text();
            box->defaultButton() ? box->defaultButton()->click() : box->reject();
            return;
        }
        seen << shown->objectName();
        if (auto* giveUp = shown->findChild<QPushButton*>(QStringLiteral("cmdCancel")))
            giveUp->click();
    });
    user.start();
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdCalc")), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdCalc")), Qt::LeftButton);
    user.stop();
    installMessageService(std::move(kept));
    // The example measures nothing: each base case says so, then the queries show.
    EXPECT_EQ(seen.count(QStringLiteral("frmQiR3")), 2) << seen.join(QStringLiteral(" | ")).toStdString();
}

// A task file that cannot be read: the window says so when it shows, and closes.
TEST_F(WhatIfWindow, ATaskThatCannotBeReadIsReportedAndTheWindowCloses)
{
    QFile damaged(task());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a task\r\n");
    damaged.close();
    listTasks({task()});
    frmQiR form(frmQiR::Life::OverMainWindow);
    ASSERT_TRUE(form.load());
    test::recorder().shown.clear();
    form.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, GetText(1367));
    EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("What-if? Module:"));
    EXPECT_EQ(form.exitStatus(), 1);
}

TEST_F(WhatIfWindow, AMissingManualIsNamed)
{
    listTasks({task()});
    frmQiR form(frmQiR::Life::OverMainWindow);
    ASSERT_TRUE(form.load());
    QFile::remove(gFolders.Docs + QStringLiteral("QIR.pdf"));
    form.cmdHelp_Click();
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("Document \"QIR.pdf\" not found!"));
}

}  // namespace
}  // namespace voran
