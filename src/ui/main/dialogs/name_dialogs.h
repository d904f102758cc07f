#pragma once
// The name dialogs: frmName asks for the name of something new, frmRenam for
// the new name of something that exists (the old name shown above). Both read
// gNameDialog (Name, KindCode, Item, MaxLength, Texts) and answer in
// gCancelled (false after OK, Name then holds the name) . Names of model items
// must be free in their list and are stored in upper case; simulation runs
// (HD), variants (VARI) and comments (D) keep the case typed, and a
// simulation run's name may be empty.

#include "ui/main/form_base.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class ItemNameForm : public FormBase {
    Q_OBJECT
protected:
    ItemNameForm(const QString& formName, QWidget* parent);
    // The filter kind of the name box's keys (NAME, DESC or DESC2).
    virtual QString fieldKind() const;
    // The box that shows the empty-name error.
    virtual void ShowEmptyNameError() = 0;
    // Builds the OK and Cancel buttons and the name box's filter; call after
    // the name box exists.
    void ConnectControls(QLineEdit* nameBox);
    // The window becomes wider for the long names of simulation runs and variants.
    void WidenForKind(int widthTwips);

    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

private:
    void Ok();
    QLineEdit* nameBox_ = nullptr;
};

class frmName : public ItemNameForm {
    Q_OBJECT
public:
    explicit frmName(QWidget* parent = nullptr);

protected:
    void DescForm() override;
    QString fieldKind() const override;
    void ShowEmptyNameError() override;

private:
    QLabel* prompt_ = nullptr;
    QLabel* hint_ = nullptr;
    QLineEdit* txtName_ = nullptr;
};

class frmRenam : public ItemNameForm {
    Q_OBJECT
public:
    explicit frmRenam(QWidget* parent = nullptr);

protected:
    void DescForm() override;
    void ShowEmptyNameError() override;

private:
    QLabel* oldTitle_ = nullptr;
    QLabel* lblOld_ = nullptr;
    QLabel* newTitle_ = nullptr;
    QLineEdit* txtNew_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace voran
