// The what-if application's window frmQiR on the mass-balance example in the
// test root: the task it opens, the rights, the checks before a start and
// what a start stores. The picker, the file dialog, the login and the queries
// window are played by the recording message service.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/task/task_model.h"
#include "scenarios/ui/whatif_window.h"
#include "scenarios/whatif_db.h"
#include "startup/app_startup.h"
#include "startup/login.h"
#include "support/kept_modal_forms.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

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
    // The item the picker gives for the next request.
    static void pickerAnswers(const QString& id, const QString& text, QStringList* kinds = nullptr)
    {
        test::recorder().onModal(QStringLiteral("frmSelec"), [=] {
            if (kinds)
                *kinds << gSelection.Kind + u'=' + gSelection.Id;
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

    // The task from the list; without a what-if or variants database, text 57.
    pickerAnswers(task(), QString());
    form.cmdTask_Click();
    EXPECT_EQ(label(form, "lblTask"), QStringLiteral("MASSBAL"));
    form.cmdCalc_Click();
    EXPECT_EQ(lastText(), GetText(57));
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
    // The task's settings name a registered target.
    ASSERT_TRUE(SetProfileString(gFolders.Task + QStringLiteral("MASSBAL.CFG"), QStringLiteral("QIR"),
                                 QStringLiteral("DTB"), QStringLiteral("PLANT")));
    selectionSources().targets = [] {
        SourceEntry plant;
        plant.Id = QStringLiteral("PLANT");
        plant.KindText = QStringLiteral("SQL");
        return QList<SourceEntry> {plant};
    };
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

}  // namespace
}  // namespace voran
