// The counted lists of the task-file formats: a count, then that many
// records; a count above the list's capacity refuses the task as too large.
#include "core/task/task_model.h"
#include "taskfile/task_file_items.h"
#include "taskfile/task_file_sections.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(CountedList, ReadsTheCountThenThatManyRecords)
{
    // failAt: the record that refuses (0 none); count: the list count after
    // the read (-1 left as it was); records: the records read.
    struct Case {
        const char* name;
        const char* text;
        int limit;
        int failAt;
        bool read;
        int count;
        int records;
        bool aboveLimit;
    };
    const Case cases[] = {
        {"no records", "0\r\n", 5, 0, true, 0, 0, false},
        {"two records", "2\r\n\"A\"\r\n\"B\"\r\n", 5, 0, true, 2, 2, false},
        {"the count at the capacity", "2\r\n\"A\"\r\n\"B\"\r\n", 2, 0, true, 2, 2, false},
        {"the count above the capacity", "3\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n", 2, 0, false, -1, 0, true},
        {"a count that is no number", "\"X\"\r\n", 5, 0, false, -1, 0, false},
        {"a negative count", "-1\r\n", 5, 0, false, -1, 0, false},
        {"the second record refuses", "3\r\n\"A\"\r\n\"B\"\r\n\"C\"\r\n", 5, 2, false, 3, 2, false},
        {"fewer records than counted", "3\r\n\"A\"\r\n", 5, 0, false, 3, 2, false},
    };
    for (const Case& c : cases) {
        gTaskReadAboveLimit = false;
        TaskFileItemReader r(QString::fromLatin1(c.text));
        int count = -1;
        int records = 0;
        const bool read = ReadCountedList(r, c.limit, count, [&](int i) {
            ++records;
            QString text;
            if (!r.readText(text))
                return false;
            EXPECT_EQ(text, QString(QChar(u'A' + i - 1))) << c.name;
            return i != c.failAt;
        });
        EXPECT_EQ(read, c.read) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(records, c.records) << c.name;
        EXPECT_EQ(gTaskReadAboveLimit, c.aboveLimit) << c.name;
    }
    gTaskReadAboveLimit = false;
    gTask = gTaskEmpty;
}

}  // namespace
}  // namespace voran
