// Every window a user can open has a help page of its own: each form the
// program registers, opened as the program opens it, carries a help context
// whose page ships with the program (not the index, which F1 falls back to).
#include "program_forms_fixture.h"

#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_variables.h"
#include "history/trend_request.h"
#include "history/type_change_log.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_variable_reader.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/dialogs/print_preview.h"
#include "ui/main/form_base.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

#include <functional>
#include <map>

namespace voran::test {
namespace {

// The help context of the window a form opens, or nothing when none showed.
// The window is closed as soon as it is seen, and so is every window it opens.
std::optional<int> OpenedWindowsContext(const QString& form)
{
    std::optional<int> context;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&context] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        if (!context)
            context = HelpContextId(shown);
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    poll.start();
    (*findModalForm(form))();
    poll.stop();
    // A window that is not modal stays open after its opener returned.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName().compare(form, Qt::CaseInsensitive) == 0) {
            if (!context)
                context = HelpContextId(w);
            w->close();
        }
    }
    return context;
}

// A task history whose log holds one pending change of a temperature.
void PrepareTypeChangeLog()
{
    gTaskFile.Folder = freshFolder(QStringLiteral("help_type_changes"));
    gTaskFile.Name = QStringLiteral("PLANT");
    if (!CreateOrOpenHistoryDb())
        return;
    ExecuteHistoryDML(SqlInsertHistVariable(QStringLiteral("T"), 1, QStringLiteral("T1"), 0, QString()), true);
    const long idx = GetHistVarIndex(QStringLiteral("T"), 1, 0);
    ExecuteHistoryDML(SqlInsertTypeLog(idx, NowDateTime(), QStringLiteral("ANNA"), QStringLiteral("C"),
                                       QStringLiteral("N"), QStringLiteral("85"), QStringLiteral("1"),
                                       QStringLiteral("suspect"), 0, QString(), 1),
                      true);
    CloseHistoryDb(false);
}

void PrepareWhatIfModel()
{
    gTaskFile.Folder = freshFolder(QStringLiteral("help_whatif"));
    gTaskFile.Name = QStringLiteral("MODEL");
    gSnapTask = gTask;
    whatIfServices().loadResults = [](StringTable& table) {
        table = StringTable(2, 8);
        const char* rows[][9] = {{"Kind", "Name", "Descr", "Type", "Value", "", "", "", "Unit"},
                                 {"MF", "FEED", "Feed", "M", "10", "", "", "", "[T/H]"},
                                 {"MF", "PROD", "Product", "N", "9", "", "", "", "[T/H]"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 9; ++c)
                table(r, c) = QString::fromLatin1(rows[r][c]);
        return 0;
    };
}

// The queries window opens only on a model whose two what-if tables hold rows.
void PrepareWhatIfQueries()
{
    PrepareWhatIfModel();
    Db db;
    if (!OpenWhatIfDatabase(WhatIfDatabasePath(), db, false))
        return;
    InsertWhatIfRow(db, kWhatIfInputs, {"MF", "FEED", "Feed", "10", "[T/H]", "1"});
    InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "PROD", "Product", "9", "[T/H]", ""});
}

bool HasOwnPage(int context)
{
    return context > 0 && QFileInfo::exists(QStringLiteral(":/help/0/%1.html").arg(context));
}

TEST_F(ProgramFormsWindowTest, EveryRegisteredFormOpensWithAHelpPageOfItsOwn)
{
    // What the commands that open these forms set first.
    const std::map<QString, std::function<void()>> prepare = {
        {QStringLiteral("frmBal"),
         [] {
             gEdit = EditContext {};
             gEdit.Kind = 2;
             gEdit.Index = 1;
         }},
        // A reaction needs two components.
        {QStringLiteral("frmReac"), [] { AddTwoComponents(); }},
        {QStringLiteral("frmSelec"),
         [] {
             gSelection = SelectionRequest {};
             gSelection.Code = ParsePickCode(QStringLiteral("S"));
         }},
        // The preview shows the pages its caller paints.
        {QStringLiteral("frmPrintPreview"), [] { gPrintPreview = {QStringLiteral("Flowsheet"), [](QPrinter&) { return true; }}; }},
        // The pinch dialog closes at once on a task without exchangers or heat nodes.
        {QStringLiteral("frmPinch"),
         [] {
             if (gTask.Exchangers.Count == 0) {
                 gTask.Exchangers.Count = 1;
                 ResizeModelArrays();
                 gTask.Exchangers.Id[1] = QStringLiteral("E1");
             }
         }},
        // The trend window closes at once without series.
        {QStringLiteral("frmTrend"),
         [] {
             ResetTrendRequest();
             AddTrendSeries(Kind::T, 1, 0);
             gTrendSeries[0].Name = QStringLiteral("T1");
         }},
        {QStringLiteral("frmEditTp"), PrepareTypeChangeLog},
        // The launcher lists the tasks of the shared history the configuration names.
        {QStringLiteral("frmHistTp"),
         [] {
             SetProfileString(gFolders.Conf + QStringLiteral("VORAN.CFG"), QStringLiteral("HISTORY"),
                              QStringLiteral("TYP"), QStringLiteral("NOSUCHSOURCE"));
         }},
        // The what-if tables take the model task from gSnapTask and list the
        // measured and unmeasured variables of its variable table.
        {QStringLiteral("frmQiR1"), PrepareWhatIfModel},
        {QStringLiteral("frmQiR2"), PrepareWhatIfModel},
        {QStringLiteral("frmQiR3"), PrepareWhatIfQueries},
        {QStringLiteral("frmSelec2"),
         [] {
             gSelection = SelectionRequest {};
             gSelection.Code = ParsePickCode(QStringLiteral("MF"));
         }},
    };
    const QStringList forms = registeredModalForms();
    ASSERT_GT(forms.size(), 40);
    QStringList withoutPage;
    for (const QString& form : forms) {
        if (const auto it = prepare.find(form); it != prepare.end())
            it->second();
        const std::optional<int> context = OpenedWindowsContext(form);
        if (!context)
            withoutPage << form + QStringLiteral(" (no window opened)");
        else if (!HasOwnPage(*context))
            withoutPage << form + QStringLiteral(" (help context %1)").arg(*context);
    }
    whatIfServices() = WhatIfServices {};
    EXPECT_TRUE(withoutPage.isEmpty()) << withoutPage.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace voran::test
