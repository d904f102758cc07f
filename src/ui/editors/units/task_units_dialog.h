#pragma once
// The task units dialog frmUnits: the units in which every value of the task
// is entered and shown, the balance basis (only for a new task, gEdit.GridKind
// "N"), the balancing period with its first start and starting hour, and the
// atmospheric pressure used for gauge pressures. It edits gTask in place and
// follows the editor life cycle of EditorDialog; a new task keeps the
// defaults the dialog writes at load on every way out.

#include "editing/editing.h"
#include "ui/editors/editor_dialog.h"

#include <QList>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace voran {

class frmUnits : public EditorDialog {
    Q_OBJECT
public:
    explicit frmUnits(QWidget* parent = nullptr);

    // The check that OK runs, and the write-back into gTask.
    bool IsUSetOK();
    void AcceptUSet();

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override { return IsUSetOK(); }
    void acceptEntries() override { AcceptUSet(); }
    bool takesEntriesOnClose() const override { return true; }
    void takeEntries() override { AcceptUSet(); }
    bool marksTaskOnAccept() const override { return true; }
    QString questionTitle() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct UnitCombo {
        QComboBox* combo;
        QLabel* label;
        const char* category;
        int text;
    };

    void buildControls();
    void FillUnits();
    void FillCombo(QComboBox* combo, const QString& category);
    void FillStock();
    void FillRate(int basis);
    QComboBox* amountCombo(int basis) const;
    int selectedBasis() const;
    int selectedMinutes() const;
    void showHeatRate();
    void pressureUnitChosen();
    void periodChosen();
    void askStartDate();
    void setAtmPressure(double value);
    bool atmPressureValue(double& value) const;
    // What the controls hold, read in one go.
    UnitsEntries readEntries() const;
    QString messageCaption() const;

    QList<UnitCombo> units_;
    QComboBox* cboMass_;
    QComboBox* cboMole_;
    QComboBox* cboVolu_;
    QComboBox* cboCount_;
    QComboBox* cboTime_;
    QComboBox* cboHeat_;
    QComboBox* cboSpen_;
    QComboBox* cboConc_;
    QComboBox* cboTemp_;
    QComboBox* cboPres_;
    QComboBox* cboHumi_;
    QComboBox* cboLeng_;
    QComboBox* cboDens_;
    QComboBox* cboVisc_;
    QComboBox* cboHTC_;
    QComboBox* cboStep_;
    QGroupBox* fraBalance_;
    QList<QAbstractButton*> optBalance_;
    QLabel* lblUnits_;
    QLabel* lblRate_;
    QLabel* lblHRate_;
    QLabel* lblStep_;
    QLabel* lblBegDate_;
    QLabel* lblHour_;
    QLabel* lblAtmPres_;
    QLineEdit* txtRate_;
    QLineEdit* txtHRate_;
    QLineEdit* txtBegDate_;
    QPushButton* cmdBegDate_;
    QSpinBox* vsbHour_;
    QLineEdit* txtAtmPres_;
    // The absolute pressure unit in which txtAtmPres is written.
    QString atmUnit_;
    // The value behind the shown text of txtAtmPres: while the user leaves
    // the text as shown, the task takes this value, not its rounded text.
    double atmExact_ = 0;
    QString atmShown_;
};

// Opens the dialog for gEdit (the opener of the form "frmUnits").
void ShowUnitsEditor();

}  // namespace voran
