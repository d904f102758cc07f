// The auxiliary tables editor frmStraps, driven through its controls with
// scripted answers: the ID and unit fields, each kind's unit lists, the
// volume check of strapping points, a key held by another table, a table
// deleted with its points, and the next calculation's look-up reading the
// edited points; a picture of the strapping editor for a person to look at.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "equations/tables/strap_tables.h"
#include "refdata/refdata.h"
#include "refdata/ui/reference_forms.h"
#include "support/form_controls.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Control;
using test::recorder;

class StrapsEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        gFolders.Data = test::freshFolder(QStringLiteral("frm_straps_data"));
        CloseStrapTables();
        ASSERT_TRUE(EnsureStrapsDatabase());
    }
    void TearDown() override
    {
        CloseStrapTables();
        recorder().modalHandlers.clear();
        gFolders = FolderSet{};
    }
    static QString value(const QString& sql)
    {
        Db db = Db::openFile(gFolders.Data + QStringLiteral("STRAPS.DB"), false);
        const QString v = RetrieveStrValue(db, SqlStatement(sql), false);
        CloseObject(db);
        return v;
    }
    static QLineEdit* field(QWidget& form, int i) { return Control<QLineEdit>(form, QStringLiteral("Text1_%1").arg(i)); }
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // The unit picker answers each request with the next unit and records
    // the list it was asked for.
    void pickerAnswers(QStringList units)
    {
        asked_.clear();
        recorder().onModal(QStringLiteral("frmSelec"), [this, units]() mutable {
            asked_ << PickCodeText(gSelection.Code);
            gSelection.Id = units.isEmpty() ? QString() : units.takeFirst();
            gCancelled = false;
        });
    }
    // A new table of the form's kind through its fields and New.
    void newTable(frmStraps& form, const QString& id, const QString& xUnit, const QString& yUnit,
                  const QStringList& numbers = {})
    {
        type(field(form, 0), id);
        type(field(form, 1), QStringLiteral("Table ") + id);
        pickerAnswers({xUnit, yUnit});
        Control<QToolButton>(form, "cmdUnit_2")->click();
        Control<QToolButton>(form, "cmdUnit_3")->click();
        for (int i = 0; i < numbers.size(); ++i)
            type(field(form, 4 + i), numbers[i]);
        field(form, 0)->setFocus();
        form.Command1_Click(ReferenceEditor::kNew);
    }
    void newPoint(frmStraps& form, const QString& x, const QString& y)
    {
        type(field(form, 9), x);
        type(field(form, 10), y);
        form.Command1_Click(ReferenceEditor::kNew);
    }
    static QString said()
    {
        QString all;
        for (const MessageRequest& m : recorder().shown)
            all += m.text + QLatin1Char('\n');
        return all;
    }
    // Shown and active, so that a field's focus makes its row the active one.
    static void open(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QStringList asked_;
};

TEST_F(StrapsEditor, StrappingTableTakesRisingVolumesOnly)
{
    frmStraps form(kStrapTank);
    open(form);
    EXPECT_TRUE(form.rowList(0)->isEmpty());
    newTable(form, "t-1.a", "M", "M^3", {"0.5", "0", "12", "", ""});
    EXPECT_EQ(asked_, QStringList({"LU", "VLU"}));
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    EXPECT_EQ(value("SELECT ID||XUNIT||YUNIT||VDEAD FROM TANK"), "T_1_AMM^30.5");
    // The unit fields take no typing.
    QTest::keyClicks(field(form, 2), "KM");
    EXPECT_EQ(field(form, 2)->text(), "M");
    for (const auto& [x, y] : {std::pair{"0", "0.5"}, {"4", "40"}, {"8", "85"}, {"12", "130"}})
        newPoint(form, x, y);
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    EXPECT_EQ(form.rowList(1)->count(), 4);
    // A volume below the point beneath or above the point over it is refused.
    for (const char* y : {"39", "86"}) {
        recorder().shown.clear();
        newPoint(form, "6", y);
        ASSERT_EQ(recorder().shown.size(), 1u) << y;
        EXPECT_EQ(recorder().shown[0].text, GetText(1827) + "Volume' !");
    }
    recorder().shown.clear();
    newPoint(form, "6", "60");
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    // A point typed at an x the table holds is that point.
    newPoint(form, "4.00", "41");
    EXPECT_EQ(value("SELECT count(*)||':'||group_concat(YVAL) FROM TANK2 WHERE XVAL=4"), "1:41.0");
    EXPECT_EQ(form.rowList(1)->count(), 5);
    test::SaveScreenshot(form, QStringLiteral("frmStraps_strapping.png"));
    // A header whose dead volume is negative is refused.
    form.rowList(0)->selectPosition(1);
    form.rowList(0)->fillFieldsFromSelection();
    type(field(form, 4), "-1");
    recorder().shown.clear();
    form.Command1_Click(ReferenceEditor::kSave);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(value("SELECT VDEAD FROM TANK"), "0.5");
}

