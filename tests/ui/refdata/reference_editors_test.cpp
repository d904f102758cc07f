// The elements editor frmFchE and the mixtures editor frmFchM over the
// shipped components database, driven through their controls with scripted
// answers; pictures of both for a person to look at.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/xlsx/excel_sheets.h"
#include "properties/components/component_lookup.h"
#include "refdata/refdata.h"
#include "refdata/ui/reference_forms.h"
#include "components_editor_fixture.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Control;
using test::recorder;

// Real key events are sent instead of setText, so the box reacts as it does to a user. Focus comes
// first because the forms act on the row whose field has it, and Backspace on the full selection
// empties the box before the new text.
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

class ReferenceEditors : public test::ComponentsEditorTest {};

// Selects the element of that name and shows it in the edit row.
void SelectElement(frmFchE& form, const QString& name)
{
    // A fatal assertion returns from this helper alone. The calling test runs on, already marked
    // as failed, with the edit row as it was.
    ASSERT_TRUE(form.rowList(0)->selectByText(name));
    form.rowList(0)->fillFieldsFromSelection();
}

// The cases share one database row, so their order matters: a refused case expects the weight the
// last accepted case stored. "1000.1" expects 1.008 because it stands before "5"; moved behind it,
// it would have to expect 5. The bounds show in the pairs "0" refused and "1000" taken.
TEST_F(ReferenceEditors, ElementsTakeAtomicWeightsAbove0UpTo1000)
{
    frmFchE form;
    QLineEdit* weight = Control<QLineEdit>(form, "txtMW");
    const struct {
        const char* typed;
        bool taken;
        const char* stored;
    } cases[] = {{"1.008", true, "1.008"}, {"0", false, "1.008"},      {"-1", false, "1.008"},
                 {"1000.1", false, "1.008"}, {"5", true, "5"},          {"1000", true, "1000"},
                 {"12,011", true, "12.011"}};
    for (const auto& c : cases) {
        recorder().clear();
        // Selecting again refills the edit row from the list, so text refused in the previous pass
        // does not carry over.
        SelectElement(form, "Hydrogen");
        Type(weight, QString::fromLatin1(c.typed));
        form.Command1_Click(ReferenceEditor::kSave);
        EXPECT_EQ(value("SELECT AW FROM CHEMELEM WHERE ID='H'"), QString::fromLatin1(c.stored)) << c.typed;
        // An accepted weight is saved without a message. The name and symbol are unchanged, so no
        // question about a new element is due either.
        EXPECT_EQ(recorder().shown.empty(), c.taken) << c.typed << said().toStdString();
        if (!c.taken) {
            EXPECT_EQ(recorder().shown.at(0).text, GetText(3) + "MW' !");
        }
    }
    // A changed element has become the user's.
    EXPECT_EQ(value("SELECT USER_DEF FROM CHEMELEM WHERE ID='H'"), "-1");
}

