#pragma once
// The concentration wizard frmConc: an auxiliary variable that holds a
// measured molar concentration of one component in one stream (mode "MCMS"),
// or one on a dry basis without water and steam (mode "WMS"), tied to the
// concentrations the task holds for that stream. The mode comes in
// gSelection.Code; the answer goes into slot 1 of gUdeDraft, in stored form.

#include "ui/equations/wizards/equation_wizard.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class frmConc : public EquationWizard {
    Q_OBJECT
public:
    explicit frmConc(QWidget* parent = nullptr);

    QString AcceptData() override;
    // The choices as the buttons and lists make them.
    void ChooseStream(const QString& name);
    void ChooseAuxiliary(const QString& name);

protected:
    bool DataOK() override;
    void DescForm() override;
    bool generatesStoredForm() const override { return true; }

private:
    void SetControls();
    void SetResults();
    void ComponentClicked();
    int master() const;

    PickCode mode_ = PickCode::MCMS;
    int stream_ = 0;
    int component_ = 0;
    int auxiliary_ = 0;
    QString unit_;

    QLabel* lblTitle_;
    QGroupBox* fraComp_;
    QGroupBox* fraAux_;
    QGroupBox* fraRes_;
    QLabel* lblStrm_;
    QLabel* lblComp_;
    QLabel* lblStrm2_;
    QLabel* lblComp2_;
    QLabel* lblAux_;
    QLabel* lblUnit_;
    QLabel* lblAux2_;
    QLabel* lblResIN_;
    QLabel* lblResOUT_;
    QLabel* lblResIN2_;
    QLabel* lblResOUT2_;
    QLineEdit* txtStrm_;
    QLineEdit* txtAux_;
    QPushButton* cmdStrm_;
    QPushButton* cmdAux_;
    QComboBox* cboComp_;
    QComboBox* cboUnit_;
};

}  // namespace voran
