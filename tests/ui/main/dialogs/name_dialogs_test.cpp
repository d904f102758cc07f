// The name and rename dialogs: key filters by kind, upper-cased model names,
// free names in their lists, and what OK and Cancel leave behind.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/main/dialogs/name_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Works on a task with one stream S1 and one node N1. Ask fills the request in gNameDialog, the
// form under test is constructed after it, and OK or Cancel leave their result in
// gNameDialog.Name, gCancelled, gEditAccepted and the modified flag of the task.
class NameDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        test::recorder().clear();
        gAppState.TaskModified = false;
        gGuiMode = GuiModeFull;
        // The raised count is also the index of the new item, as the model counts from 1.
        const int s = ++gTask.Streams.Count;
        const int n = ++gTask.Nodes.Count;
        // The arrays follow the counts, so they are resized after the counts are raised and before
        // the new index is written.
        ResizeModelArrays();
        gTask.Streams.Name[s] = QStringLiteral("S1");
        gTask.Nodes.Id[n] = QStringLiteral("N1");
    }
    void TearDown() override { gGuiMode = 0; }
    // Replaces the whole request, so nothing remains of the one before. gCancelled starts as true,
    // so a false seen later can only come from OK.
    static void Ask(const char* kind, int item, const QString& name)
    {
        gNameDialog = NameDialogIO();
        gNameDialog.KindCode = QLatin1String(kind);
        gNameDialog.Item = item;
        gNameDialog.Name = name;
        gNameDialog.MaxLength = 16;
        gNameDialog.Texts = {QStringLiteral("New"), QStringLiteral("Name"), QStringLiteral("16 chars"), QString(),
                             QString()};
        gCancelled = true;
    }
    static QLineEdit* Box(QWidget& form, const char* name) { return form.findChild<QLineEdit*>(QLatin1String(name)); }
    static void ClickOk(QWidget& form)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }
};

}  // namespace

TEST_F(NameDialogTest, AStreamNameIsTypedInCapitalsAndMustBeFree)
{
    // Item 2 does not exist yet, since the task has one stream: this is the name of a stream about
    // to be added.
    Ask("S", 2, QStringLiteral("S2"));
    frmName form;
    form.show();
    QLineEdit* box = Box(form, "txtName");
    ASSERT_NE(box, nullptr);
    box->clear();
    // The letters become capitals, the hyphen is kept and the blank is refused with the one beep,
    // which gives A-B.
    QTest::keyClicks(box, "a- b");
    EXPECT_EQ(box->text(), QStringLiteral("A-B"));
    EXPECT_EQ(test::recorder().beeps, 1);

    // A name the first stream has is refused in any case, and the dialog stays.
    box->setText(QStringLiteral("s1"));
    // setText left the small letter in the box, so it is OK that finds "s1" equal to the existing
    // S1.
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(gCancelled);

    // OK trims the blanks at both ends and raises the letters itself, so text that never passed
    // the keys also ends as A-B.
    box->setText(QStringLiteral(" a-b "));
    ClickOk(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gNameDialog.Name, QStringLiteral("A-B"));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_TRUE(gEditAccepted);
}

TEST_F(NameDialogTest, RenamingToTheSameNameLeavesTheTaskUnmodified)
{
    Ask("N", 1, QStringLiteral("N1"));
    frmRenam form;
    form.show();
    EXPECT_EQ(Box(form, "txtNew")->text(), QStringLiteral("N1"));
    ClickOk(form);
    // OK counts as a confirmation even when nothing changed; only the flags for a change stay
    // false.
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gNameDialog.Name, QStringLiteral("N1"));
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_FALSE(gEditAccepted);
}

