// The equation wizards through their windows and through the user-equation
// editor's buttons: the heat-transfer coefficient wizard on a fixture of two
// heat nodes, the turbine and Stodola wizards on a turbine node, the
// concentration wizard, the several-instruments dialog, and the editor's
// take-over of what they generate (overwrite, rename, another equation,
// a function's name, grouped names, cancel and the close box).
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/language/equation_forms.h"
#include "equations/language/equation_syntax.h"
#include "support/test_env.h"
#include "taskfile/ude_draft.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/multi_item_picker.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/token_panel.h"
#include "ui/equations/ude/user_equation_editor.h"
#include "ui/equations/wizards/concentration_wizard.h"
#include "ui/equations/wizards/heat_transfer_wizard.h"
#include "ui/equations/wizards/instrument_average_wizard.h"
#include "ui/equations/wizards/turbine_wizards.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

#include <deque>
#include <memory>

using namespace voran;

namespace {

// The item picker's answers in order: the kind asked for and the ID chosen
// (an empty ID cancels).
class PickerScript {
public:
    // Answers are used up first in, first out, so they must be added in the order in which the
    // pickers will open.
    void add(const char* kind, const char* id) { answers_.push_back({QLatin1String(kind), QLatin1String(id)}); }
    // The handler looks at the queue only when a picker opens, so answers can be added long after
    // this call. It holds a pointer to this script, which must therefore outlive the handler.
    void install()
    {
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            // ASSERT leaves only the lambda, not the test. An unplanned pick is reported with its
            // kind and gCancelled keeps its value.
            ASSERT_FALSE(answers_.empty()) << "unexpected pick of " << PickCodeText(gSelection.Code).toStdString();
            // Copies the pair, because pop_front destroys the element it came from.
            const auto [kind, id] = answers_.front();
            answers_.pop_front();
            EXPECT_EQ(PickCodeText(gSelection.Code), kind);
            // Written for both outcomes, so nothing is left over from an earlier pick. On a cancel
            // gSelection.Id stays as it was.
            gCancelled = id.isEmpty();
            if (!id.isEmpty())
                gSelection.Id = id;
        });
    }
    // Checked at the end of a test to show that every expected picker really opened.
    bool done() const { return answers_.empty(); }

private:
    std::deque<std::pair<QString, QString>> answers_;
};

using ::voran::test::Control;

// Chooses an entry of a drop-down list as a click does.
void Choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    // Leaves only this helper when the entry is missing; the calling test goes on and its own
    // checks fail after it.
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
    // Without this line a handler connected to that signal would not run.
    emit box->activated(i);
}

void Click(const QWidget& form, const char* name)
{
    // Goes through the button as a user's click does, so a disabled button does nothing.
    QTest::mouseClick(Control<QPushButton>(form, QLatin1String(name)), Qt::LeftButton);
}

// Gives each test the same wizard task, empty hand-over records and a picker that answers from a
// script. The wizards take their input from global variables and write their result back there, so
// the tests set those before they build a form and read them after OK.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The listed texts are replaced by their number in «», so that messages can be compared
        // without depending on a language. A test that needs another text, such as 424, gets it
        // through GetText.
        test::UseNumberedTexts({59, 126, 132, 225, 229, 233, 254, 255, 256, 257, 284, 423, 514, 542, 729, 811, 892,
                                1104, 1272, 1611, 1654, 1743, 1897, 1906, 1907, 2271});
        test::BuildWizardTask();
        // Records left from the test before would otherwise reach the next form, since it reads
        // these globals.
        gEdit = EditContext {};
        gSelection = SelectionRequest {};
        gUdeDraft = UdeDraft {};
        gBusy = false;
        test::recorder().clear();
        picker.install();
    }
    void TearDown() override
    {
        // The handlers point into this fixture, so they have to go while it still exists.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }
    // The code is stored as given, without a syntax check here. The index is dropped, because the
    // tests find equations by name.
    static void AddEquation(const char* name, const char* code, int kind)
    {
        int index = 0;
        AddUserEquation(QLatin1String(name), QStringLiteral("old"), QLatin1String(code), kind, index);
    }
    // Texts of the recorded messages in the order shown. Tests that compare the whole list depend
    // on the record having been emptied at the right moment.
    static QStringList Shown()
    {
        QStringList texts;
        for (const MessageRequest& m : test::recorder().shown)
            texts.append(m.text);
        return texts;
    }
    // The heat-transfer wizard on Q1 with the entry "name", filled as a user fills it.
    static std::unique_ptr<frmHTC2> Htc(const QString& name)
    {
        // The globals must be set before the form is built, as it takes its stream and its entry
        // from them.
        gWizardStreamName = QStringLiteral("Q1");
        // The index of Q1 in the task; it comes back in the stored code as [S<5>].
        gWizardStream = 5;
        // The heat-transfer wizard works in slot 1 of the draft, the turbine wizards in slot 0.
        gUdeDraft.Name[1] = name;
        gUdeDraft.Description[1] = QStringLiteral("old");
        gUdeDraft.Code[1] = QStringLiteral("1");
        auto form = std::make_unique<frmHTC2>();
        form->show();
        return form;
    }
    void FillHtc(frmHTC2& form)
    {
        QLineEdit* area = Control<QLineEdit>(form, QStringLiteral("txtArea"));
        // Typed with a decimal comma on purpose: the field turns it into 120.5, which is what the
        // equations contain.
        QTest::keyClicks(area, QStringLiteral("120,5"));
        // Must be queued before the click, because the click opens the picker at once and returns
        // only after it was answered.
        picker.add("HTC2", "HTC1");
        Click(form, "cmdHTC");
    }

    // The picker handler keeps a pointer to this member, and TearDown removes that handler before
    // the member is destroyed.
    PickerScript picker;
};

}  // namespace

