// The what-if table editors frmQiR1 and frmQiR2 over a variable table given
// in place of the calculation's, and the task's what-if database in a fresh
// folder: the candidates, the moves, MaxDif and the two ways out.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "scenarios/ui/whatif_table_forms.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_variable_reader.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace voran {
namespace {

// A variable table: kind, name, description, type, measured value, unit.
StringTable variables(const QList<QStringList>& rows)
{
    // The heading row comes first, so variable i of the list lands in table row i + 1. Each given
    // row must hold six cells: the first five fill columns 0 to 4, the sixth goes to column 8
    // (Unit), and Tol, Rec and Err stay empty.
    QList<QStringList> all { { "Kind", "Name", "Descr", "Type", "Value", "Tol", "Rec", "Err", "Unit" } };
    for (const QStringList& r : rows)
        all.append({ r[0], r[1], r[2], r[3], r[4], "", "", "", r[5] });
    // The bounds are last indexes, not counts: four variables and the heading make five rows, 0 to
    // 4, hence size() - 1.
    StringTable t(int(all.size()) - 1, 9);
    for (int r = 0; r < all.size(); ++r)
        for (int c = 0; c < 9; ++c)
            t(r, c) = all[r].value(c);
    return t;
}

// The rows of a what-if table as they stand in the file, one string per row with its cells joined
// by "|". A null cell becomes "-", which keeps it apart from an empty text.
QStringList storedRows(const QString& table)
{
    Db db = Db::openFile(paths::databaseFile(WhatIfDatabasePath()), false);
    QStringList lines;
    for (const QVariantList& row : ReadWhatIfTable(db, table).rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells.append(v.isNull() ? QStringLiteral("-") : ValueText(v));
        lines.append(cells.join(u'|'));
    }
    return lines;
}

// Message recorder, task file, snapshot task and what-if services are global, so each test starts
// from the values set here and must not rely on what another one left.
class WhatIfTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState {};
        // The folder has to be new: one test expects that no database file exists after a failed
        // load, others that the tables start empty.
        gTaskFile.Folder = test::freshFolder(QStringLiteral("whatif_tables"));
        gTaskFile.Name = QStringLiteral("MODEL");
        gSnapTask = TaskModel {};
        gSnapTask.Title = QStringLiteral("model");
        setVariables({ { "MF", "FEED", "Feed to the plant", "M", "100.123456", "[T/H]" },
            { "T", "T1", "Feed temperature", "F", "20", "[C]" }, { "MF", "PROD", "Product", "N", "98", "[T/H]" },
            { "QMIN", "QMIN", "", "N", "0.3", "" } });
    }
    void TearDown() override
    {
        // Drops the callback with its captured table, so that no later test loads these variables.
        whatIfServices() = WhatIfServices {};
        gTaskFile = TaskFileSpec {};
    }
    void setVariables(const QList<QStringList>& rows)
    {
        const StringTable table = variables(rows);
        // The table is captured by value because the callback runs during load(), long after this
        // local variable is gone.
        whatIfServices().loadResults = [table](StringTable& out) {
            out = table;
            return 0;
        };
    }
};

TEST_F(WhatIfTables, ATaskWithoutCandidatesSaysSoAndLeavesTheDatabaseAlone)
{
    setVariables({ { "X", "X1", "", "Z", "1", "" }, { "MF", "FEED", "", "M", "1", "[T/H]" } });
    frmQiR2 form;
    EXPECT_FALSE(form.load());
    const auto& shown = test::recorder().shown;
    // An assertion, not an expectation, because the lines below index both messages.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Unnown parameters"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(shown[1].text, GetText(1174));
    EXPECT_EQ(shown[1].title, QStringLiteral("Output (influenced) variables:"));
    // A load that finds no candidates must not create the database file either.
    EXPECT_FALSE(QFileInfo::exists(paths::databaseFile(WhatIfDatabasePath())));
}

TEST_F(WhatIfTables, WithoutTheCalculationsVariableTableTheEditorSaysWhy)
{
    // Takes away the loader that SetUp installed, leaving load() nothing to read the variables
    // with.
    whatIfServices() = WhatIfServices {};
    WhatIfTableEditing editing(WhatIfInputsKind());
    EXPECT_FALSE(editing.load());
    const auto& shown = test::recorder().shown;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, GetText(9527));
    EXPECT_EQ(shown[1].text, QStringLiteral("Params"));
}

