// The solver settings dialog driven through its controls, over tasks built in
// code and the task's own configuration file.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "exchange/variant_calculation.h"
#include "solver/equation_system.h"
#include "solver/ui/solver_settings_dialog.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_derived_counts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

using ::voran::test::Control;

// Sends a real mouse press, so a disabled control does not react. The point lies near the left
// edge, where check boxes and radio buttons have their indicator; the middle of a wide one may be
// empty space that takes no click.
void Click(QWidget& form, const char* name)
{
    QTest::mouseClick(Control<QAbstractButton>(form, name), Qt::LeftButton, {}, QPoint(6, 8));
}

// The dialog works on program-wide state: gTask, gTaskFile, gSolver, gSolverLimits. Each test sets
// these before it builds the form and then reads them, or the configuration file, after OK or
// Cancel.
class SolverSettingsDialog : public ::testing::Test {
protected:
    // The fresh folder holds no configuration file, so any file found later was written by the
    // dialog. A QNH of 0.01 and an SQP of 2 are both among the dialog's choices, so OK alone has
    // nothing to change.
    void SetUp() override
    {
        test::recorder().clear();
        test::BuildMassBalanceExample();
        gTaskFile.Folder = test::freshFolder(QStringLiteral("frm_solver"));
        gTaskFile.Name = QStringLiteral("PLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gVariantMode = false;
        gSolver = gSolverEmpty;
        gSolverLimits = SolverLimits{};
        gSolverLimits.QNH = 0.01;
        gSolverLimits.SQP = 2;
        gSolverLimits.IterMax = 50;
        gSolverLimits.EpsA = 1e-14;
        gSolverLimits.EpsR = 1e-4;
    }
    // The variants database is closed while gTaskFile still names the test's folder; the names are
    // reset last.
    void TearDown() override
    {
        CloseVariantsDb();
        variantCalculation() = calculation_;
        gTaskFile = TaskFileSpec{};
    }
    // Two stored variants: Summer (1) and Winter (2, kind 3).
    static void storeTwoVariants()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The row number,
        // name and kind given here are what the variant tests expect to read back.
        Db handle;
        ASSERT_TRUE(OpenVariantsDatabase(handle, true));
        ASSERT_TRUE(ExecuteDML(handle, SqlInsertVariant(1, QStringLiteral("Summer"), 0), true));
        ASSERT_TRUE(ExecuteDML(handle, SqlInsertVariant(2, QStringLiteral("Winter"), 3), true));
        handle.close();
    }
    // Folder and name are joined without a separator, so a test that changes Folder must end it
    // with a slash.
    static QString config() { return gTaskFile.Folder + QStringLiteral("PLANT.CFG"); }
    // The key's line of section [SOLVER] as the file holds it, value
    // untrimmed; nullopt when the key is not there.
    static std::optional<QString> solverKey(const char* key)
    {
        // Reads the file from disk on each call, so it sees what OK wrote and not what the dialog
        // holds in memory.
        IniDocument doc;
        doc.load(config());
        bool inSolver = false;
        for (const QString& line : doc.lines()) {
            // Every line that starts with a bracket opens or ends the search, so a key of the same
            // name in another section is passed over.
            if (line.startsWith(u'['))
                inSolver = line == QLatin1String("[SOLVER]");
            else if (inSolver && line.startsWith(QLatin1String(key) + u'='))
                return line.mid(int(qstrlen(key)) + 1);
        }
        return std::nullopt;
    }
    // The steam cycle: energy streams, so heat balances are proposed.
    static void buildHeatTask()
    {
        // The derived counts are recounted after the build. Tests call this before they construct
        // the form.
        test::BuildSteamExample();
        RecountDerivedFields();
    }
    // The program's variant calculation, given back after each test.
    const VariantCalculation calculation_ = variantCalculation();
};

TEST_F(SolverSettingsDialog, OneComponentAndNoHeatLeaveTheirSwitchesOff)
{
    frmSolver form;
    form.show();
    for (const char* name : {"chkComponents", "chkNoNorm", "chkHeat", "chkKinetic", "chkHydraulic", "chkUsers"}) {
        EXPECT_FALSE(Control<QCheckBox>(form, name)->isEnabled()) << name;
        EXPECT_FALSE(Control<QCheckBox>(form, name)->isChecked()) << name;
    }
    // Set to 1 while the form is open, so the zeros below must come from OK reading the unchecked
    // switches and not from values that were zero all along.
    gSolver.ComponentBalance = gSolver.HeatBalance = gSolver.KineticEnergyBalance = 1;
    Click(form, "cmdOK");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSolver.ComponentBalance, 0);
    EXPECT_EQ(gSolver.HeatBalance, 0);
    EXPECT_EQ(gSolver.KineticEnergyBalance, 0);
}

