// The data source editor driven through its controls over a register of its
// own: the no-source state and its proposals, the layout defaults, New, Save,
// Delete and Cancel with the rows they leave in the register, the definition
// test, the password typed twice, browsing, and the rights of other users.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/cipher.h"
#include "core/platform/paths.h"
#include "sources/register_statements.h"
#include "sources/source_kinds.h"
#include "sources/source_list.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/ui/data_source_editor.h"
#include "support/test_env.h"
#include "ui/main/help/context_help.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/form_controls.h"

namespace voran::test {

namespace {

using namespace source_box;

using ::voran::test::Control;

// The boxes of the definition row by index: 0 is the ID, 1 CNN, 2 USR, 3 SRV and 4 the password
// shown as stars. storedRows returns its columns in the same order.
QLineEdit* Edit(QWidget& form, int box)
{
    return Control<QLineEdit>(form, QStringLiteral("txtGrid(%1)").arg(box));
}

// The boxes of the layout pane. Their indexes are the named constants of source_box, such as
// kVTAB.
QLineEdit* Pane(QWidget& form, int box)
{
    return Control<QLineEdit>(form, QStringLiteral("txtSource(%1)").arg(box));
}

// Goes through the mouse, so a disabled button does nothing. Tests that want a command to run
// regardless of its button call the form's _Click method.
void Click(QWidget& form, const QString& name)
{
    QAbstractButton* b = Control<QAbstractButton>(form, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, 6));
}

// Replaces the whole text by key presses, as a user would, so the box's own handling of each key
// runs. "my 'src" typed into the ID box, for instance, arrives as "MYSRC".
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Finds the tab by the key in its data, not by caption or position. An unknown key leaves the
// current tab as it is, so tests that depend on the switch check kindKey or the boxes afterwards.
void SelectTab(QWidget& form, const QString& key)
{
    QTabBar* tabs = Control<QTabBar>(form, QStringLiteral("tabSource"));
    for (int t = 0; t < tabs->count(); ++t)
        if (tabs->tabData(t).toString() == key)
            tabs->setCurrentIndex(t);
}

// The texts of the grid, row by row.
QList<QStringList> GridRows(QWidget& form)
{
    QTableWidget* grid = Control<QTableWidget>(form, QStringLiteral("dbgSource"));
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // A cell may have no item at all; it then reads as an empty text.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}

// When the editor opens the password dialog, both boxes take the texts.
void AnswerPassword(const QString& first, const QString& second)
{
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The zero timer fires inside the dialog's own event loop. The texts
    // are captured by copy since this function has returned by then.
    QTimer::singleShot(0, [first, second] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("frmSrcPassword"));
        Type(Control<QLineEdit>(*dialog, QStringLiteral("txtPassword")), first);
        Type(Control<QLineEdit>(*dialog, QStringLiteral("txtRepeat")), second);
        Click(*dialog, QStringLiteral("cmdOK"));
        // Two different texts keep the dialog open.
        if (QApplication::activeModalWidget() == dialog)
            Click(*dialog, QStringLiteral("cmdCancel"));
    });
}

// Gives each test a register in a folder of its own. Tests put rows in with store, build the form,
// drive it, and then compare three places: the controls, the tables in memory and the rows in the
// register.
class SourceEditor : public ::testing::Test {
protected:
    // The cipher key has to be set before any source is stored or read back, as passwords are
    // enciphered in the register. If an ASSERT fails here, the test body is not run.
    void SetUp() override
    {
        recorder().clear();
        gAppState.AutomaticMode = gAppState.LibraryMode = false;
        gFolders.Conf = freshFolder(QStringLiteral("frm_src_conf"));
        gFolders.Data = freshFolder(QStringLiteral("frm_src_data"));
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
        logIn(QStringLiteral("KELPO"));
        gBusy = false;
    }
    // Users, folders, task file and source tables are shared by the whole program, so they are put
    // back for the next test.
    void TearDown() override
    {
        ResetSourceTables();
        gUser = UserSettings {};
        gFolders = FolderSet {};
        gTaskFile = TaskFileSpec {};
    }
    // Every user gets the same rights text, so where two users are treated differently it is the
    // id that decides.
    static void logIn(const QString& id)
    {
        gUser = UserSettings {};
        gUser.Id = id;
        gUser.Rights = QStringLiteral("7");
    }
    // The register's path on disk, for the test that makes the file impossible to open.
    static QString file() { return paths::databaseFile(SourcesRegisterPath()); }

