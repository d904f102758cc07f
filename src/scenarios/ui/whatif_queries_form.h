#pragma once
// The what-if queries window frmQiR3: the balance-time list and the date
// button, the influencing variables (INPUTS) on the left with their new
// values to type, the influenced variables (OUTPUTS) on the right, Simulate,
// Restore, Excel and Give up, and three status panels that the runs report
// to. Its work is WhatIfQueries; the window lays it out. Opened modally by
// its name from the what-if application window.

#include "scenarios/whatif/whatif_queries.h"
#include "ui/main/form_base.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace voran {

class GridModel;
class QueriesStatusBar;

class frmQiR3 : public FormBase {
    Q_OBJECT
public:
    explicit frmQiR3(QWidget* parent = nullptr);
    ~frmQiR3() override;

    // Loads the window: false, after the message naming the empty tables,
    // when it is not to open.
    bool load();
    // Loads and shows the window modally.
    void run();

    WhatIfQueries& queries() { return queries_; }
    QTableView* inputsGrid() const { return grdEdit1_; }
    QTableView* outputsGrid() const { return grdEdit2_; }
    // The text of status panel 1..3.
    QString panelText(int panel) const;

    void cboDate1_Click(int index);
    void cmdDate1_Click();
    void cmdStart_Click();
    void cmdRestore_Click();
    void cmdExcel_Click();
    // A new value typed into row `row` of the inputs grid.
    void newValueEdited(int row, const QString& text);

protected:
    void DescForm() override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTimes();
    void refreshGrids();
    void layoutGrids();
    void blackPanels();

    QueriesStatusBar* status_;
    WhatIfQueries queries_;
    StringTable shown1_, shown2_;
    GridModel* model1_;
    GridModel* model2_;
    QLabel* lblTitle_;
    QLabel* lblTitle1_;
    QLabel* lblTitle2_;
    QLabel* lblEdit_;
    QLabel* lblChange_;
    QWidget* strip1_;
    QWidget* strip2_;
    QComboBox* cboDate1_;
    QPushButton* cmdDate1_;
    QPushButton* cmdRestore_;
    QPushButton* cmdStart_;
    QPushButton* cmdCancel_;
    QPushButton* cmdExcel_;
    QPushButton* cmdHelp_;
    QTableView* grdEdit1_;
    QTableView* grdEdit2_;
    bool filling_ = false;
};

}  // namespace voran
