// The starts that open a window, as a user makes them: the built program
// under each of its names and modes, on a virtual display of the test's own.
// Each case waits for the windows the user meets in their order, closes each
// as its close button would, and then reads the exit status and the files
// the start left.
#include "app/batch_process.h"
#include "app/virtual_display.h"
#include "core/config/ini_file.h"
#include "core/db/db_access.h"
#include "core/db/password_hash.h"
#include "core/db/sql_users.h"
#include "core/db/users_db.h"
#include "core/folders/folder_tree.h"
#include "core/platform/cipher.h"
#include "core/platform/platform_services.h"
#include "support/day_logs.h"
#include "support/history_server_register.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <functional>
#include <gtest/gtest.h>

using namespace voran;
using namespace std::chrono_literals;

namespace {

// A window the user meets: a part of its title, and the name of the picture
// taken of the screen while it shows (none when empty).
struct Meeting {
    QString title;
    QString picture;
    // A box titled with the program's name alone is told from the main
    // window, whose title begins with that name, by its whole title.
    test::VirtualDisplay::Title match = test::VirtualDisplay::Title::Holds;
};

struct WindowStart {
    const char* what;
    QString program;  // voran, talver or qir
    std::function<QStringList(const QString& home)> arguments;
    std::vector<Meeting> windows;
    int exitCode;
    // What the start left in the root.
    std::function<void(const QString& home)> check;
    // What the root holds beyond the task and the users.
    std::function<void(const QString& home)> prepare = [](const QString&) {};
};

// The users of the root: the process owner with full rights (the error
// management and the what-if application take the login name), ANN (rights
// 5) and EVE (rights 7), whose passwords an older program stored enciphered.
void registerUsers(const QString& home)
{
    const FolderSet kept = gFolders;
    gFolders.UserRoot = FolderBelow(home, folder_names::kUser);
    QDir().mkpath(gFolders.UserRoot);
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    ASSERT_TRUE(AreUsersConverted());
    QString owner;
    ASSERT_TRUE(GetWindowsUserName(owner));
    for (const auto& [id, rights] : {std::pair {owner.toUpper(), "7"}, {"ANN", "5"}, {"EVE", "7"}})
        ASSERT_TRUE(test::SaveTestUser(id, rights, "fresh")) << id.toStdString();
    Db db = Db::openFile(gFolders.UserRoot + "VUSERS.DB", false);
    for (const char* id : {"ANN", "EVE"})
        ASSERT_TRUE(ExecuteDML(db, SqlUpdateUserPassword(id, CryptText("OLDPW", "E")), false));
    db.close();
    gFolders = kept;
}

// A shared history server PGHIST registered in the root (nothing listens
// there: it is only offered).
void registerHistoryServer(const QString& home)
{
    const FolderSet kept = gFolders;
    gFolders.Conf = home + "CONF/";
    QDir().mkpath(gFolders.Conf);
    EXPECT_TRUE(test::RegisterHistoryServer("PGHIST", "postgres", "127.0.0.1:9", "voran"));
    gFolders = kept;
}

QString configuredHistory(const QString& home)
{
    QString id;
    GetProfileString(home + "CONF/VORAN.CFG", "HISTORY", "TYP", id, true);
    return id;
}

QString usersColumn(const QString& home, const QString& column, const QString& id)
{
    Db db = Db::openFile(home + "USER/VUSERS.DB", false);
    const QString value = ReadUserColumn(db, column, id);
    db.close();
    return value;
}

QString dayLogOf(const QString& home, const QString& suffix)
{
    return test::dayLogText(home + "LOGBOOK/", suffix);
}

// The login logbook of the day ("login name ; user ID ; what") names the
// user who logged in, and no other user.
void loggedInAlone(const QString& home, const QString& id)
{
    const QString logins = dayLogOf(home, ".USR");
    QStringList users;
    for (const QString& line : logins.split("\r\n", Qt::SkipEmptyParts))
        users << line.section(';', 1, 1).trimmed();
    users.removeDuplicates();
    EXPECT_EQ(users, QStringList {id}) << logins.toStdString();
}

QString taskPath(const QString& home)
{
    return home + "TASK/MASSBAL.BDT";
}

QStringList grossErrorRun(const QString& home)
{
    return {"/A=GEE", "/tN=" + taskPath(home), "/d1=01.01.2024", "/d2=01.01.2024", "/nI", "/uN=EVE", "/uP=oldpw"};
}

// The run log of the gross-error run: the period calculated, QMIN above 1,
// and the older password of EVE replaced by its hash at the login.
void grossErrorRunChecked(const QString& home)
{
    const QString log = dayLogOf(home, "_MASSBAL.LOG");
    EXPECT_TRUE(log.contains("Balance: [")) << log.toStdString();
    EXPECT_FALSE(log.contains("not available")) << log.toStdString();
    EXPECT_TRUE(QString::fromUtf8(test::readFile(home + "LOGBOOK/MASSBAL.WRN")).contains("GROSS ERROR PRESENT"));
    EXPECT_TRUE(IsPasswordHash(usersColumn(home, "PSW", "EVE")));
}

const std::vector<WindowStart>& windowStarts()
{
    static const std::vector<WindowStart> starts = {
        {"VM logs in the user it names, not the process owner", "voran",
         [](const QString&) { return QStringList {"/A=VM", "/uN=ann", "/uP=oldpw"}; },
         {{"VORAN ", "vm-main-window"}},
         0,
         [](const QString& home) {
             loggedInAlone(home, "ANN");
             EXPECT_TRUE(IsPasswordHash(usersColumn(home, "PSW", "ANN")));
             EXPECT_TRUE(QFileInfo(home + "USER/ANN/VUSER.CFG").isFile());
         }},
        {"VM with the initial password opens the window with nobody logged in and says why", "voran",
         [](const QString&) { return QStringList {"/A=VM", "/uN=KELPO", "/uP=KELPO"}; },
         {{"VORAN", QString(), test::VirtualDisplay::Title::Is}, {"VORAN ", QString()}}, 0,
         [](const QString& home) { EXPECT_FALSE(dayLogOf(home, ".USR").contains("KELPO")); }},
        {"talver refuses the initial password in a box", "talver",
         [](const QString& home) {
             return QStringList {"/A=GEE", "/tN=" + taskPath(home), "/nI", "/uN=KELPO", "/uP=KELPO"};
         },
         {{"TALVER:", QString()}}, 1, [](const QString&) {}},
        {"GEE opens the elimination window on the suspects of a gross error", "voran", grossErrorRun,
         {{"MASSBAL", QString()}, {"Gross error elimination", "gee-elimination-window"}, {"Task: MASSBAL", QString()}}, 0,
         grossErrorRunChecked},
        {"talver without arguments opens the task launcher", "talver", [](const QString&) { return QStringList {}; },
         {{"TALVER", "talver-launcher"}}, 0, [](const QString&) {},
         // The launcher lists the tasks of the shared history the
         // configuration names; a source that is not registered has none.
         [](const QString& home) {
             QDir().mkpath(home + "CONF");
             QFile config(home + "CONF/VORAN.CFG");
             ASSERT_TRUE(config.open(QIODevice::WriteOnly));
             config.write("[HISTORY]\r\nTYP=PLANTSQL\r\n");
         }},
        // A fresh root names no shared history: the picker of the registered
        // servers comes up; closed without a choice, the launcher says that
        // none is selected and the program ends, the configuration unchanged.
        {"talver without arguments in a fresh root asks for the shared history", "talver",
         [](const QString&) { return QStringList {}; },
         {{"Select item", "talver-history-picker"}, {"TALVER:", QString()}}, 0,
         [](const QString& home) { EXPECT_EQ(configuredHistory(home), QString()); }, registerHistoryServer},
        {"talver with a task path opens the type-change editor", "talver",
         [](const QString& home) { return QStringList {taskPath(home)}; }, {{"Types to restore", QString()}}, 0,
         [](const QString&) {}},
        // Without import (/nI) the request opens the task's editor at once.
        {"talver with a gross-error request of its user opens the type-change editor", "talver", grossErrorRun,
         {{"Types to restore", QString()}}, 0,
         [](const QString& home) { EXPECT_TRUE(IsPasswordHash(usersColumn(home, "PSW", "EVE"))); }},
        {"qir opens the what-if window", "qir", [](const QString&) { return QStringList {}; },
         {{"What-if? Module", QString()}}, 0, [](const QString&) {}},
        {"PAVO opens the report manager in the portal", "voran",
         [](const QString& home) {
             return QStringList {"/A=PAVO", "/uN=ANN", "/uP=oldpw", "/dA=" + home + "PORTAL"};
         },
         {{"PAVO", QString()}}, 0,
         [](const QString& home) {
             for (const char* folder : {"PORTAL/USERS/ANN/REPORT", "PORTAL/SHARED/REPORT"})
                 EXPECT_TRUE(QFileInfo(home + folder).isDir()) << folder;
         }},
    };
    return starts;
}

TEST(WindowStarts, EachNameAndModeOpensItsWindowsAndEndsWhenTheyClose)
{
    test::VirtualDisplay display;
    if (!display.running())
        GTEST_SKIP() << "Xvfb cannot be started";
    // The pictures of the screen go to VORAN_WINDOW_SHOTS when it names a
    // folder, for a look at them.
    const QString shots = qEnvironmentVariable("VORAN_WINDOW_SHOTS");
    const QString pictures = shots.isEmpty() ? test::freshFolder("window-starts-pictures") : shots + '/';
    QDir().mkpath(pictures);
    for (const WindowStart& start : windowStarts()) {
        SCOPED_TRACE(start.what);
        const QString home = test::freshFolder(QStringLiteral("window-start"));
        test::writeTaskWithGrossError(home);
        registerUsers(home);
        // The what-if application offers the task it had last.
        QDir().mkpath(home + "CONF");
        QFile last(home + "CONF/VORAN.QIR");
        ASSERT_TRUE(last.open(QIODevice::WriteOnly));
        last.write((taskPath(home) + "\r\n").toUtf8());
        last.close();
        start.prepare(home);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORAN_HOME", home);
        env.insert("DISPLAY", display.name());
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(env);
        program.start(QFileInfo(QStringLiteral(VORAN_EXE)).path() + "/" + start.program, start.arguments(home));
        ASSERT_TRUE(program.waitForStarted());

        for (const Meeting& window : start.windows) {
            const QString title = display.waitForWindow(window.title, 60s, window.match);
            ASSERT_FALSE(title.isEmpty()) << "no window \"" << window.title.toStdString() << "\"; shown: "
                                          << display.windowTitles().join(" | ").toStdString() << "\n"
                                          << program.readAllStandardError().toStdString();
            if (!window.picture.isEmpty()) {
                // A window that has just come up may not have drawn itself yet.
                program.waitForFinished(1500);
                EXPECT_TRUE(display.saveScreen(pictures + window.picture + ".png"));
            }
            ASSERT_TRUE(display.closeWindow(window.title, window.match));
            // The next window is another one: this one has gone.
            for (int i = 0; i < 100 && display.windowTitles().contains(title); ++i)
                program.waitForFinished(100);
        }
        const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(60000);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        if (!ended) {
            ADD_FAILURE() << "still running with the windows " << display.windowTitles().join(" | ").toStdString();
            program.kill();
            program.waitForFinished();
            continue;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), start.exitCode) << errors.toStdString();
        EXPECT_FALSE(errors.contains("QWidget")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("not available")) << errors.toStdString();
        start.check(home);
    }
}