    // Stores a source through the register and leaves gSources empty, as the
    // editor finds it.
    static void store(const QString& id, int kind, const QString& password = QString(), int format = 0)
    {
        // Loading first brings in the sources stored earlier, so the raised count names the next
        // free place. Entries count from 1 and the arrays must grow before the new entry is
        // touched. After ORA1 is stored, a second call loads one entry, raises the count to 2 and
        // fills entry 2.
        LoadSources(QString());
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = id;
        e.SRC = kind;
        e.CNN = QStringLiteral("PLANT");
        e.USR = QStringLiteral("reader");
        e.SRV = QStringLiteral("host");
        e.PSW = password;
        e.FMT = format;
        // Together with format 1 this selects the second basis button, so an Oracle source stored
        // this way opens with the TM60 table.
        e.BASIS = 1;
        // Zero means the row was stored. The password is handed over as plain text, and storedRows
        // gets the same text back by deciphering.
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0);
        EmptySourceTable();
    }
    // The stored rows of a kind: ID, CNN, USR, SRV and the deciphered password.
    static QList<QStringList> storedRows(int kind)
    {
        QList<QStringList> rows;
        // Kind 0 selects the sources of every kind. The texts in each row follow the order of the
        // column list given here.
        for (const QStringList& r :
             QuerySourceRegister(SqlSelectSources(kind, QStringLiteral("ID,CNN,USR,SRV,PSW")))) {
            rows << QStringList {r.value(0), r.value(1), r.value(2), r.value(3), DecipherSourcePassword(r.value(4))};
        }
        return rows;
    }
    // Searches all kinds for the ID. The marker text for a row that is not there keeps it apart
    // from a row whose column is empty, which returns "".
    static QString storedColumn(const QString& id, const QString& column)
    {
        for (const QStringList& r : QuerySourceRegister(SqlSelectSources(0, QStringLiteral("ID,") + column)))
            if (r.value(0) == id)
                return r.value(1);
        return QStringLiteral("<missing>");
    }
    // Counts rows instead of asking whether there is one, so a target stored twice would show as
    // 2.
    static int targetRows(const QString& id)
    {
        int n = 0;
        for (const QStringList& r : QuerySourceRegister(SqlSelectTargets(QStringLiteral("ID"))))
            n += r.value(0) == id ? 1 : 0;
        return n;
    }
    // Joined into the failure output of checks that expect no message, so that a failure names the
    // messages that came.
    static QStringList shownTexts()
    {
        QStringList texts;
        for (const MessageRequest& r : recorder().shown)
            texts << r.text;
        return texts;
    }
};

TEST_F(SourceEditor, AnEmptyTabProposesAnIdAndNewStoresAKaldorianOracleSource)
{
    frmSrc form;
    form.show();
    EXPECT_EQ(form.kindKey(), "ORA");
    // Index 0 stands for no stored source. The ID in the box is then only a proposal, Delete has
    // nothing to work on and New is open.
    EXPECT_EQ(form.currentIndex(), 0);
    EXPECT_EQ(Edit(form, 0)->text(), "ORA1");
    EXPECT_FALSE(Control<QPushButton>(form, "cmdDelete")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdNew")->isEnabled());
    EXPECT_TRUE(GridRows(form).isEmpty());
    EXPECT_EQ(HelpContextId(&form), 29);
    EXPECT_EQ(HelpPagePath(0, 29), QStringLiteral(":/help/0/29.html"));
    EXPECT_EQ(form.windowTitle(), "VORAN: " + GetText(1388) + " (DSOURCES.DB)");

    // Choosing a fixed layout fills the pane with its table and column names; the basis then picks
    // between two sets. Here the first basis gives TD31 with MESIC, the second TM60 with DATUM.
    Click(form, "optFormat(1)");
    EXPECT_EQ(Pane(form, kVTAB)->text(), "TD31");
    EXPECT_EQ(Pane(form, kDCOL)->text(), "MESIC");
    EXPECT_EQ(Control<QComboBox>(form, "cboSource(2)")->currentIndex(), -1);
    EXPECT_FALSE(Control<QGroupBox>(form, "fraTimestamp")->isVisible());
    Click(form, "optBasis(1)");
    const QStringList hourly = {Pane(form, kVTAB)->text(),  Pane(form, kTCOL)->text(),  Pane(form, kDCOL)->text(),
                                Pane(form, kTTAB)->text(),  Pane(form, kTCOLT)->text(), Pane(form, kUCOLT)->text()};
    EXPECT_EQ(hourly, (QStringList {"TM60", "CISLO", "DATUM", "TS35", "CISLO", "MJ"}));
    EXPECT_EQ(Control<QComboBox>(form, "cboSource(2)")->currentText(), "Date");
    // The names of a fixed layout cannot be typed over, but the choice in list 3 is still the
    // user's.
    EXPECT_FALSE(Pane(form, kVTAB)->isEnabled());
    EXPECT_TRUE(Control<QComboBox>(form, "cboSource(3)")->isEnabled());

    Type(Edit(form, 1), "plantdb");
    Type(Edit(form, 2), "reader");
    Type(Edit(form, 3), "scada");
    // The apostrophe is there on purpose: it must survive the SQL statement and the cipher. The
    // text has seven characters, so seven stars are shown.
    AnswerPassword("s3cr'et", "s3cr'et");
    Click(form, "cmdPass");
    EXPECT_EQ(Edit(form, 4)->text(), "*******");
    Click(form, "cmdNew");
    EXPECT_TRUE(recorder().shown.empty()) << shownTexts().join('|').toStdString();

    EXPECT_EQ(storedRows(1), (QList<QStringList> {{"ORA1", "plantdb", "reader", "scada", "s3cr'et"}}));
    EXPECT_EQ(storedColumn("ORA1", "VTAB"), "TM60");
    EXPECT_EQ(storedColumn("ORA1", "UCOLT"), "MJ");
    // The layout gives no value for these two, so they are stored empty.
    EXPECT_EQ(storedColumn("ORA1", "VCOL"), "");
    EXPECT_EQ(storedColumn("ORA1", "QTP"), "");
    EXPECT_EQ(storedColumn("ORA1", "BASIS"), "1");
    // The register holds the password enciphered only.
    EXPECT_NE(storedColumn("ORA1", "PSW"), "s3cr'et");
    EXPECT_FALSE(storedColumn("ORA1", "PSW").contains("s3cr"));
    // The grid shows what the register holds, the password as stars.
    EXPECT_EQ(GridRows(form), (QList<QStringList> {{"ORA1", "plantdb", "reader", "scada", "*******"}}));
    // After New the stored source is the current one, index 1 as sources count from 1. Delete
    // opens, and Cancel closes because nothing is left to undo.
    EXPECT_EQ(form.currentIndex(), 1);
    EXPECT_TRUE(Control<QPushButton>(form, "cmdDelete")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, "cmdCancel")->isEnabled());
}

