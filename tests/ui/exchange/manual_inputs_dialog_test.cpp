// The manual inputs dialog through its window, over a task whose import
// left the streams FEED and TOA and the temperature TIN without a value and
// read PRODUCT as zero: its tabs, edits kept across a tab switch, the type
// picker, the checks of OK, the confirmation and the closing question.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/string_table.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "exchange/import_result.h"
#include "exchange/manual_inputs.h"
#include "exchange/source_connections.h"
#include "exchange/ui/manual_inputs_dialog.h"
#include "solver/variable_rows.h"
#include "support/test_env.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_test_support.h"
#include "ui/equations/selection/selection_request.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/form_controls.h"

#include <functional>

using namespace voran;

namespace {

// Seeds the global task with three streams and one temperature, then fills the two global import
// lists from which the dialog builds its tabs. Each test creates the form after that seeding and
// passes Run a function that drives the form while it is open. Typed values show up in gGridData,
// which holds the rows of the current tab only, and reach gTask when OK goes through. The copy in
// before_ lets a test prove that nothing, or only the expected fields, changed.
class FrmManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        test::StartEmptyTask();
        // The counts come first because ResizeModelArrays has to make room for the elements that
        // are filled below. Model elements count from 1, hence the empty name at index 0.
        gTask.Streams.Count = 3;
        gTask.Temperatures.Count = 1;
        ResizeModelArrays();
        const char* streams[] = {"", "FEED", "TOA", "PRODUCT"};
        for (int s = 1; s <= 3; ++s) {
            gTask.Streams.Name[s] = QString::fromLatin1(streams[s]);
            gTask.Streams.Type[s] = QStringLiteral("M");
            // Gives 10, 20 and 30, none of which a test types for the same stream, so a written
            // value can be told from an untouched one.
            gTask.Streams.MeasuredValue[s] = 10 * s;
            gTask.Streams.MaxError[s] = 1;
            gTask.Streams.Source[s] = QStringLiteral("TXT:FI10%1[T/H]").arg(s);
        }
        gTask.Temperatures.Name[1] = QStringLiteral("TIN");
        gTask.Temperatures.Type[1] = QStringLiteral("M");
        gTask.Temperatures.MeasuredValue[1] = 20;
        gTask.Temperatures.MaxError[1] = 1;
        ResetImportLists();
        // This order fixes the grid rows the tests address: FEED is row 0, TOA row 1 and TIN row
        // 2.
        for (const auto& [kind, item] : {std::pair {"S", 1}, {"S", 2}, {"T", 1}})
            AppendListRow(ParseKind(QLatin1String(kind)), item, 0, gImportMissing);
        // Upper1 is the last valid row, so the loop includes it. Emptying column 4, the value, is
        // what makes these rows count as unfilled.
        for (int r = 0; r <= gImportMissing.Upper1(); ++r)
            gImportMissing(r, 4).clear();
        AppendListRow(Kind::S, 3, 0, gImportZero);
        gImportZero(0, 4) = QStringLiteral("0");
        // Taken after all seeding, so a later difference from gTask can only come from the test
        // itself.
        before_ = gTask;
        gCancelled = false;
        gBusy = false;
    }
    void TearDown() override
    {
        // Handlers and answers a test did not use up would otherwise be taken by the dialogs of
        // the next test.
        test::recorder().modalHandlers.clear();
        test::recorder().answers.clear();
        ResetImportLists();
        ResetGridData();
    }

    static EditorOutcome Run(frmMan& form, std::function<void()> drive)
    {
        // The zero timer fires only once run() is processing events, so the steps act on an open
        // dialog. Passing the form as context drops the timer if the form is destroyed first.
        QTimer::singleShot(0, &form, drive);
        // Closes a dialog that the steps left open, so that run() returns after five seconds
        // instead of blocking the whole test program.
        QTimer::singleShot(5000, &form, [&form] { form.hide(); });
        return form.run();
    }
    // The keys go to whichever cell is current, so focus and cell are set first. Callers end the
    // keys with a carriage return to finish the edit.
    static void TypeInto(EditorGrid* grid, int row, int column, const QString& keys)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        test::TypeIntoGrid(grid, keys);
    }
    static void Shot(QWidget& form, const char* name)
    {
        ::voran::test::SaveScreenshot(form, QStringLiteral("frmMan_") + QLatin1String(name) + QStringLiteral(".png"));
    }
    static QStringList TabTexts(frmMan& form)
    {
        QStringList texts;
        for (int t = 0; t < form.tabs()->count(); ++t)
            texts.append(form.tabs()->tabText(t));
        return texts;
    }

    TaskModel before_;
};

}  // namespace

