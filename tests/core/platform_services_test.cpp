#include "core/messages/shipped_texts.h"
#include "core/platform/platform_services.h"
#include "support/test_env.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <vector>
#include <unistd.h>

using namespace voran;

TEST(PlatformServices, ValidFileNames)
{
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"report.", false}, {"report ", false}, {"LPT1", false}, {"Clock$", false}, {"a:b", false},
        {"a/b", false},     {"", false},        {"tab\there", false}, {"con.txt", true}, {"com10", true},
        {"Mix.BDT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidFileName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

// The list separator follows the numeric category of the locale the
// environment names: LC_ALL before LC_NUMERIC before LANG.
TEST(PlatformServices, ListSeparatorFollowsTheLocale)
{
    const struct {
        const char* all;
        const char* numeric;
        const char* lang;
        const char* separator;
    } cases[] = {
        {"", "de_DE.UTF-8", "C.UTF-8", ";"}, {"en_US.UTF-8", "de_DE.UTF-8", "", ","},
        {"", "", "fr_FR.UTF-8", ";"},        {"", "", "C.UTF-8", ","},
        {"", "", "", ","},
    };
    const QByteArray kept[] = {qgetenv("LC_ALL"), qgetenv("LC_NUMERIC"), qgetenv("LANG")};
    for (const auto& c : cases) {
        qputenv("LC_ALL", c.all);
        qputenv("LC_NUMERIC", c.numeric);
        qputenv("LANG", c.lang);
        EXPECT_EQ(GetListSeparator(), QString::fromLatin1(c.separator)) << c.all << "|" << c.numeric << "|" << c.lang;
    }
    qputenv("LC_ALL", kept[0]);
    qputenv("LC_NUMERIC", kept[1]);
    qputenv("LANG", kept[2]);
}

TEST(PlatformServices, FilesAndFolders)
{
    const QString root = test::freshFolder("platform-services");
    EXPECT_TRUE(MakeFolderTree(root + "a/b/c"));
    EXPECT_TRUE(MakeFolderTree(root + "a/b/c"));
    EXPECT_TRUE(FolderExistsApi(root + "a/b/c/"));

    QFile f(root + "x.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one");
    f.close();

    // The probe leaves the current directory where it was.
    const QString current = QDir::currentPath();
    const QFile::Permissions shut = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(MakeFolderTree(root + "shut"));
    ASSERT_TRUE(QFile::setPermissions(root + "shut", shut));
    const struct {
        QString folder;
        bool result;
    } probes[] = {
        {"  " + root + "a/b/c/  ", true}, {"/", true}, {root + "missing", false},
        {root + "x.txt", false},          {"", false}, {root + "shut", ::geteuid() == 0},
    };
    for (const auto& c : probes) {
        EXPECT_EQ(ProbeFolder(c.folder), c.result) << c.folder.toStdString();
        EXPECT_EQ(QDir::currentPath(), current);
    }
    QFile::setPermissions(root + "shut", shut | QFileDevice::ExeOwner);

    EXPECT_TRUE(CopyFileApi(root + "x.txt", root + "y.txt", true));
    EXPECT_FALSE(CopyFileApi(root + "x.txt", root + "y.txt", true));
    EXPECT_TRUE(CopyFileApi(root + "x.txt", root + "y.txt", false));
    QString name;
    EXPECT_TRUE(GetWindowsUserName(name));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.endsWith(QChar(0)));
}

TEST(PlatformServices, ExternalProgramsStartWithAnArgumentList)
{
    // The messages are language texts.
    LoadShippedTexts();
    const QString root = test::freshFolder("platform-programs");
    QString message;
    EXPECT_FALSE(StartExternalProgram(root + "missing", {}, message));
    EXPECT_TRUE(message.contains("was not found")) << message.toStdString();
    // An argument that a shell would take apart reaches the program whole.
    const QString odd = root + "a b; rm -rf c";
    EXPECT_TRUE(StartExternalProgram("/usr/bin/touch", {odd}, message)) << message.toStdString();
    // The program runs on its own: on a loaded machine it may take seconds
    // before it has made the file.
    const QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(odd) && !deadline.hasExpired())
        SleepMs(20);
    EXPECT_TRUE(QFileInfo::exists(odd));
}

// A program that runs already is not started a second time: the user is told
// to close it, with the signal; a missing one is named without it.
TEST(PlatformServices, AnExternalProgramThatRunsAlreadyIsNotStartedAgain)
{
    LoadShippedTexts();
    const QString root = test::freshFolder("platform-running");
    const QString program = root + "vorstat" + QString::number(getpid());
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QProcess running;
    running.start(program, {"30"});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(IsProgramWindowOpen(" vorstat" + QString::number(getpid()).toLower() + " "));
    EXPECT_FALSE(IsProgramWindowOpen(""));

    struct Case {
        QString caption;
        QString path;
        QString message;
        int beeps;
    };
    const QString marker = root + "started";
    for (const Case& c : std::vector<Case> {
             {"VORSTAT" + QString::number(getpid()), "/usr/bin/touch",
              "This program '/usr/bin/touch' is already running.\r\nClose it first, then start it again.", 1},
             {"nothing-of-that-name", root + "missing",
              "This program '" + root + "missing' was not found.\r\nName the program in the configuration", 0},
         }) {
        test::recorder().clear();
        QString message;
        EXPECT_FALSE(StartExternalProgram(c.caption, c.path, {marker}, message)) << c.caption.toStdString();
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_EQ(test::recorder().beeps, c.beeps) << c.caption.toStdString();
    }
    running.kill();
    running.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(PlatformServices, PrinterChoiceWithoutTheDesktopIsRefused)
{
    desktopServices().selectPrinter = nullptr;
    EXPECT_FALSE(SetDefaultPrinter("Office"));
    EXPECT_FALSE(SetDefaultPrinter(" "));
}
