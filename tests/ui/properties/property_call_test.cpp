// The property-call dialogs of the equation editor: the call texts by method
// (each one a text the equation language takes), the fields a method asks
// for, and the dialog driven with scripted picks.
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/language/equation_forms.h"
#include "equations/language/equation_syntax.h"
#include "properties/ui/property_call.h"
#include "properties/ui/property_call_dialogs.h"
#include "support/test_env.h"
#include "taskfile/ude_draft.h"
#include "ui/equations/selection/selection_request.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

#include <deque>

using namespace voran;

namespace {

// Builds the small task that the calls in these tests refer to: one stream, temperature, pressure,
// wetness and heat function, each at index 1. The names matter, because ToStoredForm looks them up
// and stores their numbers; OIL becomes 1 in a stored EM call.
void PropertyTask()
{
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Streams.Count = 1;
    t.Temperatures.Count = 1;
    t.Pressures.Count = 1;
    t.Wetnesses.Count = 1;
    t.HeatFunctions.Count = 1;
    // The counts are set before this call and the names after it, so that index 1 exists in each
    // array when its name is written.
    ResizeModelArrays();
    t.Streams.Name[1] = QStringLiteral("S1");
    t.Temperatures.Name[1] = QStringLiteral("T1");
    t.Pressures.Name[1] = QStringLiteral("P1");
    t.Wetnesses.Name[1] = QStringLiteral("X1");
    t.HeatFunctions.Name[1] = QStringLiteral("OIL");
}

}  // namespace

TEST(PropertyCall, CallTextsByMethodAreEquationsOnTheirOwn)
{
    PropertyTask();
    using K = PropertyCallKind;
    // Every field is filled, so a place left empty in a call is the method's doing. H2O(P,X) gives
    // "[F<H2O::P1:X1>]": T1 is at hand but the method does not take it.
    const PropertyCallFields all {QStringLiteral("S1"), QStringLiteral("T1"), QStringLiteral("P1"), QStringLiteral("X1")};
    struct Case {
        K kind;
        const char* method;
        const char* call;
    };
    // F, F2, D and NWE calls keep the colons of places they leave empty, while WD and WE calls
    // list just the values they take. PF(T,P) has no entropy call, and the empty text says so.
    const Case cases[] = {
        {K::Enthalpy, "OIL", "[EM<OIL:T1>]"},
        {K::Enthalpy, "H2O(P,X)", "[F<H2O::P1:X1>]"},
        {K::Enthalpy, "H2O(T,X)", "[F<H2O:T1::X1>]"},
        {K::Enthalpy, "H2O(T,P)", "[F<H2O:T1:P1:X1>]"},
        {K::Enthalpy, "H2OV(T,P)", "[F<H2OV:T1:P1:>]"},
        {K::Enthalpy, "IG(T)", "[F2<S1:IG:T1::>]"},
        {K::Enthalpy, "SRK(T,P)", "[F2<S1:SRK:T1:P1:>]"},
        {K::Density, "H2O(P,X)", "[WD1<P1:X1>]"},
        {K::Density, "H2O(T,X)", "[WD2<T1:X1>]"},
        {K::Density, "H2O(T,P)", "[WD3<T1:P1:X1>]"},
        {K::Density, "H2OL(T,P)", "[WD4<T1:P1>]"},
        {K::Density, "PF-S(T,P)", "[D<S1:PF-S:T1:P1:>]"},
        {K::Density, "BRINE(T)", "[D<S1:BRINE:T1::>]"},
        {K::Entropy, "H2OV(T,P)", "[WE5<T1:P1>]"},
        {K::Entropy, "IG(T,P)", "[NWE<S1:IG:T1:P1:>]"},
        {K::Entropy, "H2O(T,X)", "[WE2<T1:X1>]"},
        {K::Entropy, "BRINE(T,P)", "[NWE<S1:BRINE:T1:P1:>]"},
        {K::Entropy, "PF(T,P)", ""},
    };
    for (const Case& c : cases) {
        const PropertyCallMethod m = ClassifyPropertyMethod(c.kind, QLatin1String(c.method));
        const QString call = BuildPropertyCall(c.kind, m, all);
        EXPECT_EQ(call, QLatin1String(c.call)) << c.method;
        // An empty call has been compared already, and there is no text to parse or store.
        if (call.isEmpty())
            continue;
        EXPECT_EQ(CheckEquationSyntax(call), QString()) << c.method;
        QString stored;
        QString unknown;
        EXPECT_TRUE(ToStoredForm(call, stored, &unknown)) << c.method << " " << unknown.toStdString();
        // The stored call names the picked method (a heat function by its
        // number, a water method as "-" and its position, a component method
        // as its position and "-"; the WD and WE kinds carry it in their
        // name) and reads back as built.
        const QStringList parts = stored.mid(stored.indexOf(u'<') + 1).chopped(2).split(u':');
        // The kind is what stands between the opening bracket and '<'. In a text starting "[F2<"
        // the '<' is at 3, so two characters from position 1 give "F2".
        const QString kind = stored.mid(1, stored.indexOf(u'<') - 1);
        // A water method at position 3 is stored as "-3", which is why the negated position is
        // compared. A component method at position 3 is stored as "3-" in the second part, after
        // the stream.
        if (kind == QLatin1String("EM"))
            EXPECT_EQ(parts[0], "1") << c.method;
        else if (kind == QLatin1String("F"))
            EXPECT_EQ(parts[0], QString::number(-m.position)) << c.method;
        else if (kind == QLatin1String("F2") || kind == QLatin1String("D") || kind == QLatin1String("NWE"))
            EXPECT_EQ(parts[1], QString::number(m.position) + u'-') << c.method;
        else
            EXPECT_EQ(kind, m.callKind) << c.method;
        // Names went out as numbers, so a wrong index or a lost empty place comes back here as a
        // different text.
        EXPECT_EQ(ConvertExpression(stored, false), call) << c.method << " " << stored.toStdString();
    }
    // H2O(T,P) takes the wetness, but may go without it.
    const PropertyCallMethod tp = ClassifyPropertyMethod(K::Density, QStringLiteral("H2O(T,P)"));
    // Without a wetness WD3 drops the colon as well as the value: "[WD3<T1:P1>]", not
    // "[WD3<T1:P1:>]".
    const PropertyCallFields noWetness {QString(), QStringLiteral("T1"), QStringLiteral("P1"), QString()};
    EXPECT_EQ(MissingPropertyCallField(tp, noWetness), 0);
    EXPECT_EQ(BuildPropertyCall(K::Density, tp, noWetness), "[WD3<T1:P1>]");
}