TEST_F(WizardTest, HeatTransferWizardOffersEachSideAndBuildsItsEquation)
{
    auto form = Htc(QStringLiteral("E1"));
    EXPECT_EQ(form->windowTitle(), "«542» HX1 -> HX2: «1104»");
    // A new equation is described by the wizard's title only when it has no description.
    EXPECT_EQ(form->descriptionField()->text(), "old");
    EXPECT_EQ(Control<QLabel>(*form, QStringLiteral("lblHeatFlux2"))->text(), "Q1");
    // Only the number and the blank are compared, which leaves the unit open.
    EXPECT_TRUE(Control<QLabel>(*form, QStringLiteral("lblHeatDuty2"))->text().startsWith(QLatin1String("1500 ")));
    // One stream on each side is chosen with its temperature and value.
    const std::tuple<const char*, const char*, const char*, const char*> sides[] = {
        {"cboHotIn", "H1", "cboHotTempIn", "T1"},
        {"cboHotOut", "H2", "cboHotTempOut", "T2"},
        {"cboColdIn", "C1", "cboColdTempIn", "T3"},
        {"cboColdOut", "C2", "cboColdTempOut", "T4"},
    };
    for (const auto& [stream, name, temperature, t] : sides) {
        EXPECT_EQ(Control<QComboBox>(*form, QLatin1String(stream))->currentText(), QLatin1String(name));
        QComboBox* box = Control<QComboBox>(*form, QLatin1String(temperature));
        EXPECT_EQ(box->currentText(), QLatin1String(t));
        // The entry that opens the picker for all items has to stay the last one in each
        // temperature box.
        EXPECT_EQ(box->itemText(box->count() - 1), "<«2271»>");
    }
    EXPECT_EQ(Control<QLabel>(*form, QStringLiteral("lblHotTempIn2"))->text(), "110 C");
    EXPECT_EQ(Control<QComboBox>(*form, QStringLiteral("cboPasses"))->currentText(), " 1 - 2");

    FillHtc(*form);
    EXPECT_EQ(Control<QLineEdit>(*form, QStringLiteral("txtArea"))->text(), "120.5");
    // The last field is the first number of the passes entry: " 1 - 2" gives 1, and " 5 -10" below
    // gives 5.
    EXPECT_EQ(form->AcceptData(), "[S<Q1>]-[V<HTC1>]*120.5*[LMTD2<T1:T2:T3:T4:1>]");
    Choose(Control<QComboBox>(*form, QStringLiteral("cboPasses")), QStringLiteral(" 5 -10"));
    // The second option changes the function from LMTD2 to AMTD and leaves its arguments alone.
    Control<QRadioButton>(*form, QStringLiteral("optDifference(1)"))->click();
    EXPECT_EQ(form->AcceptData(), "[S<Q1>]-[V<HTC1>]*120.5*[AMTD<T1:T2:T3:T4:5>]");

    // A temperature through the all-items entry: a new name comes before a
    // fresh all-items entry; a cancel goes back.
    QComboBox* coldOut = Control<QComboBox>(*form, QStringLiteral("cboColdTempOut"));
    picker.add("T", "T6");
    Choose(coldOut, QStringLiteral("<«2271»>"));
    EXPECT_EQ(coldOut->currentText(), "T6");
    // Were the all-items entry lost when T6 is put in, the second pick below could not be made.
    EXPECT_EQ(coldOut->itemText(coldOut->count() - 1), "<«2271»>");
    EXPECT_EQ(Control<QLabel>(*form, QStringLiteral("lblColdTempOut2"))->text(), "160 C");
    // The empty ID cancels the pick. The box must then show T6 again and not the all-items entry
    // that was just clicked.
    picker.add("T", "");
    Choose(coldOut, QStringLiteral("<«2271»>"));
    EXPECT_EQ(coldOut->currentText(), "T6");

    // Answers the question «811», which the wizard asks before it writes over the entry. The
    // answer has to be waiting before OK is clicked.
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click(*form, "cmdOK");
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(Shown(), QStringList({"«811»"}));
    EXPECT_EQ(gUdeDraft.Name[1], "E1");
    EXPECT_EQ(gUdeDraft.ExistingIndex[1], 0);
    EXPECT_EQ(ConvertExpression(gUdeDraft.Code[1], false), "[S<Q1>]-[V<HTC1>]*120.5*[AMTD<T1:T2:T3:T6:5>]");
    // The draft holds the stored form with indexes instead of names: Q1 is 5, HTC1 is 1 and T6 is
    // 6. The closing 5 is the passes value and no index. ConvertExpression with false turns the
    // indexes back into names.
    EXPECT_EQ(gUdeDraft.Code[1], "[S<5>]-[V<1>]*120.5*[AMTD<1:2:3:6:5>]");
    EXPECT_TRUE(picker.done());
}