TEST_F(SourceEditor, ProposalsCountTheIdsOfEveryKind)
{
    // These IDs carry the Oracle prefix but belong to SQL Server sources. ORA1 to ORA5 are taken
    // for every kind, so the Oracle tab must propose ORA6 although its own list is empty.
    for (int n = 1; n <= 5; ++n)
        store(QStringLiteral("ORA%1").arg(n), source_kind::kSqlServer);
    frmSrc form;
    // The editor opens on the kind of the first registered source.
    EXPECT_EQ(form.kindKey(), "SQL");
    SelectTab(form, "ORA");
    EXPECT_EQ(Edit(form, 0)->text(), "ORA6");
    SelectTab(form, "IP21");
    EXPECT_EQ(form.kindKey(), "IP21");
    EXPECT_EQ(Edit(form, 0)->text(), "IP1");
    // The form is not shown in this test, so isVisible would be false for every control.
    // isVisibleTo tells whether the control would appear together with the form.
    EXPECT_FALSE(Edit(form, 1)->isVisibleTo(&form));
    EXPECT_TRUE(Edit(form, 4)->isVisibleTo(&form));
    SelectTab(form, "XLS");
    EXPECT_EQ(Edit(form, 0)->text(), "EXC1");
    EXPECT_TRUE(Control<QPushButton>(form, "cmdPath")->isVisibleTo(&form));
    EXPECT_FALSE(Control<QPushButton>(form, "cmdPass")->isVisibleTo(&form));
    SelectTab(form, "SQL");
    EXPECT_EQ(GridRows(form).size(), 5);
    EXPECT_EQ(Edit(form, 0)->text(), "ORA1");
    // A source without a password shows an empty box and no stars.
    EXPECT_EQ(Edit(form, 4)->text(), "");
}