// The heat function is renamed to SRK, the name a component method also bears. The bare text must
// give the EM call and the text with "(T,P)" the F2 call, so the parentheses tell them apart.
TEST(PropertyCall, AHeatFunctionNamedLikeAMethodIsTheHeatFunction)
{
    PropertyTask();
    gTask.HeatFunctions.Name[1] = QStringLiteral("SRK");
    // The fourth field, the wetness, stays empty; neither call needs it.
    const PropertyCallFields fields {QStringLiteral("S1"), QStringLiteral("T1"), QStringLiteral("P1")};
    const PropertyCallMethod function = ClassifyPropertyMethod(PropertyCallKind::Enthalpy, QStringLiteral("SRK"));
    EXPECT_EQ(BuildPropertyCall(PropertyCallKind::Enthalpy, function, fields), "[EM<SRK:T1>]");
    const PropertyCallMethod method = ClassifyPropertyMethod(PropertyCallKind::Enthalpy, QStringLiteral("SRK(T,P)"));
    EXPECT_EQ(BuildPropertyCall(PropertyCallKind::Enthalpy, method, fields), "[F2<S1:SRK:T1:P1:>]");
}

// The pick code decides which list the selection dialog is asked for. The dialog tests below see
// the same texts in their log: PM from frmDens and EM from frmEnth.
TEST(PropertyCall, EachDialogPicksItsMethodList)
{
    EXPECT_EQ(PickCodeText(PropertyCallPickKind(PropertyCallKind::Enthalpy)), "EM");
    EXPECT_EQ(PickCodeText(PropertyCallPickKind(PropertyCallKind::Entropy)), "F4");
    EXPECT_EQ(PickCodeText(PropertyCallPickKind(PropertyCallKind::Density)), "PM");
}

// MissingPropertyCallField returns the number of the message text to show, or 0 when the call can
// be built. The dialog shows that text on OK, as the density test checks with GetText(256).
TEST(PropertyCall, MissingFieldsAreNamedInOrder)
{
    PropertyTask();
    const PropertyCallMethod ig = ClassifyPropertyMethod(PropertyCallKind::Enthalpy, QStringLiteral("IG(T)"));
    EXPECT_TRUE(ig.stream);
    EXPECT_TRUE(ig.temperature);
    EXPECT_FALSE(ig.pressure);
    EXPECT_FALSE(ig.wetness);
    // A default-made method stands for none picked yet, which is reported as 255 before any field
    // is looked at.
    EXPECT_EQ(MissingPropertyCallField(PropertyCallMethod {}, {}), 255);
    // IG(T) lacks both stream and temperature here, and the stream comes first with 59. With S1
    // given, the temperature is next with 256.
    EXPECT_EQ(MissingPropertyCallField(ig, {}), 59);
    EXPECT_EQ(MissingPropertyCallField(ig, {QStringLiteral("S1")}), 256);
    const PropertyCallMethod px = ClassifyPropertyMethod(PropertyCallKind::Density, QStringLiteral("H2O(P,X)"));
    // The temperature is empty too, but H2O(P,X) does not take it, so the wetness is named.
    EXPECT_EQ(MissingPropertyCallField(px, {QString(), QString(), QStringLiteral("P1")}), 254);
}

