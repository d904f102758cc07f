#pragma once
// The text revision editor frmEdit2: the identifiers and descriptions of all
// nodes (gEdit.GridKind "N") or of all heat exchangers ("E") in one grid,
// sorted by identifier. The form keeps its rows apart from the task; OK
// checks the identifiers (given, unique in any letter case, allowed for the
// kind) and writes each row into the item it was read from, and nothing else.

#include "core/task/task.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"

#include <QList>

class QLabel;

namespace voran {

class frmEdit2 : public EditorDialog {
    Q_OBJECT
public:
    explicit frmEdit2(QWidget* parent = nullptr);

    EditorGrid* grid() const { return grdEdit_; }
    const StringTable& table() const { return table_; }
    // The task item (index in its list) that each row shows.
    const QList<int>& rowItems() const { return rowItems_; }

    void cmdExcel_Click();

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool entriesDiffer() const override;
    QString questionTitle() const override { return windowTitle(); }
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

private:
    bool isNodes() const { return kind_ == Kind::N; }
    QList<QString>& taskIds() const;
    QList<QString>& taskTexts() const;
    bool areNamesAllowed();
    void commitCell(EditorGrid& grid);
    void sizeColumns();

    Kind kind_ = Kind::N;
    StringTable table_;
    QList<int> rowItems_;
    QLabel* lblTitle_;
    EditorGrid* grdEdit_;
    QPushButton* cmdExcel_;
};

// Shows frmEdit2 for gEdit.GridKind (the opener of the form "frmEdit2");
// gCancelled is cleared when OK wrote the rows into the task, set otherwise.
void ShowTextRevisionEditor();

}  // namespace voran
