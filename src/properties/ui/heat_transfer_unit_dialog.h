#pragma once
// The heat-transfer coefficient unit dialog frmHTC: the unit is composed from
// an energy, a time, a length and a temperature unit, each picked from its
// list. The caller puts the current unit (possibly empty) into gSelection.Id;
// OK leaves the composed unit there in the watt form ("W/M^2/K") and clears
// gCancelled; Cancel, Escape and the title bar's close set it.

#include "ui/main/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace voran {

class frmHTC : public FormBase {
    Q_OBJECT
public:
    explicit frmHTC(QWidget* parent = nullptr);

    // Fills the four lists and selects the parts of the requested unit (the
    // task's units when the request is empty); a unit of fewer than four
    // parts leaves the lists unselected.
    void Set_Units();
    void cmdOK_Click();
    // The composed unit as shown.
    QString composedUnit() const;

public slots:
    void reject() override;

protected:
    void DescForm() override;

private:
    void ShowComposed();

    QComboBox* cboHeat_;
    QComboBox* cboTime_;
    QComboBox* cboLeng_;
    QComboBox* cboTemp_;
    QLineEdit* txtHRate_;
};

// Shows frmHTC over the main window (the opener of the form "frmHTC").
void ShowHtcUnitDialog();
void registerHtcUnitForm();

}  // namespace voran