TEST_F(WizardTest, HeatTransferWizardChecksEveryChoice)
{
    auto form = Htc(QStringLiteral("E1"));
    QLineEdit* area = Control<QLineEdit>(*form, QStringLiteral("txtArea"));
    // The area is still empty, so OK is refused with «514» and the focus goes to the field to
    // correct.
    Click(*form, "cmdOK");
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(Shown().last().endsWith(QStringLiteral("«514»")));
    EXPECT_EQ(form->focusWidget(), area);
    QTest::keyClicks(area, QStringLiteral("12"));
    Click(*form, "cmdOK");
    // With the area given, the check moves on to the coefficient, which has not been picked.
    EXPECT_TRUE(Shown().last().endsWith(QStringLiteral("«729»")));
    form->nameField()->clear();
    Click(*form, "cmdOK");
    // The coefficient is still missing, yet the empty name is reported, so the name is checked
    // before it. Text 424 is not among the numbered ones and is fetched as it is.
    EXPECT_EQ(Shown().last(), "«423»\n" + GetText(424));
    EXPECT_TRUE(gCancelled);
    // A refused OK leaves the window open, so the entries can be corrected, although gCancelled is
    // already set.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WizardTest, TheCloseBoxIsACancelEvenAfterAnAcceptedPick)
{
    // The comparison covers the whole draft, so this makes a change to slot 0 visible too.
    gUdeDraft.Code[0] = QStringLiteral("kept");
    auto form = Htc(QStringLiteral("E1"));
    // Copied after the form was opened, so only what happens from here on counts as a change.
    const UdeDraft before = gUdeDraft;
    // The accepted pick inside leaves gCancelled false. Closing must set it itself, or the caller
    // would take the close for an OK.
    FillHtc(*form);
    form->close();
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gUdeDraft, before);
}

TEST_F(WizardTest, TurbineWizardsFillFromTheHeatNodeAndWriteByPage)
{
    gWizardNodeName = QStringLiteral("TURB");
    gWizardHeatNode = FindHeatNodeByNode(gWizardNodeName);
    // Index 0 means not found, and without the heat node the forms below would have nothing to
    // offer.
    ASSERT_GT(gWizardHeatNode, 0);
    struct Case { bool stodola; int page; const char* pick; const char* text; };
    // An empty pick marks the pages that have no coefficient or efficiency to choose. Page 2 of
    // the efficiency wizard gets an ideal temperature instead, which shows up as [T<T6>].
    const Case cases[] = {
        {false, 1, "ETA1", "[V<ETA1>]-[IEE([F<H2O:T5:P1:X1>];[F<H2O::P2:X2>])]"},
        {false, 2, "", "[IEE([F<H2O:T5:P1:X1>];[F<H2O::P2:X2>];[T<T6>])]"},
        {true, 0, "STOD1", "[V<STOD1>]*Sqr([P<P1>]*[P<P1>]-[P<P2>]*[P<P2>])/Sqr([T<T5>])"},
        {true, 1, "STOD1", "[S<ST1>]-[V<STOD1>]*Sqr([P<P1>]*[P<P1>]-[P<P2>]*[P<P2>])/Sqr([T<T5>])"},
        {true, 2, "", "[S<ST1>]/(Sqr([P<P1>]*[P<P1>]-[P<P2>]*[P<P2>])/Sqr([T<T5>]))"},
    };
    for (const Case& c : cases) {
        // The form takes its page from the kind of the equation being edited, so this is set
        // before it is built.
        gEdit.Kind = c.page;
        gUdeDraft.Name[0] = QStringLiteral("TURB1&E");
        frmTurbine form(c.stodola);
        form.show();
        // Only the water and steam streams are offered.
        EXPECT_EQ(form.output(0)->count(), 1);
        // Disabled by hand beforehand, so the check after the choice can tell whether filling the
        // input side enabled it again.
        form.input(2)->setEnabled(false);
        // Choosing the stream fills the whole side: box 1 shows the method, box 2 the temperature
        // and box 4 the X item.
        Choose(form.input(0), QStringLiteral("ST1"));
        EXPECT_EQ(form.input(1)->currentText(), "H2O(T,P)");
        EXPECT_EQ(form.input(2)->currentText(), "T5");
        EXPECT_EQ(form.input(4)->currentText(), "X1");
        // The input side keeps which boxes are enabled; the output side enables what it fills.
        EXPECT_FALSE(form.input(2)->isEnabled());
        form.input(2)->setEnabled(true);
        // The same probe on the output side, with the opposite result: the box is enabled when the
        // stream fills it.
        form.output(3)->setEnabled(false);
        Choose(form.output(0), QStringLiteral("ST2"));
        EXPECT_EQ(form.output(1)->currentText(), "H2O(P,X)");
        EXPECT_TRUE(form.output(3)->isEnabled());
        // Tests for an empty string by its first character. The pick kind differs by wizard: VID2
        // for Stodola, VID for the efficiency.
        if (*c.pick) {
            picker.add(c.stodola ? "VID2" : "VID", c.pick);
            Click(form, "cmdEffic");
        } else if (!c.stodola) {
            picker.add("TID", "T6");
            Click(form, "cmdIdealT");
        }
        EXPECT_EQ(form.AcceptData(), QLatin1String(c.text)) << c.page;
        // The received name and no equation of it: nothing to ask.
        Click(form, "cmdOK");
        EXPECT_FALSE(gCancelled) << c.page;
        // Both sides are converted because ConvertExpression also changes the spelling of
        // functions; Sqr, for one, comes back as SQR. Comparing with the plain text would fail on
        // that alone.
        EXPECT_EQ(ConvertExpression(gUdeDraft.Code[0], false), ConvertExpression(QLatin1String(c.text), false));
    }
    EXPECT_TRUE(picker.done());
}

TEST_F(WizardTest, TurbineWizardChecksTheMethodsNeeds)
{
    gWizardNodeName = QStringLiteral("TURB");
    gWizardHeatNode = FindHeatNodeByNode(gWizardNodeName);
    gEdit.Kind = 1;
    gUdeDraft.Name[0] = QStringLiteral("T1E");
    frmTurbine form(false);
    form.show();
    Choose(form.input(0), QStringLiteral("ST1"));
    // Only the method is chosen on the output side, without a stream, so nothing fills the
    // temperature that H2O(T,P) needs. OK must name that gap and put the focus on box 2.
    Choose(form.output(1), QStringLiteral("H2O(T,P)"));
    Click(form, "cmdOK");
    EXPECT_TRUE(Shown().last().endsWith(QStringLiteral("«256»")));
    EXPECT_EQ(form.focusWidget(), form.output(2));
    EXPECT_TRUE(gCancelled);
}