// The steps build on each other in one form. Carbon starts as a supplied row, which blocks its
// deletion; saving a new weight makes it the user's, and just then does the check for compositions
// naming it decide the outcome.
TEST_F(ReferenceEditors, ElementsKeepTheirSymbolsSuppliedRowsAndUsedRows)
{
    frmFchE form;
    // Saving an unchanged supplied element changes nothing.
    SelectElement(form, "Carbon");
    form.Command1_Click(ReferenceEditor::kSave);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(value("SELECT USER_DEF FROM CHEMELEM WHERE ID='C'"), "0");
    // A new element with a symbol that exists is not saved.
    Type(Control<QLineEdit>(form, "txtName"), "Carbonium");
    // The name has changed but the symbol field still holds C, so the clash is on the symbol and
    // not on the name.
    form.Command1_Click(ReferenceEditor::kNew);
    EXPECT_EQ(said(), GetText(1859) + ": Carbonium\r\n" + GetText(273) + "\n");
    // A supplied element is not deleted.
    recorder().clear();
    SelectElement(form, "Carbon");
    // The answer has to be queued before the click, because the question is put and answered
    // inside Command1_Click. The refusal is read with back(), as the last message shown.
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(recorder().shown.back().text, GetText(865));
    // Nor one that a composition names, once it is the user's.
    Type(Control<QLineEdit>(form, "txtMW"), "12.0107");
    form.Command1_Click(ReferenceEditor::kSave);
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    // The second argument is filled with empty text and the first 20 characters are compared, so
    // the check rests on the opening of the message and not on which composition it names.
    EXPECT_TRUE(said().contains(GetText(9710).arg("Carbon", "").left(20))) << said().toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHEMELEM WHERE ID='C'"), "1");
    // A new element of the user's is created, and deleted again.
    recorder().clear();
    Type(Control<QLineEdit>(form, "txtName"), "Unobtainium");
    Type(Control<QLineEdit>(form, "txtID"), "Uo");
    Type(Control<QLineEdit>(form, "txtMW"), "300");
    recorder().scriptAnswer(MsgAnswer::Yes);
    // Save, unlike New, asks before it creates a record under an unknown name, hence the scripted
    // Yes.
    form.Command1_Click(ReferenceEditor::kSave);
    EXPECT_EQ(recorder().shown.at(0).text, "Create new element 'Unobtainium' ?");
    EXPECT_EQ(value("SELECT AW FROM CHEMELEM WHERE ID='Uo'"), "300");
    // The created element is left selected, and the Delete below relies on that: it acts on this
    // row without selecting it again.
    EXPECT_EQ(form.rowList(0)->selectedTexts().value(0), "Unobtainium");
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHEMELEM WHERE ID='Uo'"), "0");
}

TEST_F(ReferenceEditors, ElementsEditorPicture)
{
    frmFchE form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.rowList(0)->count(), LoadReferenceTable(QStringLiteral("CHEMELEM")).rows.size());
    // The form opens with the first row of its list already in the edit row. The table text is
    // trimmed because the field shows it without outer blanks.
    EXPECT_EQ(Control<QLineEdit>(form, "txtName")->text(), form.rowList(0)->table().at(0).at(0).trimmed());
    test::SaveScreenshot(form, QStringLiteral("frmFchE_elements.png"));
}

class MixturesEditor : public ReferenceEditors {
protected:
    // The picker answers with the component of that name.
    void pickerChooses(const QString& name)
    {
        // The handler stands in for the modal picker and hands its result back through the globals
        // gSelection.Id and gCancelled. It runs later, when the form opens the picker, so the name
        // is captured by value.
        recorder().onModal(QStringLiteral("frmSelec"), [name] {
            EXPECT_EQ(PickCodeText(gSelection.Code), "CA");
            gSelection.Id = name;
            gCancelled = false;
        });
    }
    // In these tests Text1_1 takes the mixture's name and Text1_8 the member's fraction.
    static QLineEdit* field(QWidget& form, int i) { return Control<QLineEdit>(form, QStringLiteral("Text1_%1").arg(i)); }
    // The picker's answer must be set before PickMember opens it. Typing the fraction leaves the
    // focus in the member row, so New adds a member and not another mixture.
    void addMember(frmFchM& form, const QString& name, const QString& fraction)
    {
        pickerChooses(name);
        form.PickMember();
        Type(field(form, 8), fraction);
        form.Command1_Click(ReferenceEditor::kNew);
    }
    // Expected molar masses are built from this look-up instead of fixed numbers, so they follow
    // the component data in use.
    double mw(const QString& name)
    {
        int type = 0;
        return GetComponentMWFromFormula(FindComponentByName(name, type));
    }
};

