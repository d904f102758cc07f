/*
 * Puts each main window test on the same starting state, because the window reads and changes
 * globals that outlast a test. SetUp resets those globals before it creates and loads the window;
 * TearDown destroys the window first and only then resets them again. A test that needs a task
 * calls openExample, which goes through the real recent-task item, with logIn before it where the
 * user's rights matter. The item helpers read the window's menu arrays as they stand at that
 * moment.
 */
#include "main_window_fixture.h"

#include "core/config/run_flags.h"
#include "core/folders/folder_tree.h"
#include "core/task/task_sizing.h"
#include "solver/equation_system.h"
#include "taskfile/recent_tasks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace voran::test {

void SaveScreenShot(const char* name, QWidget* shown)
{
    const QString folder = qEnvironmentVariable("VORAN_SHOTS");
    if (folder.isEmpty())
        return;
    // Without exposure in time the extra 300 ms are skipped, but the picture is still taken.
    if (shown && QTest::qWaitForWindowExposed(shown))
        QTest::qWait(300);
    QDir().mkpath(folder);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

void MainWindowTest::SetUp()
{
    forms_.emplace();
    recorder().clear();
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = false;
    gUser = gUserEmpty;
    gGuiMode = GuiModeNone;
    gVariantMode = false;
    gSolver.ComponentBalance = 0;
    gTaskFile.Name.clear();
    window = std::make_unique<frmGUI>();
    window->setCommandLine({});
    // A fatal failure in SetUp keeps gtest from running the test body.
    ASSERT_TRUE(window->FormLoad());
    ASSERT_TRUE(window->isPrepared());
}

void MainWindowTest::TearDown()
{
    window.reset();
    gUser = gUserEmpty;
    gGuiMode = GuiModeNone;
    gVariantMode = false;
    gAppState.TaskModified = false;
    recorder().clear();
    forms_.reset();
}

QString MainWindowTest::examplePath() const
{
    return gFolders.Task + QStringLiteral("MASSBAL.BDT");
}

// A failed ASSERT in here returns from this function only; the calling test goes on.
void MainWindowTest::openExample(const QString& task)
{
    const QString path = gFolders.Task + task + QStringLiteral(".BDT");
    // QFile::copy never overwrites, so a second call in one test depends on this removal.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(sourceDir() + "examples/" + task + ".BDT", path));
    // The copy inherits the source's permissions; a read-only example could not be saved.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    InitRecentTasks(RecentTasksCapacity() > 0 ? RecentTasksCapacity() : 6);
    PrevRuns_Add(gFolders.Task, task + QStringLiteral(".BDT"));
    WriteRecentTasks(RecentTasksFile());
    window->SetMainMenuCaptions();
    ASSERT_TRUE(item("mnuTask", 18)->isVisible());
    item("mnuTask", 18)->trigger();
    ASSERT_TRUE(window->isTaskShown()) << "the example did not open";
    ASSERT_EQ(gTaskFile.Name, task);
}

void MainWindowTest::addUnparsableEquation()
{
    EquationList& e = gTask.Equations;
    // Entries count from 1, so the raised Count is the new index, and the arrays must grow before
    // it is written.
    const int i = ++e.Count;
    ResizeModelArrays();
    e.Name[i] = QStringLiteral("UE1");
    e.Code[i] = QStringLiteral("([S<1>]-[S<2>]");
    e.Kind[i] = kEquationBalance;
}

void MainWindowTest::logIn(const QString& id, const QString& rights)
{
    gUser.Id = id;
    gUser.Rights = rights;
}

QList<int> MainWindowTest::visibleItems(const QString& array)
{
    QList<int> found;
    const MenuArray& a = window->menuArray(array);
    for (int i = 0; i <= a.upperBound(); ++i)
        if (a.at(i)->isVisible())
            found << i;
    return found;
}

QList<int> MainWindowTest::enabledItems(const QString& array, bool skipSeparators)
{
    QList<int> found;
    const MenuArray& a = window->menuArray(array);
    for (int i = 0; i <= a.upperBound(); ++i)
        if (a.at(i)->isEnabled() && !(skipSeparators && a.at(i)->isSeparator()))
            found << i;
    return found;
}

bool MainWindowTest::closeWindow()
{
    window->show();
    // False when the window ignores the close event.
    return window->close();
}

}  // namespace voran::test