namespace {

// Stands in for the user at the selection dialog. Each opening of frmSelec logs its pick code in
// asked and takes the next text from answers, so a test queues its answers in the order of its
// clicks. An empty text or an empty queue acts as a cancelled pick.
class PropertyCallDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PropertyTask();
        // The draft and the selection are globals and would otherwise carry over from the test
        // before.
        gUdeDraft = UdeDraft {};
        gSelection = SelectionRequest {};
        test::recorder().clear();
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            // Logged before the answer is looked at, so cancelled picks are in the list too.
            asked.append(PickCodeText(gSelection.Code));
            if (answers.empty())
                return;
            const QString a = answers.front();
            answers.pop_front();
            if (a.isEmpty())
                return;
            gSelection.Id = a;
            gCancelled = false;
        });
    }
    // The handler holds this fixture's pointer, so it must be gone before the fixture is.
    void TearDown() override { test::recorder().modalHandlers.clear(); }

    static void Click(QWidget& form, const char* name)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    static QPushButton* Button(QWidget& form, const char* name)
    {
        return form.findChild<QPushButton*>(QLatin1String(name));
    }

    std::deque<QString> answers;
    QStringList asked;
};

}  // namespace

TEST_F(PropertyCallDialogTest, DensityOfWaterByTemperatureAndPressureMayLeaveTheWetness)
{
    gUdeDraft.Name[0] = QStringLiteral("PM");
    frmDens form;
    form.show();
    EXPECT_FALSE(Button(form, "cmdT")->isEnabled());
    // The click on cmdF uses up the first answer alone; T1 and P1 wait in the queue until after
    // the refused OK.
    answers = {QStringLiteral("H2O(T,P)"), QStringLiteral("T1"), QStringLiteral("P1")};
    Click(form, "cmdF");
    EXPECT_TRUE(Button(form, "cmdT")->isEnabled());
    EXPECT_TRUE(Button(form, "cmdP")->isEnabled());
    // The wetness button is enabled although the field may stay empty; the remark lblRemX is shown
    // along with it.
    EXPECT_TRUE(Button(form, "cmdX")->isEnabled());
    EXPECT_FALSE(Button(form, "cmdMF")->isVisible());
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("lblRemX"))->isVisible());
    ::voran::test::SaveScreenshot(form, QStringLiteral("frmDens.png"));
    // OK without a temperature names it and stays.
    Click(form, "cmdOK");
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(256));
    EXPECT_EQ(test::recorder().shown[0].title, form.findChild<QLabel*>(QStringLiteral("lblTitle"))->text());
    // The focus goes to the button that fills the missing field.
    EXPECT_EQ(form.focusWidget(), Button(form, "cmdT"));
    EXPECT_EQ(test::recorder().beeps, 1);
    Click(form, "cmdT");
    Click(form, "cmdP");
    Click(form, "cmdOK");
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gUdeDraft.Code[0], "[WD3<T1:P1>]");
    // No wetness pick was asked for, and the refused OK opened no selection.
    EXPECT_EQ(asked, QStringList({"PM", "T*", "P*"}));
}

TEST_F(PropertyCallDialogTest, AComponentMethodAsksForTheStreamAndACancelledPickChangesNothing)
{
    gUdeDraft.Name[0] = QStringLiteral("EM");
    frmEnth form;
    form.show();
    answers = {QStringLiteral("IG(T)"), QStringLiteral("S1"), QStringLiteral("T1")};
    Click(form, "cmdF");
    // IG(T) needs a stream, so its button is shown here; the water method of the density test
    // hides it.
    EXPECT_TRUE(Button(form, "cmdMF")->isVisible());
    EXPECT_TRUE(Button(form, "cmdT")->isEnabled());
    EXPECT_FALSE(Button(form, "cmdP")->isEnabled());
    Click(form, "cmdMF");
    Click(form, "cmdT");
    // A cancelled method pick leaves the dialog as it was.
    answers = {QString()};
    Click(form, "cmdF");
    EXPECT_EQ(form.method().text, "IG(T)");
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtT"))->text(), "T1");
    Click(form, "cmdOK");
    EXPECT_EQ(gUdeDraft.Code[0], "[F2<S1:IG:T1::>]");
    // The second EM is the cancelled pick: the dialog was opened but nothing was taken from it.
    EXPECT_EQ(asked, QStringList({"EM", "MF+", "T*", "EM"}));
}