TEST_F(SourceEditor, ADefinitionThatCannotWorkIsRefusedWithItsBoxFocused)
{
    frmSrc form;
    form.show();
    // Focus moves only take effect in an active window, and the test goes on to check which box a
    // refusal puts the focus in.
    QApplication::setActiveWindow(&form);
    SelectTab(form, "MSQL");
    Type(Edit(form, 1), "plant");
    // The user box is still empty, so the check stops there. The title already names the proposed
    // ID, MSQL1.
    Click(form, "cmdCheck");
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(1483) + ":\n" + GetText(1308));
    EXPECT_EQ(recorder().shown[0].title, GetText(719) + " 'MSQL1':");
    EXPECT_EQ(form.focusWidget(), Edit(form, 2));
    recorder().clear();
    // Typed in lower case, stored in capitals; no blank and no apostrophe.
    Type(Edit(form, 0), "my 'src");
    EXPECT_EQ(Edit(form, 0)->text(), "MYSRC");
    Type(Edit(form, 2), "reader");
    AnswerPassword("pw", "pw");
    Click(form, "cmdPass");
    Click(form, "cmdCheck");
    // The common layout wants the values table.
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(1390));
    EXPECT_EQ(form.focusWidget(), Pane(form, kVTAB));
    recorder().clear();
    Type(Pane(form, kVTAB), "vals");
    Type(Pane(form, kTCOL), "tag");
    Type(Pane(form, kDCOL), "ts");
    Type(Pane(form, kVCOL), "v");
    Type(Pane(form, kQCOL), "q");
    Type(Pane(form, kQVAL), ">GOOD");
    // The second row of this list is what the register later holds as "T" in QTP. With it chosen,
    // the value ">GOOD" is refused while plain "GOOD" passes.
    Control<QComboBox>(form, "cboSource(6)")->setCurrentIndex(1);
    Click(form, "cmdCheck");
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(1363) + ":\n" + GetText(1230));
    recorder().clear();
    Type(Pane(form, kQVAL), "GOOD");
    Click(form, "cmdCheck");
    ASSERT_EQ(recorder().shown.size(), 1u);
    // A check that finds nothing to refuse also reports with a message, so exactly one is expected
    // here too.
    EXPECT_EQ(recorder().shown[0].text, GetText(1399));
    EXPECT_EQ(recorder().shown[0].title, GetText(719) + " 'MYSRC':");
    // Nothing was stored by the checks.
    EXPECT_TRUE(storedRows(0).isEmpty());
    recorder().clear();
    // Save on a tab without a stored source adds the row, as New does. The server was not typed
    // and is stored empty, and the table name typed as "vals" is stored in capitals.
    Click(form, "cmdSave");
    EXPECT_TRUE(recorder().shown.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(storedRows(source_kind::kMySql), (QList<QStringList> {{"MYSRC", "plant", "reader", "", "pw"}}));
    EXPECT_EQ(storedColumn("MYSRC", "VTAB"), "VALS");
    EXPECT_EQ(storedColumn("MYSRC", "QTP"), "T");
}

TEST_F(SourceEditor, AnotherUserBrowsesButEveryEditIsRefusedWhereItRuns)
{
    store("ORA1", source_kind::kOracle, "pw1");
    store("ORA2", source_kind::kOracle, "pw22");
    // The user changes before the form is built, so the editor opens with the other user's rights
    // over rows that are already stored.
    logIn("ANNA");
    frmSrc form;
    form.show();
    EXPECT_EQ(GridRows(form).size(), 2);
    // Grid rows count from 0 and sources from 1, so row 1 selects source 2. Its password "pw22"
    // shows as four stars.
    Control<QTableWidget>(form, "dbgSource")->setCurrentCell(1, 0);
    EXPECT_EQ(form.currentIndex(), 2);
    EXPECT_EQ(Edit(form, 0)->text(), "ORA2");
    EXPECT_EQ(Edit(form, 4)->text(), "****");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Edit(form, i)->isEnabled()) << i;
    for (const char* name : {"cmdNew", "cmdSave", "cmdDelete", "cmdPass"})
        EXPECT_FALSE(Control<QPushButton>(form, name)->isEnabled()) << name;
    EXPECT_FALSE(Control<QGroupBox>(form, "fraSource")->isEnabled());
    // The check stores nothing, so it stays open to everyone, as do the grid and the tabs.
    EXPECT_TRUE(Control<QPushButton>(form, "cmdCheck")->isEnabled());
    SelectTab(form, "SQL");
    SelectTab(form, "ORA");
    EXPECT_EQ(form.kindKey(), "ORA");

    // Called directly, the commands refuse with the signal sound and store nothing.
    recorder().clear();
    // An Ok is kept ready, so a delete that got as far as its question would go through. The
    // refusal has to come before any question is asked.
    recorder().scriptAnswer(MsgAnswer::Ok);
    form.cmdNew_Click();
    form.cmdSave_Click();
    form.cmdDelete_Click();
    form.cmdPass_Click();
    form.cmdPath_Click();
    // One signal for each of the five commands called.
    EXPECT_EQ(recorder().beeps, 5);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(storedRows(1).size(), 2);
}

