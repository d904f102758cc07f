#pragma once
// The solver settings dialog frmSolver, shown before every interactive
// calculation: what the run balances, the hydraulic residue norm, quadratic
// programming and its steps, the iteration limit and the variant to solve.
// Its logic is SolverSettingsForm; OK clears gCancelled, Cancel and closing
// the window set it.

#include "solver/solver_settings_form.h"
#include "ui/main/form_base.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace voran {

class frmSolver : public FormBase {
    Q_OBJECT
public:
    explicit frmSolver(QWidget* parent = nullptr);

    const SolverSettingsForm& settings() const { return form_; }

protected:
    void DescForm() override;
    void reject() override;

private:
    void BuildForm();
    void ShowState();
    void ReadControls();
    void SwitchClicked();
    void Ok();

    SolverSettingsForm form_;
    QLabel* lblVariant_ = nullptr;
    QComboBox* cboVariant_ = nullptr;
    QCheckBox* chkComponents_ = nullptr;
    QCheckBox* chkNoNorm_ = nullptr;
    QCheckBox* chkHeat_ = nullptr;
    QCheckBox* chkKinetic_ = nullptr;
    QCheckBox* chkHydraulic_ = nullptr;
    QComboBox* cboResidue_ = nullptr;
    QLabel* lblResidue_ = nullptr;
    QCheckBox* chkUsers_ = nullptr;
    QCheckBox* chkQuadratic_ = nullptr;
    QComboBox* cboSQP_ = nullptr;
    QLabel* lblSQP_ = nullptr;
    QGroupBox* fraIterations_ = nullptr;
    QRadioButton* optDefault_ = nullptr;
    QRadioButton* optTwice_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

// Registers frmSolver with the program's modal forms.
void registerSolverForms();

}  // namespace voran
