// The constraint terms and the limit dialog: the three condition texts, the
// limit written as a plain decimal, the dialog's checks of the typed limit,
// and the concentration term from a scripted dialog.
#include "core/messages/dialog_requests.h"
#include "core/messages/message_service.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/concentration_limit_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

// Traces a typed limit to the equation term it becomes. The term builders multiply a condition in
// braces by the distance from the limit, and the dialog and CLimitSet talk through the globals
// gSelection and gCancelled. The dialog leaves the limit in gSelection.Id and the choice of
// minimum or maximum in gSelection.ItemIndex. CLimitSet is then run with a scripted handler that
// fills the same two fields, so its term is tested apart from the typing checks.
TEST(ConstraintTerms, ConditionsAndLimitTexts)
{
    // A limit of zero has its own short form: the term is multiplied by the quantity itself, with
    // no "-0" after it.
    EXPECT_EQ(GetNonNegativeCondition(QStringLiteral("[S<F1>]")), "{[S<F1>].LT.0}*[S<F1>]");
    EXPECT_EQ(GetMinimumCondition(QStringLiteral("X"), QStringLiteral("0.05")), "{X.LT.0.05}*(X-0.05)");
    EXPECT_EQ(GetMaximumCondition(QStringLiteral("X"), QStringLiteral("1")), "{X.GT.1}*(X-1)");
    // 0.00001 is the case that matters: a general number format would write it as 1e-05, not as a
    // plain decimal.
    const std::pair<double, const char*> numbers[] = {{0.05, "0.05"}, {1, "1"}, {0.00001, "0.00001"}, {0.995, "0.995"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(PlainDecimalText(value), QLatin1String(text));
}

namespace {

class FrmCLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({});
        gSelection = SelectionRequest {};
        gSelection.Id = QStringLiteral("S1");
        gSelection.Component = QStringLiteral("W");
        test::recorder().clear();
    }
    void TearDown() override { test::recorder().modalHandlers.clear(); }
};

}  // namespace

TEST_F(FrmCLimitTest, TakesALimitFromZeroToHundredOnly)
{
    frmCLimit form;
    form.show();
    QLineEdit* max = form.limitBox(1)->lineEdit();
    QTest::mouseClick(form.option(1), Qt::LeftButton);
    EXPECT_EQ(gSelection.ItemIndex, 1);
    max->clear();
    // The "-" is refused with a beep and the comma becomes a decimal point, so "-100,5" arrives as
    // 100.5, just above the upper bound.
    QTest::keyClicks(max, QStringLiteral("-100,5"));
    EXPECT_EQ(max->text(), "100.5");
    QTest::keyClick(max, Qt::Key_Return);
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::recorder().beeps, 2);  // the "-" and the refused limit
    // Two backspaces turn "100.5" into "100", the upper bound itself, which is accepted.
    QTest::keyClick(max, Qt::Key_Backspace);
    QTest::keyClick(max, Qt::Key_Backspace);
    QTest::keyClick(max, Qt::Key_Return);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.Id, "100");
    EXPECT_EQ(gSelection.ItemIndex, 1);
}

TEST_F(FrmCLimitTest, TheLimitBecomesATermOfTheComponentInTheStream)
{
    struct Case { const char* limit; int maximum; const char* text; };
    const Case cases[] = {
        {"5", 0, "{[C<S1:W>].LT.0.05}*([C<S1:W>]-0.05)"},
        {"0", 0, "{[C<S1:W>].LT.0}*[C<S1:W>]"},
        {"100", 1, "{[C<S1:W>].GT.1}*([C<S1:W>]-1)"},
    };
    for (const Case& c : cases) {
        // The handler holds a reference to the loop's case, so it is replaced in each round and
        // again after the loop.
        test::recorder().onModal(QStringLiteral("frmCLimit"), [&c] {
            EXPECT_EQ(gSelection.Id, "S1");
            EXPECT_EQ(gSelection.Component, "W");
            gSelection.Id = QLatin1String(c.limit);
            gSelection.ItemIndex = c.maximum;
            gCancelled = false;
        });
        QString text;
        // The typed limit is a percentage and the term a fraction: 5 becomes 0.05. Stream S1 and
        // component W are joined into [C<S1:W>].
        EXPECT_TRUE(CLimitSet(QStringLiteral("[S<S1>]"), QStringLiteral("[C<W>]"), text));
        EXPECT_EQ(text, QLatin1String(c.text));
    }
    test::recorder().onModal(QStringLiteral("frmCLimit"), [] {});
    // The text starts as "x" to show that a call without an answer empties it and does not just
    // leave it alone.
    QString text = QStringLiteral("x");
    EXPECT_FALSE(CLimitSet(QStringLiteral("[S<S1>]"), QStringLiteral("[C<W>]"), text));
    EXPECT_TRUE(text.isEmpty());
}