TEST_F(NameDialogTest, FreeTextKindsKeepTheirCaseAndOnlyARunNameMayBeEmpty)
{
    // Each row gives the kind, the text entered, whether OK takes it, and the name left in the
    // request. The row "  Run of May " loses its outer blanks but keeps the inner ones.
    const struct {
        const char* kind;
        const char* typed;
        bool accepted;
        const char* name;
    } cases[] = {
        {"HD", "", true, ""},
        {"HD", "  Run of May ", true, "Run of May"},
        {"D", "", false, "old"},
        {"D", "Feed 'A'", true, "Feed 'A'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.typed + "'");
        test::recorder().clear();
        // The name starts as "old", which tells the two empty rows apart: HD replaces it with
        // nothing, D refuses and leaves "old".
        Ask(c.kind, 1, QStringLiteral("old"));
        // Ask has just set 16, so the longer limit must follow it and come before the form is
        // constructed.
        gNameDialog.MaxLength = 60;
        frmRenam form;
        form.show();
        Box(form, "txtNew")->setText(QLatin1String(c.typed));
        ClickOk(form);
        EXPECT_EQ(!gCancelled, c.accepted);
        EXPECT_EQ(form.isVisible(), !c.accepted);
        EXPECT_EQ(gNameDialog.Name, QLatin1String(c.name));
        if (!c.accepted) {
            ASSERT_EQ(test::recorder().shown.size(), 1u);
            EXPECT_EQ(test::recorder().shown[0].text, GetText(423) + u'\n' + GetText(424));
        }
    }
    // Accepted texts of these kinds do not mark the task as modified, unlike the name of a stream;
    // one check after the loop covers the four rows.
    EXPECT_FALSE(gAppState.TaskModified);
}

// A simulation case's description is typed as it is meant: its blanks and
// small letters are kept.
TEST_F(NameDialogTest, ASimulationCaseDescriptionIsTypedAsItIsMeant)
{
    Ask("SIM", 1, QString());
    gNameDialog.MaxLength = 60;
    frmRenam form;
    form.show();
    QLineEdit* box = Box(form, "txtNew");
    // Typed through the keys on purpose: for a stream the same filter would beep at the blank and
    // raise the small letters.
    QTest::keyClicks(box, "GUI case");
    EXPECT_EQ(box->text(), QStringLiteral("GUI case"));
    EXPECT_EQ(test::recorder().beeps, 0);
    ClickOk(form);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gNameDialog.Name, QStringLiteral("GUI case"));
}

TEST_F(NameDialogTest, AnApostropheIsRefusedOnlyInANewVariantsName)
{
    Ask("VARI", 0, QString());
    frmName name;
    // The apostrophe is dropped from the name of a new variant, so four keys leave three letters.
    QTest::keyClicks(Box(name, "txtName"), "it's");
    EXPECT_EQ(Box(name, "txtName")->text(), QStringLiteral("its"));
    Ask("VARI", 1, QString());
    frmRenam rename;
    Box(rename, "txtNew")->clear();
    // When renaming, an apostrophe is allowed and a typed double quote turns into one: it"s
    // becomes it's.
    QTest::keyClicks(Box(rename, "txtNew"), "it\"s");
    EXPECT_EQ(Box(rename, "txtNew")->text(), QStringLiteral("it's"));
}

TEST_F(NameDialogTest, InViewOnlyModeTheNameCannotChangeAndCancelKeepsIt)
{
    // Set before the form is constructed, which then locks its box; OK still closes as a
    // confirmation with the name it was given.
    gGuiMode = GuiModeViewOnly;
    Ask("N", 1, QStringLiteral("N1"));
    {
        frmRenam form;
        form.show();
        EXPECT_FALSE(Box(form, "txtNew")->isEnabled());
        ClickOk(form);
        EXPECT_FALSE(gCancelled);
        EXPECT_EQ(gNameDialog.Name, QStringLiteral("N1"));
    }
    gGuiMode = GuiModeFull;
    Ask("N", 1, QStringLiteral("N1"));
    // Ask left this at true, which would hide a close that does not set it.
    gCancelled = false;
    frmRenam form;
    form.show();
    Box(form, "txtNew")->setText(QStringLiteral("N7"));
    form.close();  // the close box
    EXPECT_TRUE(gCancelled);
    // The N7 in the box is dropped, because only OK copies the box into the request.
    EXPECT_EQ(gNameDialog.Name, QStringLiteral("N1"));
}