TEST_F(WhatIfTables, MovesKeepOneRowPerVariableAndBeepWhenThereIsNothingToMove)
{
    WhatIfTableEditing editing(WhatIfInputsKind());
    ASSERT_TRUE(editing.load());
    // The inputs are the measured feed and the fixed temperature, sorted by kind.
    ASSERT_EQ(editing.listLines().size(), 2);
    EXPECT_TRUE(editing.listLines()[0].startsWith(QStringLiteral("MF    FEED")));
    EXPECT_TRUE(editing.listLines()[1].startsWith(QStringLiteral("T     T1")));
    auto& beeps = test::recorder().beeps;
    beeps = 0;
    // The table is still empty, so both calls find nothing to remove and beep once each.
    editing.remove(0);
    editing.removeAll();
    EXPECT_EQ(beeps, 2);
    // Adding the same candidate twice gives 0 both times and leaves one stored row.
    EXPECT_EQ(editing.add(0), 0);
    EXPECT_EQ(editing.add(0), 0);
    // The measured value 100.123456 is stored as 100.12, and MaxDif is null until someone enters
    // it.
    EXPECT_EQ(storedRows(kWhatIfInputs), QStringList { "MF|FEED|Feed to the plant|100.12|[T/H]|-" });
    EXPECT_TRUE(editing.isChecked(0));
    // Add all with nothing checked empties the table.
    editing.setChecked(0, false);
    // Adding all makes the table match the ticks. T1 was never ticked and FEED has just lost its
    // tick, so the stored row goes too.
    editing.addAll();
    EXPECT_TRUE(storedRows(kWhatIfInputs).isEmpty());
    EXPECT_FALSE(editing.isChecked(0));
    // The table is as empty as it was at load, yet the moves in between count as a change.
    EXPECT_TRUE(editing.changed());
    editing.accept();
    EXPECT_FALSE(gCancelled);
}

TEST_F(WhatIfTables, MaxDifTakesNumbersOnlyAndGiveUpRestoresTheOpeningRows)
{
    {
        // The row is stored before the editor loads, so it belongs to the opening rows and its
        // candidate comes up ticked.
        Db db;
        ASSERT_TRUE(OpenWhatIfDatabase(WhatIfDatabasePath(), db, false));
        ASSERT_TRUE(InsertWhatIfRow(db, kWhatIfInputs, { "MF", "FEED", "Feed to the plant", "100.12", "[T/H]", "5" }));
        db.close();
    }
    const QStringList opening = storedRows(kWhatIfInputs);
    WhatIfTableEditing editing(WhatIfInputsKind());
    ASSERT_TRUE(editing.load());
    EXPECT_TRUE(editing.isChecked(0));
    EXPECT_FALSE(editing.isChecked(1));
    EXPECT_FALSE(WhatIfTableEditing::maxDifTextAccepted(QStringLiteral("1.2.3")));
    EXPECT_FALSE(editing.setMaxDif(0, QStringLiteral("1.2.3")));
    // A decimal comma is accepted and stored as a point: "1,5" becomes 1.5.
    ASSERT_TRUE(editing.setMaxDif(0, QStringLiteral("1,5")));
    EXPECT_EQ(storedRows(kWhatIfInputs), QStringList { "MF|FEED|Feed to the plant|100.12|[T/H]|1.5" });
    // An empty text clears MaxDif to null instead of storing 0.
    ASSERT_TRUE(editing.setMaxDif(0, QString()));
    EXPECT_EQ(storedRows(kWhatIfInputs), QStringList { "MF|FEED|Feed to the plant|100.12|[T/H]|-" });
    editing.setChecked(1, true);
    editing.addAll();
    EXPECT_EQ(storedRows(kWhatIfInputs).size(), 2);
    // No keeps the editor open with the changes; Yes puts the opening rows back.
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_FALSE(editing.giveUp());
    EXPECT_EQ(storedRows(kWhatIfInputs).size(), 2);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(editing.giveUp());
    // Edits reach the file at once, so giving up has to write the old rows back: T1 disappears and
    // FEED regains the MaxDif of 5 that was replaced by 1.5 and then cleared.
    EXPECT_EQ(storedRows(kWhatIfInputs), opening);
    EXPECT_TRUE(gCancelled);
}

