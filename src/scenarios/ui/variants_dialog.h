#pragma once
// The variants dialog frmVari ("Administration of task variants"): the list
// of the task's stored variants, and an edit row of number, header and kind.
// Open opens the selected variant into the task (gCancelled then 0); New
// stores a variant under the next number, which no deleted variant ever held;
// Save changes a header and kind; Delete removes a variant with its history
// runs; Remove values clears a variant's stored values; Compare writes the
// comparison workbook. Deleting the variant shown leaves the variant view to
// the caller, which finds the variant no longer stored.

#include "ui/main/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace voran {

class frmVari : public FormBase {
    Q_OBJECT
public:
    explicit frmVari(QWidget* parent = nullptr);

protected:
    void DescForm() override;

private:
    void BuildForm();
    void FillVariantsList();
    void SetControls();
    void ClearEditRow();
    void SelectRow(int row);
    void ListClicked();
    int SelectedKind() const;
    QString DeleteQuestionTitle() const;

    void OpenClicked();
    void NewClicked();
    void UpdateClicked();
    void DeleteClicked();
    void ClearClicked();
    void CompareClicked();

    int selectedId_ = 0;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblPar_ = nullptr;
    QLabel* lblPar0_ = nullptr;
    QLabel* lblPar1_ = nullptr;
    QLabel* lblPar2_ = nullptr;
    QLabel* lblID_ = nullptr;
    QLabel* lblHeader_ = nullptr;
    QLabel* lblParam_ = nullptr;
    QLineEdit* txtID_ = nullptr;
    QLineEdit* txtHeader_ = nullptr;
    QComboBox* cboParam_ = nullptr;
    QListWidget* List1_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdCompare_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QStatusBar* sbrHelp_ = nullptr;
};

// True when variant `vid` is stored in the task's variants database.
bool IsVariantStored(int vid);

// Registers frmVari with the program's modal forms.
void registerVariantForms();

}  // namespace voran