TEST_F(SourceEditor, ARenamedSourceTakesItsTargetAndDeleteRemovesBoth)
{
    store("ORA1", source_kind::kOracle, "pw", 1);
    store("ORA2", source_kind::kOracle, "pw", 1);
    LoadSources(QString());
    // A target is made from a source in the loaded table, hence the load before it. Both tables
    // are emptied afterwards so that the editor starts from the register alone.
    ASSERT_TRUE(AddTargetFromSource(FindSourceIndex("ORA1")));
    ASSERT_EQ(SaveTargetRecord(gTargets.Count, true), 0);
    EmptySourceTable();
    EmptyTargetTable();

    frmSrc form;
    form.show();
    ASSERT_EQ(Edit(form, 0)->text(), "ORA1");
    Type(Edit(form, 0), "ORA9");
    EXPECT_TRUE(Control<QPushButton>(form, "cmdCancel")->isEnabled());
    // The rename replaces the row: ORA1 disappears and ORA9 takes over its definition and its
    // target.
    Click(form, "cmdSave");
    EXPECT_TRUE(recorder().shown.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(GridRows(form).size(), 2);
    // Rows are ordered by ID, so the renamed source moves from the first row to the second, behind
    // ORA2. It stays the current one, as the delete question further down names it.
    EXPECT_EQ(GridRows(form)[1][0], "ORA9");
    EXPECT_EQ(storedColumn("ORA1", "ID"), "<missing>");
    EXPECT_EQ(storedColumn("ORA9", "CNN"), "PLANT");
    // The stored password stays as it was.
    EXPECT_EQ(storedRows(1)[1][4], "pw");
    EXPECT_EQ(targetRows("ORA9"), 1);
    EXPECT_EQ(targetRows("ORA1"), 0);

    // Delete asks first; Cancel keeps everything.
    recorder().scriptAnswer(MsgAnswer::Cancel);
    Click(form, "cmdDelete");
    EXPECT_EQ(storedRows(1).size(), 2);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text,
              GetText(719) + " 'ORA9' " + GetText(1968) + "\n" + GetText(1016));
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Ok);
    Click(form, "cmdDelete");
    EXPECT_EQ(storedRows(1), (QList<QStringList> {{"ORA2", "PLANT", "reader", "host", "pw"}}));
    EXPECT_EQ(targetRows("ORA9"), 0);
    EXPECT_EQ(GridRows(form).size(), 1);
    // The deleted source was number 2; the one that remains becomes current as number 1.
    EXPECT_EQ(form.currentIndex(), 1);
    EXPECT_EQ(Edit(form, 0)->text(), "ORA2");
    // A delete is not undone.
    EXPECT_FALSE(Control<QPushButton>(form, "cmdCancel")->isEnabled());
    // Called directly because the button is disabled, to show that the command itself brings no
    // row back either.
    form.cmdCancel_Click();
    EXPECT_EQ(GridRows(form).size(), 1);
    // The last one gone, the tab offers a new source again.
    recorder().scriptAnswer(MsgAnswer::Ok);
    Click(form, "cmdDelete");
    EXPECT_TRUE(storedRows(1).isEmpty());
    EXPECT_EQ(form.currentIndex(), 0);
    // With no ID left in the register the proposal starts from 1 again.
    EXPECT_EQ(Edit(form, 0)->text(), "ORA1");
    EXPECT_FALSE(Control<QPushButton>(form, "cmdDelete")->isEnabled());
}

TEST_F(SourceEditor, ANameThatAnotherSourceHoldsIsTakenOnlyAfterTheQuestion)
{
    // IDs are unique over all kinds, so the name of the SQL Server source clashes although the
    // Oracle tab does not list it.
    store("ORA1", source_kind::kOracle, "pw", 1);
    store("SQL5", source_kind::kSqlServer, "other");
    frmSrc form;
    form.show();
    Type(Edit(form, 0), "SQL5");
    recorder().scriptAnswer(MsgAnswer::No);
    Click(form, "cmdSave");
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text,
              GetText(719) + " 'SQL5' " + GetText(426) + "\n" + GetText(892));
    // After No the register is untouched, and the typed name stays in its box so that the user can
    // change it or save again.
    EXPECT_EQ(storedRows(1).size(), 1);
    EXPECT_EQ(Edit(form, 0)->text(), "SQL5");
    // Yes: the other source's row takes this definition, the old name goes.
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    Click(form, "cmdSave");
    // Two rows become one: SQL5 now has the Oracle kind and the definition of the former ORA1, and
    // no SQL Server source is left.
    EXPECT_EQ(storedRows(source_kind::kOracle), (QList<QStringList> {{"SQL5", "PLANT", "reader", "host", "pw"}}));
    EXPECT_TRUE(storedRows(source_kind::kSqlServer).isEmpty());
    EXPECT_EQ(GridRows(form).size(), 1);
    EXPECT_EQ(Edit(form, 0)->text(), "SQL5");
}

