#pragma once
// The what-if table editors frmQiR1 (influencing variables, INPUTS) and
// frmQiR2 (influenced variables, OUTPUTS): the candidate list with its check
// marks on the left, the table's rows on the right, the arrow buttons
// between them. Their work is WhatIfTableEditing; the windows lay it out.
// Opened modally by their names; they change nothing but the what-if
// database of the task in gSnapTask.

#include "scenarios/ui/whatif_table_editing.h"
#include "ui/main/form_base.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace voran {

class GridModel;

class WhatIfTableForm : public FormBase {
    Q_OBJECT
public:
    WhatIfTableForm(const QString& formName, const WhatIfTableKind& kind, int helpContext, QWidget* parent);

    // Loads the editor: false, after the message that there is nothing to
    // choose from, when it is not to open.
    bool load();
    // Loads and shows the editor modally.
    void run();

    WhatIfTableEditing& editing() { return editing_; }
    QListWidget* list() const { return lstCheck_; }
    QTableView* grid() const { return grid_; }

    void cmdAdd_Click();
    void cmdAddAll_Click();
    void cmdRemove_Click();
    void cmdRemoveAll_Click();
    void cmdOK_Click();
    void reject() override;

    // A MaxDif typed into the grid (the model's edit).
    void maxDifEdited(int row, const QString& text);

protected:
    void DescForm() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshList();
    void refreshGrid(int currentRow = -1);
    void layoutGrid();

    WhatIfTableEditing editing_;
    int helpContext_;
    StringTable shown_;
    GridModel* model_;
    QLabel* lblTitle_;
    QLabel* lblList_;
    QLabel* lblCheck_;
    QLabel* lblGrid_;
    QLabel* lblEdit_;
    QLabel* lblReason_;
    QListWidget* lstCheck_;
    QTableView* grid_;
    QPushButton* cmdAddAll_;
    QPushButton* cmdAdd_;
    QPushButton* cmdRemove_;
    QPushButton* cmdRemoveAll_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
    QLabel* panel1_;
    QLabel* panel2_;
    bool filling_ = false;
};

class frmQiR1 : public WhatIfTableForm {
    Q_OBJECT
public:
    explicit frmQiR1(QWidget* parent = nullptr);
};

class frmQiR2 : public WhatIfTableForm {
    Q_OBJECT
public:
    explicit frmQiR2(QWidget* parent = nullptr);
};

// Registers the what-if windows as modal forms: the table editors frmQiR1
// and frmQiR2 and the queries window frmQiR3 (whatif_queries_form.h).
void registerWhatIfTableForms();

}  // namespace voran
