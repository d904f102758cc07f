/*
 * Checks the filtering of typed keys and the checking of number texts in input fields. The filter
 * is given one key and the field's kind, without the text so far, so it can only convert or refuse
 * single characters. The text checks take the whole text and report a refusal by setting the
 * caller's key to 0. The cases run as tables of inputs with expected results, and the last test
 * covers the calls that also correct the field's text.
 */
#include "equations/rules/field_input.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// The text a field holds after the keys were typed into it through the filter.
QString Typed(const char* kind, const char* keys)
{
    QString text;
    for (const char* k = keys; *k; ++k) {
        // The returned code is appended, not the typed one, because the filter may convert a key:
        // for "VALUE", "1,5" becomes "1.5". Refused keys leave no trace, so "-1e5" in "V" ends as
        // "-15".
        const KeyFilterResult r = FilterKeyForField(kind, *k);
        if (!r.refused())
            text += QChar(r.keyCode);
    }
    return text;
}

TEST(FieldKeys, TableOfKindsAndKeys)
{
    struct Case {
        const char* kind;
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"VALUE", "1,5", "1.5"},     {"V", "-1e5", "-15"},        {"ERROR", "-5%", "5%"},
        {"E", "1,5", "1.5"},         {"TYPE", "mzfn", "MFN"},     {"tp", "Z", ""},
        {"ZTYPE", "z", "Z"},         {"TPZ", "mx", "M"},          {"INTEGER", "12.3", "123"},
        {"CNAME", "a b(-)_", "AB(-)_"}, {"NAME", "s 1$%.\\_-#", "S1$%.\\_-"}, {"DESC", "a\"b", "a'b"},
        {"DESC2", "it's", "its"},    {"GROUP", "<a>", "a"},       {"DATE", "1.2-3", "1.23"},
        {"SF", "1e-5x", "1E-5"},     {"other", "any<'\"", "any<'\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typed(c.kind, c.keys), QString::fromLatin1(c.text)) << c.kind << " " << c.keys;
}

TEST(FieldKeys, ControlKeysPassAndRefusalBeepsOnce)
{
    for (int key : {8, 13, 27})
        EXPECT_EQ(FilterKeyForField("INTEGER", key), (KeyFilterResult {key, 0}));
    EXPECT_EQ(FilterKeyForField("ERROR", '-'), (KeyFilterResult {0, 1}));
    EXPECT_TRUE(IsAlphanumericKey('z'));
    EXPECT_FALSE(IsAlphanumericKey('_'));
}

TEST(NumberTexts, AcceptedAndRefused)
{
    struct Case {
        const char* text;
        bool accepted;
        int count;
    };
    // Beginnings of a number such as "-", "." and "1E" must pass, or the rest could not be typed.
    const Case cases[] = {
        {"1E-5", true, 0}, {"-1.5e+3", true, 0}, {"1-5", false, 2}, {"--", false, 2}, {"-", true, 0},
        {".", true, 0},    {"1.2.", false, 2},   {"1E", true, 0},   {"+-", false, 2}, {"1,5", true, 0},
        {"1+", false, 2},  {"", true, 0},
    };
    for (const Case& c : cases) {
        // Both start at values the check has to change: a key still nonzero means accepted, and -1
        // is no expected count.
        int key = '5', count = -1;
        CheckNumberText(c.text, key, count);
        EXPECT_EQ(key != 0, c.accepted) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(NumberTexts, Tolerances)
{
    // A percent sign needs a nonzero, unsigned number before it and nothing after it.
    const std::pair<const char*, bool> cases[] = {
        {"5%", true}, {"0%", false}, {"%5", false}, {"5%%", false}, {"%", false}, {"2.5", true}, {"-1%", false},
    };
    for (const auto& [text, accepted] : cases) {
        int key = '%', count = 0;
        CheckToleranceText(text, key, count);
        EXPECT_EQ(key != 0, accepted) << text;
    }
}

TEST(NumberTexts, FieldTextLosesTheMisplacedSign)
{
    // The recorder is shared, so earlier beeps must not satisfy the count below.
    test::recorder().clear();
    QString text = "1-";
    int key = '-';
    CheckNumberFieldText("V", text, key);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(key, 0);
    EXPECT_GE(test::recorder().beeps, 1);
    text = "12";
    key = 0;  // an already refused key is not looked at
    CheckNumberFieldText("V", text, key);
    EXPECT_EQ(text, "12");
    QString box = "5%%";
    key = '%';
    EXPECT_FALSE(CheckTextBoxNumber(box, "5%", key));
    EXPECT_EQ(box, "5%");
}

}  // namespace
}  // namespace voran
