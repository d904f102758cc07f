// Flowsheet > Data review and Task > Export variables write their workbooks
// from the open task.
#include "main_window_fixture.h"

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"
#include "ui/equations/selection/selection_request.h"

#include <QFile>

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

namespace {

// Triggers commands that write a workbook, reads the file back from disk and compares its sheets
// with gTask. The file names are fixed, so a test that removes the old file first cannot mistake
// an earlier result for its own. SetUp clears the recorder last, which leaves only the messages of
// the command under test to be checked.
class DataReviewMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        recorder().clear();
    }
    // A UserPrint of blanks counts as unset and gives UserRoot. The name is appended as it is, so
    // the folder has to end with a separator.
    static QString workbook(const char* name)
    {
        const QString folder = gFolders.UserPrint.trimmed().isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
        return folder + QString::fromLatin1(name);
    }
    static QList<XlsxSheet> readBack(const QString& path)
    {
        QList<XlsxSheet> sheets;
        QString error;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a failed read the list is still returned, so callers check its size before they
        // index it.
        EXPECT_TRUE(ReadXlsxWorkbook(path, sheets, &error)) << error.toStdString();
        return sheets;
    }
};

TEST_F(DataReviewMenuTest, ComparisonWithTheSameTaskPairsEveryStreamAndLeavesTheOpenTaskAsItWas)
{
    // Full copies from before the command, so that the comparisons below cover the whole task and
    // layout, not just a few fields.
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    QFile::remove(workbook("EXPORT.xlsx"));
    // Answers the file dialog with the open example itself, which makes both sides of the
    // comparison equal.
    recorder().onModal("frmLoad", [] {
        gTaskFile.Name = QStringLiteral("MASSBAL");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    item("mnuSystemData", 3)->trigger();
    EXPECT_TRUE(gTask == task);
    EXPECT_TRUE(gLayout == layout);
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("MASSBAL"));
    EXPECT_TRUE(recorder().shown.empty());
    const QList<XlsxSheet> sheets = readBack(workbook("EXPORT.xlsx"));
    ASSERT_FALSE(sheets.isEmpty());
    const XlsxSheet& streams = sheets.last();
    EXPECT_EQ(streams.name, GetText(746, 0).remove('&'));
    // Rows 0 to 6 stand above the data: with 10 streams the sheet has 17 rows, and the streams are
    // in rows 7 to 16.
    ASSERT_EQ(streams.rows.size(), 7 + task.Streams.Count);
    for (int r = 7; r < streams.rows.size(); ++r) {
        // Checked first, since two empty cells would also pass as a pair.
        EXPECT_FALSE(streams.rows[r][0].toString().isEmpty());
        EXPECT_EQ(streams.rows[r][0], streams.rows[r][2]);
    }
}

TEST_F(DataReviewMenuTest, ComparisonWithStandardDataWritesTheStreamsOfTheTask)
{
    QFile::remove(workbook("EXPORT.xlsx"));
    item("mnuSystemData", 4)->trigger();
    EXPECT_TRUE(recorder().shown.empty());
    const QList<XlsxSheet> sheets = readBack(workbook("EXPORT.xlsx"));
    ASSERT_FALSE(sheets.isEmpty());
    const XlsxSheet& streams = sheets.last();
    EXPECT_EQ(streams.name, GetText(877, 0));
    // The example's value texts repeat the streams' values: no flags.
    ASSERT_EQ(streams.rows.size(), 7 + gTask.Streams.Count);  // the empty last row leaves no cells
    for (int r = 7; r < 7 + gTask.Streams.Count; ++r) {
        // The value has to come back as a number; the same digits stored as text would fail.
        EXPECT_EQ(streams.rows[r][3].typeId(), QMetaType::Double);
        EXPECT_TRUE(streams.rows[r][10].toString().isEmpty()) << streams.rows[r][10].toString().toStdString();
    }
}

TEST_F(DataReviewMenuTest, DetailedReviewWritesTheNodesWithTheirStreams)
{
    QFile::remove(workbook("PRINT.xlsx"));
    item("mnuSystemData", 1)->trigger();
    EXPECT_TRUE(recorder().shown.empty());
    const QList<XlsxSheet> sheets = readBack(workbook("PRINT.xlsx"));
    ASSERT_FALSE(sheets.isEmpty());
    // The nodes, the last sheet handed over, come first in the workbook.
    const XlsxSheet& nodes = sheets.first();
    EXPECT_EQ(nodes.name, GetText(100, 0));
    EXPECT_EQ(nodes.rows[4][0].toString(), GetText(1661));
    EXPECT_EQ(nodes.rows[6][0].toString(), GetText(50));
    int streamRows = 0;
    // Rows with an empty first cell are not counted as streams.
    for (int r = 7; r < nodes.rows.size(); ++r)
        if (!nodes.rows[r][0].toString().isEmpty())
            ++streamRows;
    int expected = 0;
    // Summed per node, so a stream listed at two nodes counts twice: nodes with 3 and 2 streams
    // make 5 rows.
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        expected += gTask.Nodes.StreamCount[n];
    EXPECT_EQ(streamRows, expected);
}

TEST_F(DataReviewMenuTest, ExportVariablesTitlesTheListWithTheChosenTarget)
{
    // Differs from the target picked below, so the title shows which of the two was used, and the
    // task must keep its own.
    gTask.Target = QStringLiteral("PLANTDB");
    recorder().onModal("frmSelec", [] {
        gSelection.Id = QStringLiteral("OTHERDB");
        gCancelled = false;
    });
    window->MenuItemClicked("mnuTaskImport", 9);
    EXPECT_EQ(gTask.Target, QStringLiteral("PLANTDB"));
    const QList<XlsxSheet> sheets = readBack(workbook("PRINT.xlsx"));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].rows[4][0].toString(), GetText(1622) + QStringLiteral(" OTHERDB"));
}

}  // namespace
