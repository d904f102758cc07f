// The export target editor driven through its lists, boxes and buttons over a
// register of the test's own: adding and removing targets, the tag symbols
// with their delimiters and positions, storing in one transaction, the
// closing question, and what a user other than the administrator may do.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/users_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "sources/register_captions.h"
#include "sources/register_fixture.h"
#include "sources/source_kinds.h"
#include "sources/ui/export_target_editor.h"
#include "support/file_permissions.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace voran {
namespace {

using test::recorder;
namespace kind = source_kind;

// Drives a real frmTrg with simulated mouse and key input and checks three places: the widgets,
// the loaded tables gSources and gTargets, and the TARGETS rows in the register file. SetUp writes
// five sources and one target to the file and then empties the tables, so each form has to load
// its own data. Messages, beeps and modal dialogs go to the shared recorder, which hands back
// answers scripted before the click that needs them. The tables count from 1 to Count, and
// storedTargets() empties them, so a test must look at gTargets before it asks for the stored
// state.
class FrmTrgTest : public test::Register {
protected:
    // The base class comes first because the sources below are saved into its register file. The
    // user has to be the administrator, since the form refuses its commands to another Id even
    // with the same Rights.
    void SetUp() override
    {
        test::Register::SetUp();
        gUser = UserSettings {};
        gUser.Id = QLatin1String(kAdministratorId);
        gUser.Rights = QStringLiteral("7");
        gBusy = false;
        // Five sources of the kinds whose captions differ; SQL1 is a target.
        source("INS1", kind::kInSql, 0, 0, "History", "Value");
        // ORA1, SQL1 and TXT1 share format 1 and basis 2 on purpose: the caption test relies on
        // the same basis code reading differently for each kind.
        source("ORA1", kind::kOracle, 1, 2, "TM30", "CISLO");
        source("SQL1", kind::kSqlServer, 1, 2, "DATA15", "");
        source("TXT1", kind::kText, 1, 2, "UNIT", "");
        source("XLS1", kind::kExcel, 1, 0, "Values", "");
        storeTarget("SQL1");
        // Seeding leaves entries in gSources and gTargets. They are dropped here so that a form
        // shows what it read from the file, and the recorder is cleared last so that counts of
        // beeps and messages start at zero in the test body.
        ResetSourceTables();
        recorder().clear();
    }
    // Write permission comes back before the base class tears down, because one test leaves the
    // register read-only. The modal handlers must go as well: a handler may capture locals of the
    // finished test body by reference.
    void TearDown() override
    {
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
        gUser = UserSettings {};
        gBusy = false;
        gTaskFile = TaskFileSpec {};
        recorder().modalHandlers.clear();
        test::Register::TearDown();
    }

    // Appends a source to gSources and saves it under its index, which is gSources.Count as the
    // table counts from 1. The ASSERT leaves just this helper, so a failed save marks the test as
    // failed without stopping SetUp.
    static void source(const char* id, int srcKind, int fmt, int basis, const char* vtab, const char* vcol)
    {
        SourceTableEntry& e = addSource(QLatin1String(id), srcKind);
        e.FMT = fmt;
        e.BASIS = basis;
        e.VTAB = QLatin1String(vtab);
        e.VCOL = QLatin1String(vcol);
        e.USR = QStringLiteral("reader");
        e.PSW = QStringLiteral("secret");
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0) << id;
    }
    // Stores a target of a stored source with the default symbols, `change`
    // applied to it first.
    template <class Change>
    static void storeTarget(const char* id, Change change)
    {
        // The source must still be loaded in gSources, so call this after source() and before the
        // tables are reset; an index of 0 or less counts as not found.
        const int i = FindSourceIndex(QLatin1String(id));
        ASSERT_GT(i, 0) << id;
        ASSERT_TRUE(AddTargetFromSource(i));
        // AddTargetFromSource appends, so the new row is the one at gTargets.Count. The change
        // works on that live row and must run before the save to reach the file.
        change(gTargets[gTargets.Count]);
        ASSERT_EQ(SaveTargetRecord(gTargets.Count, true), 0) << id;
    }
    // The plain form passes a change that does nothing, so the row is stored just as
    // AddTargetFromSource filled it.
    static void storeTarget(const char* id)
    {
        storeTarget(id, [](ExportTargetRow&) {});
    }
    // The stored targets as the export loads them.
    static TargetTable storedTargets()
    {
        // The first reset throws away whatever the form left in memory, so the rows can come from
        // nowhere but the file. The copy is taken before the second reset, which leaves gSources
        // and gTargets empty for the next form. Unsaved edits are lost by calling this.
        ResetSourceTables();
        LoadTargets();
        TargetTable table = gTargets;
        ResetSourceTables();
        return table;
    }
    static QStringList ids(const TargetTable& table)
    {
        QStringList out;
        for (int i = 1; i <= table.Count; ++i)
            out << table[i].ID;
        return out;
    }
    // Counts rows in the table itself, without the join to the sources. It therefore also sees a
    // target whose source is gone, which storedTargets() would leave out.
    int storedRows(const QString& id) const
    {
        return stored(SqlStatement(QStringLiteral("SELECT count(*) FROM TARGETS WHERE ID=?"), {id})).toInt();
    }
    // Runs a statement over a connection of its own, past the form and its tables, and closes it
    // before the form writes to the file again.
    void runOnRegister(const QString& statement) const
    {
        Db db = Db::openFile(file(), false);
        ASSERT_TRUE(!RunStatement(db, SqlStatement(statement)).error.failed()) << statement.toStdString();
        db.close();
    }