// What a user does: the unit fields take their units from the buttons at
// their right ends, which Tab reaches after each field; the new table is
// saved and, in the editor opened again, read back whole.
TEST_F(StrapsEditor, ATableMadeWithTheUnitButtonsIsSavedAndReadBack)
{
    {
        frmStraps form(kStrapTank);
        open(form);
        for (int f : {2, 3}) {
            auto* button = Control<QToolButton>(form, QStringLiteral("cmdUnit_%1").arg(f).toUtf8().constData());
            ASSERT_TRUE(button->isVisible()) << f;
            const QRect box = field(form, f)->geometry();
            EXPECT_EQ(button->geometry().left(), box.right() + 1) << f;
            EXPECT_EQ(button->geometry().top(), box.top()) << f;
        }
        test::SaveScreenshot(form, QStringLiteral("frmStraps_unit_buttons.png"));
        type(field(form, 0), "TK9");
        type(field(form, 1), "Tank nine");
        pickerAnswers({"M", "M^3"});
        field(form, 2)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Control<QToolButton>(form, "cmdUnit_2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(field(form, 2)->text(), "M");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), field(form, 3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Control<QToolButton>(form, "cmdUnit_3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(field(form, 3)->text(), "M^3");
        type(field(form, 4), "1.5");
        field(form, 0)->setFocus();
        // Save of a new ID asks whether to create the table.
        recorder().scriptAnswer(MsgAnswer::Yes);
        form.Command1_Click(ReferenceEditor::kSave);
        ASSERT_EQ(recorder().shown.size(), 1u) << said().toStdString();
        EXPECT_TRUE(recorder().shown[0].text.contains("'TK9'")) << said().toStdString();
        recorder().shown.clear();
        newPoint(form, "0", "1.5");
        newPoint(form, "2", "20");
        EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
        form.close();
    }
    CloseStrapTables();
    frmStraps again(kStrapTank);
    open(again);
    ASSERT_TRUE(again.rowList(0)->selectByText("TK9"));
    again.rowList(0)->fillFieldsFromSelection();
    emit again.rowList(0)->selectionClicked();
    EXPECT_EQ(again.rowList(0)->selectedTexts().mid(0, 5), QStringList({"TK9", "Tank nine", "M", "M^3", "1.5"}));
    EXPECT_EQ(again.rowList(1)->count(), 2);
    EXPECT_EQ(EvalStrapFunction(gStrapTank, "TK9", "TANK", "TANK2", 1), 10.75);
}

TEST_F(StrapsEditor, EachKindAsksForItsUnitLists)
{
    const struct {
        int kind;
        QStringList units;
        QStringList asked;
    } cases[] = {
        {kStrapDensity, {"C", "KG/M^3"}, {"TU", "DU"}},
        {kStrapViscosity, {"C", "PAS"}, {"TU", "DVU"}},
        // No unit yet: the quantity first (temperature), then its units.
        {kStrapAux, {"T", "K", "T", "C"}, {"STRAPVAR", "TU", "STRAPVAR", "TU"}},
    };
    for (const auto& c : cases) {
        frmStraps form(c.kind);
        pickerAnswers(c.units);
        Control<QToolButton>(form, "cmdUnit_2")->click();
        Control<QToolButton>(form, "cmdUnit_3")->click();
        EXPECT_EQ(asked_, c.asked) << c.kind;
        EXPECT_EQ(field(form, 2)->text(), c.units[c.kind == kStrapAux ? 1 : 0]);
        EXPECT_EQ(field(form, 4)->isReadOnly(), true);
    }
}

TEST_F(StrapsEditor, AnIdOfAnotherTableIsRefusedAndATableGoesWithItsPoints)
{
    frmStraps form(kStrapDensity);
    open(form);
    ASSERT_EQ(form.rowList(0)->count(), 1);  // the seeded water table
    newTable(form, "OIL", "C", "KG/M^3", {"", "0", "100", "800", "20000"});
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    newPoint(form, "20", "850");
    // Density points keep to the header's ranges only.
    newPoint(form, "30", "880");
    EXPECT_TRUE(recorder().shown.empty()) << said().toStdString();
    type(field(form, 0), "H2O");
    field(form, 0)->setFocus();
    form.Command1_Click(ReferenceEditor::kSave);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(recorder().shown[0].text.contains(GetText(426)));
    EXPECT_EQ(value("SELECT count(*) FROM DENS2 WHERE ID='H2O'"), "20");
    EXPECT_EQ(value("SELECT DESCR FROM DENS WHERE ID='H2O'"), "Water 101325 Pa, IAPWS-IF97");
    // The YMAX bound of a density table: 20001 is refused.
    type(field(form, 0), "OIL");
    type(field(form, 8), "20001");
    recorder().shown.clear();
    form.Command1_Click(ReferenceEditor::kSave);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(value("SELECT YMAX FROM DENS WHERE ID='OIL'"), "20000");
    type(field(form, 8), "20000");
    ASSERT_TRUE(form.rowList(0)->selectByText("OIL"));
    form.rowList(0)->fillFieldsFromSelection();
    field(form, 0)->setFocus();
    recorder().shown.clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(value("SELECT count(*) FROM DENS2 WHERE ID='OIL'"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM DENS WHERE ID='OIL'"), "0");
    EXPECT_EQ(form.rowList(0)->count(), 1);
}

TEST_F(StrapsEditor, TheNextCalculationReadsTheEditedPoints)
{
    {
        frmStraps form(kStrapDensity);
        open(form);
        newTable(form, "D1", "K", "KG/M^3");
        newPoint(form, "280", "1000");
        newPoint(form, "320", "990");
        ASSERT_TRUE(recorder().shown.empty()) << said().toStdString();
        form.close();
    }
    EXPECT_DOUBLE_EQ(EvalStrapFunction(gStrapDens, "D1", "DENS", "DENS2", 300), 995);
    {
        frmStraps form(kStrapDensity);
        open(form);
        ASSERT_TRUE(form.rowList(0)->selectByText("D1"));
        form.rowList(0)->fillFieldsFromSelection();
        emit form.rowList(0)->selectionClicked();
        newPoint(form, "320", "980");
        ASSERT_TRUE(recorder().shown.empty()) << said().toStdString();
        form.close();
    }
    EXPECT_DOUBLE_EQ(EvalStrapFunction(gStrapDens, "D1", "DENS", "DENS2", 300), 990);
}

}  // namespace
}  // namespace voran
