// The texts the equation wizards generate: the heat-transfer coefficient,
// turbine efficiency and Stodola equations, the molar and dry molar
// concentration equations with their unit factors and molar masses, and the
// several-instruments reference. Every generated text passes the syntax check.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/language/equation_syntax.h"
#include "support/test_env.h"
#include "ui/equations/wizards/wizard_texts.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// CheckEquationSyntax hands back an empty string when it accepts the text, and otherwise its
// complaint shows in the failure. The equation is streamed as well, because the callers run
// through tables and the line number alone would not tell which case failed.
void ExpectSyntaxOk(const QString& text)
{
    EXPECT_EQ(CheckEquationSyntax(text), QString()) << text.toStdString();
}

}  // namespace

TEST(WizardTexts, HeatTransferCoefficientEquations)
{
    struct Case { double area; int passes; bool amtd; const char* text; };
    // The pass count lands unchanged in the last field, 0 included, and the flag only swaps LMTD2
    // for AMTD. 1e7 has to come out as 10000000, without an exponent.
    const Case cases[] = {
        {120.5, 1, false, "[S<Q1>]-[V<HTC1>]*120.5*[LMTD2<T1:T2:T3:T4:1>]"},
        {120.5, 1, true, "[S<Q1>]-[V<HTC1>]*120.5*[AMTD<T1:T2:T3:T4:1>]"},
        {80, 0, false, "[S<Q1>]-[V<HTC1>]*80*[LMTD2<T1:T2:T3:T4:0>]"},
        {0.25, 5, false, "[S<Q1>]-[V<HTC1>]*0.25*[LMTD2<T1:T2:T3:T4:5>]"},
        {1e7, 2, false, "[S<Q1>]-[V<HTC1>]*10000000*[LMTD2<T1:T2:T3:T4:2>]"},
    };
    for (const Case& c : cases) {
        const QString text = HtcEquationText(QStringLiteral("Q1"), QStringLiteral("HTC1"), c.area, QStringLiteral("T1"),
                                             QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4"), c.passes,
                                             c.amtd);
        EXPECT_EQ(text, QLatin1String(c.text));
        ExpectSyntaxOk(text);
    }
}

TEST(WizardTexts, TurbineEfficiencyKeepsWhatEachMethodReads)
{
    struct Case { int page; SteamSide in; SteamSide out; const char* idealT; const char* idealX; const char* text; };
    // The method text gives the name in front of the bracket and, with the number, which items are
    // kept. Method 2 keeps T1, P1 and X1, method 0 drops T2, method 1 drops P2, and methods 3 and
    // 4 drop X1. A dropped item leaves its field empty but keeps the colon, as in [F<H2O::P2:X2>].
    const SteamSide tp {2, "H2O(T,P)", "T1", "P1", "X1"};
    const SteamSide px {0, "H2O(P,X)", "T2", "P2", "X2"};
    // Pages 0 and 1 write the same text here. Page 2 leaves out the efficiency variable and
    // appends the ideal temperature and ideal X value when they are given.
    const Case cases[] = {
        {1, tp, px, "", "", "[V<ETA1>]-[IEE([F<H2O:T1:P1:X1>];[F<H2O::P2:X2>])]"},
        {0, tp, px, "", "", "[V<ETA1>]-[IEE([F<H2O:T1:P1:X1>];[F<H2O::P2:X2>])]"},
        {1, {3, "H2OL(T,P)", "T1", "P1", "X1"}, px, "", "", "[V<ETA1>]-[IEE([F<H2OL:T1:P1:>];[F<H2O::P2:X2>])]"},
        {1, {4, "H2OV(T,P)", "T1", "P1", "X1"}, {1, "H2O(T,X)", "T2", "P2", "X2"}, "", "",
         "[V<ETA1>]-[IEE([F<H2OV:T1:P1:>];[F<H2O:T2::X2>])]"},
        {2, tp, px, "", "", "[IEE([F<H2O:T1:P1:X1>];[F<H2O::P2:X2>])]"},
        {2, tp, px, "IDT2", "", "[IEE([F<H2O:T1:P1:X1>];[F<H2O::P2:X2>];[T<IDT2>])]"},
        {2, tp, px, "IDT2", "IDX2", "[IEE([F<H2O:T1:P1:X1>];[F<H2O::P2:X2>];[T<IDT2>];[X<IDX2>])]"},
        // The ideal outlet values belong to the post-processing page only.
        {1, tp, px, "IDT2", "IDX2", "[V<ETA1>]-[IEE([F<H2O:T1:P1:X1>];[F<H2O::P2:X2>])]"},
    };
    for (const Case& c : cases) {
        const QString text = TurbineEfficiencyText(c.page, QStringLiteral("ETA1"), c.in, c.out,
                                                   QLatin1String(c.idealT), QLatin1String(c.idealX));
        EXPECT_EQ(text, QLatin1String(c.text));
        ExpectSyntaxOk(text);
    }
}

