// The text revision editor through its window: rows sorted by identifier and
// written back to their own items, the identifier checks at the row
// concerned, the quote rule of descriptions and the closing question.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/tables/text_revision_editor.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Each test opens the editor on the global gTask through RunOpener, lets a lambda type and click
// in the form, and reads the globals again once the form has closed. SetUp stores the nodes as B,
// A, C and the exchangers as E2, E1, so the order of the rows differs from the order of the items
// and a mix-up of row and item shows.
class FrmEdit2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A listed text n reads as «n», so "«864»" in an expectation tells which text the editor
        // used, whatever the language.
        test::UseNumberedTexts({100, 424, 425, 426, 729, 864, 894, 938, 1181, 1408});
        test::StartEmptyTask();
        gTask.Nodes.Count = 3;
        gTask.Exchangers.Count = 2;
        // The counts are set before the resize and the elements written after it, so that the
        // indices up to 3 exist.
        ResizeModelArrays();
        // Item 0 gets no row in the editor, but its identifier stays reserved: typing "environ"
        // for a node is refused.
        gTask.Nodes.Id[0] = QStringLiteral("ENVIRON");
        const char* nodes[][2] = {{"B", "Boiler"}, {"A", "Absorber"}, {"C", "Cooler"}};
        for (int n = 1; n <= 3; ++n) {
            gTask.Nodes.Id[n] = QLatin1String(nodes[n - 1][0]);
            gTask.Nodes.FullName[n] = QLatin1String(nodes[n - 1][1]);
        }
        gTask.Exchangers.Id[1] = QStringLiteral("E2");
        gTask.Exchangers.Id[2] = QStringLiteral("E1");
        gAppState.TaskModified = false;
        gCancelled = false;
        gEdit = EditContext {};
        // "N" makes the editor list the nodes; the description test sets "E" for the exchangers
        // instead.
        gEdit.GridKind = QStringLiteral("N");
        test::recorder().clear();
    }
    void TearDown() override
    {
        // The handlers and the texts are global and would otherwise carry over into the next test.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }

    static void RunOpener(std::function<void(frmEdit2&)> drive)
    {
        test::RunOpener<frmEdit2>(ShowTextRevisionEditor, std::move(drive));
    }
    // The first key typed replaces the cell's text.
    static void Type(frmEdit2& form, int row, int column, const QString& keys)
    {
        form.grid()->setFocus();
        form.grid()->setCurrentCell(row, column);
        test::TypeIntoGrid(form.grid(), keys);
    }
};

}  // namespace

TEST_F(FrmEdit2Test, RowsAreSortedByIdentifierAndEachDescriptionLandsOnItsNode)
{
    RunOpener([](frmEdit2& form) {
        // Upper1 is the highest row index, so 2 means three rows. A failed ASSERT only leaves this
        // lambda; the checks after RunOpener still run.
        ASSERT_EQ(form.table().Upper1(), 2);
        EXPECT_EQ(form.table()(0, 0), "A");
        EXPECT_EQ(form.table()(1, 0), "B");
        EXPECT_EQ(form.table()(0, 1), "Absorber");
        // The task index behind each row: A in row 0 is node 2, B in row 1 is node 1, C in row 2
        // is node 3.
        EXPECT_EQ(form.rowItems(), QList<int>({2, 1, 3}));
        EXPECT_EQ(form.windowTitle(), "«1181»: ");
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), "«100»: «1408»");
        Type(form, 0, 1, "Stripper");
        // With B renamed to D the rows are no longer in order (A, D, C), yet row 1 must still be
        // written to node 1.
        Type(form, 1, 0, "D");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(gTask.Nodes.Id[1], "D");
    EXPECT_EQ(gTask.Nodes.FullName[1], "Boiler");
    EXPECT_EQ(gTask.Nodes.Id[2], "A");
    EXPECT_EQ(gTask.Nodes.FullName[2], "Stripper");
    EXPECT_EQ(gTask.Nodes.Id[3], "C");
    EXPECT_EQ(gTask.Nodes.Id[0], "ENVIRON");
}

TEST_F(FrmEdit2Test, IdentifiersTakenTwiceOrReservedAreRefusedAtTheirRow)
{
    // The rows are A, B, C; `row` is the one typed into, `failingRow` the one the cursor must
    // stand on after OK is refused.
    struct Case {
        int row;
        const char* id;
        int failingRow;
        const char* message;
    } cases[] = {
        // C renamed after A (any letter case): refused at the later row, C's.
        {2, "a", 2, "«864»"},
        // B renamed to C: the later of the two rows is C's own.
        {1, "c", 2, "«864»"},
        {0, "environ", 0, "«424»"},
        {1, "", 1, "«729»"},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp only once for the test, so it is called again for each case:
        // the check for exactly one message needs an empty recorder, and the closing question of
        // the case before has added a second one.
        SetUp();
        RunOpener([&c](frmEdit2& form) {
            // Erased, or replaced by the first key typed.
            Type(form, c.row, 0, *c.id ? QString::fromLatin1(c.id) : QStringLiteral("\b"));
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
            EXPECT_TRUE(form.isVisible()) << c.id;
            EXPECT_EQ(form.grid()->currentRow(), c.failingRow) << c.id;
            EXPECT_EQ(form.grid()->currentColumn(), 0) << c.id;
            ASSERT_EQ(test::recorder().shown.size(), 1u) << c.id;
            // Only the end is compared, as the message may have other text before it. The literal
            // is UTF-8 because of the « signs.
            EXPECT_TRUE(test::recorder().shown[0].text.endsWith(QString::fromUtf8(c.message)))
                << test::recorder().shown[0].text.toStdString();
            // The refused entry is still in the table, so Cancel asks first. The answer has to be
            // scripted before the click, which brings up the question.
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(gCancelled);
        EXPECT_EQ(gTask.Nodes.Id[1], "B");
        EXPECT_EQ(gTask.Nodes.Id[2], "A");
        EXPECT_EQ(gTask.Nodes.Id[3], "C");
    }
}

TEST_F(FrmEdit2Test, ADoubleQuoteInADescriptionIsStoredAsASingleQuote)
{
    gEdit.GridKind = QStringLiteral("E");
    RunOpener([](frmEdit2& form) {
        // E1 is exchanger 2, so what is typed in row 0 must end up in Description[2].
        EXPECT_EQ(form.table()(0, 0), "E1");
        Type(form, 0, 1, "6\" pipe");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gTask.Exchangers.Description[2], "6' pipe");
    EXPECT_EQ(gTask.Exchangers.Description[1], "");
}

TEST_F(FrmEdit2Test, ClosingAsksOnlyWhenARowDiffersFromTheTask)
{
    RunOpener([](frmEdit2& form) {
        // Typed and typed back: nothing to ask.
        Type(form, 2, 1, "X\bCooler");
        // X replaces the old text, the backspace empties the cell and the typing fills it again;
        // what counts is the comparison with the task, not that keys were pressed.
        EXPECT_EQ(form.table()(2, 1), "Cooler");
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gCancelled);

    RunOpener([](frmEdit2& form) {
        Type(form, 2, 1, "s");
        // Escape leads to the same question as Cancel. No keeps the form open with the edit in it,
        // so the next attempt needs an answer of its own.
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, "«894»\n«938»");
        EXPECT_EQ(test::recorder().shown[0].title, form.windowTitle());
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(gCancelled);
    // The "s" had replaced "Cooler" in the table only; after Yes it is dropped.
    EXPECT_EQ(gTask.Nodes.FullName[3], "Cooler");
}
