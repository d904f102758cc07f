// The compounds editor frmFchC over the shipped components database, driven
// through its controls with scripted answers: loading, the field checks, the
// commands of each page, the molar mass by kind, the heats of combustion and
// the derived heat of formation, Print; a picture of the composition page.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/units/unit_conversion.h"
#include "core/xlsx/excel_sheets.h"
#include "properties/components/component_functions.h"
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
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Control;
using test::recorder;

// Drives frmFchC the way a user would and then reads VFCH.DB through a separate connection, so the
// tests check what was stored and not just what the form shows. Most steps follow one path: show a
// compound, switch to a page with EnableOption, fill its fields, call a command. The commands work
// on the current page, so the page must be set before them. In field names such as Text4_0 the
// first digit is the page.
class CompoundsEditor : public test::ComponentsEditorTest {
protected:
    // Runs a statement on the file; one that changes no row is no failure.
    static void exec(const QString& sql)
    {
        // The connection is closed again at once, so the change is in the file before an editor
        // reads it.
        Db db = Db::openFile(gFolders.Data + QStringLiteral("VFCH.DB"), false);
        ExecuteDML(db, SqlStatement(sql), false);
        CloseObject(db);
    }
    static QLineEdit* field(QWidget& form, const char* name) { return Control<QLineEdit>(form, QLatin1String(name)); }
    // Shows the compound of that name with its pages.
    static void show(frmFchC& form, const QString& name)
    {
        // Column 1 of the list holds the name. ASSERT_TRUE leaves just this helper when the name
        // is missing; the calling test goes on with whatever compound was shown before.
        ASSERT_TRUE(form.compoundList()->selectByText(name, 1)) << name.toStdString();
        // The signal is sent by hand to stand for the user's click on the selected row.
        emit form.compoundList()->selectionClicked();
    }
    // Loads the composition row of that element symbol into page 1's edit row.
    static void chooseElement(frmFchC& form, const QString& symbol)
    {
        ASSERT_TRUE(form.compositionList()->selectByText(symbol, 1)) << symbol.toStdString();
        emit form.compositionList()->selectionClicked();
        form.EnableOption(1);
    }
    void pickerChooses(const QString& symbol)
    {
        // The handler runs later, when the form opens the picker, so it holds its own copy of the
        // symbol. It also checks that the form asks for elements, pick code EA.
        recorder().onModal(QStringLiteral("frmSelec"), [symbol] {
            EXPECT_EQ(PickCodeText(gSelection.Code), "EA");
            gSelection.Id = symbol;
            gCancelled = false;
        });
    }
    // Picks an element, types its count and presses New on page 1.
    void addElement(frmFchC& form, const QString& symbol, const QString& count)
    {
        form.EnableOption(1);
        pickerChooses(symbol);
        // Opens the picker, so its handler must be in place by now. The count is typed after the
        // element is chosen and before New stores both.
        form.Command1_Click();
        field(form, "Text1_8")->setText(count);
        form.cmdNew_Click();
    }
    static QString count(const QString& name)
    {
        // COUNT is the compound's key, not a number of rows; the page tables hold it in IDX. The
        // result is empty when no compound has the name, which the tests use to check that one is
        // absent.
        return value(QStringLiteral("SELECT COUNT FROM CHEMCOMP WHERE NAME=?"), {name});
    }
};