TEST(WizardTexts, StodolaConeLawByPage)
{
    // Shared by all three pages, which differ only in what precedes it. The brackets on page 2
    // matter: 12/(6/2) is 4, while 12/6/2 is 1.
    const QString core = QStringLiteral("Sqr([P<P1>]*[P<P1>]-[P<P2>]*[P<P2>])/Sqr([T<T1>])");
    const std::pair<int, QString> cases[] = {
        {0, "[V<K1>]*" + core},
        {1, "[S<S1>]-[V<K1>]*" + core},
        // The parameter is the flow over the whole law, so the law is divided as one.
        {2, "[S<S1>]/(" + core + ")"},
    };
    for (const auto& [page, expected] : cases) {
        const QString text = StodolaText(page, QStringLiteral("S1"), QStringLiteral("K1"), QStringLiteral("T1"),
                                          QStringLiteral("P1"), QStringLiteral("P2"));
        EXPECT_EQ(text, expected);
        ExpectSyntaxOk(text);
    }
}

namespace {

// Stream 2 of three components; auxiliaries 1..5.
void ConcentrationTask(int basis, std::initializer_list<double> molarMasses, std::initializer_list<const char*> names)
{
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Streams.Count = 2;
    t.Components.Count = 3;
    t.Auxiliaries.Count = 5;
    // The counts must be set before this call and the indexed writes must follow it, since it
    // sizes the arrays from them. Entries are numbered from 1, so a list passed in may hold up to
    // three values.
    ResizeModelArrays();
    for (int s = 1; s <= 2; ++s) {
        t.Streams.Name[s] = QStringLiteral("S%1").arg(s);
        t.Master[s] = s;
    }
    // Only stream 2 gets a basis, as the tests ask for that stream alone: 0 divides each
    // concentration by its molar mass, 1 uses it as it is.
    t.ConcBasis[2] = basis;
    int i = 1;
    for (double m : molarMasses)
        t.Components.MolarMass[i++] = m;
    i = 1;
    for (const char* name : names) {
        t.Components.Name[i] = QStringLiteral("K%1").arg(i);
        t.Components.DatabaseName[i++] = QLatin1String(name);
    }
    for (int c = 1; c <= 3; ++c)
        t.Components.ConcType(2, c) = QStringLiteral("M");
}

}  // namespace

