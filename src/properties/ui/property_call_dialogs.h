#pragma once
// The dialogs frmEnth, frmEntro and frmDens (on frmPropertyCall) of the
// equation editor: the user picks a property method (or a heat function) and
// the variables of the state; OK hands the call text in display form to the
// editor in gUdeDraft.Code(0) and clears gCancelled. The picker kind of the
// method list comes in gUdeDraft.Name(0). The fields are filled only through
// their pick buttons; a missing field is named and the dialog stays.

#include "properties/ui/property_call.h"
#include "ui/equations/selection/pick_codes.h"
#include "ui/main/form_base.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class frmPropertyCall : public FormBase {
    Q_OBJECT
public:
    explicit frmPropertyCall(PropertyCallKind kind, QWidget* parent = nullptr);

    const PropertyCallMethod& method() const { return method_; }
    void cmdF_Click();
    void cmdOK_Click();

protected:
    void DescForm() override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* text = nullptr;
        QPushButton* pick = nullptr;
    };
    Row addRow(const char* name);
    void InitObjects();
    void enableRow(Row& row, bool enabled);
    bool pickInto(Row& row, PickCode kind);

    PropertyCallKind kind_;
    PickCode pickKind_ = PickCode::None;
    PropertyCallMethod method_;
    Row rowF_, rowMF_, rowT_, rowP_, rowX_;
    QLabel* lblTitle_;
    QLabel* lblRemX_;
};

// The three dialogs by their form names.
class frmEnth : public frmPropertyCall {
public:
    explicit frmEnth(QWidget* parent = nullptr) : frmPropertyCall(PropertyCallKind::Enthalpy, parent) {}
};
class frmEntro : public frmPropertyCall {
public:
    explicit frmEntro(QWidget* parent = nullptr) : frmPropertyCall(PropertyCallKind::Entropy, parent) {}
};
class frmDens : public frmPropertyCall {
public:
    explicit frmDens(QWidget* parent = nullptr) : frmPropertyCall(PropertyCallKind::Density, parent) {}
};

// Shows the dialog of that kind over the main window (the openers of the
// forms "frmEnth", "frmEntro" and "frmDens").
void ShowPropertyCallDialog(PropertyCallKind kind);
void registerPropertyCallForms();

}  // namespace voran