TEST_F(WhatIfTables, ADatabaseThatCannotBeOpenedShowsTheCandidatesReadOnly)
{
    // Plain text in place of the database makes opening fail while the file itself exists.
    QFile file(paths::databaseFile(WhatIfDatabasePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database of ours\n");
    file.close();
    frmQiR1 form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.list()->count(), 2);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblReason"))->text(), GetText(9528));
    for (const char* name : {"cmdAdd", "cmdAddAll", "cmdRemove", "cmdRemoveAll"})
        EXPECT_FALSE(form.findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
    // Called past the disabled buttons, the editing object itself refuses with -1.
    EXPECT_EQ(form.editing().add(0), -1);
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither loading nor OK may replace or recreate a file that could not be opened.
    EXPECT_EQ(file.readAll(), QByteArray("not a database of ours\n"));
}

TEST_F(WhatIfTables, AcceptNeverAsks)
{
    frmQiR1 form;
    ASSERT_TRUE(form.load());
    form.list()->setCurrentRow(1);
    form.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(form.grid()->model()->index(0, 1).data().toString(), QStringLiteral("T1"));
    EXPECT_EQ(form.list()->item(1)->checkState(), Qt::Checked);
    // Counted just before OK, so that a message from loading or adding would not be mistaken for a
    // question on accepting.
    const size_t asked = test::recorder().shown.size();
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(test::recorder().shown.size(), asked);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(storedRows(kWhatIfInputs), QStringList { "T|T1|Feed temperature|20|[C]|-" });
}

TEST_F(WhatIfTables, UpOnTheFirstRowGoesToTheLastAndEnterOnTheLastToTheFirst)
{
    frmQiR1 form;
    ASSERT_TRUE(form.load());
    form.list()->item(0)->setCheckState(Qt::Checked);
    form.list()->item(1)->setCheckState(Qt::Checked);
    form.findChild<QPushButton*>(QStringLiteral("cmdAddAll"))->click();
    // Wrapping shows only with at least two rows.
    ASSERT_EQ(form.editing().rowCount(), 2);
    form.show();
    QTableView* grid = form.grid();
    grid->setCurrentIndex(grid->model()->index(0, kWiMaxDif));
    auto& beeps = test::recorder().beeps;
    beeps = 0;
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(beeps, 2);
    // A move inside the table, from row 0 to row 1, makes no sound, so the count stays at the two
    // beeps of the wraps.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(beeps, 2);
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
}

TEST_F(WhatIfTables, TheMaxDifCellRefusesWhatIsNoNumberAsItIsTyped)
{
    frmQiR1 form;
    ASSERT_TRUE(form.load());
    form.list()->setCurrentRow(0);
    form.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    form.show();
    QTableView* grid = form.grid();
    grid->setCurrentIndex(grid->model()->index(0, kWiMaxDif));
    // Editing has to start before the search below, which looks for the line edit of the open
    // cell.
    grid->edit(grid->currentIndex());
    auto* editor = form.findChild<QLineEdit*>(QStringLiteral("txtMaxDif"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("1.2"));
    // A second decimal point would make "1.2.", so the key is swallowed and the text stays as it
    // was.
    QTest::keyClick(editor, '.');
    EXPECT_EQ(editor->text(), QStringLiteral("1.2"));
    QTest::keyClick(editor, 'x');
    EXPECT_EQ(editor->text(), QStringLiteral("1.2"));
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("1,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The cell is stored once the editor hands its text back to the model.
    const QStringList expected {"MF|FEED|Feed to the plant|100.12|[T/H]|1.5"};
    // Waits in steps of 20 ms, at most 2000 ms in all, and stops as soon as the row matches; on a
    // timeout the comparison below reports the difference.
    for (int waited = 0; storedRows(kWhatIfInputs) != expected && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(storedRows(kWhatIfInputs), expected);
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
}

}  // namespace
}  // namespace voran