TEST_F(CompoundsEditor, WithoutElementsTheEditorClosesAtOnce)
{
    exec("DELETE FROM CHEMELEM");
    ASSERT_EQ(value("SELECT COUNT(*) FROM CHEMELEM"), "0");
    frmFchC form;
    form.show();
    // Two rounds of events, so that work queued by showing the form, and work queued by that in
    // turn, has run before the checks.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(said(), "Define some elements first!\n");
    EXPECT_TRUE(form.closesForNoElements());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CompoundsEditor, TheFirstCompoundLoadsWithItsPages)
{
    frmFchC form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    // Rows with a negative TYPE are not listed, so the count leaves them out.
    EXPECT_EQ(QString::number(form.compoundList()->count()), value("SELECT COUNT(*) FROM CHEMCOMP WHERE TYPE>=0"));
    // Nothing has been clicked yet: the editor shows the first compound by name on its own.
    const QString first = value("SELECT NAME FROM CHEMCOMP WHERE TYPE>=0 ORDER BY NAME LIMIT 1");
    EXPECT_EQ(field(form, "Text0_1")->text(), first);
    show(form, "Methane");
    EXPECT_EQ(Control<QComboBox>(form, "Combo0_4")->currentText(), GetText(1844, 0));
    EXPECT_EQ(form.compositionList()->count(), 2);
    EXPECT_EQ(field(form, "Text4_0")->text().toDouble(), 190.6);
    EXPECT_FALSE(field(form, "Text5_1")->text().isEmpty());
    // Methane's heats of combustion are shown; its higher heat is the larger.
    EXPECT_GT(field(form, "Text5B_1")->text().toDouble(), field(form, "Text5A_1")->text().toDouble());
    // The lower heating value of methane is about 50000 kJ/kg; the margin leaves room for the
    // exact data used.
    EXPECT_NEAR(field(form, "Text5A_1")->text().toDouble(), 50000, 300);
    // A type description that is no kind of language 0 shows no kind: kind 0.
    exec("UPDATE CHEMCOMP SET TP_DESC='Summenformel' WHERE NAME='Methane'");
    // A second form is made so that the changed row is read afresh from the file.
    frmFchC again;
    show(again, "Methane");
    EXPECT_EQ(Control<QComboBox>(again, "Combo0_4")->currentIndex(), -1);
    EXPECT_EQ(again.workingKind(), 0);
}