TEST_F(MixturesEditor, ANewMixtureTakesMembersAndItsMolarMassFollowsThem)
{
    frmFchM form;
    form.show();
    // Qt gives a widget keyboard focus just when its window is active, and the form picks the row
    // a command works on by focus. The form is therefore shown and activated before anything is
    // typed.
    form.activateWindow();
    QApplication::processEvents();
    // The seed's Air is shown; a new name and New make a new mixture of no members.
    ASSERT_EQ(form.rowList(0)->selectedTexts().value(1), "Air");
    Type(field(form, 1), "Fuel gas");
    form.Command1_Click(ReferenceEditor::kNew);
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    // COUNT is the key of a component record. MIX refers to it twice, as IDX for the mixture and
    // IDX2 for the member, so the queries below need this value.
    const QString count = value("SELECT COUNT FROM CHEMCOMP WHERE NAME='Fuel gas'");
    ASSERT_FALSE(count.isEmpty());
    EXPECT_EQ(value("SELECT TYPE FROM CHEMCOMP WHERE COUNT=?", {count}), "-1");
    EXPECT_TRUE(form.rowList(1)->isEmpty());
    // Air keeps its three members: New neither moved them to the new mixture nor left them out of
    // the old one.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=(SELECT COUNT FROM CHEMCOMP WHERE NAME='Air')"), "3");
    // Fractions outside 0..1 are refused; "0,6" is stored as 0.6.
    for (const char* bad : {"1.5", "-0.1"}) {
        recorder().clear();
        addMember(form, "Methane", QString::fromLatin1(bad));
        EXPECT_EQ(recorder().shown.size(), 1u) << bad;
        EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=?", {count}), "0") << bad;
    }
    // 1 and 0 are taken; "0,6" and "0,4" are stored with a decimal point.
    recorder().clear();
    // Both ends of the range are legal fractions. The sum then goes from 1 to 0.6 when Methane is
    // changed and back to 1 with Ethane's 0.4, and no message may appear on the way.
    addMember(form, "Methane", "1");
    addMember(form, "Ethane", "0");
    EXPECT_EQ(value("SELECT SUM(FRACT) FROM MIX WHERE IDX=?", {count}), "1");
    for (const char* member : {"Methane", "Ethane"}) {
        // The member list has the record's COUNT in column 0 and its name in column 1, so a search
        // by name must give the column. The deletion further down searches by COUNT and needs
        // none.
        ASSERT_TRUE(form.rowList(1)->selectByText(QString::fromLatin1(member), 1));
        form.rowList(1)->fillFieldsFromSelection();
        Type(field(form, 8), QLatin1String(member) == QLatin1String("Methane") ? "0,6" : "0,4");
        form.Command1_Click(ReferenceEditor::kSave);
    }
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    EXPECT_EQ(value("SELECT FRACT FROM MIX M, CHEMCOMP C WHERE M.IDX=? AND C.COUNT=M.IDX2 AND C.NAME='Methane'", {count}),
              "0.6");
    // The molar mass is the sum weighted by fraction: with about 16.04 for methane and 30.07 for
    // ethane, 0.6 * 16.04 + 0.4 * 30.07 is about 21.65.
    const double expected = 0.6 * mw("Methane") + 0.4 * mw("Ethane");
    EXPECT_NEAR(value("SELECT MW FROM CHEMCOMP WHERE COUNT=?", {count}).toDouble(), expected, 0.0005);
    const QStringList block = form.PropertyTexts();
    EXPECT_EQ(block.at(0), "1.000 %/100");
    EXPECT_EQ(form.findChild<QLabel*>("lblProp_0")->text(), "Sum");
    EXPECT_TRUE(block.at(1).startsWith(QString::number(expected, 'f', 3))) << block.at(1).toStdString();
    // One decimal, two blanks and a unit without blanks: "12.5  X" matches, "12.50  X" does not.
    static const QRegularExpression oneDecimal(QStringLiteral("^-?\\d+\\.\\d  \\S+$"));
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(oneDecimal.match(block.at(i)).hasMatch()) << block.at(i).toStdString();
    test::SaveScreenshot(form, QStringLiteral("frmFchM_mixture.png"));
    // Deleting a member stores the molar mass of the rest.
    form.rowList(1)->selectByText(value("SELECT COUNT FROM CHEMCOMP WHERE NAME='Ethane'"));
    form.rowList(1)->fillFieldsFromSelection();
    // Focus in the fraction field makes the member row the active one, so Delete removes Ethane
    // from the mixture and not the mixture itself.
    field(form, 8)->setFocus();
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=?", {count}), "1");
    // Methane remains with a fraction of 0.6, yet its full molar mass is expected: the weighted
    // sum is divided by the sum of the fractions, 0.6 * M / 0.6 = M.
    EXPECT_NEAR(value("SELECT MW FROM CHEMCOMP WHERE COUNT=?", {count}).toDouble(), mw("Methane"), 0.0005);
}

