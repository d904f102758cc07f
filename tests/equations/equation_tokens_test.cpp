// Scanning of equation texts: tokens, aggregates and method parts.

#include "equations/language/equation_tokens.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

QString Kinds(const QString& text)
{
    QStringList out;
    for (const EquationToken& t : FindTokens(text))
        out.append(t.kind + QLatin1Char('|') + t.content);
    return out.join(QLatin1Char(' '));
}

}  // namespace

TEST(EquationTokens, ScansTokensAggregatesAndStops)
{
    struct Case {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"[T<3>] + 1.5", "T|3"},
        {"[C<4:2>]*[MF<1>]", "C|4:2 MF|1"},
        // tokens inside IEE and AVG are found; the opening is no token
        {"[IEE([T<1>];[T<2>];[P<3>])] + [X<1>]", "T|1 T|2 P|3 X|1"},
        {"[AVG([T<1>];[T<2>])]", "T|1 T|2"},
        // AVGT holds no tokens: its fields are passed over whole
        {"[AVGT([SRC]:[A<B;C>]:[C]::)] + [T<2>]", "T|2"},
        // an empty content is a token, the scan goes on behind it
        {"[T<>] + [P<2>]", "T| P|2"},
        // table markers
        {"[@TK1<2>] + [#A1<3>]", "@TK1|2 #A1|3"},
        // a "[" without a following "<" ends the scan
        {"[T<1>] + [X", "T|1"},
        {"no token", ""},
        // an empty kind ends the scan
        {"[<1>] + [T<2>]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(QString::fromLatin1(c.text)), QString::fromLatin1(c.tokens)) << c.text;
}

TEST(EquationTokens, RewriteKeepsEverythingButContents)
{
    const QString text = QStringLiteral("  2 * [T<1>] .GT. [AVGT([S]:[T<9>]:[U]::)] + [C<1:2>]");
    const QString out = RewriteTokenContents(text, [](const EquationToken& t) { return t.content + QStringLiteral("!"); });
    EXPECT_EQ(out, QStringLiteral("  2 * [T<1!>] .GT. [AVGT([S]:[T<9>]:[U]::)] + [C<1:2!>]"));
    // a token without its closing "]" gets one and loses nothing behind it
    EXPECT_EQ(RewriteTokenContents(QStringLiteral("[T<1>+2"), [](const EquationToken&) { return QStringLiteral("5"); }),
              QStringLiteral("[T<5>]+2"));
}

TEST(EquationTokens, PartsMarkersAndNumbers)
{
    EXPECT_EQ(TokenParts(QStringLiteral("1:6-:3::0")), (QStringList{"1", "6-", "3", "", "0"}));
    EXPECT_EQ(TokenParts(QString()), QStringList{QString()});
    QString id;
    EXPECT_EQ(TokenTableMarker(QStringLiteral("#Aux1"), &id), TableMarker::Aux);
    EXPECT_EQ(id, QStringLiteral("Aux1"));
    EXPECT_EQ(TokenTableMarker(QStringLiteral("~V"), &id), TableMarker::Viscosity);
    EXPECT_EQ(TokenTableMarker(QStringLiteral("T"), &id), TableMarker::None);
    EXPECT_TRUE(id.isEmpty());

    int n = 0;
    EXPECT_TRUE(ParseMethodPart(QStringLiteral("6-"), n));
    EXPECT_EQ(n, 6);
    EXPECT_FALSE(ParseMethodPart(QStringLiteral("6"), n));
    EXPECT_FALSE(ParseMethodPart(QStringLiteral("-"), n));
    EXPECT_EQ(MethodPart(11), QStringLiteral("11-"));
    struct {
        const char* part;
        bool ok;
        int number;
    } numbers[] = {{"12", true, 12}, {" 3 ", true, 3}, {"-3", true, -3}, {"6-", true, 6},
                   {"", false, 0},  {"AB", false, 0}, {"2.0", true, 2}};
    for (const auto& c : numbers) {
        EXPECT_EQ(ParsePartNumber(QString::fromLatin1(c.part), n), c.ok) << c.part;
        EXPECT_EQ(n, c.number) << c.part;
    }
}

TEST(EquationTokens, Builders)
{
    EXPECT_EQ(BuildSimpleToken(Kind::MF, QStringLiteral(" 4 ")), QStringLiteral("[S<4>]"));
    EXPECT_EQ(BuildSimpleToken(Kind::T, QStringLiteral("2")), QStringLiteral("[T<2>]"));
    EXPECT_EQ(BuildComponentToken(Kind::C, QStringLiteral("[S<FEED>]"), QStringLiteral("[MWC<H2O>]")),
              QStringLiteral("[C<FEED:H2O>]"));
    EXPECT_EQ(BuildComponentToken(Kind::None, QStringLiteral("[S<4>]"), QStringLiteral("[MWC<2>]")),
              QStringLiteral("<4:2>"));
    EXPECT_TRUE(BuildComponentToken(Kind::C, QString(), QStringLiteral("[MWC<2>]")).isEmpty());
    EXPECT_TRUE(IsValidTokenName(QStringLiteral("FEED-1")));
    EXPECT_FALSE(IsValidTokenName(QStringLiteral("A:B")));
}

TEST(EquationTokens, HeadsReadAsKindsOnlyWhenWrittenAsACode)
{
    const struct {
        const char* text;
        Kind kind;
    } cases[] = {
        {"[T<1>]", Kind::T},          {"[MF<2>]", Kind::MF},       {"[C<1:2>]", Kind::C},
        {"[UDE<3>]", Kind::UDE},      {"[QMIN<1>]", Kind::QMIN},   {"[CHI<1>]", Kind::Result},
        {"[ T<1>]", Kind::None},      {"[t<1>]", Kind::None},      {"[T <1>]", Kind::None},
        {"[LMTD<1:2:3:4>]", Kind::None}, {"[@TK<1>]", Kind::None}, {"[&D1<2>]", Kind::None},
        {"[PSEN<C:1:1:T:1:>]", Kind::None},
    };
    for (const auto& c : cases) {
        EquationToken token;
        ASSERT_TRUE(FindNextToken(QString::fromLatin1(c.text), 0, token)) << c.text;
        EXPECT_EQ(token.itemKind, c.kind) << c.text;
    }
}