// A description longer than its box shows how it starts, whether the slot
// brought it or the wizard's title made it.
TEST_F(WizardTest, TheDescriptionBoxShowsTheStartOfItsText)
{
    gWizardNodeName = QStringLiteral("TURB");
    gWizardHeatNode = FindHeatNodeByNode(gWizardNodeName);
    gEdit.Kind = 1;
    gUdeDraft.Name[0] = QStringLiteral("T1E");
    // The first pass brings its own long description. The second brings none, and the form then
    // has to supply the wizard's title.
    for (const QString& received : {QStringLiteral("Efficiency of the high-pressure turbine between the bleeds"),
                                    QString()}) {
        gUdeDraft.Description[0] = received;
        frmTurbine form(false);
        form.show();
        QLineEdit* box = form.descriptionField();
        ASSERT_FALSE(box->text().isEmpty());
        // Keeps the test meaningful: a text that fits its box would be seen from the start
        // wherever the cursor stood.
        EXPECT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width()) << "the text must overflow";
        // QLineEdit scrolls to its cursor, and setText leaves that at the end. Position 0 is
        // therefore what makes the beginning visible.
        EXPECT_EQ(box->cursorPosition(), 0) << box->text().toStdString();
        form.hide();
    }
}

TEST_F(WizardTest, ConcentrationWizardWritesTheStoredEquation)
{
    TaskModel& t = gTask;
    t.Units.Concentration = QStringLiteral("%");
    t.Components.Count = 3;
    // Has to come after the new count and before the writes below, which use component indexes up
    // to 3.
    ResizeModelArrays();
    const double masses[] = {18.015, 58.44, 100};
    for (int c = 1; c <= 3; ++c) {
        t.Components.Name[c] = QStringLiteral("K%1").arg(c);
        t.Components.DatabaseName[c] = QStringLiteral("Compound %1").arg(c);
        // The components count from 1 and the C++ array from 0, hence the shift.
        t.Components.MolarMass[c] = masses[c - 1];
        // Set for stream 2, which is H2, the stream picked below; its index is the first number in
        // [C<2:2>].
        t.Components.ConcType(2, c) = QStringLiteral("M");
    }
    t.Auxiliaries.Description[5] = QStringLiteral("Salt [%]");
    gSelection.Code = ParsePickCode(QStringLiteral("MCMS"));
    gUdeDraft.Name[1] = QStringLiteral("SALT");
    frmConc form;
    form.show();
    // OK stays disabled until stream, component and auxiliary are all chosen. It is checked again
    // after the second choice and is enabled after the third.
    EXPECT_FALSE(form.okButton()->isEnabled());
    picker.add("MCMS", "H2");
    Click(form, "cmdStrm");
    Choose(Control<QComboBox>(form, QStringLiteral("cboComp")), QStringLiteral("K2"));
    EXPECT_FALSE(form.okButton()->isEnabled());
    picker.add("V", "AUXV");
    Click(form, "cmdAux");
    EXPECT_EQ(Control<QComboBox>(form, QStringLiteral("cboUnit"))->currentText(), "%");
    EXPECT_TRUE(form.okButton()->isEnabled());
    // AUXV is auxiliary 5 and K2 is component 2. The text already holds indexes, so it goes into
    // the draft without names.
    EXPECT_EQ(form.AcceptData(), "[V<5>]*0.01-([C<2:2>]/58.44)/(([C<2:1>]/18.015+[C<2:2>]/58.44+[C<2:3>]/100+0))");
    // Only the factor changes with the unit, from 0.01 to 0.000001; the quotient behind it stays
    // the same.
    Choose(Control<QComboBox>(form, QStringLiteral("cboUnit")), QStringLiteral("PPM"));
    EXPECT_TRUE(form.AcceptData().startsWith(QLatin1String("[V<5>]*0.000001-")));
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click(form, "cmdOK");
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(gUdeDraft.Code[1].startsWith(QLatin1String("[V<5>]*0.000001-([C<2:2>]/58.44)")));
    EXPECT_EQ(CheckEquationSyntax(gUdeDraft.Code[1]), QString());
    // A component without molar mass keeps OK disabled.
    t.Components.MolarMass[2] = 0;
    // A new form, built after the molar mass was removed, so none of the choices made in the first
    // one can play a part.
    frmConc second;
    picker.add("MCMS", "H2");
    Click(second, "cmdStrm");
    picker.add("V", "AUXV");
    Click(second, "cmdAux");
    // Chosen last this time. Stream and auxiliary are already there, so only the missing molar
    // mass can keep OK disabled.
    Choose(Control<QComboBox>(second, QStringLiteral("cboComp")), QStringLiteral("K2"));
    EXPECT_FALSE(second.okButton()->isEnabled());
}

