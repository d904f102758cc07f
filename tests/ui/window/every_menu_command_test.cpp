// Every enabled command of the main window's menus, triggered one at a time
// as a user with full rights would: on the example task (four more tasks in
// the recent list) and on the example with a history, an export target and a
// report template, each before and after a calculation. Each command starts from its own freshly opened task;
// every dialog it opens is cancelled, every question gets its preselected
// answer. No command may answer that it is not available, and none may open
// a window past the message service. The commands are read from the window's
// own menu bar, so a new command is covered without a new test.
#include "program_forms_fixture.h"

#include "core/config/run_flags.h"
#include "core/folders/folder_tree.h"
#include "core/messages/dialog_requests.h"
#include "core/xlsx/excel_sheets.h"
#include "core/platform/platform_services.h"
#include "reports/report_templates.h"
#include "startup/login.h"
#include "taskfile/recent_tasks.h"
#include "ui/main/window/main_menu_tree.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace voran;

namespace {

using test::recorder;

// A command of the menu bar: its array and index, and the captions that lead to it.
struct Command {
    QString array;
    int index = 0;
    QString path;
};

// The commands that end the program or close its window: they are the end
// of every session, not a command to try among others.
bool endsTheSession(const Command& c)
{
    return (c.array == QLatin1String("mnuProgram") && c.index == 7) ||
           (c.array == QLatin1String("mnuTask") && c.index == menu::kTaskExit);
}

class EveryMenuCommand : public test::ProgramFormsWindowTest {
protected:
    void SetUp() override
    {
        test::ProgramFormsWindowTest::SetUp();
        keptOpener_ = SetExportOpener([this](const QString& path) { opened_.append(path); });
        keptDesktop_ = desktopServices();
        desktopServices().openTarget = [this](const QString& path) {
            opened_.append(path);
            return true;
        };
        // A window that a command opens past the message service would wait
        // for a user: it is closed and named.
        guard_.setInterval(200);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activePopupWidget()})
                if (w) {
                    strays_.append(w->objectName() + QStringLiteral(" (") + w->metaObject()->className() +
                                   QLatin1Char(')'));
                    w->close();
                }
        });
        guard_.start();
    }
    void TearDown() override
    {
        guard_.stop();
        SetExportOpener(keptOpener_);
        desktopServices() = keptDesktop_;
        test::ProgramFormsWindowTest::TearDown();
    }

    // A fresh window on a fresh copy of the example, as a user opens it.
    void openTask(bool historyAndTarget, bool calculated)
    {
        window.reset();
        recorder().clear();
        gUser = gUserEmpty;
        gGuiMode = GuiModeNone;
        gVariantMode = false;
        gAppState.TaskModified = false;
        gTaskFile.Name.clear();
        QDir(gFolders.Task).removeRecursively();
        QDir().mkpath(gFolders.Task);
        window = std::make_unique<frmGUI>();
        window->setCommandLine({});
        ASSERT_TRUE(window->FormLoad());
        logIn("KELPO", "7");
        openExample();
        // Four more recent tasks, copies of the example, fill the recent items.
        for (int k = 2; k <= 5; ++k) {
            const QString copy = QStringLiteral("MASSBAL%1.BDT").arg(k);
            ASSERT_TRUE(QFile::copy(examplePath(), gFolders.Task + copy));
            PrevRuns_Add(gFolders.Task, copy);
        }
        WriteRecentTasks(RecentTasksFile());
        window->SetMainMenuCaptions();
        if (historyAndTarget) {
            window->MenuItemClicked(QStringLiteral("mnuTaskHistory"), 0);
            ASSERT_TRUE(QFile::exists(gFolders.Task + QStringLiteral("MASSBAL.DB")));
            gTask.Target = QStringLiteral("PLANTDB");
            window->SetExportTargetCaption();
            item(QStringLiteral("mnuTask"), menu::kTaskSave)->trigger();
            ASSERT_FALSE(gAppState.TaskModified);
            ASSERT_TRUE(CreateTaskReportTemplate());
        }
        if (calculated) {
            recorder().onModal(QStringLiteral("frmSolver"), [] { gCancelled = false; });
            item(QStringLiteral("mnuSolver"), menu::kCalculate)->trigger();
            ASSERT_EQ(gTask.Solved, -1) << "the example did not calculate";
        }
        recorder().clear();
        // Every dialog of the program opens and is cancelled at once.
        for (const QString& form : registeredModalForms())
            recorder().onModal(form, [] {
                gCancelled = true;
                gLoginCancelled = true;
            });
    }

    // The enabled commands of the menu bar, each menu prepared as opening it does.
    QList<Command> enabledCommands()
    {
        QList<Command> found;
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                    continue;
                const QString here = path + QStringLiteral(" > ") + QString(a->text()).remove(QLatin1Char('&'));
                if (a->menu())
                    walk(a->menu(), here);
                else
                    found.append({a->objectName(), a->data().toInt(), here});
            }
        };
        for (QAction* top : window->menuBar()->actions())
            if (top->isVisible() && top->isEnabled() && top->menu())
                walk(top->menu(), QString(top->text()).remove(QLatin1Char('&')));
        return found;
    }

    // Triggers every enabled command, each on a task opened afresh; the
    // failures, one line each.
    QStringList triggerEveryCommand(bool historyAndTarget, bool calculated, int& triggered)
    {
        openTask(historyAndTarget, calculated);
        const QList<Command> commands = enabledCommands();
        QStringList failures;
        triggered = 0;
        for (const Command& c : commands) {
            if (endsTheSession(c))
                continue;
            openTask(historyAndTarget, calculated);
            if (::testing::Test::HasFatalFailure())
                return failures;
            QAction* action = nullptr;
            for (const Command& now : enabledCommands())
                if (now.array == c.array && now.index == c.index)
                    action = item(c.array, c.index);
            if (!action) {
                failures << c.path + QStringLiteral(": no longer enabled on a task opened afresh");
                continue;
            }
            strays_.clear();
            action->trigger();
            ++triggered;
            triggered_ << c.array + QLatin1Char(' ') + QString::number(c.index);
            for (const MessageRequest& m : recorder().shown)
                if (m.text.contains(QStringLiteral("not available")))
                    failures << c.path + QStringLiteral(": ") + m.text;
            for (const QString& stray : strays_)
                failures << c.path + QStringLiteral(": opened the window ") + stray;
        }
        return failures;
    }

    QStringList opened_;
    QStringList strays_;
    QStringList triggered_;  // "array index" of every command triggered

