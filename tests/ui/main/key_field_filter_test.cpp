#include "support/test_env.h"
#include "ui/main/key_field_filter.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

struct Typing {
    KeyFieldKind kind;
    const char* extra;
    const char* before;
    const char* keys;
    const char* after;
    int beeps;
};

}  // namespace

TEST(KeyFieldFilter, TypedTextPassesThroughTheFieldsFilter)
{
    using K = KeyFieldKind;
    const Typing cases[] = {
        {K::Number, "", "", "12,5,x-", "12.5-", 2},
        {K::Number, "", "-3", "-4", "-34", 1},
        {K::Alphanumeric, "", "", "ab c9", "ABC9", 1},
        {K::AlphanumericPlus, ".", "", "a.b.", "A.B", 1},
        {K::Symbol, "", "", "a,* b", "a.b", 2},
        {K::Equation, "", "", "x^{y} =", "X^{Y}", 2},
        {K::Cas, "", "", "-7732-18-5-", "7732-18-5", 2},
        {K::UpperCase, "", "", "ab cd", "ABCD", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QLineEdit field;
        field.setText(QString::fromLatin1(c.before));
        KeyFieldFilter::install(&field, c.kind, QString::fromLatin1(c.extra));
        test::recorder().clear();
        QTest::keyClicks(&field, QString::fromLatin1(c.keys));
        EXPECT_EQ(field.text(), QString::fromLatin1(c.after));
        EXPECT_EQ(test::recorder().beeps, c.beeps);
    }
}

TEST(KeyFieldFilter, BackspaceIsFilteredAndOtherKeysAreNot)
{
    QLineEdit field;
    field.setText(QString(31, QLatin1Char('x')));
    KeyFieldFilter::install(&field, KeyFieldKind::SheetName);
    test::recorder().clear();
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text().size(), 31);
    EXPECT_EQ(test::recorder().beeps, 1);

    // Cursor keys and shortcuts keep their meaning.
    QTest::keyClick(&field, Qt::Key_Home);
    EXPECT_EQ(field.cursorPosition(), 0);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field.selectedText().size(), 31);
    EXPECT_EQ(test::recorder().beeps, 1);

    field.setText("Sheet");
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "Shee");
}

TEST(KeyFieldFilter, TypedKeyCode)
{
    EXPECT_EQ(TypedKeyCode(Qt::Key_Backspace, "\b", Qt::NoModifier), kBackspace);
    EXPECT_EQ(TypedKeyCode(Qt::Key_A, "a", Qt::NoModifier), 'a');
    EXPECT_EQ(TypedKeyCode(Qt::Key_A, "\x01", Qt::ControlModifier), 0);
    EXPECT_EQ(TypedKeyCode(Qt::Key_Return, "\r", Qt::NoModifier), 0);
    EXPECT_EQ(TypedKeyCode(Qt::Key_Left, "", Qt::NoModifier), 0);
    EXPECT_EQ(TypedKeyCode(Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier), 0xE9);
}
