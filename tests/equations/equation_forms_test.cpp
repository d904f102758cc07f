// Conversion of equation texts between the display form and the stored form.

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "equation_task_fixture.h"
#include "equations/language/equation_forms.h"
#include "equations/language/token_builders.h"
#include "equations/language/token_fields.h"
#include "equations/tables/strap_tables.h"

#include <gtest/gtest.h>

#include <set>

using namespace voran;

namespace {

class EquationForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        savedData_ = test::MakeAuxTables();
    }
    void TearDown() override
    {
        CloseStrapTables();
        gFolders.Data = savedData_;
    }
    QString savedData_;
};

struct Pair {
    const char* display;
    const char* stored;
};

// Display texts as the conversion shows them (upper case, names as the task
// spells them) with their stored forms; together they hold every token kind.
const Pair kCorpus[] = {
    {"[S<FEED>] + [MF<Prod>] - [HF<S3>] * [M<S4>]", "[S<1>] + [MF<2>] - [HF<3>] * [M<4>]"},
    {"[MW<Prod>] / [SP2<FEED>] + [P2<S4>]", "[MW<2>] / [SP2<1>] + [P2<4>]"},
    {"[C<FEED:H2O>] + [C<S4:CO2>]", "[C<1:2>] + [C<4:3>]"},
    {"[T<T3>] + [SP<T1>] + [P<P2>] + [ST<P5>]", "[T<3>] + [SP<1>] + [P<2>] + [ST<5>]"},
    {"[X<X2>] * [EPS<EPS2>] * [V<V3>]", "[X<2>] * [EPS<2>] * [V<3>]"},
    {"[E<E2>] + [Q<E1>] + [HTC<E2>]", "[E<2>] + [Q<1>] + [HTC<2>]"},
    {"[N<N2>] + [IMB<N1>] + [R<R2>] + [RN<N3>]", "[N<2>] + [IMB<1>] + [R<2>] + [RN<1>]"},
    {"[NR<N3:R1>] - [NR<N3:R2>]", "[NR<1:2>] - [NR<1:1>]"},
    {"[F<HF2>] + [UE<UE3>] + [UDE<UE1>] + [UF<UE2>] + [MWC<N2>]",
     "[F<2>] + [UE<3>] + [UDE<1>] + [UF<2>] + [MWC<1>]"},
    {"[F2<SRK>] + [F3<PF-S>] + [F4<IG>]", "[F2<9>] + [F3<6>] + [F4<8>]"},
    {"[QMIN<QMIN>] + [QMIN<CHI>] + [QMIN<INDEP>]", "[QMIN<1>] + [QMIN<2>] + [QMIN<10>]"},
    {"[F<H2O:T1:P2:>] + [F<H2O::P1:X1>] + [F<H2O:T2::X3>] + [F<H2OV:T1:P1:>]",
     "[F<-3:1:2:0>] + [F<-1:0:1:1>] + [F<-2:2:0:3>] + [F<-5:1:1:0>]"},
    {"[EM<HF1:T4>]", "[EM<1:4:0:0>]"},
    {"[F2<Prod:PF:T1:P1:>] + [F2<FEED:H2O/TP:T2:P2:X1>]", "[F2<2:6-:1:1:0>] + [F2<1:3-:2:2:1>]"},
    {"[D<S3:PF-S:T1:P1:>] + [E<FEED:NG:T2:P3:>] + [NWE<S4:BRINE:T5:P4:>]",
     "[D<3:6-:1:1:0>] + [E<1:14-:2:3:0>] + [NWE<4:10-:5:4:0>]"},
    {"[D2<FEED:H2O:T1:P1:X1>]", "[D2<1:2:1:1:1>]"},
    {"[WD1<P1:X1>] + [WE1<P2:X2>] + [WD2<T1:X1>] + [WE2<T2:X3>]",
     "[WD1<1:1>] + [WE1<2:2>] + [WD2<1:1>] + [WE2<2:3>]"},
    {"[WD3<T1:P2>] + [WE3<T3:P4:X2>] + [WD4<T1:P1>] + [WE4<T2:P2>] + [WD5<T3:P3>] + [WE5<T4:P4>]",
     "[WD3<1:2>] + [WE3<3:4:2>] + [WD4<1:1>] + [WE4<2:2>] + [WD5<3:3>] + [WE5<4:4>]"},
    {"[SPB<S3:T2>] + [STB<S4:P5>]", "[SPB<3:2>] + [STB<4:5>]"},
    {"[XPS<P1:X2>] + [TPS<P2:X1>] + [HPS<P3:X3>]", "[XPS<1:2>] + [TPS<2:1>] + [HPS<3:3>]"},
    {"[LMTD<T1:T2:T3:T4>] + [LMTD2<T5:T4:T3:T2:12>] + [AMTD<T1:T1:T2:T2:0>]",
     "[LMTD<1:2:3:4>] + [LMTD2<5:4:3:2:12>] + [AMTD<1:1:2:2:0>]"},
    {"[PSEN<C:Prod:CO2:T:T4:>] + [PSEN<NR:N3:R2:S:S3:>]", "[PSEN<C:2:3:T:4:>] + [PSEN<NR:3:2:S:3:>]"},
    {"[@TK1<V2>] + [&D1<T3>] + [~VIS<T4>]", "[@TK1<2>] + [&D1<3>] + [~VIS<4>]"},
    {"[#AP<P4>] + [#AT<T2>] + [#AS<Prod>]", "[#AP<4>] + [#AT<2>] + [#AS<2>]"},
    {"[IEE([T<T1>];[P<P1>];[T<T2>];[X<X1>])] + 1.5", "[IEE([T<1>];[P<1>];[T<2>];[X<1>])] + 1.5"},
    {"[AVG([T<T1>];[T<T2>];[T<T5>])]", "[AVG([T<1>];[T<2>];[T<5>])]"},
    {"[AVGT([SRC]:[TAG1;TAG2]:[C]::)] * {[T<T1>] .GT. 2}", "[AVGT([SRC]:[TAG1;TAG2]:[C]::)] * {[T<1>] .GT. 2}"},
    {"[T<>] + [S<>] + 2", "[T<0>] + [S<0>] + 2"},
};

}  // namespace