TEST_F(FrmManTest, BothListsGiveTwoTabsInTheirColoursAndOkWithoutAnEditWritesNothing)
{
    frmMan form;
    const EditorOutcome outcome = Run(form, [&] {
        // The mode follows from which lists have rows: 0 here with both, 2 with the zero list
        // alone and -1 with neither.
        EXPECT_EQ(form.mode(), 0);
        EXPECT_EQ(TabTexts(form), QStringList({"&1: Missing imports ( 3 )", "&2: Zero imports ( 1 )"}));
        EXPECT_EQ(form.currentKey(), "MISS");
        EXPECT_EQ(gGridData.At(0, 0), "FEED");
        EXPECT_EQ(gGridData.At(2, 0), "TIN");
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("pctEdit"))->palette().color(QPalette::Window),
                  QColor(255, 240, 236));
        Shot(form, "missing");
        form.tabs()->setCurrentIndex(1);
        EXPECT_EQ(form.currentKey(), "ZERO");
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("pctEdit"))->palette().color(QPalette::Window),
                  QColor(237, 254, 214));
        Shot(form, "zero");
        // The three missing rows are still empty here, yet OK accepts and shows no message,
        // because nothing was edited.
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gTask.Streams == before_.Streams);
    EXPECT_TRUE(gTask.Temperatures == before_.Temperatures);
}

TEST_F(FrmManTest, AnEditSurvivesATabSwitchAndYesWritesEveryRow)
{
    frmMan form;
    // Queued before the dialog runs, since the confirmation opens inside the click on OK and needs
    // its answer at once.
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    const EditorOutcome outcome = Run(form, [&] {
        form.tabs()->setCurrentIndex(1);
        // Row 0 is PRODUCT on this tab but FEED on the other, so the 12 has to be kept apart while
        // gGridData is refilled, and must be back after the second switch.
        TypeInto(form.grid(), 0, 4, QStringLiteral("12\r"));
        form.tabs()->setCurrentIndex(0);
        EXPECT_EQ(gGridData.At(0, 0), "FEED");
        TypeInto(form.grid(), 0, 4, QStringLiteral("11\r"));
        TypeInto(form.grid(), 1, 4, QStringLiteral("22\r"));
        TypeInto(form.grid(), 2, 4, QStringLiteral("33\r"));
        form.tabs()->setCurrentIndex(1);
        EXPECT_EQ(gGridData.At(0, 4), "12");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 11);
    EXPECT_EQ(gTask.Streams.MeasuredValue[2], 22);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 33);
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 12);
}

TEST_F(FrmManTest, ATypeChosenWithTheButtonAloneStillChecksAsksAndWrites)
{
    // Rebuilds the lists with PRODUCT alone, so the dialog opens with a single tab and no missing
    // row can stop OK.
    ResetImportLists();
    AppendListRow(Kind::S, 3, 0, gImportZero);
    gImportZero(0, 4) = QStringLiteral("0");
    // Plays the user in the type picker: it checks the offered codes, chooses N and clears
    // gCancelled so that the choice counts as confirmed.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] {
        EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("TP"));
        gSelection.Id = QStringLiteral("N");
        gCancelled = false;
    });
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    frmMan form;
    const EditorOutcome outcome = Run(form, [&] {
        EXPECT_EQ(form.mode(), 2);
        EXPECT_EQ(TabTexts(form), QStringList({"&1: Zero imports ( 1 )"}));
        form.grid()->emitButtonClicked(0, 3);
        EXPECT_EQ(gGridData.At(0, 3), "N");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    ASSERT_EQ(test::recorder().shown.size(), 1u);  // the confirmation
    EXPECT_EQ(gTask.Streams.Type[3], "N");
    // The seeded 30 became the 0 of the import list: choosing a type alone is enough to write the
    // whole row, and type N lets a stream have zero.
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 0);
}