TEST_F(WizardTest, SeveralInstrumentsDialogBuildsTheReference)
{
    // Takes the place of the tag list. The dialog passes the source in gSelection.Id and gets back
    // one text with source, tags and units in brackets, divided by colons, which it spreads over
    // its fields.
    test::recorder().onModal(QStringLiteral("frmSelec2"), [] {
        EXPECT_EQ(PickCodeText(gSelection.Code), "MTAG");
        EXPECT_EQ(gSelection.Id, "PI1");
        gSelection.Text = QStringLiteral("[PI1]:[T1;T2]:[C]::");
        gCancelled = false;
    });
    frmAVGT form;
    form.show();
    // Tags belong to a source, so their button waits until one is picked.
    EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdTags"))->isEnabled());
    picker.add("DS+", "PI1");
    // The numbers stand for the buttons: 1 picks the source, 2 the tags and 5 the last value.
    form.ButtonClick(1);
    form.ButtonClick(2);
    QLineEdit* units = Control<QLineEdit>(form, QStringLiteral("txtUnits"));
    QLineEdit* error = Control<QLineEdit>(form, QStringLiteral("txtError"));
    auto* tags = Control<QPlainTextEdit>(form, QStringLiteral("txtTags"));
    EXPECT_EQ(tags->toPlainText(), "T1;T2");
    EXPECT_EQ(units->text(), "C");
    EXPECT_EQ(form.AcceptData(), "[AVGT([PI1]:[T1;T2]:[C]::)]");
    error->setText(QStringLiteral("2%"));
    picker.add("LV", "L");
    form.ButtonClick(5);
    EXPECT_EQ(form.AcceptData(), "[AVGT([PI1]:[T1;T2]:[C]:[2%]:[L])]");
    // A decimal comma is taken and written as a point.
    error->setText(QStringLiteral("2,5"));
    EXPECT_EQ(form.AcceptData(), "[AVGT([PI1]:[T1;T2]:[C]:[2.5]:[L])]");
    for (const char* wrong : {"2.5.1", "2%%"}) {
        // Emptied on each pass, so the list compared below holds the one message of this value.
        test::recorder().shown.clear();
        error->setText(QLatin1String(wrong));
        // An invalid error value gives no text at all, and the focus goes to the field that has to
        // be corrected.
        EXPECT_EQ(form.AcceptData(), QString());
        EXPECT_EQ(Shown(), QStringList({"«1272»"}));
        EXPECT_EQ(form.focusWidget(), error);
    }
    // A valid value again, so the change of source below has something to empty in this field too.
    error->setText(QStringLiteral("1"));
    // The same source keeps the choices; another one empties them.
    picker.add("DS+", "PI1");
    form.ButtonClick(1);
    EXPECT_EQ(tags->toPlainText(), "T1;T2");
    picker.add("DS+", "PI2");
    form.ButtonClick(1);
    EXPECT_TRUE(tags->toPlainText().isEmpty());
    EXPECT_TRUE(units->text().isEmpty());
    EXPECT_TRUE(error->text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(form, QStringLiteral("txtLast"))->text().isEmpty());
    EXPECT_TRUE(picker.done());
}

// ---- The editor's take-over ----------------------------------------------------------

namespace {

// Runs the wizards from the user-equation editor's buttons and looks at what reaches the task. Two
// balance equations and one preprocessing function are there from the start. The tests open the
// editor on one of them, script the wizard's answers, click its button and then compare the task,
// the editor's fields and the draft.
class TakeOverTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Each equation gets a code of its own, so the tests can tell which one was overwritten.
        AddEquation("E1", "1", kEquationBalance);
        AddEquation("E2", "2", kEquationBalance);
        AddEquation("PRE1", "3", kEquationPreprocessing);
        // A mark in a slot the wizards do not use. It shows whether the editor puts the whole
        // draft back after a wizard has run.
        gUdeDraft.Code[2] = QStringLiteral("before");
    }
    void TearDown() override
    {
        if (editor && editor->isVisible()) {
            // Closing the editor may raise a question; No is ready so that it goes without storing
            // anything.
            test::recorder().scriptAnswer(MsgAnswer::No);
            editor->reject();
        }
        // The editor has to go before the base class takes away the handlers and the texts.
        editor.reset();
        WizardTest::TearDown();
    }
    frmUDE& Open(int kind, const char* entry)
    {
        // Decides which list the editor loads, 0 for the functions and 1 for the balance
        // equations, so it comes before the editor is built.
        gEdit.Kind = kind;
        editor = std::make_unique<frmUDE>();
        editor->load();
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        auto* list = Control<QListWidget>(*editor, QStringLiteral("lstEquation"));
        const QList<QListWidgetItem*> found = list->findItems(QLatin1String(entry), Qt::MatchExactly);
        // An EXPECT because ASSERT cannot be used in a function that returns a value. The entry
        // has to be in the list of the given kind.
        EXPECT_EQ(found.size(), 1);
        list->setCurrentItem(found.first());
        // Messages from opening and selecting are dropped, so the tests see only what the wizard
        // step causes.
        test::recorder().shown.clear();
        return *editor;
    }
    // The heat-transfer wizard answers with the name given (and the
    // questions answered Yes), or is closed after a pick when name is empty.
    void ScriptHtc(const QString& name, QStringList* received = nullptr)
    {
        // The first answer is for the editor, which asks for the heat stream before it opens the
        // wizard. FillHtc adds the one for the coefficient when the wizard is running.
        picker.add("PHF", "Q1");
        // The name is captured by value since the handler runs after this function has returned.
        // The list behind received must live until then.
        test::recorder().onModal(QStringLiteral("frmHTC2"), [this, name, received] {
            auto form = std::make_unique<frmHTC2>(editor.get());
            form->show();
            if (received)
                received->append(form->nameField()->text());
            FillHtc(*form);
            if (name.isEmpty()) {
                // Closing after FillHtc has accepted a pick is the case where gCancelled would
                // still be false if the form did not set it.
                form->close();
                return;
            }
            form->nameField()->setText(name);
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            form->cmdOK_Click();
            // A refused name leaves the form open. Rejecting it ends the wizard as a cancel, so
            // control goes back to the editor.
            if (form->isVisible())
                form->reject();
        });
    }
    QPushButton* Wizard(const char* name) const
    {
        return editor->tokenPanel()->button(QLatin1String(name));
    }
    // Gives the stored code with names in place of indexes, to be compared with the text the
    // editor shows.
    static QString Code(const char* name)
    {
        return ConvertExpression(gTask.Equations.Code.value(FindEquation(name)), false);
    }
    // Equations are numbered from 1, which leaves 0 free to mean not found.
    static int FindEquation(const char* name)
    {
        for (int i = 1; i <= gTask.Equations.Count; ++i)
            if (gTask.Equations.Name[i] == QLatin1String(name))
                return i;
        return 0;
    }

    // Kept in the fixture because the wizard handlers use it as the parent of their forms and
    // TearDown has to close it.
    std::unique_ptr<frmUDE> editor;
};