TEST_F(CompoundsEditor, WithoutCompoundsANewOneStartsTheList)
{
    // CHEMCOMP is emptied last, after tables such as ELEM and CRIT whose rows carry its key.
    for (const char* table : {"MIX", "ELEM", "CRIT", "VAPORCP", "FHEAT", "PETRO", "CHEMCOMP"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    ASSERT_EQ(value("SELECT COUNT(*) FROM CHEMCOMP"), "0");
    frmFchC form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.compoundList()->isEmpty());
    EXPECT_EQ(Control<QComboBox>(form, "Combo0_4")->currentText(), GetText(1844, 0));
    QPushButton* add = Control<QPushButton>(form, "cmdNew");
    EXPECT_FALSE(add->isEnabled());
    field(form, "Text0_1")->setFocus();
    // Typed key by key, because setText does not send the textEdited signal that typing does.
    QTest::keyClicks(field(form, "Text0_1"), "Ozone");
    EXPECT_TRUE(add->isEnabled());
    add->click();
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    // A new compound starts with the text of kind 0 and USER_DEF -1.
    EXPECT_EQ(value("SELECT TP_DESC||'/'||USER_DEF FROM CHEMCOMP WHERE NAME='Ozone'"), GetText(1844, 0) + "/-1");
    EXPECT_EQ(form.compoundList()->selectedTexts().value(1), "Ozone");
}

TEST_F(CompoundsEditor, FieldChecksAndDuplicateNames)
{
    frmFchC form;
    form.show();
    QApplication::processEvents();
    show(form, "Methane");
    // The label named in a refusal: none when the text is taken; the heat
    // page names its heat of formation.
    const struct {
        int page;
        const char* field;
        const char* text;
        bool refused;
        // Used for refused rows: nullptr takes the label from GetText(1990) at run time. Rows that
        // are taken carry an empty text.
        const char* label;
    } cases[] = {
        {4, "Text4_0", "5000", false, ""},          {4, "Text4_0", "5000.1", true, "Tc"},
        {4, "Text4_2", "", true, "Zc"},             {5, "Text5_1", "-100000000", false, ""},
        {5, "Text5_1", "-100000001", true, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that said() holds the messages of this one save.
        recorder().clear();
        form.EnableOption(c.page);
        field(form, c.field)->setText(QString::fromLatin1(c.text));
        form.cmdSave_Click();
        const QString label = c.label ? QString::fromLatin1(c.label) : GetText(1990);
        if (c.refused) {
            EXPECT_EQ(said(), GetText(3) + label + "' !\n") << c.text;
        } else {
            // A taken value may still bring up the question about overwriting a row, so the check
            // is just that no refusal was shown.
            EXPECT_FALSE(said().contains(GetText(3))) << c.text << said().toStdString();
        }
        // Loads the stored values again, so a refused text does not stay in its field for the next
        // row.
        show(form, "Methane");
    }
    // Both limits belong to the range: 5000 and -100000000 were stored, and the refused 5000.1 and
    // -100000001 wrote nothing over them.
    EXPECT_EQ(value("SELECT TC FROM CRIT WHERE IDX=?", {count("Methane")}).toDouble(), 5000.0);
    EXPECT_EQ(value("SELECT HEAT FROM FHEAT WHERE IDX=?", {count("Methane")}).toDouble(), -1e8);

    // Counts from 0 to 100 on the composition page.
    show(form, "Carbon dioxide");
    for (const char* text : {"100", "100.1", "-1"}) {
        recorder().clear();
        // The row is chosen again for each text, since Save changes the chosen composition row.
        chooseElement(form, "O");
        field(form, "Text1_8")->setText(QString::fromLatin1(text));
        form.cmdSave_Click();
        const bool taken = QLatin1String(text) == QLatin1String("100");
        EXPECT_EQ(said().contains(GetText(3) + GetText(1858) + "' !"), !taken) << text << said().toStdString();
    }

    // Another compound's name in any letter case, or a change of case alone.
    show(form, "Methane");
    form.EnableOption(0);
    // Water is another compound, WATER the same one in capitals, and METHANE the shown compound's
    // own name with its case changed. All three get the same refusal.
    for (const char* name : {"Water", "WATER", "METHANE"}) {
        recorder().clear();
        field(form, "Text0_1")->setText(QString::fromLatin1(name));
        form.cmdSave_Click();
        EXPECT_EQ(said(), GetText(445) + " '" + name + "' " + GetText(426) + "\r\n" + GetText(273) + "\n") << name;
    }
    // The name lookup ignores letter case, so both spellings find one key. The next check shows
    // that the name is still spelled as before.
    EXPECT_EQ(count("METHANE"), count("Methane"));
    EXPECT_EQ(value("SELECT NAME FROM CHEMCOMP WHERE NAME_KEY='methane'"), "Methane");

    // The molar mass cannot be typed.
    show(form, "Methane");
    QLineEdit* mw = field(form, "Text0_5");
    const QString before = mw->text();
    // Key presses are used because setText would change even a field that takes no typing.
    mw->setFocus();
    QTest::keyClicks(mw, "99");
    EXPECT_EQ(mw->text(), before);
}

TEST_F(CompoundsEditor, SaveNewAndDeleteOnThePages)
{
    frmFchC form;
    form.show();
    QApplication::processEvents();
    show(form, "Methane");
    form.EnableOption(0);
    // New with a name that exists is refused; the shown compound keeps its MW.
    const QString mw = value("SELECT MW FROM CHEMCOMP WHERE NAME='Methane'");
    // A second field is changed while the name stays, to show that a known name alone is enough
    // for New to be refused.
    field(form, "Text0_2")->setText("74-82-9");
    form.cmdNew_Click();
    EXPECT_EQ(said(), GetText(445) + " 'Methane' " + GetText(426) + "\r\n" + GetText(273) + "\n");
    EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE NAME='Methane'"), mw);
    // New with a new name stores MW 0 and USER_DEF -1 and shows it.
    recorder().clear();
    field(form, "Text0_1")->setText("Test gas");
    form.cmdNew_Click();
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    // The mass is a real number, so joined as text it reads "0.0" and not "0".
    EXPECT_EQ(value("SELECT MW||'/'||USER_DEF FROM CHEMCOMP WHERE NAME='Test gas'"), "0.0/-1");
    EXPECT_EQ(form.compoundList()->selectedTexts().value(1), "Test gas");
    // The pages must be empty now and not still show Methane's rows.
    EXPECT_TRUE(form.compositionList()->isEmpty());
    EXPECT_TRUE(field(form, "Text4_0")->text().isEmpty());

    // A rename asks with the old and the new name; Cancel writes nothing.
    field(form, "Text0_1")->setText("Test gas 2");
    // Answers the next question with Cancel. The typed name stays in its field, so the second Save
    // below asks again, gets no scripted Cancel and renames.
    recorder().scriptAnswer(MsgAnswer::Cancel);
    form.cmdSave_Click();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(284) + " Test gas\r\n" + GetText(225) + " Test gas 2\r\n\r\n" + GetText(1851));
    EXPECT_EQ(recorder().shown[0].title, form.windowTitle());
    EXPECT_EQ(count("Test gas 2"), "");
    recorder().clear();
    form.cmdSave_Click();
    EXPECT_FALSE(count("Test gas 2").isEmpty());
    EXPECT_EQ(form.compoundList()->selectedTexts().value(1), "Test gas 2");
    // The key under which all page rows of this compound are looked up from here on.
    const QString key = count("Test gas 2");

    // Pages 3 to 6 insert without a question and update after one (page 5 without).
    const struct {
        int page;
        QStringList fields;
        QStringList first;
        QStringList second;
        const char* table;
        // The column belongs to the page's first field. The two value lists differ in that field
        // alone, so reading it back tells the first save from the second.
        const char* column;
    } pages[] = {
        {3, {"Text3_0", "Text3_1", "Text3_2", "Text3_3", "Text3_4"}, {"1", "2", "3", "4", "5"}, {"9", "2", "3", "4", "5"}, "VAPORCP", "A"},
        {4, {"Text4_0", "Text4_1", "Text4_2", "Text4_3"}, {"300", "5", "0.3", "0.1"}, {"301", "5", "0.3", "0.1"}, "CRIT", "TC"},
        {5, {"Text5_1"}, {"-100"}, {"-200"}, "FHEAT", "HEAT"},
        {6, {"Text6_0", "Text6_1", "Text6_2", "Text6_3"}, {"0.8", "500", "3", "1.5"}, {"0.85", "500", "3", "1.5"}, "PETRO", "SPGR"},
    };
    for (const auto& p : pages) {
        recorder().clear();
        form.EnableOption(p.page);
        // The temporary byte array behind constData() lives until the end of the whole statement,
        // so the pointer is valid while field() looks up the control.
        for (int i = 0; i < p.fields.size(); ++i)
            field(form, p.fields[i].toLatin1().constData())->setText(p.first[i]);
        form.cmdSave_Click();
        EXPECT_TRUE(recorder().shown.empty()) << p.table << said().toStdString();
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE IDX=?").arg(QLatin1String(p.column), QLatin1String(p.table));
        EXPECT_EQ(value(sql, {key}).toDouble(), p.first[0].toDouble()) << p.table;
        for (int i = 0; i < p.fields.size(); ++i)
            field(form, p.fields[i].toLatin1().constData())->setText(p.second[i]);
        form.cmdSave_Click();
        if (p.page == 5) {
            EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
        } else {
            ASSERT_EQ(recorder().shown.size(), 1u) << p.table;
            EXPECT_EQ(recorder().shown[0].text, Control<QRadioButton>(form, QStringLiteral("Option1_%1").arg(p.page))->text()
                                                    + ":\r\n" + GetText(811));
        }
        EXPECT_EQ(value(sql, {key}).toDouble(), p.second[0].toDouble()) << p.table;
        // One row after two saves: the second changed the row and did not add another.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDX=?").arg(QLatin1String(p.table)), {key}), "1");
    }

    // Elements: New adds, New with an element it has updates its count, Delete removes one.
    addElement(form, "C", "1");
    addElement(form, "H", "4");
    // Hydrogen is there with 4 already, so this sets its count to 3. Two rows remain, C and H, and
    // the mass is 12.011 + 3 * 1.008 = 15.035.
    addElement(form, "H", "3");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ELEM WHERE IDX=?", {key}), "2");
    EXPECT_EQ(form.sumLine(), "MW = " + QString::number(12.011 + 3 * 1.008, 'f', 3));
    EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE COUNT=?", {key}).toDouble(), 12.011 + 3 * 1.008);
    chooseElement(form, "H");
    recorder().clear();
    form.cmdDelete_Click();
    EXPECT_EQ(recorder().shown.at(0).text, GetText(1859) + ": H\r\n" + GetText(1850));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ELEM WHERE IDX=?", {key}), "1");
    // Deleting hydrogen stores the new mass at once: the one carbon atom is left.
    EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE COUNT=?", {key}).toDouble(), 12.011);

    // A supplied compound is not deleted; the user's goes with its page rows.
    const int position = form.compoundList()->selectedPosition();
    show(form, "Methane");
    form.EnableOption(0);
    recorder().clear();
    form.cmdDelete_Click();
    EXPECT_EQ(said(), GetText(865) + "\n");
    show(form, "Test gas 2");
    form.EnableOption(0);
    recorder().clear();
    form.cmdDelete_Click();
    EXPECT_EQ(recorder().shown.at(0).text, GetText(9712).arg("Test gas 2"));
    EXPECT_EQ(count("Test gas 2"), "");
    for (const char* table : {"ELEM", "VAPORCP", "CRIT", "FHEAT", "PETRO"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDX=?").arg(QLatin1String(table)), {key}), "0")
            << table;
    // The position was taken while Test gas 2 was selected. After the delete the same place in the
    // list is selected, now held by another compound.
    EXPECT_EQ(form.compoundList()->selectedPosition(), position);
}

TEST_F(CompoundsEditor, TheMolarMassFollowsTheKind)
{
    frmFchC form;
    form.show();
    QApplication::processEvents();
    // Kind 0: the sum of the seeded atomic weights, after the 811 question only.
    show(form, "Carbon dioxide");
    // One carbon and two oxygen atoms: 12.011 + 2 * 15.999 = 44.009.
    EXPECT_EQ(form.sumLine(), "MW = 44.009");
    // Save with no composition row chosen has no row to change: it points to New.
    form.EnableOption(1);
    // Hydrogen is not part of carbon dioxide, so a save that wrongly added it would raise the row
    // count below from 2 to 3.
    pickerChooses("H");
    form.Command1_Click();
    field(form, "Text1_8")->setText("4");
    form.cmdSave_Click();
    EXPECT_EQ(said(), GetText(9470) + "\n");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ELEM WHERE IDX=?", {count("Carbon dioxide")}), "2");
    // Saving 3 and then 2 changes the composition and puts it back. The mass goes by way of 60.008
    // to 44.009 again, and each save shows one message.
    for (const char* atoms : {"3", "2"}) {
        recorder().clear();
        chooseElement(form, "O");
        field(form, "Text1_8")->setText(QString::fromLatin1(atoms));
        form.cmdSave_Click();
        EXPECT_EQ(recorder().shown.size(), 1u) << said().toStdString();
    }
    EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE NAME='Carbon dioxide'"), "44.009");
    // The mass field of page 0 follows a save made on page 1.
    EXPECT_EQ(field(form, "Text0_5")->text(), "44.009");

    // Kind 1: "Sum x" and MW 100.
    show(form, "Salinity");
    EXPECT_EQ(form.workingKind(), 1);
    EXPECT_TRUE(form.sumLine().startsWith("Sum x = ")) << form.sumLine().toStdString();
    // Any component will do here, so the first one is taken from the list instead of being named.
    chooseElement(form, form.compositionList()->table().at(0).at(1));
    field(form, "Text1_8")->setText("1");
    form.cmdSave_Click();
    EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE NAME='Salinity'").toDouble(), 100.0);

    // Kind 2: the petroleum procedure on page 6's data, viscosities in m2/s.
    form.EnableOption(0);
    field(form, "Text0_1")->setText("Naphtha cut");
    form.cmdNew_Click();
    Control<QComboBox>(form, "Combo0_4")->setCurrentIndex(2);
    // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the test sends
    // it itself.
    emit Control<QComboBox>(form, "Combo0_4")->activated(2);
    form.cmdSave_Click();
    EXPECT_EQ(value("SELECT TYPE FROM CHEMCOMP WHERE NAME='Naphtha cut'"), "2");
    // The kind has to be saved before page 6 is filled, because it decides how the save there
    // works out the mass.
    EXPECT_EQ(form.workingKind(), 2);
    form.EnableOption(6);
    field(form, "Text6_0")->setText("0.75");
    field(form, "Text6_1")->setText("400");
    field(form, "Text6_2")->setText("1.2");
    field(form, "Text6_3")->setText("0.8");
    form.cmdSave_Click();
    // One cSt is 1e-6 m2/s, so the typed 1.2 goes into the calculation as 1.2e-6.
    auto si = [](double cst) { return ConvertKinematicViscosity("CST", "M^2/S", cst).value(); };
    // The arguments are not in page order: the 400 of the second field comes before the specific
    // gravity 0.75 of the first.
    const double expected = GetPetroleumFractionMW(400, 0.75, si(1.2), si(0.8));
    // A new compound is stored with mass 0, so an expected value of 0 would match even if nothing
    // had been calculated.
    ASSERT_GT(expected, 0);
    // The margin leaves room for a mass rounded to three decimals, which is off by at most 0.0005.
    EXPECT_NEAR(value("SELECT MW FROM CHEMCOMP WHERE NAME='Naphtha cut'").toDouble(), expected, 0.0006);
}

TEST_F(CompoundsEditor, HeatsOfFormationAreDerivedFromHeatsOfCombustion)
{
    frmFchC form;
    form.show();
    QApplication::processEvents();
    show(form, "Methane");
    form.EnableOption(5);
    const QString stored = field(form, "Text5_1")->text();
    // Chooses which of the two heats is the input; its field opens and the other one is locked.
    Control<QRadioButton>(form, "optCalculate5A")->click();
    EXPECT_TRUE(field(form, "Text5A_1")->isEnabled());
    EXPECT_FALSE(field(form, "Text5B_1")->isEnabled());
    // Deriving from the shown heat gives the stored heat back; Cancel keeps it.
    field(form, "Text5A_1")->setText(QString::number(field(form, "Text5A_1")->text().toDouble() + 100, 'f', 1));
    // The first run is cancelled and must leave the stored heat alone; the second, after clear(),
    // has no scripted Cancel and writes.
    recorder().scriptAnswer(MsgAnswer::Cancel);
    form.Command5A_Click();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(recorder().shown[0].text.startsWith(GetText(1823) + " " + QString::number(stored.toDouble(), 'f', 1)))
        << recorder().shown[0].text.toStdString();
    EXPECT_EQ(recorder().shown[0].title, GetText(1842));
    EXPECT_EQ(value("SELECT HEAT FROM FHEAT WHERE IDX=?", {count("Methane")}), stored);
    recorder().clear();
    form.Command5A_Click();
    // The typed heat is 100 higher, so the difference should be about 1604.3. Typing it with one
    // decimal moves the result by at most 0.05 * 16.043 = 0.8, well within the margin of 5.
    const double derived = value("SELECT HEAT FROM FHEAT WHERE IDX=?", {count("Methane")}).toDouble();
    // A heating value 100 kJ/kg larger needs a heat of formation about
    // 100 * 16.04 kJ/kmol higher.
    EXPECT_NEAR(derived - stored.toDouble(), 100 * 16.043, 5);
    EXPECT_EQ(recorder().shown.size(), 1u);

    // Without a composition no heat of formation can be derived.
    form.EnableOption(0);
    field(form, "Text0_1")->setText("Bare");
    form.cmdNew_Click();
    form.EnableOption(5);
    EXPECT_FALSE(field(form, "Text5A_1")->isVisibleTo(&form));
    // The field is hidden for a compound without elements, but setText still fills it, so the
    // command is tried with a valid number and the missing composition is the reason it fails.
    field(form, "Text5A_1")->setText("50000");
    recorder().clear();
    form.Command5A_Click();
    EXPECT_EQ(said(), "Heat of formation can't be calculated!\n");
    // A text that is no number only beeps.
    field(form, "Text5A_1")->setText("x");
    recorder().clear();
    form.Command5A_Click();
    EXPECT_TRUE(recorder().shown.empty());
    // The text is turned down before anything is calculated, so the message of the case above does
    // not appear.
    EXPECT_EQ(recorder().beeps, 1);
}

TEST_F(CompoundsEditor, PrintOfTheCompositionGivesOneFormulaPerCompound)
{
    frmFchC form;
    form.show();
    QApplication::processEvents();
    form.EnableOption(0);
    // Added so that the print has a compound without a composition to leave out.
    field(form, "Text0_1")->setText("No elements");
    form.cmdNew_Click();
    form.EnableOption(1);
    QList<ExcelSheet> printed;
    // Catches the sheets in memory instead of letting them be written. The function refers to the
    // local list, so the former writer is put back right after the print.
    const ExcelSheetsWriter kept = SetExcelSheetsWriter([&printed](const QList<ExcelSheet>& sheets, int) {
        printed = sheets;
        return QStringLiteral("PRINT.xlsx");
    });
    form.cmdExcel_Click();
    SetExcelSheetsWriter(kept);
    // Must stop the test on failure, since the next line reads the first sheet.
    ASSERT_EQ(printed.size(), 1);
    const ExcelSheet& sheet = printed[0];
    EXPECT_EQ(sheet.columnTitles.size(), 5);
    QStringList names;
    QString formula;
    // Upper2() is the index of the last row and so belongs to the loop. At() takes the column
    // first, then the row.
    for (int r = 0; r <= sheet.table.Upper2(); ++r) {
        names << sheet.table.At(0, r);
        if (sheet.table.At(0, r) == "Carbon dioxide")
            formula = sheet.table.At(4, r);
    }
    EXPECT_EQ(formula, "C:1/O:2");
    EXPECT_FALSE(names.contains("No elements"));
    // removeDuplicates returns how many entries it took out; 0 means that no compound has two
    // rows.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(CompoundsEditor, CompositionPicture)
{
    frmFchC form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    show(form, "Carbon dioxide");
    chooseElement(form, "O");
    // The content is checked before the picture is taken, so that a good run saves the page with
    // both composition rows loaded.
    EXPECT_EQ(form.compositionList()->count(), 2);
    EXPECT_EQ(form.sumLine(), "MW = 44.009");
    test::SaveScreenshot(form, QStringLiteral("frmFchC_composition.png"));
}

}  // namespace
}  // namespace voran
