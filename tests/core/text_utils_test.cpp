/*
 * Pins the text helpers by literal inputs and exact results: splitting, joining, wildcard
 * matching, counting, replacing, cutting out delimited pieces, padding and trimming. Positions
 * that the helpers report count from 1, with 0 for a text without a match, and split lists hold an
 * empty item 0 so that the pieces count from 1 too. An expected value therefore looks one higher
 * than the same index in Qt. The tests share no state; within a test, output variables are often
 * reused on purpose, to show that a later call resets or keeps them.
 */
#include "core/util/split_text.h"
#include "core/util/text_basics.h"
#include "core/util/text_utils.h"


#include <gtest/gtest.h>

using namespace voran;

namespace {

// Builds an expected list from UTF-8 literals. Lists of pieces start with "" because item 0 is a
// placeholder: "a,b" is {"", "a", "b"}, and an empty text gives {""}, that is, no pieces.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* s : items)
        l.append(QString::fromUtf8(s));
    return l;
}

}  // namespace

TEST(SplitText, Table)
{
    // The quotes text holds an opening and a closing character. Separators between them do not
    // split, and the pair itself is dropped: "SRC:[a:b]" gives SRC and a:b. An opening character
    // without its partner is plain text, as in "[open:x".
    struct Case {
        const char* text;
        const char* separator;
        const char* quotes;
        QStringList split;
        QStringList split2;
    };
    // Pieces are trimmed of blanks, but an inner tab stays. The two variants part at a final
    // separator: "a,b," ends after b for SplitText and has one more, empty, piece for SplitText2.
    // An empty separator splits at runs of blanks.
    const Case cases[] = {
        {"a, b,,c", ",", "", list({"", "a", "b", "", "c"}), list({"", "a", "b", "", "c"})},
        {"a,b,", ",", "", list({"", "a", "b"}), list({"", "a", "b", ""})},
        {"  a   b ", "", "", list({"", "", "a", "b"}), list({"", "", "a", "b"})},
        {"a b", " ", "", list({"", "a", "b"}), list({"", "a", "b"})},
        {"", ",", "", list({""}), list({""})},
        {"   ", "", "", list({""}), list({""})},
        {"SRC:[a:b]", ":", "[]", list({"", "SRC", "a:b"}), list({"", "SRC", "a:b"})},
        {"TAG[UNIT]:x", ":", "[]", list({"", "TAGUNIT", "x"}), list({"", "TAGUNIT", "x"})},
        {"A:[b:c:d]:E", ":", "[]", list({"", "A", "b:c:d", "E"}), list({"", "A", "b:c:d", "E"})},
        {"[open:x", ":", "[]", list({"", "[open", "x"}), list({"", "[open", "x"})},
        {"one", ";", "", list({"", "one"}), list({"", "one"})},
        {"a;;b", ";;", "", list({"", "a", "b"}), list({"", "a", "b"})},
        {"a\tb,c", ",", "", list({"", "a\tb", "c"}), list({"", "a\tb", "c"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator, c.quotes), c.split) << c.text;
        // Rows with a blank separator are checked with SplitText alone, so their split2 column is
        // not compared.
        if (QString::fromLatin1(c.separator).trimmed().size() > 0) {
            EXPECT_EQ(SplitText2(c.text, c.separator, c.quotes), c.split2) << c.text;
        }
    }
    // A blank separator with the variant that keeps a final empty piece still ends.
    EXPECT_EQ(SplitText2("a b ", " "), list({"", "a", "b"}));
}

TEST(SplitText, AtFirstAndJoin)
{
    QString l, r;
    // The cut is at the first separator and both sides are trimmed, so the second "=" stays in the
    // right part.
    SplitAtFirst("KEY = value = 2", "=", l, r);
    EXPECT_EQ(l, "KEY");
    EXPECT_EQ(r, "value = 2");
    // Without a separator the whole text goes left, and the right part is emptied although it
    // still held "value = 2".
    SplitAtFirst(" alone ", "=", l, r);
    EXPECT_EQ(l, "alone");
    EXPECT_EQ(r, "");
    // An empty separator means the first blank.
    SplitAtFirst("a b c", "", l, r);
    EXPECT_EQ(l, "a");
    EXPECT_EQ(r, "b c");

    // Joining skips item 0, the counterpart of the split lists: {"", a, "", b} gives "a,,b" with
    // no leading comma. JoinNonEmpty also leaves out the empty item 2.
    EXPECT_EQ(JoinArray(",", list({"", "a", "", "b"})), "a,,b");
    EXPECT_EQ(JoinNonEmpty(",", list({"", "a", "", "b"})), "a,b");
    EXPECT_EQ(JoinArray(",", QStringList()), "");
    EXPECT_EQ(JoinArray(";", QVariantList {QVariant(), 1.5, QStringLiteral(" x ")}), "1.5;x");
    EXPECT_EQ(FirstNonEmpty({QVariant(), QString(), QStringLiteral("b"), QStringLiteral("c")}), "b");
    EXPECT_EQ(FirstNonEmpty({QVariant(), QString()}), "");
}

TEST(Wildcards, Table)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pattern must cover the whole text, with case counting. A "*" may stand for nothing, "?"
    // for one character and "#" for one digit. A set without its closing bracket is plain text,
    // "[]" takes up no character, and a hyphen at the end of a set is itself. "*sip*" needs a
    // retry: in "mississippi" the attempt at "sis" fails on its third letter, and the search must
    // go on to the later "sip".
    const Case cases[] = {
        {"P-12", "P-1*", true},
        {"P-1", "P-1*", true},
        {"XP-1", "P-1*", false},
        {"ABC", "A?C", true},
        {"AC", "A?C", false},
        {"T12", "T##", true},
        {"T1A", "T##", false},
        {"B", "[A-C]", true},
        {"D", "[A-C]", false},
        {"D", "[!A-C]", true},
        {"B", "[!A-C]", false},
        {"X", "[XYZ]", true},
        {"-", "[A-]", true},
        {"abc", "ABC", false},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"mississippi", "*sip*", true},
        {"a[b", "a[b", true},
        {"*", "[*]", true},
        {"a*", "a[*]", true},
        {"ab", "a[*]", false},
        {"a?", "a[?]", true},
        {"a#", "a[#]", true},
        {"ab", "a[]b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.text, c.pattern), c.match) << c.text << " like " << c.pattern;
    EXPECT_TRUE(MatchesWildcardNoCase("p-12", "P-1*"));
    // Both sides are upper-cased alike, and the upper case of ß is SS: either
    // spelling of the pattern matches.
    EXPECT_TRUE(MatchesWildcardNoCase("Straße", "STRASSE"));
    EXPECT_TRUE(MatchesWildcardNoCase("Straße", "STRAßE"));
    EXPECT_FALSE(MatchesWildcardNoCase("Straße", "STRASE"));
}

TEST(TextUtils, ComparingAndCounting)
{
    // Both comparisons trim the blanks and ignore case.
    EXPECT_TRUE(TextEquals(" abc ", "ABC"));
    EXPECT_FALSE(TextDiffers(" abc ", "ABC"));
    EXPECT_TRUE(TextDiffers("abc", "abd"));

    int pos = -1;
    // The position refers to the trimmed text: b is second in "abc". It is set even when the
    // answer is false, as the next two calls show.
    EXPECT_TRUE(FindInsideText("  abc  ", "b", pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(FindInsideText("abc", "c", pos));  // at the end: not inside
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(FindInsideText("abc", "", pos));
    EXPECT_EQ(pos, 0);

    EXPECT_EQ(LastIndexOfChar("a.b.c", '.'), 4);
    EXPECT_EQ(LastIndexOfChar("abc", '.'), 0);
    EXPECT_EQ(CountChar("a.b.c", '.'), 2);
    // Matches do not overlap: "aaaa" holds "aa" twice, not three times.
    EXPECT_EQ(CountTextOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CountTextOccurrences("", "a"), 0);
    EXPECT_EQ(CountTextOccurrences("abc", ""), 0);
}

TEST(TextUtils, RemovingAndReplacing)
{
    QString t = "a  ;b";
    // The trimming form also loses the blanks beside the removed text, while RemoveAllNoTrim keeps
    // them.
    RemoveAllInPlace(t, ";");
    EXPECT_EQ(t, "ab");
    EXPECT_EQ(RemoveAllNoTrim("a  ;b", ";"), "a  b");
    // RemoveAll repeats until nothing is left to remove: "aabb" becomes "ab" and then "". The
    // NoTrim form makes one pass and stops at "ab".
    EXPECT_EQ(RemoveAll("aabb", "ab"), "");
    EXPECT_EQ(RemoveAllNoTrim("aabb", "ab"), "ab");
    EXPECT_EQ(RemoveAll("abc", ""), "abc");

    // Inserted text is not searched again; otherwise replacing "a" by "aa" would not end.
    EXPECT_EQ(ReplaceText("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceText("Abc", "a", "x"), "Abc");
    EXPECT_EQ(ReplaceText("", "a", "x"), "");
    EXPECT_EQ(ReplaceText("a-b-c", "-", ""), "abc");

    QString c = "  a    b  ";
    CollapseBlanks(c);
    EXPECT_EQ(c, "a b");
    // Blanks next to a control character go with it; the blank between Y and Z below touches none
    // and stays.
    EXPECT_EQ(RemoveControlChars("A \t B"), "AB");
    EXPECT_EQ(RemoveControlChars("X\r\nY Z"), "XY Z");
    EXPECT_EQ(SpaceOutText(" ABC "), "A B C");
}

TEST(TextUtils, TrailingCharacters)
{
    EXPECT_EQ(EnsureTrailingChar("C:\\data", "\\"), "C:\\data\\");
    EXPECT_EQ(EnsureTrailingChar("", "\\"), "\\");
    // The text is trimmed first, so the slash before the blank counts as the last character and is
    // not doubled.
    EXPECT_EQ(EnsureTrailingChar(" x/ ", "/"), "x/");
    EXPECT_EQ(RemoveTrailingChar(" 5% ", "%"), "5");
    // One trailing character is taken off, not the whole run.
    EXPECT_EQ(RemoveTrailingChar("5%%", "%"), "5%");
    EXPECT_EQ(RemoveTrailingChar("5", "%"), "5");
}

TEST(TextUtils, DelimitedPieces)
{
    int p = 0, q = 0;
    // The first position is that of the opening mark, the second is one past the closing mark: "("
    // is character 2 and ")" character 4, which gives 2 and 5.
    EXPECT_EQ(TextBetween("f(x) + g(y)", "(", ")", p, q), "x");
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 5);
    EXPECT_EQ(TextBetweenLast("f(x) + g(y)", "(", ")", p, q), "y");
    EXPECT_EQ(p, 9);
    EXPECT_EQ(q, 12);
    // The outer form runs from the first opening mark to the last closing one.
    EXPECT_EQ(TextBetweenOuter("f(x) + g(y)", "(", ")", p, q), "x) + g(y");
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 12);
    // A miss sets both positions to 0, although they held 2 and 12 from the call before.
    EXPECT_EQ(TextBetween("no brackets", "(", ")", p, q), "");
    EXPECT_EQ(p, 0);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(TextBetween("open( only", "(", ")", p, q), "");
    EXPECT_EQ(p, 0);

    // Started at 7 so that a write would show: GetQuotedText leaves both positions alone when the
    // closing quote is absent. On success the second one is the closing quote itself, not one past
    // it.
    int p1 = 7, p2 = 7;
    EXPECT_EQ(GetQuotedText("say \"hi\" now", '"', p1, p2), "hi");
    EXPECT_EQ(p1, 5);
    EXPECT_EQ(p2, 8);
    p1 = p2 = 7;
    EXPECT_EQ(GetQuotedText("say \"hi", '"', p1, p2), "");
    EXPECT_EQ(p1, 7);
    EXPECT_EQ(p2, 7);
}

TEST(TextUtils, FixedWidthFields)
{
    EXPECT_EQ(PadTextField("abcdef", 4, true), "abcd");
    // The prefix has a width of its own: "X" filled to 3, then "ab" set right in 4, makes four
    // blanks between them. Longer texts and prefixes are cut to their widths, but a prefix width
    // of 0 takes "P:" whole and adds nothing for a blank prefix.
    EXPECT_EQ(PadTextField("ab", 4, false, "X", 3), "X    ab");
    EXPECT_EQ(PadTextField("ab", 4, true), "ab  ");
    EXPECT_EQ(PadTextField("ab", 0, true, "P:", 0), "P:");
    EXPECT_EQ(PadTextField("ab", 3, false, "  ", 0), " ab");
    EXPECT_EQ(PadTextField("ab", 3, false, "LONGPREFIX", 4), "LONG ab");
}

TEST(TextBasics, TrimBlanksRemovesSpacesOnlyAndKeepsNullness)
{
    const struct {
        QString text, trimmed;
    } cases[] = {
        {QStringLiteral("  NN "), QStringLiteral("NN")},
        {QStringLiteral("\tNN\t"), QStringLiteral("\tNN\t")},
        {QStringLiteral(" a b "), QStringLiteral("a b")},
        {QStringLiteral("ab"), QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text.toStdString();
        EXPECT_EQ(TrimBlanksView(c.text), c.trimmed) << c.text.toStdString();
    }
    // A null text stays null, while a text of blanks becomes empty but not null, so callers can
    // still tell the two apart.
    EXPECT_TRUE(TrimBlanks(QString()).isNull());
    EXPECT_FALSE(TrimBlanks(QStringLiteral("   ")).isNull());
    EXPECT_TRUE(TrimBlanks(QStringLiteral("   ")).isEmpty());
    EXPECT_FALSE(TrimBlanks(QStringLiteral("")).isNull());
}

TEST(TextBasics, OneTextInOnePlace)
{
    const QString held = QString::fromLatin1("PI:FI101");
    // QString shares its characters between copies until one is changed, so both names refer to
    // the same place in memory.
    const QString copy = held;
    EXPECT_TRUE(IsSameTextInPlace(held, copy));
    // Equal characters made anew, or the text's start alone, are another text.
    EXPECT_FALSE(IsSameTextInPlace(held, QString::fromLatin1("PI:FI101")));
    EXPECT_FALSE(IsSameTextInPlace(held, QStringView(held).left(2).toString()));
    // Null is only null; an empty text is not.
    EXPECT_TRUE(IsSameTextInPlace(QString(), QString()));
    EXPECT_FALSE(IsSameTextInPlace(QString(), QStringLiteral("")));
    EXPECT_FALSE(IsSameTextInPlace(QStringLiteral(""), QString()));
}