// What FillHtc leads to when the stream sides, temperatures and passes stay as the form preselects
// them.
const char kHtcText[] = "[S<Q1>]-[V<HTC1>]*120.5*[LMTD2<T1:T2:T3:T4:1>]";

}  // namespace

TEST_F(TakeOverTest, TheWizardButtonsFollowTheEditorKindAndTheTask)
{
    struct Case { int kind; const char* entry; bool htc; bool te; bool stod; };
    // Only the Stodola wizard can write a preprocessing function, so it is the one enabled for
    // both kinds.
    const Case cases[] = {
        {0, "PRE1", false, false, true},
        {1, "E1", true, true, true},
    };
    for (const Case& c : cases) {
        Open(c.kind, c.entry);
        EXPECT_EQ(Wizard("cmdHTC2")->isEnabled(), c.htc) << c.kind;
        EXPECT_EQ(Wizard("cmdTE")->isEnabled(), c.te) << c.kind;
        EXPECT_EQ(Wizard("cmdStod")->isEnabled(), c.stod) << c.kind;
        // No component: no concentration wizard.
        EXPECT_FALSE(Wizard("cmdMol")->isEnabled());
        EXPECT_FALSE(Wizard("cmdDry")->isEnabled());
        test::recorder().scriptAnswer(MsgAnswer::No);
        editor->reject();
    }
}

TEST_F(TakeOverTest, TheGeneratedEquationOverwritesRenamesOrAdds)
{
    // The texts e1 and e2 are the codes expected afterwards; a null e1 means that E1 must no
    // longer exist under that name.
    struct Case { const char* name; const char* question; const char* entryAfter; const char* e1; const char* e2; };
    const Case cases[] = {
        // The entry's own name: overwritten in place.
        {"E1", "«811»", "E1", kHtcText, "2"},
        // A new free name: the entry's equation is renamed, nothing is added.
        {"HTCQ1", "«284» E1\n«225» HTCQ1\n\n«1743»", "HTCQ1", nullptr, "2"},
        // Another model equation's name: that one is overwritten.
        {"E2", "«233»\n«892»", "E2", "1", kHtcText},
    };
    for (const Case& c : cases) {
        // Each pass needs the original three equations, as the one before has changed them. On the
        // first pass this repeats what the test framework has already done.
        SetUp();
        Open(1, "E1");
        ScriptHtc(QLatin1String(c.name));
        QTest::mouseClick(Wizard("cmdHTC2"), Qt::LeftButton);
        EXPECT_EQ(Shown(), QStringList({QString::fromUtf8(c.question)}));
        // Still three in all cases: the take-over replaces or renames an equation and does not add
        // one.
        EXPECT_EQ(gTask.Equations.Count, 3) << c.name;
        EXPECT_EQ(Control<QLineEdit>(*editor, QStringLiteral("txtName"))->text(), QLatin1String(c.entryAfter));
        EXPECT_EQ(Control<QPlainTextEdit>(*editor, QStringLiteral("txtCode"))->toPlainText(), kHtcText);
        EXPECT_EQ(Code(c.entryAfter), kHtcText);
        // The kind has to survive both overwriting and renaming.
        EXPECT_EQ(gTask.Equations.Kind.value(FindEquation(c.entryAfter)), kEquationBalance);
        if (c.e1)
            EXPECT_EQ(Code("E1"), QLatin1String(c.e1)) << c.name;
        else
            EXPECT_EQ(FindEquation("E1"), 0);
        EXPECT_EQ(Code("E2"), QLatin1String(c.e2)) << c.name;
        // The hand-over record holds what it held before.
        EXPECT_EQ(gUdeDraft.Code[2], "before");
        EXPECT_TRUE(gUdeDraft.Name[1].isEmpty());
        EXPECT_TRUE(picker.done());
        test::recorder().scriptAnswer(MsgAnswer::No);
        editor->reject();
        // Destroyed here, before the next SetUp rebuilds the task that this editor works on.
        editor.reset();
    }
}

TEST_F(TakeOverTest, AFunctionsNameIsRefusedAndCancelChangesNothing)
{
    Open(1, "E1");
    // A copy of the whole task, so any side effect of the refused name is found and not only one
    // on the equations.
    const TaskModel before = gTask;
    const UdeDraft draft = gUdeDraft;
    // PRE1 is a preprocessing function while the editor is on a balance equation.
    ScriptHtc(QStringLiteral("PRE1"));
    QTest::mouseClick(Wizard("cmdHTC2"), Qt::LeftButton);
    EXPECT_TRUE(Shown().contains(QStringLiteral("«233»")));
    // The form that also offers to overwrite, used for E2 in the test above, must not appear for a
    // function.
    EXPECT_FALSE(Shown().contains(QStringLiteral("«233»\n«892»")));
    EXPECT_EQ(gTask, before);
    EXPECT_EQ(gUdeDraft, draft);
    // Closed after an accepted pick inside it: still a cancel.
    ScriptHtc(QString());
    QTest::mouseClick(Wizard("cmdHTC2"), Qt::LeftButton);
    EXPECT_EQ(gTask, before);
    EXPECT_EQ(gUdeDraft, draft);
    EXPECT_TRUE(picker.done());
}