// Without a display the same starts end at once with one line that says so,
// once they know their user, instead of failing at their first window.
TEST(WindowStarts, WithoutADisplayTheyEndSayingSo)
{
    struct Case {
        const char* what;
        QString program;
        std::function<QStringList(const QString& home)> arguments;
        QString line;
    };
    const Case cases[] = {
        {"talver's launcher", "talver", [](const QString&) { return QStringList {}; },
         "no display to open the windows of the error management on"},
        {"talver's editor", "talver", [](const QString& home) { return QStringList {taskPath(home)}; },
         "no display to open the windows of the error management on"},
        {"the elimination window of GEE", "voran", grossErrorRun,
         "There is no display to open the gross error elimination window on"},
    };
    for (const Case& c : cases) {
        const QString home = test::freshFolder(QStringLiteral("window-start-none"));
        test::writeTaskWithGrossError(home);
        registerUsers(home);
        QProcess program;
        test::startProgramFile(program, QFileInfo(QStringLiteral(VORAN_EXE)).path() + "/" + c.program, home,
                               c.arguments(home));
        const test::Finished run = test::finish(program);
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.line)) << c.what << "\n" << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("not available")) << c.what << "\n" << run.errors.toStdString();
        // The gross-error run says it in its run log as well.
        if (c.program == QLatin1String("voran"))
            EXPECT_TRUE(dayLogOf(home, "_MASSBAL.LOG").contains(c.line)) << c.what;
    }
}

}  // namespace