TEST_F(SourceEditor, CancelAndClosingLoseNothingStored)
{
    store("SQL1", source_kind::kSqlServer, "pw");
    frmSrc form;
    form.show();
    SelectTab(form, "SQL");
    ASSERT_EQ(Edit(form, 0)->text(), "SQL1");
    EXPECT_FALSE(Control<QPushButton>(form, "cmdCancel")->isEnabled());
    // Both the definition row and the pane are changed, as Cancel has to restore both.
    Type(Edit(form, 1), "OTHER");
    Type(Pane(form, kVTAB), "T1");
    EXPECT_TRUE(Control<QPushButton>(form, "cmdCancel")->isEnabled());
    Click(form, "cmdCancel");
    EXPECT_EQ(Edit(form, 1)->text(), "PLANT");
    EXPECT_EQ(Pane(form, kVTAB)->text(), "");
    // A layout click changes the table in memory only; Cancel brings it back.
    Click(form, "optFormat(1)");
    // Each kind has its own fixed names; the table here is DATA60. The first basis cannot be
    // chosen with this layout.
    EXPECT_EQ(Pane(form, kVTAB)->text(), "DATA60");
    EXPECT_FALSE(Control<QRadioButton>(form, "optBasis(0)")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdCancel")->isEnabled());
    Click(form, "cmdCancel");
    EXPECT_TRUE(Control<QRadioButton>(form, "optFormat(0)")->isChecked());
    // The register kept format 0 throughout, since neither the click nor Cancel writes to it.
    EXPECT_EQ(storedColumn("SQL1", "FMT"), "0");
    // Closing asks nothing, stores nothing and empties the source table.
    Type(Edit(form, 1), "CHANGED");
    // In this dialog cmdOK only closes; storing is left to New and Save.
    Click(form, "cmdOK");
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(storedColumn("SQL1", "CNN"), "PLANT");
    // A count of 0 and an AllocCount of -1 are the state of the emptied table.
    EXPECT_EQ(gSources.Count, 0);
    EXPECT_EQ(gSources.AllocCount, -1);
}

TEST_F(SourceEditor, AFailedStoreKeepsTheTypedDefinition)
{
    store("ORA1", source_kind::kOracle, "pw");
    frmSrc form;
    form.show();
    // The definition is filled in completely, so that Save passes its own checks and gets as far
    // as the register.
    Type(Edit(form, 1), "NEWDB");
    Type(Pane(form, kVTAB), "VALS");
    Type(Pane(form, kTCOL), "TAG");
    Type(Pane(form, kDCOL), "TS");
    Type(Pane(form, kVCOL), "V");
    // The register cannot be opened any more.
    ASSERT_TRUE(QFile::remove(file()));
    // A folder now bears the register's file name, so the file can neither be opened nor created
    // anew.
    ASSERT_TRUE(QDir().mkdir(file()));
    Click(form, "cmdSave");
    // The opener names the file it could not open, the register its table.
    ASSERT_FALSE(recorder().shown.empty());
    // Several messages may come; the last one is the register's own.
    EXPECT_EQ(recorder().shown.back().text, GetText(718) + " - SOURCES");
    EXPECT_EQ(Edit(form, 1)->text(), "NEWDB");
    EXPECT_EQ(Pane(form, kVTAB)->text(), "VALS");
    // The typed texts live only in the boxes. The table in memory and the grid still show what was
    // stored, so a later Cancel or Save starts from the right values.
    EXPECT_EQ(gSources[1].CNN, "PLANT");
    EXPECT_EQ(GridRows(form)[0][1], "PLANT");
    // The folder in the file's place is taken away again, as TearDown does not do it.
    QDir().rmdir(file());
}

TEST_F(SourceEditor, BrowsingTakesTheFolderAndTheNameAsChosen)
{
    frmSrc form;
    form.show();
    SelectTab(form, "TXT");
    Click(form, "optFormat(1)");
    // The editor borrows gTaskFile to talk to the file dialog. This name must be back once the
    // browsing is over, which is checked below.
    gTaskFile.Name = QStringLiteral("TASK");
    QString pattern;
    // The function runs in place of the file dialog: it notes the pattern the editor asked for and
    // leaves the chosen file where the dialog would leave it.
    recorder().onModal("frmLoad", [&pattern] {
        pattern = gTaskFile.FilePattern;
        gTaskFile.Folder = QStringLiteral("/plant/Txt/");
        gTaskFile.Name = QStringLiteral("Unit20240131");
        gTaskFile.Extension = QStringLiteral(".txt");
        gTaskFile.DialogResult = true;
    });
    Click(form, "cmdPath");
    EXPECT_EQ(pattern, "*.txt;*.csv");
    EXPECT_EQ(Edit(form, 1)->text(), "/plant/Txt/");
    // The eight digits at the end of the file name are dropped, so the table box holds the part
    // that the files have in common.
    EXPECT_EQ(Pane(form, kVTAB)->text(), "Unit");
    EXPECT_EQ(gTaskFile.Name, "TASK");

    SelectTab(form, "DBF");
    Click(form, "optFormat(1)");
    Click(form, "optBasis(1)");
    // In this layout the files lie in a subfolder. From "/plant/T/H/" the last step is cut off and
    // "/plant/T/" is kept, and of the name only "TH" remains. The six question marks in the
    // pattern stand where the chosen name has its six digits.
    recorder().onModal("frmLoad", [&pattern] {
        pattern = gTaskFile.FilePattern;
        gTaskFile.Folder = QStringLiteral("/plant/T/H/");
        gTaskFile.Name = QStringLiteral("TH240131");
        gTaskFile.Extension = QStringLiteral(".DBF");
        gTaskFile.DialogResult = true;
    });
    Click(form, "cmdPath");
    EXPECT_EQ(pattern, "TH??????.dbf");
    EXPECT_EQ(Edit(form, 1)->text(), "/plant/T/");
    EXPECT_EQ(Pane(form, kVTAB)->text(), "TH");

    SelectTab(form, "XLS");
    recorder().onModal("frmLoad", [&pattern] {
        pattern = gTaskFile.FilePattern;
        // The dialog is cancelled, so the path box has to stay empty.
        gTaskFile.DialogResult = false;
    });
    Click(form, "cmdPath");
    EXPECT_EQ(pattern, "*.xlsx;*.xlsm;*.xls");
    EXPECT_EQ(Edit(form, 1)->text(), "");
}

TEST_F(SourceEditor, KindsShowTheirFixedDefinitionsAndStoreWhatTheyRead)
{
    frmSrc form;
    form.show();
    // One row for each kind: the tab's key, the kind its source is stored under, a pane box and
    // the fixed text expected in it.
    struct Case {
        const char* key;
        int kind;
        int box;
        const char* text;
    };
    const Case cases[] = {
        {"INS", source_kind::kInSql, kVTAB, "History"},
        {"PHD", source_kind::kPhd, kQCOL, "MinConfidence"},
        {"OPC", source_kind::kOpcHda, kQVAL, "192"},
        {"IP21", source_kind::kIp21, kQVAL, "good"},
        {"OPH", source_kind::kOvation, kUCOLU, "engineering_units"},
        {"PGS", kHistoryServerKind, kVTAB, ""},
    };
    for (const Case& c : cases) {
        SelectTab(form, c.key);
        EXPECT_EQ(Pane(form, c.box)->text(), QLatin1String(c.text)) << c.key;
        EXPECT_FALSE(Control<QRadioButton>(form, "optFormat(1)")->isEnabled()) << c.key;
        EXPECT_TRUE(Control<QRadioButton>(form, "optTimestamp(0)")->isChecked()) << c.key;
        // These kinds have one layout with fixed names, so no pane box may be typed into.
        for (int box : AllSourcePaneBoxes())
            EXPECT_FALSE(Pane(form, box)->isEnabled()) << c.key << box;
        // Kinds hide the boxes they do not use, and only visible ones can be typed into. Box 1
        // gets "X1", box 2 "X2" and box 3 "X3", so a value stored in the wrong column would show.
        for (int i = 1; i < 4; ++i)
            if (Edit(form, i)->isVisibleTo(&form))
                Type(Edit(form, i), "X" + QString::number(i));
        if (Control<QPushButton>(form, "cmdPass")->isVisibleTo(&form)) {
            AnswerPassword("pw", "pw");
            Click(form, "cmdPass");
        }
        Click(form, "cmdNew");
        EXPECT_TRUE(recorder().shown.empty()) << c.key << shownTexts().join('|').toStdString();
        // The messages are dropped after each kind, so one failure is not reported again for the
        // kinds that follow.
        recorder().clear();
        EXPECT_EQ(storedRows(c.kind).size(), 1) << c.key;
    }
    // The pane showed "MinConfidence" for this kind, yet the column is stored empty: not every
    // text on show goes into the register. INS1 below does store its "EUKey".
    EXPECT_EQ(storedColumn("PHD1", "QCOL"), "");
    EXPECT_EQ(storedColumn("OPC1", "USR"), "");
    EXPECT_EQ(storedColumn("OPC1", "PSW"), "");
    EXPECT_EQ(storedColumn("IP1", "CNN"), "");
    EXPECT_EQ(storedColumn("INS1", "UKCOLT"), "EUKey");
    EXPECT_EQ(storedRows(kHistoryServerKind), (QList<QStringList> {{"PGS1", "X1", "X2", "X3", "pw"}}));
    // Different passwords typed twice change nothing.
    SelectTab(form, "IP21");
    // The dialog stays open after two different texts, and the helper then cancels it. The two
    // stars are still those of "pw", entered for this source in the loop.
    AnswerPassword("one", "two");
    Click(form, "cmdPass");
    EXPECT_TRUE(shownTexts().contains(GetText(9964)));
    EXPECT_EQ(Edit(form, 4)->text(), "**");
}

TEST_F(SourceEditor, EnterAndTheArrowsMoveThroughTheBoxesOfTheKind)
{
    frmSrc form;
    form.show();
    QApplication::setActiveWindow(&form);
    SelectTab(form, "TXT");
    // The first layout leaves the pane's boxes open for typing, so they can take the focus.
    Control<QRadioButton>(form, "optFormat(0)")->click();
    Edit(form, 0)->setFocus();
    QTest::keyClick(Edit(form, 0), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), Edit(form, 1));
    // The last box of the row leads into the pane: its boxes in the kind's order, wrapping.
    QTest::keyClick(Edit(form, 1), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), Pane(form, kVTAB));
    QTest::keyClick(Pane(form, kVTAB), Qt::Key_Return);
    // The date box is not part of the cycle for this kind, so the order is table, tag column,
    // value column, and then the table again.
    EXPECT_EQ(form.focusWidget(), Pane(form, kTCOL));
    QTest::keyClick(Pane(form, kTCOL), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), Pane(form, kVCOL));
    QTest::keyClick(Pane(form, kVCOL), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), Pane(form, kVTAB));
    // Left at the start of a text goes back, also from the first box to the last.
    QTest::keyClick(Pane(form, kVTAB), Qt::Key_Left);
    EXPECT_EQ(form.focusWidget(), Pane(form, kVCOL));
    // Inside a text the arrows move the cursor.
    QTest::keyClicks(Pane(form, kVCOL), "AB");
    QTest::keyClick(Pane(form, kVCOL), Qt::Key_Left);
    EXPECT_EQ(form.focusWidget(), Pane(form, kVCOL));
    // After "AB" the cursor stood at 2; Left moved it to 1 and kept the focus in the box.
    EXPECT_EQ(Pane(form, kVCOL)->cursorPosition(), 1);
}

