#include "core/folders/task_path.h"
#include "core/platform/paths.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

TEST(TaskPath, BatchTaskRootIsTheFolderBeforeTaskOrUser)
{
    struct Case { const char* path; const char* root; const char* folder; const char* name; };
    const Case cases[] = {
        {"/plant/TASK/A.BDT", "/plant/", "/plant/TASK/", "A"},
        {"/x/USER/BOB/A.BDT", "/x/", "/x/USER/BOB/", "A"},
        {"/x/Task/sub/B.bdt", "/x/", "/x/Task/sub/", "B"},
        // a whole folder name must match, and the last one counts
        {"/data/TASKS_OLD/x/TASK/A.BDT", "/data/TASKS_OLD/x/", "/data/TASKS_OLD/x/TASK/", "A"},
        {"/data/MYTASK/A.BDT", "", "/data/MYTASK/", "A"},
        {"/data/USERS/A.BDT", "", "/data/USERS/", "A"},
        {"/TASK/A.BDT", "/", "/TASK/", "A"},
        {"C:\\PLANT\\TASK\\A.BDT", "", "", "A"},  // relative on this system: checked below
        {"/x/USER/BOB/TASK.BDT", "/x/", "/x/USER/BOB/", "TASK"},
    };
    for (const Case& c : cases) {
        const BatchTaskPlace p = LocateBatchTask(c.path, "/root/");
        EXPECT_EQ(p.name, c.name) << c.path;
        if (QString(c.path).startsWith('/')) {
            EXPECT_EQ(p.root, c.root) << c.path;
            EXPECT_EQ(p.taskFolder, c.folder) << c.path;
        }
    }
}

TEST(TaskPath, RelativeBatchPathsAreTakenFromTheCurrentFolder)
{
    const QString cwd = paths::withSlash(QDir::currentPath());
    BatchTaskPlace p = LocateBatchTask("plant/TASK/A.BDT", "/root/");
    EXPECT_EQ(p.root, cwd + "plant/");
    EXPECT_EQ(p.taskFolder, cwd + "plant/TASK/");
    // A path that begins with TASK has no folder before it: the root stays.
    p = LocateBatchTask("TASK/A.BDT", "/root/");
    EXPECT_EQ(p.root, "");
    EXPECT_EQ(p.taskFolder, cwd + "TASK/");
    // A bare name lies in TASK below the given root.
    p = LocateBatchTask("  A.BDT ", "/root/");
    EXPECT_EQ(p.root, "/root/");
    EXPECT_EQ(p.taskFolder, "/root/TASK/");
    EXPECT_EQ(p.name, "A");
}

// A run uses the program root; another root the path names only when it is
// an installation of its own.
TEST(TaskPath, BatchRootIsTheProgramRootOrAnotherInstallation)
{
    const QString base = test::freshFolder("batch-roots");
    const QString home = base + "home/";
    const QString other = base + "other/";
    const QString plain = base + "plain/";
    for (const QString& folder : {home + "TASK", other + "CONF", other + "TASK", plain + "TASK"})
        ASSERT_TRUE(QDir().mkpath(folder));
    QFile cfg(other + "CONF/VORAN.CFG");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    ASSERT_TRUE(QFile::link(home, base + "link"));
    struct Case { QString path; QString root; };
    const Case cases[] = {
        {home + "TASK/A.BDT", home},
        {base + "link/TASK/A.BDT", home},  // the same folder through a link
        {"A.BDT", home},
        {other + "TASK/A.BDT", other},
        {other + "USER/BOB/A.BDT", other},
        {plain + "TASK/A.BDT", ""},
        {base + "A.BDT", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchRootOf(LocateBatchTask(c.path, home), home), c.root) << c.path.toStdString();
}

TEST(TaskPath, VariantSuffix)
{
    struct Case { const char* in; const char* name; int variant; };
    const Case cases[] = {
        {"A@V3", "A", 3},     {"  Plant @V12", "Plant", 12}, {"A@V2,6", "A", 3}, {"A@V2.5", "A", 2},
        {"@V3", "@V3", 0},    {"A@V", "A@V", 0},             {"A@Vx", "A@Vx", 0}, {"A@V99999", "A@V99999", 0},
        {" A ", "A ", 0},     {"a@v7", "a", 7},
    };
    for (const Case& c : cases) {
        QString name = c.in;
        int variant = -5;
        SplitVariantSuffix(name, variant);
        EXPECT_EQ(name, c.name) << c.in;
        EXPECT_EQ(variant, c.variant) << c.in;
    }
}

TEST(TaskPath, SplitTaskPath)
{
    QString path = "  /srv/plant/TASK/Boiler@V2.bdt ";
    QString folder, name;
    int variant = 0;
    SplitTaskPath(path, folder, name, variant);
    EXPECT_EQ(folder, "/srv/plant/TASK/");
    EXPECT_EQ(name, "Boiler");
    EXPECT_EQ(variant, 2);
    EXPECT_EQ(path, "/srv/plant/TASK/Boiler.BDT");

    path = "Boiler";
    SplitTaskPath(path, folder, name, variant);
    EXPECT_EQ(folder, paths::programRoot() + "TASK/");
    EXPECT_EQ(path, paths::programRoot() + "TASK/Boiler.BDT");
    EXPECT_EQ(variant, 0);

    for (const char* empty : {"", "   ", "/srv/plant/ .BDT"}) {
        path = empty;
        folder = name = "x";
        variant = 4;
        SplitTaskPath(path, folder, name, variant);
        EXPECT_TRUE(folder.isEmpty() && name.isEmpty() && variant == 0) << empty;
    }
}