TEST_F(EquationForms, CorpusConvertsBothWaysAndBack)
{
    for (const Pair& p : kCorpus) {
        const QString display = QString::fromUtf8(p.display), stored = QString::fromUtf8(p.stored);
        QList<UnknownTokenItem> unknown;
        EXPECT_EQ(ConvertExpression(display, true, &unknown), stored) << p.display;
        EXPECT_TRUE(unknown.isEmpty()) << p.display;
        EXPECT_EQ(ConvertExpression(stored, false), display) << p.stored;
        // display -> stored -> display is the identity
        EXPECT_EQ(ConvertExpression(ConvertExpression(display, true), false), display) << p.display;
    }
}

TEST_F(EquationForms, CorpusHoldsEveryTokenKind)
{
    std::set<QString> seen;
    for (const Pair& p : kCorpus)
        for (const QString& piece : QString::fromUtf8(p.display).split(QLatin1Char('['))) {
            const qsizetype lt = piece.indexOf(QLatin1Char('<'));
            if (lt < 0)
                continue;
            const QString kind = piece.left(lt);
            seen.insert(QStringLiteral("@&~#").contains(kind.left(1)) ? kind.left(1) : kind);
        }
    for (const TokenShape& shape : TokenShapes())
        for (const QString& kind : shape.kinds)
            EXPECT_TRUE(seen.count(kind)) << kind.toStdString();
}

TEST_F(EquationForms, TypedTextsFromTheEditor)
{
    const Pair cases[] = {
        // lower case, a decimal comma, blanks as typed
        {"[t<t3>]  +  1,5", "[T<3>]  +  1.5"},
        {"[c<feed:h2o>]", "[C<1:2>]"},
        // water methods from the variables given
        {"[F<h2o:t1:p1:>]", "[F<-3:1:1:0>]"},
        {"[F<H2O::P1:X1>]", "[F<-1:0:1:1>]"},
        {"[F<H2O:T1::X1>]", "[F<-2:1:0:1>]"},
        {"[F<H2O:T1:P1>]", "[F<-3:1:1:0>]"},
        // a method name without its parameter list is the first entry that begins with it
        {"[D<FEED:PF:T1:P1:>]", "[D<1:6-:1:1:0>]"},
        {"[D<FEED:PF-C(T,P):T1:P1:>]", "[D<1:7-:1:1:0>]"},
        {"[EM<HF1:T2>]", "[EM<1:2:0:0>]"},
    };
    for (const Pair& c : cases) {
        QList<UnknownTokenItem> unknown;
        EXPECT_EQ(ConvertExpression(QString::fromUtf8(c.display), true, &unknown), QString::fromUtf8(c.stored))
            << c.display;
        EXPECT_TRUE(unknown.isEmpty()) << c.display;
    }
    EXPECT_EQ(ConvertExpression(QStringLiteral("   "), true), QString());
    EXPECT_EQ(ConvertExpression(QStringLiteral("[C<1:2>]"), false), QStringLiteral("[C<FEED:H2O>]"));
}