TEST_F(SolverSettingsDialog, HeatAndHydraulicsSwitchTheirDependentControls)
{
    buildHeatTask();
    // Set by hand after the helper has recounted, and before the form is built.
    gTask.Nodes.HydraulicCount = 1;
    frmSolver form;
    form.show();
    QCheckBox* heat = Control<QCheckBox>(form, "chkHeat");
    QCheckBox* kinetic = Control<QCheckBox>(form, "chkKinetic");
    QCheckBox* hydraulic = Control<QCheckBox>(form, "chkHydraulic");
    QComboBox* residue = Control<QComboBox>(form, "cboResidue");
    EXPECT_TRUE(heat->isChecked());
    EXPECT_TRUE(kinetic->isEnabled());
    EXPECT_TRUE(hydraulic->isChecked());
    EXPECT_TRUE(residue->isEnabled());

    Click(form, "chkHydraulic");
    EXPECT_FALSE(residue->isEnabled());
    EXPECT_FALSE(Control<QLabel>(form, "lblResidue")->isEnabled());
    // Checked while heat is still on, so that the next click disables a switch that is on. An
    // unchecked one would give zero anyway and show nothing.
    kinetic->setChecked(true);
    Click(form, "chkHeat");
    EXPECT_FALSE(kinetic->isEnabled());
    Click(form, "cmdOK");
    EXPECT_EQ(gSolver.HydraulicCalculation, 0);
    EXPECT_EQ(gSolver.HeatBalance, 0);
    // A checked but disabled kinetic-energy switch balances nothing.
    EXPECT_EQ(gSolver.KineticEnergyBalance, 0);
}

TEST_F(SolverSettingsDialog, AResidueOfZeroShowsAndStoresTheThousandth)
{
    gSolverLimits.QNH = 0;
    frmSolver form;
    form.show();
    EXPECT_EQ(Control<QComboBox>(form, "cboResidue")->currentText(), QStringLiteral("0.001"));
    Click(form, "cmdOK");
    // The replacement value reaches the solver settings, the limits and the file alike.
    EXPECT_DOUBLE_EQ(gSolver.QNH, 0.001);
    EXPECT_DOUBLE_EQ(gSolverLimits.QNH, 0.001);
    EXPECT_EQ(solverKey("QNH"), QStringLiteral(" 0.001"));
    // SQP kept the value it had on opening, so it gets no line: only a changed value is written.
    EXPECT_FALSE(solverKey("SQP").has_value());
}

TEST_F(SolverSettingsDialog, FiveStepsShowNoneAndStoreOne)
{
    gSolverLimits.SQP = 5;
    frmSolver form;
    form.show();
    // Five is not among the offered steps, so no row is selected. OK then takes 1, and as this
    // differs from 5 the key is written.
    EXPECT_EQ(Control<QComboBox>(form, "cboSQP")->currentIndex(), -1);
    Click(form, "cmdOK");
    EXPECT_EQ(gSolver.SQP, 1);
    EXPECT_EQ(solverKey("SQP"), QStringLiteral(" 1"));
}

TEST_F(SolverSettingsDialog, OkWithoutAChangeWritesNoKey)
{
    frmSolver form;
    form.show();
    EXPECT_EQ(Control<QComboBox>(form, "cboResidue")->currentText(), QStringLiteral("0.01"));
    EXPECT_EQ(Control<QComboBox>(form, "cboSQP")->currentText(), QStringLiteral("2"));
    Click(form, "cmdOK");
    EXPECT_FALSE(QFile::exists(config()));
}

TEST_F(SolverSettingsDialog, TheIterationOptionsNameTheLimit)
{
    frmSolver form;
    form.show();
    QRadioButton* single = Control<QRadioButton>(form, "optDefault");
    QRadioButton* twice = Control<QRadioButton>(form, "optTwice");
    // The limit of 50 from SetUp is shown as it is for the single run and as 2 * 50 = 100 for the
    // double one.
    EXPECT_EQ(single->text(), GetText(1601) + QStringLiteral(" (50)"));
    EXPECT_EQ(twice->text(), GetText(1602) + QStringLiteral(" (100)"));
    EXPECT_TRUE(single->isChecked());
    Click(form, "optTwice");
    Click(form, "chkQuadratic");
    Click(form, "cmdOK");
    EXPECT_EQ(gSolver.ITERTWICE, 1);
    EXPECT_EQ(gSolver.SQPD, 1);
    EXPECT_EQ(solverKey("ITERTWICE"), QStringLiteral(" 1"));
    EXPECT_EQ(solverKey("SQPD"), QStringLiteral(" 1"));
}