private:
    ExportOpener keptOpener_;
    DesktopServices keptDesktop_;
    QTimer guard_;
};

TEST_F(EveryMenuCommand, OnTheExampleBeforeAndAfterACalculation)
{
    for (const bool calculated : {false, true}) {
        SCOPED_TRACE(calculated ? "calculated" : "opened");
        int triggered = 0;
        const QStringList failures = triggerEveryCommand(false, calculated, triggered);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(triggered, 100);
    }
    // The recent tasks, the last one included.
    EXPECT_TRUE(triggered_.contains(QStringLiteral("mnuTask %1").arg(menu::kTaskRecentLast)));
    // The results to Excel of the calculated task, with the template's equations.
    EXPECT_TRUE(triggered_.contains(QStringLiteral("mnuSolverReport %1").arg(menu::kReportEditTemplateUde)));
}

TEST_F(EveryMenuCommand, OnATaskWithAHistoryAndAnExportTargetBeforeAndAfterACalculation)
{
    for (const bool calculated : {false, true}) {
        SCOPED_TRACE(calculated ? "calculated" : "opened");
        int triggered = 0;
        const QStringList failures = triggerEveryCommand(true, calculated, triggered);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(triggered, 100);
    }
    // The commands of the history and of the export target.
    for (const auto& [array, index] : {std::pair {"mnuTaskHistory", 1}, {"mnuSolver", 4}, {"mnuSolverExport", 0},
                                       {"mnuSolverExport", 1}, {"mnuTask", menu::kTaskViewTrends}})
        EXPECT_TRUE(triggered_.contains(QStringLiteral("%1 %2").arg(QLatin1String(array)).arg(index)))
            << array << " " << index;
}

}  // namespace