TEST_F(EquationForms, StoredMethodsSurviveTheWayBack)
{
    // H2O(T,P) is position 3 of the enthalpy catalogue; its short name alone
    // would read back as position 1.
    for (int k = 1; k <= 10; ++k) {
        const QString stored = QStringLiteral("[F2<1:%1-:1:1:1>]").arg(k);
        EXPECT_EQ(ConvertExpression(ConvertExpression(stored, false), true), stored) << k;
    }
    // A water method whose variables do not tell it apart.
    const QString stored = QStringLiteral("[F<-3:1:0:0>]");
    EXPECT_EQ(ConvertExpression(stored, false), QStringLiteral("[F<H2O/TP:T1::>]"));
    EXPECT_EQ(ConvertExpression(ConvertExpression(stored, false), true), stored);
}

TEST_F(EquationForms, UnknownNamesAreReportedAndKept)
{
    QList<UnknownTokenItem> unknown;
    const QString stored =
        ConvertExpression(QStringLiteral("[T<T1>] + [T<TEMP9>] * [C<FEED:XYZ>] + [P<P2>] + [#NONE<P1>]"), true, &unknown);
    // nothing is cut or turned into 0: the text goes on behind the unknown names
    EXPECT_EQ(stored, QStringLiteral("[T<1>] + [T<TEMP9>] * [C<1:XYZ>] + [P<2>] + [#NONE<P1>]"));
    ASSERT_EQ(unknown.size(), 3);
    EXPECT_EQ(unknown[0].token, QStringLiteral("[T<TEMP9>]"));
    EXPECT_EQ(unknown[0].name, QStringLiteral("TEMP9"));
    EXPECT_EQ(unknown[1].name, QStringLiteral("XYZ"));
    EXPECT_EQ(unknown[2].token, QStringLiteral("[#NONE<P1>]"));

    QString out, message;
    EXPECT_FALSE(ToStoredForm(QStringLiteral("[t<temp9>] + [Q<NOPE>]"), out, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("[T<TEMP9>]")));
    EXPECT_TRUE(message.contains(QStringLiteral("[Q<NOPE>]")));
    EXPECT_TRUE(ToStoredForm(QStringLiteral("[t<t1>]"), out, &message));
    EXPECT_EQ(out, QStringLiteral("[T<1>]"));
    EXPECT_TRUE(message.isEmpty());
    // an unknown kind is reported too
    unknown.clear();
    ConvertExpression(QStringLiteral("[ZZ<T1>]"), true, &unknown);
    EXPECT_EQ(unknown.size(), 1);
}

TEST_F(EquationForms, NumbersWithoutItemsShowEmpty)
{
    EXPECT_EQ(ConvertExpression(QStringLiteral("[T<9>] + [S<0>] + [NR<1:5>]"), false),
              QStringLiteral("[T<>] + [S<>] + [NR<N3:>]"));
}

TEST_F(EquationForms, SingleTokensOfVariables)
{
    EXPECT_EQ(GetVariableTokenText(2, 0, Kind::HF), QStringLiteral("[S<Prod>]"));
    EXPECT_EQ(GetVariableTokenText(3, 0, Kind::T), QStringLiteral("[T<T3>]"));
    EXPECT_EQ(GetVariableTokenText(1, 2, Kind::MF), QStringLiteral("[C<FEED:H2O>]"));
    EXPECT_TRUE(BuildVariableToken(Kind::C, 1, 3).endsWith(QStringLiteral(" [C<FEED:CO2>]")));
    gTask.Energy[2] = 1;
    EXPECT_EQ(ConvertStreamToken(QStringLiteral("[S<PROD>]"), true), QStringLiteral("[HF<PROD>]"));
    EXPECT_EQ(ConvertStreamToken(QStringLiteral("[S<1>]"), false), QStringLiteral("[MF<1>]"));
    EXPECT_EQ(ConvertStreamToken(QStringLiteral("[S<NONE>]"), true), QStringLiteral("[S<NONE>]"));
    EXPECT_EQ(ConvertStreamToken(QStringLiteral("[T<1>]"), false), QStringLiteral("[T<1>]"));
}
