#pragma once
// The variable list editor frmList: one variable list of the task (T, P, X,
// EPS, V; the streams S with their measured values, which cannot be added,
// deleted or renamed here) in a grid sorted by name. Variables are added with
// a free numbered name, deleted after the where-used check with every
// reference renumbered, found by name through the item picker, shown with
// their users, hidden by type and exported to a workbook. Adding, deleting
// and renaming change gTask at once; everything else reaches it at OK.
// gEdit.GridKind names the list.

#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/variable_list_rows.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace voran {

class frmList : public EditorDialog {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);

    EditorGrid* grid() const { return grdVar_; }
    const VariableListRows& rows() const { return rows_; }
    QLabel* countLabel() const { return lblCount_; }

    // The buttons, as their Click runs them.
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void cmdInfo_Click();
    void cmdExcel_Click();
    void chkHide_Click(int box);
    void grdVar_ButtonClick(int row, int column);

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool asksWhenGridChanged() const override { return true; }
    bool okEndsAsCancel() const override;
    QString questionTitle() const override { return titleText() + QLatin1Char(':'); }
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override { return preferredSize_; }

private:
    bool isParamSetOK();
    void fillGridCount();
    void refreshGrid();
    void showRow(int row);
    void rowColChange(int row, int column);
    bool keyDown(EditorGrid& grid, QKeyEvent* event);
    void commitCell(EditorGrid& grid);
    void setHideBox(int box, bool on);
    void applyEditability();
    void sizeColumns();
    bool isPostPossible(const QString& name) const;

    VariableListRows rows_;
    Kind kind_ = Kind::None;
    bool changedAtOk_ = false;
    QSize preferredSize_;
    QLabel* lblVar_;
    QLabel* lblCount_;
    QLabel* lblPostproc_;
    EditorGrid* grdVar_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdInfo_;
    QPushButton* cmdExcel_;
    QPushButton* cmdFind_;
    QGroupBox* fraHide_;
    std::array<QCheckBox*, 3> chkHide_;
    QLabel* lblHide_;
    QLabel* lblType_;
    QLabel* lblType1_;
    QLabel* lblMError_;
    QLabel* lblMError1_;
};

// Shows frmList for gEdit.GridKind (the opener of the form "frmList").
void ShowVariableListEditor();

}  // namespace voran