// On first opening the list's columns share its whole width under readable
// headings; New on an empty tab waits for a definition instead of refusing
// the empty one.
TEST_F(SourceEditor, AnEmptyTabOpensWithWholeHeadingsAndNewAsksForTheDefinition)
{
    frmSrc form;
    form.show();
    // The column widths are only final once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableWidget* grid = Control<QTableWidget>(form, QStringLiteral("dbgSource"));
    int shownWidth = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        shownWidth += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    // Sharing the width in whole pixels may lose up to one pixel a column. A width of 503 over
    // five columns gives 5 * 100 = 500, which is not below 503 - 5 = 498.
    EXPECT_GE(shownWidth, grid->viewport()->width() - grid->columnCount());

    Click(form, "cmdNew");
    EXPECT_TRUE(recorder().shown.empty()) << shownTexts().join('|').toStdString();
    // The request appears in the help line and the focus goes to the first box to fill in, with no
    // message box and no row stored.
    EXPECT_EQ(form.focusWidget(), Edit(form, 1));
    EXPECT_EQ(Control<QLabel>(form, "sbrHelp")->text(), GetText(9521));
    EXPECT_TRUE(storedRows(source_kind::kOracle).isEmpty());

    // The MySQL tab names its boxes in words.
    SelectTab(form, "MSQL");
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c)
        headings << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList {GetText(781), GetText(719) + " / DSN", GetText(1483), GetText(1524),
                                      GetText(1484)}));
}

