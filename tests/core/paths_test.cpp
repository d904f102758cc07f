#include "core/platform/paths.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

TEST(Paths, PartsOfStoredPaths)
{
    struct Case { const char* path; const char* folder; const char* file; const char* base; const char* ext; };
    const Case cases[] = {
        {"C:\\PLANT\\TASK\\A.BDT", "C:/PLANT/TASK/", "A.BDT", "A", ".BDT"},
        {"/srv/plant/Task/my.task.bdt", "/srv/plant/Task/", "my.task.bdt", "my.task", ".bdt"},
        {"NAME", "", "NAME", "NAME", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(paths::fileName(c.path), c.file) << c.path;
        EXPECT_EQ(paths::baseName(c.path), c.base) << c.path;
        EXPECT_EQ(paths::extension(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(paths::join("/a/", "\\b\\c"), "/a/b/c");
    EXPECT_EQ(paths::withSlash("/a//"), "/a/");
    EXPECT_EQ(paths::databaseFile("DATA/VORAN.MDB"), "DATA/VORAN.DB");
    EXPECT_EQ(paths::databaseFile("x/Plant@V.mdb"), "x/Plant@V.DB");
    EXPECT_EQ(paths::workbookFile("REP/Units.XLS"), "REP/Units.xlsx");
    EXPECT_EQ(paths::workbookFile("REP\\Day.xlt"), "REP/Day.xltx");
    EXPECT_EQ(paths::workbookFile("REP/Day.xlsx"), "REP/Day.xlsx");
}

TEST(Paths, ResolveFindsNameThatDiffersInCase)
{
    const QString dir = test::freshFolder("resolve");
    QDir().mkpath(dir + "Conf");
    QFile f(dir + "Conf/voran.cfg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(paths::resolve(dir + "CONF/VORAN.CFG"), dir + "Conf/voran.cfg");
    EXPECT_TRUE(paths::exists(dir + "conf\\VORAN.cfg"));
    EXPECT_EQ(paths::resolve(dir + "CONF/NEW.CFG"), dir + "CONF/NEW.CFG");
    EXPECT_FALSE(paths::exists(dir + "CONF/NEW.CFG"));
}

TEST(Paths, ProgramRootFollowsVoranHome)
{
    EXPECT_EQ(paths::programRoot(), test::home());
}