TEST_F(TakeOverTest, GroupedNamesGoWholeToTheTurbineWizardsOnly)
{
    // Added before the editor opens, since Open looks for the entry in the loaded list.
    AddEquation("TURB1&E", "4", kEquationBalance);
    Open(1, "TURB1&E");
    QStringList received;
    ScriptHtc(QString(), &received);
    QTest::mouseClick(Wizard("cmdHTC2"), Qt::LeftButton);
    // The heat-transfer wizard gets only the part in front of the &.
    EXPECT_EQ(received, QStringList({"TURB1"}));
    picker.add("PT", "TURB");
    // No form is built here; the handler only records what the editor hands over: the name in slot
    // 0, the picked node with its heat node, and the kind.
    test::recorder().onModal(QStringLiteral("frmStod"), [&received] {
        received.append(gUdeDraft.Name[0]);
        EXPECT_EQ(gWizardNodeName, "TURB");
        EXPECT_EQ(gWizardHeatNode, FindHeatNodeByNode(QStringLiteral("TURB")));
        EXPECT_EQ(gEdit.Kind, 1);
    });
    QTest::mouseClick(Wizard("cmdStod"), Qt::LeftButton);
    EXPECT_EQ(received, QStringList({"TURB1", "TURB1&E"}));
    EXPECT_TRUE(picker.done());
}

TEST_F(TakeOverTest, TheStodolaWizardWritesAFunctionOfTheEditorsList)
{
    // Kind 0 puts the wizard on its page 0, so the text is the coefficient times the cone law,
    // with no flow in it.
    Open(0, "PRE1");
    picker.add("PT", "TURB");
    test::recorder().onModal(QStringLiteral("frmStod"), [this] {
        frmTurbine form(true, editor.get());
        form.show();
        Choose(form.input(0), QStringLiteral("ST1"));
        Choose(form.output(0), QStringLiteral("ST2"));
        picker.add("VID2", "STOD1");
        Click(form, "cmdEffic");
        // A free name, so the function the editor stands on is renamed: STODF appears and PRE1 is
        // gone.
        form.nameField()->setText(QStringLiteral("STODF"));
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        form.cmdOK_Click();
    });
    QTest::mouseClick(Wizard("cmdStod"), Qt::LeftButton);
    const int i = FindEquation("STODF");
    ASSERT_GT(i, 0);
    EXPECT_EQ(gTask.Equations.Kind[i], kEquationPreprocessing);
    EXPECT_EQ(FindEquation("PRE1"), 0);
    // SQR is in capitals because the code went through its stored form and back.
    EXPECT_EQ(Code("STODF"), "[V<STOD1>]*SQR([P<P1>]*[P<P1>]-[P<P2>]*[P<P2>])/SQR([T<T5>])");
    EXPECT_EQ(Control<QListWidget>(*editor, QStringLiteral("lstEquation"))->currentItem()->text(), "STODF");
}

TEST_F(TakeOverTest, TheSeveralInstrumentsReferenceIsInsertedIntoTheText)
{
    Open(0, "PRE1");
    // Any code other than the DS+ set by the handler would do here. The last check shows that the
    // editor restores it after the dialog.
    gSelection.Code = PickCode::SIM;
    test::recorder().onModal(QStringLiteral("frmAVGT"), [] {
        gSelection.Code = ParsePickCode(QStringLiteral("DS+"));
        // The dialog returns its text in slot 0. The editor must take it from there and leave the
        // slot empty.
        gUdeDraft.Code[0] = QStringLiteral("[AVGT([PI1]:[T1;T2]:[C]::)]");
        gCancelled = false;
    });
    auto* code = Control<QPlainTextEdit>(*editor, QStringLiteral("txtCode"));
    // With everything selected the insertion replaces the old text, so the result is the reference
    // alone.
    code->selectAll();
    QTest::mouseClick(Wizard("cmdBest2"), Qt::LeftButton);
    EXPECT_EQ(code->toPlainText(), "[AVGT([PI1]:[T1;T2]:[C]::)]");
    EXPECT_TRUE(gUdeDraft.Code[0].isEmpty());
    EXPECT_EQ(gSelection.Code, PickCode::SIM);
}