TEST_F(SourceEditor, WithoutARegisterTheEditorSaysSoAndCloses)
{
    // A configuration folder that cannot be made holds no register.
    QFile blocker(gFolders.Conf + QStringLiteral("FILE"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    gFolders.Conf = blocker.fileName() + QStringLiteral("/CONF/");
    frmSrc form;
    // The failure is already noticed while the form is being built. The recorder is then emptied,
    // so the message checked next belongs to show.
    EXPECT_GE(recorder().beeps, 1);
    recorder().clear();
    form.show();
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_EQ(recorder().shown.back().text, GetText(1322));
    // Gives the event loop time to carry out the closing before the result is read.
    QTest::qWait(20);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(SourceEditor, ScreenshotOfTheOracleTabWithTwoSources)
{
    store("ORA1", source_kind::kOracle, "secret", 1);
    store("ORA2", source_kind::kOracle, "pw", 1);
    frmSrc form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // One star for each character: six for "secret" and two for "pw".
    EXPECT_EQ(GridRows(form), (QList<QStringList> {{"ORA1", "PLANT", "reader", "host", "******"},
                                                   {"ORA2", "PLANT", "reader", "host", "**"}}));
    EXPECT_EQ(Pane(form, kVTAB)->text(), "TM60");
    EXPECT_EQ(Pane(form, kUCOLT)->text(), "MJ");
    // The stored format and basis come back as the selected buttons, and the pane names follow
    // from them.
    EXPECT_TRUE(Control<QRadioButton>(form, "optBasis(1)")->isChecked());
    // The checks are finished before this point, so the pictures cannot change the result. The
    // user is switched with the form open, and the tab is selected again before the last picture.
    if (const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        form.grab().save(dir + QStringLiteral("/frmSrc_oracle_two_sources.png"));
        SelectTab(form, "SQL");
        Type(Edit(form, 0), "SQL1");
        form.grab().save(dir + QStringLiteral("/frmSrc_sql_new_source.png"));
        logIn("ANNA");
        SelectTab(form, "ORA");
        form.grab().save(dir + QStringLiteral("/frmSrc_oracle_other_user.png"));
    }
}

}  // namespace

}  // namespace voran::test