TEST_F(SolverSettingsDialog, AConfigurationThatCannotBeWrittenChangesNothing)
{
    // The subfolder is named but not created, so a file in it cannot be opened for writing.
    gTaskFile.Folder = test::freshFolder(QStringLiteral("frm_solver_gone")) + QStringLiteral("missing/");
    buildHeatTask();
    frmSolver form;
    form.show();
    Click(form, "optTwice");
    Click(form, "chkHeat");
    // Copied after the clicks and before OK, so the comparison covers what OK itself does. The
    // recorder is emptied at the same point to count only the message from OK.
    const EquationSystem before = gSolver;
    const SolverLimits limits = gSolverLimits;
    test::recorder().clear();
    Click(form, "cmdOK");
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(790));
    // The dialog stays open after the failure, with the choices still in its controls.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(gSolver.ITERTWICE, before.ITERTWICE);
    EXPECT_EQ(gSolver.HeatBalance, before.HeatBalance);
    EXPECT_TRUE(gSolverLimits == limits);
}

TEST_F(SolverSettingsDialog, CancelAppliesNothing)
{
    frmSolver form;
    form.show();
    Click(form, "optTwice");
    Click(form, "cmdCancel");
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gSolver.ITERTWICE, 0);
    EXPECT_FALSE(QFile::exists(config()));
}

TEST_F(SolverSettingsDialog, TheVariantListOffersTheBaseTaskAndEveryVariant)
{
    storeTwoVariants();
    // Variants can be calculated.
    variantCalculation().calculate = [](int, StatusPanels*) { return false; };

    // Only the number is set. The description and kind checked after OK must come from the stored
    // row.
    gTask.Variant.Id = 2;
    {
        frmSolver form;
        form.show();
        QComboBox* list = Control<QComboBox>(form, "cboVariant");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), QStringLiteral("  0    ") + GetText(2058));
        EXPECT_EQ(list->itemText(2), QStringLiteral("  2    Winter"));
        EXPECT_EQ(list->currentIndex(), 2);
        // Runs only when a picture folder is given. Building the steam task replaces the example,
        // so the variant number is set again for the picture and for the checks after it.
        if (!qEnvironmentVariableIsEmpty("VORAN_SCREENSHOT_DIR")) {
            buildHeatTask();
            gTask.Nodes.HydraulicCount = 1;
            gTask.Variant.Id = 2;
            frmSolver shot;
            shot.show();
            QTest::qWait(200);
            shot.grab().save(qEnvironmentVariable("VORAN_SCREENSHOT_DIR") + QStringLiteral("/frmSolver.png"));
        }
        Click(form, "cmdOK");
        EXPECT_EQ(gTask.Variant.Id, 2);
        EXPECT_EQ(gTask.Variant.Description, QStringLiteral("Winter"));
        EXPECT_EQ(gTask.Variant.Param, 3);
    }

    // A variant the file no longer holds selects nothing; OK returns to the base task.
    gTask.Variant.Id = 7;
    frmSolver form;
    form.show();
    EXPECT_EQ(Control<QComboBox>(form, "cboVariant")->currentIndex(), -1);
    Click(form, "cmdOK");
    // Number, description and kind go back together; Winter's values from the first part must not
    // remain.
    EXPECT_EQ(gTask.Variant.Id, 0);
    EXPECT_EQ(gTask.Variant.Description, QString());
    EXPECT_EQ(gTask.Variant.Param, 0);
}

TEST_F(SolverSettingsDialog, WhileVariantsCannotBeCalculatedOnlyTheBaseTaskIsOffered)
{
    // With two variants stored, a list of one row can only be due to the empty calculation
    // function, not to an empty database.
    storeTwoVariants();
    variantCalculation().calculate = {};
    // A task still holding a variant from before is taken back to the base task.
    gTask.Variant.Id = 2;
    frmSolver form;
    form.show();
    QComboBox* list = Control<QComboBox>(form, "cboVariant");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("  0    ") + GetText(2058));
    EXPECT_EQ(list->currentIndex(), 0);
    // With a single row there is nothing to choose, so the list is disabled, yet OK still applies
    // that row and turns variant 2 into 0.
    EXPECT_FALSE(list->isEnabled());
    Click(form, "cmdOK");
    EXPECT_EQ(gTask.Variant.Id, 0);
    EXPECT_EQ(gTask.Variant.Description, QString());
}

}  // namespace
