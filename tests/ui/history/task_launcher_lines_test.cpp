// The lines of the launcher's task box and its data-source line, without a
// window.
#include "history/ui/launcher_history_source.h"
#include "history/ui/task_launcher_lines.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(TaskLauncherLines, NamesArePaddedAndFoldersCutToTheLine)
{
    const QList<HistoryTaskEntry> tasks = {{"MASSBAL", "", "/plants/north/unit-7/TASK"}, {"HEATER", "", "/p/TASK"}};
    const int width = TaskNameWidth(tasks);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(TaskBoxLine(tasks[1], width, 40), QStringLiteral("HEATER  /p/TASK"));
    // 40 characters leave 32 for the folder: the head and as many of its
    // last folders as fit.
    const QString cut = TaskBoxLine(tasks[0], width, 24);
    EXPECT_EQ(cut, QStringLiteral("MASSBAL /.../unit-7/TASK"));
    EXPECT_LE(cut.size(), 24);
    // A short name keeps the heading's width, so that "Path" stands over the folders.
    EXPECT_EQ(TaskNameWidth({{"AB", "", "/x"}}), 5);
}

TEST(TaskLauncherLines, TheHeaderNamesTheColumnsOverSeventyCharacters)
{
    struct Case {
        int width;
        bool tasks;
        QString start;
    };
    for (const Case& c : {Case {7, true, "Model   Path"}, Case {5, true, "Model Path"}, Case {7, false, "Model"}}) {
        const QString header = TaskBoxHeader(c.width, c.tasks);
        EXPECT_EQ(header.size(), 70);
        EXPECT_EQ(header.trimmed(), c.start);
    }
    EXPECT_EQ(TaskBoxLineChars(600, 80), 75);
    EXPECT_EQ(TaskBoxLineChars(600, 0), 0);
}

TEST(TaskLauncherLines, OnlyOtherNamesOrAnotherOrderCountAsAChange)
{
    const QList<HistoryTaskEntry> a = {{"A", "one", "/x"}, {"B", "", "/y"}};
    EXPECT_TRUE(SameTaskNames(a, {{"A", "", "/z"}, {"B", "two", "/y"}}));
    EXPECT_FALSE(SameTaskNames(a, {{"B", "", "/y"}, {"A", "", "/x"}}));
    EXPECT_FALSE(SameTaskNames(a, {{"A", "", "/x"}}));
}

TEST(TaskLauncherLines, TheDataLineHoldsTheIdAndTheBracketedDescription)
{
    EXPECT_EQ(HistoryDataLine("PGHIST", "loopback 5432"), QStringLiteral("PGHIST  [loopback 5432]"));
    EXPECT_EQ(HistoryDataLine("PGHIST", ""), QStringLiteral("PGHIST"));
    EXPECT_EQ(HistoryDataLineId("PGHIST  [loopback 5432]"), QStringLiteral("PGHIST"));
    EXPECT_EQ(HistoryDataLineId(""), QString());
}

}  // namespace
}  // namespace voran
