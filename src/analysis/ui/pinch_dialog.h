#pragma once
// The pinch dialog frmPinch: the networks of the task on offer (heat
// exchangers, heat nodes) with the smallest real temperature difference and
// the sum of the loads of each, the minimum approach temperature, and Start,
// which runs the pinch analysis on the checked networks. Its logic is
// PinchDialogModel; the dialog stays open after a run.

#include "analysis/pinch/pinch_dialog_model.h"
#include "ui/main/form_base.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class frmPinch : public FormBase {
    Q_OBJECT
public:
    explicit frmPinch(QWidget* parent = nullptr);

    const PinchDialogModel& model() const { return model_; }

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void ShowState();
    void Start();
    void TextEdited(const QString& text);

    PinchDialogModel model_;
    QString keptText_;
    QString temperatureUnit_, energyUnit_;
    bool activated_ = false;
    QLabel* lblT_ = nullptr;
    QLineEdit* txtT_ = nullptr;
    QLabel* lblU_ = nullptr;
    QGroupBox* fraW_ = nullptr;
    QCheckBox* chkE_ = nullptr;
    QCheckBox* chkN_ = nullptr;
    QLabel* lblMinT_ = nullptr;
    QLabel* lblSumQ_ = nullptr;
    QLabel* lblMinTE_ = nullptr;
    QLabel* lblSumQE_ = nullptr;
    QLabel* lblMinTN_ = nullptr;
    QLabel* lblSumQN_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// Shows frmPinch modally on the task in gTask (through the program's modal
// forms, so that a test can answer it).
void ShowPinchDialog();
// Registers the analysis window frmPinch with the program's modal forms.
void registerAnalysisForms();

}  // namespace voran