TEST_F(WizardTest, SeveralInstrumentsUnitsAreRecognisedOrAsked)
{
    QString units = QStringLiteral("C;K");
    // Captures units by reference, so the one handler returns whatever the test has put there
    // before each click.
    test::recorder().onModal(QStringLiteral("frmSelec2"), [&units] {
        gSelection.Text = QStringLiteral("[PI1]:[T1;T2]:[") + units + QStringLiteral("]::");
        gCancelled = false;
    });
    frmAVGT form;
    picker.add("DS+", "PI1");
    form.ButtonClick(1);
    form.ButtonClick(2);
    QLineEdit* field = Control<QLineEdit>(form, QStringLiteral("txtUnits"));
    // The tags bring two units, C and K, and the first is taken.
    EXPECT_EQ(field->text(), "C");
    // The units of the recognised quantity are offered.
    picker.add("TU", "K");
    form.ButtonClick(3);
    EXPECT_EQ(field->text(), "K");
    // A unit nobody knows is said, then asked: the kind of variable, then the unit.
    units = QStringLiteral("FOO;BAR2");
    test::recorder().shown.clear();
    // The order matters: first the kind of variable is asked, and its answer P leads to the
    // pressure units in PU*.
    picker.add("TASKVAR", "P");
    picker.add("PU*", "KPA");
    form.ButtonClick(2);
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QLatin1String("FOO\nBAR2")));
    EXPECT_EQ(field->text(), "KPA");
    // Tags without units: the unit is asked without a word about them.
    units.clear();
    test::recorder().shown.clear();
    picker.add("TASKVAR", "T");
    picker.add("TU*", "K");
    form.ButtonClick(2);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(field->text(), "K");
    // No kind chosen: a warning offers to ask again; Cancel leaves no unit.
    picker.add("TASKVAR", "");
    picker.add("TASKVAR", "");
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    test::recorder().scriptAnswer(MsgAnswer::Cancel);
    form.ButtonClick(2);
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(test::recorder().shown[1].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(field->text().isEmpty());
    // Without a unit the reference is incomplete, so it cannot be accepted.
    EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("cmdOK"))->isEnabled());
    EXPECT_TRUE(picker.done());
}

TEST_F(WizardTest, SeveralInstrumentsTagsAreTickedInTheSourcesTagList)
{
    // Stands in for the data source with three tags. PI9 has a different unit and is left unticked
    // below.
    selectionSources().cachedTags = [](const QString&) { return QStringList({"TI1", "TI2", "PI9"}); };
    // DEG C has to be recognised and appear as C in the unit field.
    selectionSources().tagUnit = [](const QString&, const QString& tag) {
        return tag == QLatin1String("PI9") ? QStringLiteral("BAR") : QStringLiteral("DEG C");
    };
    test::recorder().onModal(QStringLiteral("frmSelec2"), [] {
        frmSelec2 list;
        ASSERT_TRUE(list.load());
        for (int line : {0, 1})
            list.list()->item(line)->setCheckState(Qt::Checked);
        list.cmdOK_Click();
    });
    frmAVGT form;
    picker.add("DS+", "PI1");
    form.ButtonClick(1);
    form.ButtonClick(2);
    selectionSources() = SelectionSources {};
    EXPECT_EQ(Control<QPlainTextEdit>(form, QStringLiteral("txtTags"))->toPlainText(), "TI1;TI2");
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("txtUnits"))->text(), "C");
    EXPECT_EQ(form.AcceptData(), "[AVGT([PI1]:[TI1;TI2]:[C]::)]");
    // A cancelled list changes nothing.
    test::recorder().onModal(QStringLiteral("frmSelec2"), [] { gCancelled = true; });
    form.ButtonClick(2);
    EXPECT_EQ(Control<QPlainTextEdit>(form, QStringLiteral("txtTags"))->toPlainText(), "TI1;TI2");
    EXPECT_TRUE(picker.done());
}

TEST_F(WizardTest, TheConcentrationWizardRunsFromTheEditorWithTheDatabasesComponents)
{
    // Replaces the wizard task of SetUp by one with stream components, before the equation is
    // added to it.
    test::BuildStreamTask();
    // Kept so that the last line can put the folder back; it is global and later tests read it.
    const QString keptData = gFolders.Data;
    const QString folder = test::freshFolder(QStringLiteral("chem"));
    ASSERT_TRUE(test::WriteStreamComponentsDatabase(folder));
    gFolders.Data = folder;
    AddEquation("C1", "1", kEquationBalance);
    gEdit.Kind = 1;
    frmUDE editor;
    editor.load();
    editor.show();
    QPushButton* mol = editor.tokenPanel()->button(QStringLiteral("cmdMol"));
    EXPECT_TRUE(mol->isEnabled());
    // No water or steam in the task: no dry basis.
    EXPECT_FALSE(editor.tokenPanel()->button(QStringLiteral("cmdDry"))->isEnabled());
    // The handler refers to the local editor. That is sound as long as it runs only during the
    // click below, while the editor exists.
    test::recorder().onModal(QStringLiteral("frmConc"), [this, &editor] {
        EXPECT_EQ(PickCodeText(gSelection.Code), "MCMS");
        EXPECT_EQ(gUdeDraft.Name[1], "C1");
        frmConc form(&editor);
        form.show();
        picker.add("MCMS", "S1");
        Click(form, "cmdStrm");
        Choose(Control<QComboBox>(form, QStringLiteral("cboComp")), QStringLiteral("ALPHA"));
        picker.add("V", "RHO");
        Click(form, "cmdAux");
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        form.cmdOK_Click();
    });
    QTest::mouseClick(mol, Qt::LeftButton);
    ASSERT_EQ(gTask.Equations.Count, 1);
    // ALPHA is component 1 with the divisor 10, and the other component has 30. RHO is auxiliary 1
    // and % gives 0.01. With only C1 in the list, index 1 also shows that it was overwritten in
    // place.
    EXPECT_EQ(gTask.Equations.Code[1], "[V<1>]*0.01-([C<1:1>]/10)/(([C<1:1>]/10+[C<1:2>]/30+0))");
    EXPECT_EQ(Control<QPlainTextEdit>(editor, QStringLiteral("txtCode"))->toPlainText(),
              ConvertExpression(gTask.Equations.Code[1], false));
    EXPECT_TRUE(gUdeDraft.Name[1].isEmpty());
    EXPECT_TRUE(picker.done());
    test::recorder().scriptAnswer(MsgAnswer::No);
    editor.reject();
    // Closed while the data folder still points to the test database, and only then is the folder
    // put back.
    CloseComponentsDatabase();
    gFolders.Data = keptData;
}
