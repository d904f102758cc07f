#pragma once
// The value tables editor frmEdit: a table of task variables in gGridData
// (name, kind, description or measurement definition, type, measured value,
// maximum error; hidden: kind code, item index, component index), whose
// values the user completes before they are written into the task.
//
// gEdit.GridKind names the table when the form opens: "IMPROP" for the
// values that Update guesses could not take over (value and maximum error
// editable; written only when changed and confirmed), "STOCK" for the
// opening stocks missing for the balancing period (value editable; written
// into the task and the history in any case unless the save question is
// answered No). While an IMPROP table is open gEdit.GridKind reads "MISS",
// so that the grid rules of that kind apply; it reads the requested kind
// again however the form ends.

#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"

class QLabel;
class QLineEdit;

namespace voran {

class EditorStatusBar;

class frmEdit : public EditorDialog {
    Q_OBJECT
public:
    explicit frmEdit(QWidget* parent = nullptr);
    ~frmEdit() override;

    EditorGrid* grid() const { return grdEdit_; }
    EditorStatusBar* statusBar() const { return sbrHelp_; }
    // The kind the table was opened with (IMPROP or STOCK).
    QString requestedKind() const { return requested_; }

    void cmdExcel_Click();
    // The description of the current row in panel 1 of the status bar.
    void ShowParams();

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool asksWhenGridChanged() const override { return true; }
    bool okEndsAsCancel() const override { return declined_; }
    QString questionTitle() const override { return windowTitle(); }
    void unloadEditor() override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

private:
    bool isImprop() const { return requested_ == QLatin1String("IMPROP"); }
    void rowColChange(int row, int column);
    void commitCell(EditorGrid& grid);
    void sizeColumns();
    void restoreKind();

    QString requested_;
    bool declined_ = false;
    bool writes_ = false;
    bool maximised_ = false;
    QLabel* lblUnits_;
    QLabel* lblFind_;
    QLineEdit* txtFind_;
    EditorGrid* grdEdit_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdExcel_;
    EditorStatusBar* sbrHelp_;
};

// Shows frmEdit for the table in gGridData and the kind in gEdit.GridKind
// (the opener of the form "frmEdit"). gCancelled is cleared when OK took the
// table (or there was nothing to take), set otherwise; gEdit.GridKind reads
// the requested kind afterwards.
void ShowValueTableEditor();

}  // namespace voran