TEST_F(FrmManTest, NoToTheConfirmationWritesNothingAndDropsTheImport)
{
    test::recorder().scriptAnswer(MsgAnswer::No);
    frmMan form;
    const EditorOutcome outcome = Run(form, [&] {
        // All three rows need a value, otherwise the row check would stop OK before the
        // confirmation is reached.
        TypeInto(form.grid(), 0, 4, QStringLiteral("11\r"));
        TypeInto(form.grid(), 1, 4, QStringLiteral("22\r"));
        TypeInto(form.grid(), 2, 4, QStringLiteral("33\r"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(gTask == before_);
}

TEST_F(FrmManTest, AFailingRowStopsOkWithItsCellCurrent)
{
    frmMan form;
    Run(form, [&] {
        TypeInto(form.grid(), 0, 4, QStringLiteral("11\r"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        // TOA and TIN are both still empty, but one message appears: checking ends at the first
        // failing row.
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("'TOA'")));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.grid()->currentRow(), 1);
        EXPECT_EQ(form.grid()->currentColumn(), 4);
        // The refused OK leaves the dialog open, so the test ends the run itself rather than wait
        // for the five-second timer.
        form.hide();
    });
    EXPECT_TRUE(gTask == before_);
}

TEST_F(FrmManTest, CancelAfterAnEditAsksAndNoKeepsTheDialog)
{
    frmMan form;
    // Answers are used in the order queued: No meets the first reject and keeps the dialog, Yes
    // meets the second and lets it close.
    test::recorder().scriptAnswer(MsgAnswer::No);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    const EditorOutcome outcome = Run(form, [&] {
        TypeInto(form.grid(), 0, 4, QStringLiteral("11\r"));
        form.reject();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, GetText(894) + u'\n' + GetText(938));
        form.reject();
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(gTask == before_);
}

TEST_F(FrmManTest, WithBothListsEmptyTheDialogBeepsAndShowsNoRows)
{
    ResetImportLists();
    frmMan form;
    // Read after the form is constructed, so the one extra beep counted below belongs to running
    // the dialog.
    const int beeps = test::recorder().beeps;
    Run(form, [&] {
        EXPECT_EQ(form.mode(), -1);
        EXPECT_EQ(form.tabs()->count(), 0);
        EXPECT_TRUE(IsEmptyTable(gGridData));
        form.reject();
    });
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
}

// Calls the row check directly, without a window. Columns 3, 4 and 5 hold type, value and error,
// and column 6 holds the kind, which changes the outcome: type N with value 0 fails for T but
// passes for S. A negative error, plain or in percent, fails for M and is ignored for N, while a
// lower-case m is accepted.
TEST(ManualInputRows, EachRuleFailsAtItsColumn)
{
    test::StartEmptyTask();
    const QStringList captions {"Variable", "Quantity", "Definition", "Type", "Value", "Error"};
    const struct {
        const char* type;
        const char* value;
        const char* error;
        const char* kind;
        int column;  // 0 passes
    } cases[] = {
        {"Q", "1", "1", "T", 3},  {"M", "", "1", "T", 4},  {"M", "1", "5%", "T", 0},
        {"M", "1", "-1", "T", 5}, {"M", "1", "-5%", "T", 5}, {"N", "1", "-1", "T", 0},
        {"N", "0", "", "T", 4},   {"N", "0", "", "S", 0},  {"m", "2", "0", "P", 0},
    };
    for (const auto& c : cases) {
        StringTable table(0, 8);
        table(0, 0) = QStringLiteral("X1");
        table(0, 3) = QString::fromLatin1(c.type);
        table(0, 4) = QString::fromLatin1(c.value);
        table(0, 5) = QString::fromLatin1(c.error);
        table(0, 6) = QString::fromLatin1(c.kind);
        const auto failure = CheckManualInputRows(table, captions);
        // No failure is mapped to 0, which cannot be mistaken for a real result here because the
        // expected failures lie in columns 3 to 5.
        EXPECT_EQ(failure ? failure->column : 0, c.column) << c.type << ' ' << c.value << ' ' << c.error;
        if (failure)
            EXPECT_TRUE(failure->message.startsWith(QStringLiteral("Variable 'X1':\n"))) << c.type;
    }
}