TEST(WizardTexts, ConcentrationEquationsOnAMassAndAMoleBasis)
{
    // Starts at a value no check expects, so the later comparison with 0 proves that the call
    // wrote it.
    int missing = -1;
    ConcentrationTask(0, {18.015, 58.44, 100}, {"A", "B", "C"});
    // Component 2 over the sum of all three, each divided by its molar mass, with % giving the
    // factor 0.01. The closing +0 ends every sum, so a sum that loses its terms is still a valid
    // expression.
    EXPECT_EQ(ConcentrationEquation(false, 2, 2, 5, QStringLiteral("%"), missing),
              "[V<5>]*0.01-([C<2:2>]/58.44)/(([C<2:1>]/18.015+[C<2:2>]/58.44+[C<2:3>]/100+0))");
    EXPECT_EQ(missing, 0);

    // Components 1 and 3 have the database names Water and Steam and the same molar mass. The dry
    // total therefore subtracts both and leaves component 2.
    ConcentrationTask(1, {18.015, 58.44, 18.015}, {"Water", "B", "Steam"});
    const QString dry = ConcentrationEquation(true, 2, 2, 4, QStringLiteral("%/100"), missing);
    EXPECT_EQ(dry, "[V<4>]*1-([C<2:2>])/(([C<2:1>]+[C<2:2>]+[C<2:3>]+0)-([C<2:1>]+[C<2:3>]+0))");
    ExpectSyntaxOk(dry);

    // A component fixed at zero takes no part; chosen, its term is zero.
    gTask.Components.ConcType(2, 3) = QStringLiteral("F");
    // Type and value together make the component fixed at zero; it then leaves the total and the
    // water sum alike.
    gTask.Components.ConcMeasured(2, 3) = 0;
    EXPECT_EQ(ConcentrationEquation(true, 2, 2, 4, QStringLiteral("%/100"), missing),
              "[V<4>]*1-([C<2:2>])/(([C<2:1>]+[C<2:2>]+0)-([C<2:1>]+0))");
    EXPECT_EQ(ConcentrationEquation(false, 2, 3, 4, QStringLiteral("%/100"), missing),
              "[V<4>]*1-(0)/(([C<2:1>]+[C<2:2>]+0))");
    // Without any water or steam term the dry total is the total.
    gTask.Components.ConcType(2, 1) = QStringLiteral("F");
    // Component 1 was only switched to type F, with no measured value written for it, and it drops
    // out like component 3. The subtracted sum shrinks to a plain 0.
    const QString noWater = ConcentrationEquation(true, 2, 2, 4, QStringLiteral("%/100"), missing);
    EXPECT_EQ(noWater, "[V<4>]*1-([C<2:2>])/(([C<2:2>]+0)-0)");
    ExpectSyntaxOk(noWater);

    // A component without molar mass on a mass basis: the head alone.
    ConcentrationTask(0, {18.015, 0, 100}, {"A", "B", "C"});
    // The chosen component 1 has a molar mass; component 2 in the total lacks one, and that is
    // enough to stop. The 1 in missing is thus not the index of the component concerned.
    EXPECT_EQ(ConcentrationEquation(false, 2, 1, 5, QStringLiteral("%"), missing), "[V<5>]*0.01");
    EXPECT_EQ(missing, 1);
}

TEST(WizardTexts, UnitFactorsAreWrittenAlikeEverywhere)
{
    const QLocale saved;
    // German writes a decimal comma, so the points expected below show that the number text does
    // not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Surrounding blanks and letter case make no difference, and an unknown or empty unit gives
    // the factor 0. The PPM factor is written out in full, not as 1e-06.
    const std::pair<const char*, const char*> cases[] = {
        {"%", "0.01"}, {" %/100 ", "1"}, {"ppt", "0.001"}, {"PPM", "0.000001"}, {"MG/L", "0"}, {"", "0"},
    };
    for (const auto& [unit, text] : cases)
        EXPECT_EQ(EquationNumberText(ConcentrationUnitFactor(QLatin1String(unit))), QLatin1String(text)) << unit;
    EXPECT_EQ(EquationNumberText(58.44), "58.44");
    // The default locale belongs to the whole process, so it must be put back for the tests that
    // follow. The checks above are EXPECTs, which do not leave the test before this line.
    QLocale::setDefault(saved);
}

TEST(WizardTexts, SeveralInstrumentsReference)
{
    // The tags are passed with blanks around them and must come out trimmed. An empty error or
    // last value leaves its place bare between the colons instead of writing empty brackets.
    const auto text = [](const char* error, const char* last) {
        return AvgtReferenceText(QStringLiteral("PI1"), QStringLiteral(" T1;T2 "), QStringLiteral("C"),
                                 QLatin1String(error), QLatin1String(last));
    };
    EXPECT_EQ(text("", ""), "[AVGT([PI1]:[T1;T2]:[C]::)]");
    EXPECT_EQ(text("2%", "L"), "[AVGT([PI1]:[T1;T2]:[C]:[2%]:[L])]");
    ExpectSyntaxOk(text("", ""));
    ExpectSyntaxOk(text("2%", "L"));
    // Accepted is nothing at all, or a number with at most one decimal separator, point or comma,
    // and at most one percent sign after it. "2,5.1" fails for its second separator and "%" for
    // having no digit.
    const std::pair<const char*, bool> errors[] = {
        {"", true},  {"2", true},   {"2,5", true},    {"2.5%", true}, {".5", true},
        {"2%%", false}, {"2.5.1", false}, {"2,5.1", false}, {"%", false}, {"a", false},
    };
    for (const auto& [error, valid] : errors)
        EXPECT_EQ(IsAvgtErrorText(QLatin1String(error)), valid) << error;
}
