#pragma once
// The type-change editor frmEditTp: the pending measurement-type changes of
// the task in a grid (kind, variable, when, who, comment, type, value,
// error). The type cell offers the row's type and its original one in a
// list; an error can be typed for a row of type M. OK restores the edited
// rows after a test run of the task; History, Excel, Delete and Redef orig
// work on the whole log. The form's work is TypeChangeEditing; the window
// lays it out. Opened modally by the name "frmEditTp"; gCancelled is false
// after OK.

#include "history/ui/type_change_editing.h"
#include "ui/main/form_base.h"

class QLabel;
class QPushButton;
class QTableView;

namespace voran {

class GridModel;

class frmEditTp : public FormBase {
    Q_OBJECT
public:
    explicit frmEditTp(QWidget* parent = nullptr);

    // Loads the changes; false when the window is not to open.
    bool load();
    void run();

    TypeChangeEditing& editing() { return editing_; }
    QTableView* grid() const { return grdEdit_; }
    // The model's view of a row changed (type chosen, error typed).
    void rowEdited(int row);

    void cmdOK_Click();
    void reject() override;

protected:
    void DescForm() override;

private:
    void showParams(int row);
    void updateLabels(int row);
    void closeAfter(bool closes);

    TypeChangeEditing editing_;
    GridModel* model_;
    QTableView* grdEdit_;
    QLabel* lblUnits_;
    QLabel* lblEditTP_;
    QLabel* lblEditErr_;
    QLabel* sbrHelp_;
    QPushButton* cmdOK_;
    QPushButton* cmdExcel_;
    QPushButton* cmdHistory_;
    QPushButton* cmdOrig_;
    QPushButton* cmdDelete_;
    QPushButton* cmdCancel_;
    bool closing_ = false;
};

// Shows frmEditTp modally over the active window.
void ShowTypeChangeEditor();
// Registers the error management's modal forms by name.
void registerErrorManagementForms();

}  // namespace voran