TEST_F(MixturesEditor, ARenamedMixtureIsANewOneAndTheOldStays)
{
    frmFchM form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    Type(field(form, 1), "Dry air");
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kSave);
    EXPECT_EQ(recorder().shown.at(0).text, "Create new record 'Dry air' ?");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=(SELECT COUNT FROM CHEMCOMP WHERE NAME='Air')"), "3");
    // The new mixture starts empty; the members of Air are not copied to it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=(SELECT COUNT FROM CHEMCOMP WHERE NAME='Dry air')"), "0");
    // Print writes the mixtures list, every column as text.
    QList<ExcelSheet> printed;
    // The replacement writer catches the sheets in a local list and returns a file name without
    // writing a file. It holds a reference to that list, so the former writer must be put back
    // before the test ends.
    const ExcelSheetsWriter kept = SetExcelSheetsWriter([&printed](const QList<ExcelSheet>& sheets, int) {
        printed = sheets;
        return QStringLiteral("PRINT.xlsx");
    });
    form.Command1_Click(ReferenceEditor::kPrint);
    SetExcelSheetsWriter(kept);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].columnTitles.value(1), GetText(1991));
    // At takes the column first, then the row: both checks read column 1, the names, in rows 0 and
    // 1.
    EXPECT_EQ(printed[0].table.At(1, 0), "Air");
    EXPECT_EQ(printed[0].table.At(1, 1), "Dry air");
}

TEST_F(MixturesEditor, WithoutMixturesNothingIsShownAndANewOneCanBeMade)
{
    {
        // The rows are deleted and the database closed before the form is constructed, because the
        // form reads its lists when it opens.
        Db db = Db::openFile(gFolders.Data + QStringLiteral("VFCH.DB"), false);
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("DELETE FROM MIX"), false));
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("DELETE FROM CHEMCOMP WHERE TYPE<0"), false));
        CloseObject(db);
    }
    frmFchM form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(form.rowList(0)->isEmpty());
    for (const QString& text : form.PropertyTexts())
        EXPECT_TRUE(text.isEmpty());
    Type(field(form, 1), "Fuel gas");
    // New has to work here with no row selected to start from.
    form.Command1_Click(ReferenceEditor::kNew);
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    EXPECT_EQ(value("SELECT TP_DESC FROM CHEMCOMP WHERE NAME='Fuel gas' AND TYPE=-1"), GetText(1843, 0));
    EXPECT_EQ(form.rowList(0)->selectedTexts().value(1), "Fuel gas");
}

TEST_F(MixturesEditor, TheMemberPickerNeedsHeatsOfFormation)
{
    {
        Db db = Db::openFile(gFolders.Data + QStringLiteral("VFCH.DB"), false);
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("DELETE FROM FHEAT"), false));
        CloseObject(db);
    }
    frmFchM form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    // No picker handler is set: with FHEAT empty the form must give its message and stop before it
    // opens the picker, which modalsShown confirms.
    form.PickMember();
    EXPECT_EQ(said(), QStringLiteral("No formation heat defined!\n"));
    EXPECT_TRUE(recorder().modalsShown.isEmpty());
}

}  // namespace
}  // namespace voran