    template <class T>
    static T* control(QWidget& form, const QString& name)
    {
        // findChild matches both object name and widget type, so a right name with the wrong T
        // also gives null. EXPECT is used because the ASSERT macros need a function returning
        // void; the caller still receives the null pointer, and the name printed here tells which
        // control was missing.
        T* c = form.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Symbol boxes run from 0 to 12. The tests below tie box 0 to the field MF, box 1 to C and box
    // 4 to T.
    static QLineEdit* symbolBox(QWidget& form, int k) { return control<QLineEdit>(form, QStringLiteral("txtCode1(%1)").arg(k)); }
    // Value boxes run from 0 to 2; box 1 edits the field CALC.
    static QLineEdit* valueBox(QWidget& form, int k) { return control<QLineEdit>(form, QStringLiteral("txtCode2(%1)").arg(k)); }
    static QString label(QWidget& form, const char* name) { return control<QLabel>(form, QLatin1String(name))->text(); }
    static QStringList listed(QWidget& form, const char* name)
    {
        QStringList out;
        QListWidget* list = control<QListWidget>(form, QLatin1String(name));
        for (int r = 0; r < list->count(); ++r)
            out << list->item(r)->text();
        return out;
    }
    // An empty string means that no entry is selected, which is how the tests see that a source
    // has no target.
    static QString selected(QWidget& form, const char* name)
    {
        const QList<QListWidgetItem*> items = control<QListWidget>(form, QLatin1String(name))->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    // Clicks the entry of a list as the mouse does.
    static void pick(QWidget& form, const char* list, const QString& id, bool twice = false)
    {
        // The form must be shown first, since the click position comes from the laid-out rectangle
        // of the item. Item views receive mouse events on their viewport, so the click goes there
        // and not to the list widget. With twice set, the plain click selects the entry before the
        // double click acts on it.
        QListWidget* l = control<QListWidget>(form, QLatin1String(list));
        const QList<QListWidgetItem*> found = l->findItems(id, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << id.toStdString();
        const QPoint at = l->visualItemRect(found.first()).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    static void click(QWidget& form, const char* name)
    {
        // QAbstractButton covers push buttons and radio buttons alike. A disabled button would
        // swallow the click, and a later check that nothing changed would then pass for the wrong
        // reason, so being enabled is asserted first.
        QAbstractButton* b = control<QAbstractButton>(form, QLatin1String(name));
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Replaces a box's text by typing.
    static void type(QLineEdit* box, const QString& text)
    {
        // Goes through key events instead of setText so that the key filters, the upper-casing and
        // the edit handling of the form run for each character. The box is empty for a moment
        // after the Backspace, and an empty text types nothing further, which leaves it emptied.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static QString shownText(size_t n) { return recorder().shown.at(n).text; }
    static void shoot(QWidget& form, const char* name)
    {
        // Does nothing unless the environment variable names a folder. The result of the save is
        // ignored, so a screenshot that cannot be written does not fail a test.
        const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(200);
        form.grab().save(dir + QLatin1Char('/') + QLatin1String(name));
    }
    // The sample variable name that the tool tips combine with a symbol, in upper case as they
    // show it.
    static QString variable() { return GetText(184).toUpper(); }
    // The loaded target of an ID.
    static ExportTargetRow& entry(const char* id)
    {
        // Looks a target up by ID because its index depends on how the table was filled: new
        // targets are appended, while a reload may order them differently. A missing ID records a
        // failure and still returns a reference, as the function has to return something.
        for (int i = 1; i <= gTargets.Count; ++i)
            if (gTargets[i].ID == QLatin1String(id))
                return gTargets[i];
        ADD_FAILURE() << "no target " << id;
        return gTargets.Entries.front();
    }
};

// INS1 is the first source but has no target, so the selection must follow target 1 to its source
// SQL1 and not start at the top of the source list.
TEST_F(FrmTrgTest, OpensOnTheFirstTargetAndItsSourceWhenTheFirstSourceIsNoTarget)
{
    frmTrg form;
    form.resize(form.minimumSize());
    form.show();
    EXPECT_EQ(form.objectName(), QStringLiteral("frmTrg"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("VORAN: ") + GetText(1557) + QStringLiteral(" (DSOURCES.DB)"));
    EXPECT_EQ(listed(form, "lstSources"), (QStringList {"INS1", "ORA1", "SQL1", "TXT1", "XLS1"}));
    EXPECT_EQ(listed(form, "lstTargets"), QStringList {"SQL1"});
    EXPECT_EQ(selected(form, "lstSources"), QStringLiteral("SQL1"));
    EXPECT_EQ(selected(form, "lstTargets"), QStringLiteral("SQL1"));
    EXPECT_EQ(form.selectedTarget(), 1);
    EXPECT_EQ(label(form, "lblType4"), GetText(1310));
    EXPECT_EQ(control<QLineEdit>(form, "txtTable4")->text(), QStringLiteral("DATA15"));
    EXPECT_TRUE(control<QLineEdit>(form, "txtTable4")->isEnabled());
    EXPECT_EQ(symbolBox(form, 0)->text(), QStringLiteral("F"));
    EXPECT_EQ(symbolBox(form, 12)->text(), QStringLiteral("QMIN"));
    EXPECT_EQ(valueBox(form, 2)->text(), QStringLiteral("E"));
    EXPECT_EQ(control<QComboBox>(form, "cboDelim1")->currentText(), QStringLiteral(":"));
    EXPECT_TRUE(control<QRadioButton>(form, "optPrefix1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(form, "optSuffix2")->isChecked());
    // Fourteen entries have the indexes 0 to 13, and the last one is a single blank.
    EXPECT_EQ(control<QComboBox>(form, "cboDelim1")->count(), 14);
    EXPECT_EQ(control<QComboBox>(form, "cboDelim2")->itemText(13), QStringLiteral(" "));
    EXPECT_EQ(control<QLabel>(form, "lblQty(4)")->text(), GetText(134));
    // isVisibleTo asks whether the box was hidden inside the form, whatever the state of the
    // window. The folder box belongs to InSQL targets, and SQL1 is none.
    EXPECT_FALSE(control<QLineEdit>(form, "txtCSV")->isVisibleTo(&form));
    EXPECT_TRUE(recorder().shown.empty());
    shoot(form, "frmTrg_opening.png");
    click(form, "cmdCancel");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmTrgTest, TheSourceLabelsCaptionKindFormatAndTheBasisStepOfTheKind)
{
    struct Case {
        const char* id;
        int kindText;
        QString format;
        QString basis;
    };
    // Basis code 2 gives three different captions here, one each for Oracle, SQL Server and text.
    // INS1 with format 0 and XLS1 with basis 0 show no basis at all.
    const Case cases[] = {
        {"INS1", 1375, GetText(700), QString()},
        {"ORA1", 1309, GetText(701), GetText(1296)},
        {"SQL1", 1310, GetText(701), GetText(1297)},
        {"TXT1", 1313, GetText(701), QStringLiteral("15 / 30 min")},
        {"XLS1", 1374, GetText(994), QString()},
    };
    frmTrg form;
    form.show();
    for (const Case& c : cases) {
        pick(form, "lstSources", QLatin1String(c.id));
        EXPECT_EQ(label(form, "lblType2"), GetText(c.kindText)) << c.id;
        EXPECT_EQ(label(form, "lblFormat2"), c.format) << c.id;
        EXPECT_EQ(label(form, "lblBasis2"), c.basis) << c.id;
    }
    // The loop ended on XLS1, so the table label holds the sheet name of that source.
    EXPECT_EQ(label(form, "lblTable2"), QStringLiteral("Values"));
    // Bases as captioned for the other steps.
    EXPECT_EQ(SourceBasisCaption(kind::kMySql, 1, 2), GetText(1297));
    EXPECT_EQ(SourceBasisCaption(kind::kAccess, 1, 2), GetText(1297));
    EXPECT_EQ(SourceBasisCaption(kind::kDbf, 1, 2), GetText(1296));
    EXPECT_EQ(SourceBasisCaption(kind::kOracle, 1, 5), QStringLiteral("5 min"));
    // The last two calls give an empty caption: one has format 0 in place of 1, the other has
    // basis 6, one above the code 5 that still reads as 5 min.
    EXPECT_EQ(SourceBasisCaption(kind::kOracle, 0, 1), QString());
    EXPECT_EQ(SourceBasisCaption(kind::kOracle, 1, 6), QString());
}

// SQL1 is a target already, so adding it again has to beep and leave the count at 1.
TEST_F(FrmTrgTest, AddMakesATargetOnceWithTheDefaultSymbolsAndExcelWritesIntoTargetSheet)
{
    frmTrg form;
    form.show();
    pick(form, "lstSources", QStringLiteral("SQL1"));
    click(form, "cmdAdd");
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_EQ(gTargets.Count, 1);

    pick(form, "lstSources", QStringLiteral("ORA1"));
    EXPECT_EQ(selected(form, "lstTargets"), QString());
    click(form, "cmdAdd");
    // A new target goes to the end of the list, after SQL1, although its source comes earlier.
    // After storing and reloading the order can differ.
    EXPECT_EQ(listed(form, "lstTargets"), (QStringList {"SQL1", "ORA1"}));
    EXPECT_EQ(selected(form, "lstTargets"), QStringLiteral("ORA1"));
    // The expected row repeats the values SetUp gave ORA1, with the default symbols on top. The
    // comparison covers the row as a whole, so a change in what adding fills in has to be repeated
    // here.
    ExportTargetRow expected;
    expected.ID = QStringLiteral("ORA1");
    expected.Kind = kind::kOracle;
    expected.FMT = 1;
    expected.BASIS = 2;
    expected.VTAB = QStringLiteral("TM30");
    expected.SourceValueColumn = QStringLiteral("CISLO");
    SetDefaultTargetSymbols(expected);
    EXPECT_EQ(gTargets[2], expected);
    EXPECT_EQ(control<QLineEdit>(form, "txtTable4")->text(), QStringLiteral("TM30"));
    EXPECT_EQ(label(form, "lblColumn4"), QStringLiteral("CISLO"));

    // A double click adds as well.
    pick(form, "lstSources", QStringLiteral("XLS1"), true);
    ASSERT_EQ(gTargets.Count, 3);
    // The source sheet is called Values, yet the target gets the fixed sheet name, so this one
    // field is not copied from the source as it was for ORA1.
    EXPECT_EQ(gTargets[3].VTAB, QLatin1String(kExcelTargetSheet));
    EXPECT_EQ(control<QLineEdit>(form, "txtTable4")->text(), QStringLiteral("TargetSheet"));
    // Still the single beep from adding SQL1 twice; the two successful additions made no sound.
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_TRUE(recorder().shown.empty());
}

// ORA1 exists in memory alone, so removing it loses nothing stored and needs no question. SQL1 has
// a row in the register and is asked about.
TEST_F(FrmTrgTest, RemovingAStoredTargetAsksAndANewOneGoesWithoutAQuestion)
{
    frmTrg form;
    form.show();
    pick(form, "lstSources", QStringLiteral("ORA1"));
    click(form, "cmdAdd");
    click(form, "cmdRemove");
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(listed(form, "lstTargets"), QStringList {"SQL1"});
    EXPECT_EQ(selected(form, "lstTargets"), QStringLiteral("SQL1"));

    const QString question =
        GetText(979) + QStringLiteral(" 'SQL1' ") + GetText(1081) + QLatin1Char('\n') + GetText(1016);
    // The answer has to be scripted before the click, because the question is asked and answered
    // while the click is being handled.
    recorder().scriptAnswer(MsgAnswer::Cancel);
    click(form, "cmdRemove");
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(shownText(0), question);
    EXPECT_EQ(recorder().shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(gTargets.Count, 1);

    // A double click removes as well.
    recorder().scriptAnswer(MsgAnswer::Ok);
    pick(form, "lstTargets", QStringLiteral("SQL1"), true);
    EXPECT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(gTargets.Count, 0);
    EXPECT_TRUE(listed(form, "lstTargets").isEmpty());
    EXPECT_FALSE(control<QLineEdit>(form, "txtTable4")->isEnabled());
    // Nothing left to remove.
    const int beeps = recorder().beeps;
    // The button stays enabled with an empty list, as click() asserts, and answers with a beep.
    click(form, "cmdRemove");
    EXPECT_EQ(recorder().beeps, beeps + 1);

    // Removing took SQL1 out of the loaded table; OK is what carries the deletion into the
    // register.
    click(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(storedRows(QStringLiteral("SQL1")), 0);
}

TEST_F(FrmTrgTest, OkStoresTheDialogsStateAndTheNextOpeningShowsIt)
{
    TargetTable atOk;
    {
        frmTrg form;
        form.show();
        pick(form, "lstSources", QStringLiteral("INS1"));
        click(form, "cmdAdd");
        // Typed in lower case to show the upper-casing: tt arrives in the row as TT, and r.x below
        // as R.X.
        type(symbolBox(form, 4), QStringLiteral("tt"));
        type(symbolBox(form, 1), QString());  // concentrations are not exported
        type(valueBox(form, 1), QStringLiteral("r.x"));
        QComboBox* delimiter = control<QComboBox>(form, "cboDelim1");
        // One step down from the default ":" reaches "::", the next entry of the list.
        QTest::keyClick(delimiter, Qt::Key_Down);
        click(form, "optSuffix1");
        click(form, "optPrefix2");
        type(control<QLineEdit>(form, "txtCSV"), QStringLiteral("/data/insql"));

        pick(form, "lstTargets", QStringLiteral("SQL1"));
        type(control<QLineEdit>(form, "txtTable4"), QStringLiteral("data30"));
        // The boxes show each target's own settings.
        EXPECT_EQ(symbolBox(form, 4)->text(), QStringLiteral("T"));
        EXPECT_TRUE(control<QRadioButton>(form, "optPrefix1")->isChecked());
        // The copy is taken before OK because storedTargets() empties gTargets further down, and
        // the edited rows are needed for the comparison after that.
        atOk = gTargets;
        click(form, "cmdOK");
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(recorder().shown.empty());
    }
    // The table stays loaded as edited.
    ASSERT_EQ(ids(gTargets), (QStringList {"SQL1", "INS1"}));
    const ExportTargetRow& ins = atOk[2];
    EXPECT_EQ(ins.T, QStringLiteral("TT"));
    EXPECT_EQ(ins.C, QString());
    EXPECT_EQ(ins.CALC, QStringLiteral("R.X"));
    EXPECT_EQ(ins.DELIM, QStringLiteral("::"));
    // Suffix is kept as 1 and prefix as 0. The defaults were prefix for the symbols and suffix for
    // the values, so both options have been switched.
    EXPECT_EQ(ins.PREF, 1);
    EXPECT_EQ(ins.PREF2, 0);
    EXPECT_EQ(ins.CSV, QStringLiteral("/data/insql"));
    EXPECT_EQ(atOk[1].VTAB, QStringLiteral("DATA30"));

    const TargetTable stored = storedTargets();
    ASSERT_EQ(ids(stored), (QStringList {"INS1", "SQL1"}));
    // The indexes cross over: the edited table holds SQL1 before INS1 in the order of adding,
    // while the reloaded one holds INS1 first.
    EXPECT_EQ(stored[1], atOk[2]);
    EXPECT_EQ(stored[2], atOk[1]);

    frmTrg again;
    again.show();
    pick(again, "lstTargets", QStringLiteral("INS1"));
    EXPECT_EQ(symbolBox(again, 4)->text(), QStringLiteral("TT"));
    EXPECT_EQ(symbolBox(again, 1)->text(), QString());
    EXPECT_EQ(control<QComboBox>(again, "cboDelim1")->currentText(), QStringLiteral("::"));
    EXPECT_TRUE(control<QRadioButton>(again, "optSuffix1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(again, "optPrefix2")->isChecked());
    // The folder was typed and stored without a slash; the slash is added when the target is
    // shown.
    EXPECT_EQ(control<QLineEdit>(again, "txtCSV")->text(), QStringLiteral("/data/insql/"));
    click(again, "cmdCancel");
    // The slash added for display must not count as an edit, otherwise Cancel would ask about a
    // change nobody made.
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(FrmTrgTest, OkDeletesAStoredTargetWhoseSourceIsGoneWithABeep)
{
    storeTarget("ORA1");
    ASSERT_EQ(DeleteSourceRecord(QStringLiteral("ORA1")), 0);
    ResetSourceTables();
    // Deleting a source leaves the row of its target behind, which is the state this test needs.
    ASSERT_EQ(storedRows(QStringLiteral("ORA1")), 1);
    frmTrg form;
    form.show();
    // The join never shows a target without its source.
    EXPECT_EQ(listed(form, "lstTargets"), QStringList {"SQL1"});
    click(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    // The orphaned row was not in the loaded table, so OK has to find it among the stored rows.
    // The beep is the one sign of its deletion, as no message was scripted or expected; SQL1 keeps
    // its row.
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_EQ(storedRows(QStringLiteral("ORA1")), 0);
    EXPECT_EQ(storedRows(QStringLiteral("SQL1")), 1);
}

TEST_F(FrmTrgTest, AFailedStoreIsShownChangesNothingAndKeepsTheDialogWithTheEdits)
{
    // The trigger aborts the insert of ORA1 and lets other statements through, so the store fails
    // partway, after the deletion of SQL1 has already run.
    runOnRegister(QStringLiteral("CREATE TRIGGER refuse_ora BEFORE INSERT ON TARGETS WHEN NEW.ID='ORA1' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QByteArray before = test::readFile(file());
    frmTrg form;
    form.show();
    recorder().scriptAnswer(MsgAnswer::Ok);
    click(form, "cmdRemove");
    pick(form, "lstSources", QStringLiteral("ORA1"));
    click(form, "cmdAdd");
    type(symbolBox(form, 0), QStringLiteral("FF"));
    // Drops the question about removing SQL1, so that the error message becomes entry 0 of the
    // recorder.
    recorder().clear();

    click(form, "cmdOK");
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(shownText(0).startsWith(GetText(979) + QStringLiteral(" 'ORA1':\n") + GetText(273)))
        << shownText(0).toStdString();
    EXPECT_TRUE(shownText(0).endsWith(GetText(9971)));
    // The deletion of SQL1 ran before the failed insert and went back with it.
    EXPECT_EQ(storedRows(QStringLiteral("SQL1")), 1);
    EXPECT_EQ(storedRows(QStringLiteral("ORA1")), 0);
    // The rollback concerns the file alone: the loaded table keeps SQL1 removed and ORA1 added,
    // ready for another attempt.
    EXPECT_EQ(ids(gTargets), QStringList {"ORA1"});
    EXPECT_EQ(symbolBox(form, 0)->text(), QStringLiteral("FF"));
    EXPECT_EQ(gTargets[1].MF, QStringLiteral("FF"));

    runOnRegister(QStringLiteral("DROP TRIGGER refuse_ora"));
    recorder().clear();
    // The same dialog stores the same edits once the cause is gone, without anything being entered
    // again.
    click(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(recorder().shown.empty());
    const TargetTable stored = storedTargets();
    ASSERT_EQ(ids(stored), QStringList {"ORA1"});
    EXPECT_EQ(stored[1].MF, QStringLiteral("FF"));
    EXPECT_NE(test::readFile(file()), before);
}

TEST_F(FrmTrgTest, AReadOnlyRegisterIsReportedAndLeftAsItWas)
{
    // The register as the program has opened it once, with its columns widened.
    LoadSources(QString());
    ResetSourceTables();
    // Loading the sources may itself write to the file, so it had to happen before the permission
    // is taken away and the bytes are read for comparison.
    ASSERT_TRUE(QFile::setPermissions(file(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Read-only for root as well.
    const test::PermissionsHold hold;
    // Makes sure the read-only state really holds in this environment. Without this check a run
    // whose rights bypass file permissions would fail further down with a misleading message.
    ASSERT_FALSE(QFile(file()).open(QIODevice::ReadWrite)) << "the register can still be written";
    const QByteArray before = test::readFile(file());
    frmTrg form;
    form.show();
    pick(form, "lstSources", QStringLiteral("ORA1"));
    click(form, "cmdAdd");
    click(form, "cmdOK");
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(shownText(0).endsWith(GetText(9971)));
    EXPECT_EQ(test::readFile(file()), before);
    EXPECT_EQ(ids(gTargets), (QStringList {"SQL1", "ORA1"}));
}

// No must leave the edit in both the form and gTargets, while Yes must leave the register with its
// old symbol T.
TEST_F(FrmTrgTest, CancelAfterAChangeAsksAndNoKeepsTheDialogWithTheChange)
{
    frmTrg form;
    form.show();
    type(symbolBox(form, 4), QStringLiteral("TEMP"));
    recorder().scriptAnswer(MsgAnswer::No);
    click(form, "cmdCancel");
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(shownText(0), GetText(938) + QLatin1Char('\n') + GetText(894));
    EXPECT_EQ(recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(recorder().shown[0].title, form.windowTitle());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(gTargets[1].T, QStringLiteral("TEMP"));

    // The window's close button asks the same; Yes drops the change.
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.close();
    EXPECT_EQ(recorder().shown.size(), 2u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(gTargets.Count, 0);
    EXPECT_EQ(gSources.Count, 0);
    // Comes after the two count checks because storedTargets() resets the tables itself and would
    // make them pass in any case.
    EXPECT_EQ(storedTargets()[1].T, QStringLiteral("T"));
}

// Moving through the lists and emptying the table box do not count as changes. The row keeps
// DATA15 when the box is emptied, so there is nothing to ask about, and Escape closes the form as
// Cancel does.
TEST_F(FrmTrgTest, CancelWithoutAChangeAsksNothingAndEmptiesTheTables)
{
    frmTrg form;
    form.show();
    pick(form, "lstSources", QStringLiteral("TXT1"));
    pick(form, "lstTargets", QStringLiteral("SQL1"));
    // A whole text deleted from the table box keeps the stored table.
    type(control<QLineEdit>(form, "txtTable4"), QString());
    EXPECT_EQ(gTargets[1].VTAB, QStringLiteral("DATA15"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(gTargets.Count, 0);
    // An emptied table has an AllocCount of -1, not 0.
    EXPECT_EQ(gTargets.AllocCount, -1);
    EXPECT_EQ(gSources.Count, 0);
}

// With the defaults, symbol T and delimiter ":" stand before the variable, and a value symbol such
// as M follows it after a dot. Switching to suffix turns T: plus the variable into the variable
// plus :T, and an empty symbol drops the delimiter too.
TEST_F(FrmTrgTest, ToolTipsShowTheTagOfEachSymbolAndABlankDelimiterSelectsNoEntry)
{
    storeTarget("ORA1", [](ExportTargetRow& t) {
        t.DELIM = QStringLiteral(" ");
        t.DELIM2 = QStringLiteral("_");
    });
    ResetSourceTables();
    frmTrg form;
    form.show();
    pick(form, "lstTargets", QStringLiteral("SQL1"));
    EXPECT_EQ(symbolBox(form, 4)->toolTip(), QStringLiteral("T:") + variable());
    EXPECT_EQ(valueBox(form, 0)->toolTip(), variable() + QStringLiteral(".M"));
    click(form, "optSuffix1");
    EXPECT_EQ(entry("SQL1").PREF, 1);
    EXPECT_EQ(symbolBox(form, 4)->toolTip(), variable() + QStringLiteral(":T"));
    type(symbolBox(form, 4), QString());
    EXPECT_EQ(symbolBox(form, 4)->toolTip(), variable());
    EXPECT_EQ(entry("SQL1").T, QString());

    pick(form, "lstTargets", QStringLiteral("ORA1"));
    // A blank stored as DELIM selects no entry, and the tool tip then joins symbol and variable
    // directly. DELIM2 with its underscore is found in the list as usual.
    EXPECT_EQ(control<QComboBox>(form, "cboDelim1")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(form, "cboDelim2")->currentText(), QStringLiteral("_"));
    EXPECT_EQ(symbolBox(form, 4)->toolTip(), QStringLiteral("T") + variable());
    EXPECT_EQ(valueBox(form, 1)->toolTip(), variable() + QStringLiteral("_C"));
    // The blank entry chosen stores a blank.
    QComboBox* delimiter = control<QComboBox>(form, "cboDelim2");
    delimiter->setFocus();
    // End jumps to the last entry, the blank one at index 13.
    QTest::keyClick(delimiter, Qt::Key_End);
    EXPECT_EQ(entry("ORA1").DELIM2, QStringLiteral(" "));
    EXPECT_EQ(TargetTagExample(QStringLiteral("HTC"), QStringLiteral("//"), true, QStringLiteral("E1")),
              QStringLiteral("HTC//E1"));
}

// Choosing a source without a target clears the target selection, the type label and the table
// box, but the symbol boxes stay tied to the last target. Typing there still changes SQL1 although
// no target is highlighted.
TEST_F(FrmTrgTest, ASourceThatIsNoTargetLeavesTheBoxesOnTheTargetShownBefore)
{
    frmTrg form;
    form.show();
    pick(form, "lstSources", QStringLiteral("ORA1"));
    EXPECT_EQ(selected(form, "lstTargets"), QString());
    EXPECT_EQ(label(form, "lblType4"), QString());
    EXPECT_EQ(control<QLineEdit>(form, "txtTable4")->text(), QString());
    EXPECT_FALSE(control<QLineEdit>(form, "txtTable4")->isEnabled());
    EXPECT_EQ(symbolBox(form, 4)->text(), QStringLiteral("T"));
    type(symbolBox(form, 4), QStringLiteral("Z"));
    EXPECT_EQ(gTargets[1].T, QStringLiteral("Z"));
    // Clicking the target again shows it with its source.
    pick(form, "lstTargets", QStringLiteral("SQL1"));
    EXPECT_EQ(selected(form, "lstSources"), QStringLiteral("SQL1"));
    EXPECT_EQ(label(form, "lblType4"), GetText(1310));
}

TEST_F(FrmTrgTest, TheInSqlFolderComesFromTheFolderBrowserWithATrailingSlash)
{
    storeTarget("INS1", [](ExportTargetRow& t) { t.CSV = QStringLiteral("/exports/old"); });
    ResetSourceTables();
    // gTaskFile is shared with the folder browser, so the form has to borrow its Folder and put
    // this value back afterwards.
    gTaskFile.Folder = QStringLiteral("/tasks/");
    QString started;
    QString answer = QStringLiteral("/data/insql");
    // Stands in for the folder browser: it notes the folder the form proposed and then returns the
    // answer through gTaskFile. The captures are by reference, so changing answer later changes
    // what the next browser call returns; an empty answer acts as a cancel.
    recorder().onModal(QStringLiteral("dlgBrowseFolder"), [&] {
        started = gTaskFile.Folder;
        gTaskFile.DialogResult = !answer.isEmpty();
        gTaskFile.Folder = answer;
    });
    frmTrg form;
    form.resize(form.minimumSize());
    form.show();
    // INS1 now comes before SQL1 in the loaded targets, so the form opens on it.
    EXPECT_EQ(selected(form, "lstTargets"), QStringLiteral("INS1"));
    QLineEdit* folder = control<QLineEdit>(form, "txtCSV");
    EXPECT_TRUE(folder->isVisibleTo(&form));
    EXPECT_TRUE(control<QPushButton>(form, "cmdCSV")->isVisibleTo(&form));
    EXPECT_FALSE(control<QLineEdit>(form, "txtTable4")->isEnabled());
    EXPECT_EQ(folder->text(), QStringLiteral("/exports/old/"));
    shoot(form, "frmTrg_insql_target.png");

    click(form, "cmdCSV");
    EXPECT_EQ(started, QStringLiteral("/exports/old/"));
    EXPECT_EQ(folder->text(), QStringLiteral("/data/insql/"));
    // A folder picked in the browser is kept with the slash added, unlike a typed one, which stays
    // in the row as typed.
    EXPECT_EQ(gTargets[1].CSV, QStringLiteral("/data/insql/"));
    EXPECT_EQ(gTaskFile.Folder, QStringLiteral("/tasks/"));

    // A cancelled browser changes nothing; an emptied box keeps the folder.
    answer.clear();
    click(form, "cmdCSV");
    EXPECT_EQ(gTargets[1].CSV, QStringLiteral("/data/insql/"));
    type(folder, QString());
    EXPECT_EQ(gTargets[1].CSV, QStringLiteral("/data/insql/"));

    pick(form, "lstTargets", QStringLiteral("SQL1"));
    EXPECT_FALSE(folder->isVisibleTo(&form));
    EXPECT_TRUE(control<QLineEdit>(form, "txtTable4")->isEnabled());
}

// Each refused key beeps once, and the counts add up over the test: the blank and the apostrophe
// make 2, the hyphen 3, and the second dot in a value box 4.
TEST_F(FrmTrgTest, TheBoxesFilterTheirKeysAndTheArrowsWalkTheSymbolBoxes)
{
    frmTrg form;
    form.show();
    QLineEdit* table = control<QLineEdit>(form, "txtTable4");
    type(table, QStringLiteral("ab c'd"));
    EXPECT_EQ(table->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(recorder().beeps, 2);
    EXPECT_EQ(gTargets[1].VTAB, QStringLiteral("ABCD"));
    type(symbolBox(form, 0), QStringLiteral("a-1"));
    EXPECT_EQ(symbolBox(form, 0)->text(), QStringLiteral("A1"));
    EXPECT_EQ(recorder().beeps, 3);
    type(valueBox(form, 0), QStringLiteral("m.x."));
    EXPECT_EQ(valueBox(form, 0)->text(), QStringLiteral("M.X"));
    EXPECT_EQ(recorder().beeps, 4);

    symbolBox(form, 0)->setFocus();
    QTest::keyClick(symbolBox(form, 0), Qt::Key_Return);
    // focusWidget() reports the focus within the form even when the window is not the active one,
    // which hasFocus() would not.
    EXPECT_EQ(form.focusWidget(), symbolBox(form, 1));
    QTest::keyClick(symbolBox(form, 1), Qt::Key_Up);
    EXPECT_EQ(form.focusWidget(), symbolBox(form, 0));
    // The symbol boxes form a ring: Left from 0 goes to 12 and Down from 12 back to 0. With Shift
    // the arrow stays in the box, where it extends the selection.
    QTest::keyClick(symbolBox(form, 0), Qt::Key_Left);
    EXPECT_EQ(form.focusWidget(), symbolBox(form, 12));
    QTest::keyClick(symbolBox(form, 12), Qt::Key_Down);
    EXPECT_EQ(form.focusWidget(), symbolBox(form, 0));
    QTest::keyClick(symbolBox(form, 0), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(form.focusWidget(), symbolBox(form, 0));
    // The three value boxes are a ring of their own, so Right from box 2 returns to value box 0
    // and not to a symbol box.
    QTest::keyClick(valueBox(form, 2), Qt::Key_Right);
    EXPECT_EQ(form.focusWidget(), valueBox(form, 0));
    // Enter in a symbol box does not press OK.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FrmTrgTest, AnotherUserMayLookButChangesNothing)
{
    // The Rights are the same as those SetUp gives the administrator, so the Id alone makes the
    // difference here.
    gUser.Id = QStringLiteral("ANNA");
    gUser.Rights = QStringLiteral("7");
    frmTrg form;
    form.show();
    for (const char* name : {"cmdOK", "cmdAdd", "cmdRemove"})
        EXPECT_FALSE(control<QPushButton>(form, QLatin1String(name))->isEnabled()) << name;
    for (const char* name : {"fraVariables", "fraValues"})
        EXPECT_FALSE(control<QGroupBox>(form, QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(control<QLineEdit>(form, "txtTable4")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(form, "cmdCancel")->isEnabled());
    shoot(form, "frmTrg_viewer.png");

    pick(form, "lstSources", QStringLiteral("XLS1"));
    EXPECT_EQ(label(form, "lblFormat2"), GetText(994));
    pick(form, "lstTargets", QStringLiteral("SQL1"));
    EXPECT_EQ(selected(form, "lstSources"), QStringLiteral("SQL1"));

    // The commands check the rights themselves.
    pick(form, "lstSources", QStringLiteral("ORA1"));
    // Called directly because the buttons are disabled and click() would fail on them. A fitting
    // entry is picked first, so that adding and removing would have something to work on if the
    // rights were not checked.
    form.cmdAdd_Click();
    pick(form, "lstTargets", QStringLiteral("SQL1"));
    form.cmdRemove_Click();
    form.cmdCSV_Click();
    form.cmdOK_Click();
    // One beep for each of the four commands called.
    EXPECT_EQ(recorder().beeps, 4);
    EXPECT_EQ(ids(gTargets), QStringList {"SQL1"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_TRUE(recorder().modalsShown.isEmpty());
    click(form, "cmdCancel");
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmTrgTest, AnEmptyRegisterShowsTheEmptyEntry)
{
    // SetUp left the tables empty, so with the file gone the form has nothing to show.
    QFile::remove(file());
    frmTrg form;
    form.show();
    EXPECT_TRUE(listed(form, "lstSources").isEmpty());
    EXPECT_TRUE(listed(form, "lstTargets").isEmpty());
    // Index 0 stands for the empty entry, as real sources and targets start at 1. The boxes still
    // show and accept text for it.
    EXPECT_EQ(form.selectedSource(), 0);
    EXPECT_EQ(form.selectedTarget(), 0);
    EXPECT_EQ(symbolBox(form, 0)->text(), QString());
    click(form, "cmdAdd");
    EXPECT_EQ(recorder().beeps, 1);
    // Edits of the empty entry are never stored and ask nothing.
    type(symbolBox(form, 0), QStringLiteral("X"));
    click(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(recorder().shown.empty());
    // The typed X went to an entry outside the range 1 to Count, so OK closes the form without
    // writing a row.
    EXPECT_EQ(rows(QStringLiteral("TARGETS")), 0);
}

}  // namespace
}  // namespace voran
