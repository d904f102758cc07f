// The heat-transfer coefficient unit dialog: a unit is taken apart into its
// four lists and composed back, the task's units start an empty request, and
// every way out but OK leaves the caller's unit alone.
#include "core/messages/dialog_requests.h"
#include "core/task/task_model.h"
#include "properties/ui/heat_transfer_unit_dialog.h"
#include "properties/ui/property_call_dialogs.h"
#include "support/test_env.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/form_base.h"
#include "ui/main/help/context_help.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

class HtcUnitDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskUnits& u = gTask.Units;
        u.Energy = QStringLiteral("KJ");
        u.FlowRate = QStringLiteral("T/H");
        u.Length = QStringLiteral("M");
        u.Temperature = QStringLiteral("C");
        gSelection = SelectionRequest {};
        test::recorder().clear();
    }

    static QStringList Lists(const frmHTC& form)
    {
        QStringList shown;
        for (const char* name : {"cboHeat", "cboTime", "cboLeng", "cboTemp"}) {
            const auto* list = form.findChild<QComboBox*>(QLatin1String(name));
            shown.append(list->currentIndex() < 0 ? QStringLiteral("-") : list->currentText());
        }
        return shown;
    }
    static QString Shown(const frmHTC& form)
    {
        return form.findChild<QLineEdit*>(QStringLiteral("txtHRate"))->text();
    }
    static void Click(frmHTC& form, const char* name)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
};

}  // namespace

TEST_F(HtcUnitDialogTest, AWattUnitIsShownPerSecondAndOkGivesItBackInWatts)
{
    gSelection.Id = QStringLiteral("W/M^2/K");
    frmHTC form;
    form.show();
    EXPECT_EQ(Lists(form), QStringList({"J", "S", "M", "K"}));
    EXPECT_EQ(Shown(form), "J/S/M^2/K");
    EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("txtHRate"))->isReadOnly());
    ::voran::test::SaveScreenshot(form, QStringLiteral("frmHTC.png"));
    Click(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.Id, "W/M^2/K");
}

TEST_F(HtcUnitDialogTest, AUnitOfThreePartsChoosesNothingAndOkWaitsForTheLists)
{
    gSelection.Id = QStringLiteral("W/M^2");
    frmHTC form;
    form.show();
    EXPECT_EQ(Lists(form), QStringList({"-", "-", "-", "-"}));
    EXPECT_EQ(Shown(form), QString());
    // OK would give a unit with empty parts: it beeps and stays.
    Click(form, "cmdOK");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(gSelection.Id, "W/M^2");
}

TEST_F(HtcUnitDialogTest, AnEmptyRequestStartsFromTheTasksUnitsAndAPickComposesAgain)
{
    frmHTC form;
    form.show();
    EXPECT_EQ(Lists(form), QStringList({"KJ", "H", "M", "C"}));
    EXPECT_EQ(Shown(form), "KJ/H/M^2/C");
    auto* temperature = form.findChild<QComboBox*>(QStringLiteral("cboTemp"));
    temperature->setCurrentIndex(temperature->findText(QStringLiteral("K")));
    emit temperature->activated(temperature->currentIndex());
    EXPECT_EQ(Shown(form), "KJ/H/M^2/K");
    Click(form, "cmdOK");
    EXPECT_EQ(gSelection.Id, "KJ/H/M^2/K");
}

TEST_F(HtcUnitDialogTest, APartTheListsLackFallsBackToTheFirstUnitAndTheTextFollows)
{
    gSelection.Id = QStringLiteral("kcal/h/furlong^2/c");
    frmHTC form;
    const QStringList lists = Lists(form);
    EXPECT_EQ(lists[0], "KCAL");
    EXPECT_EQ(lists[1], "H");
    EXPECT_EQ(lists[3], "C");
    ASSERT_NE(lists[2], "-");
    EXPECT_EQ(Shown(form), "KCAL/H/" + lists[2] + "^2/C");
}

TEST_F(HtcUnitDialogTest, CancelAndClosingTheWindowKeepTheUnit)
{
    for (const bool byTitleBar : {false, true}) {
        gSelection.Id = QStringLiteral("KW/M^2/K");
        frmHTC form;
        form.show();
        auto* heat = form.findChild<QComboBox*>(QStringLiteral("cboHeat"));
        heat->setCurrentIndex(heat->findText(QStringLiteral("BTU")));
        emit heat->activated(heat->currentIndex());
        if (byTitleBar)
            form.close();
        else
            Click(form, "cmdCancel");
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(gCancelled) << byTitleBar;
        EXPECT_EQ(gSelection.Id, "KW/M^2/K") << byTitleBar;
    }
}

TEST_F(HtcUnitDialogTest, TheHelpKeyOpensEachDialogsOwnPage)
{
    QWidget* helped = nullptr;
    setFormHelpHandler([&helped](QWidget* form) { helped = form; });
    frmHTC units;
    frmDens density;
    for (QWidget* form : {static_cast<QWidget*>(&units), static_cast<QWidget*>(&density)}) {
        form->show();
        helped = nullptr;
        QTest::keyRelease(form, Qt::Key_F1);
        EXPECT_EQ(helped, form);
        const QString page = HelpPagePath(0, HelpContextId(form));
        EXPECT_TRUE(page.endsWith(QString::number(HelpContextId(form)) + QStringLiteral(".html"))) << page.toStdString();
    }
    setFormHelpHandler({});
}
