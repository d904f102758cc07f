#pragma once
// The limit dialog frmCLimit of the concentration constraint: a minimum or a
// maximum percentage of a component in a stream, typed or chosen. It reads
// and answers through gSelection: Id the stream's name on entry and the
// limit on return, Kind the component's name, ItemIndex 0 for a minimum and
// 1 for a maximum. gCancelled stays set unless OK accepted a limit between 0
// and 100.

#include "ui/main/form_base.h"

#include <QString>

class QComboBox;
class QLabel;
class QRadioButton;

namespace voran {

// The constraint terms: "{x.LT.0}*x", "{x.LT.L}*(x-L)", "{x.GT.L}*(x-L)".
QString GetNonNegativeCondition(const QString& x);
QString GetMinimumCondition(const QString& x, const QString& limit);
QString GetMaximumCondition(const QString& x, const QString& limit);
// A limit as the equations read it: a point, no exponent, no locale ("0.05").
QString PlainDecimalText(double value);

class frmCLimit : public FormBase {
    Q_OBJECT
public:
    explicit frmCLimit(QWidget* parent = nullptr);

    QComboBox* limitBox(int index) const { return index == 0 ? cboLimit0_ : cboLimit1_; }
    QRadioButton* option(int index) const { return index == 0 ? optLimit0_ : optLimit1_; }
    // OK: a readable limit from 0 to 100 is taken; anything else beeps.
    void cmdOK_Click();

protected:
    void DescForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* optLimit0_;
    QRadioButton* optLimit1_;
    QComboBox* cboLimit0_;
    QComboBox* cboLimit1_;
    QLabel* lblStream_;
    QLabel* lblStream2_;
    QLabel* lblComponent_;
    QLabel* lblComponent2_;
};

// The limit of component `componentRef` in stream `streamRef` asked in
// frmCLimit; the constraint text, or nothing when cancelled or unreadable.
bool CLimitSet(const QString& streamRef, const QString& componentRef, QString& text);

// Shows frmCLimit over the main window (the opener of the form "frmCLimit").
void ShowLimitDialog();

}  // namespace voran
