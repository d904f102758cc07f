#pragma once
// The node balance window (frmBal): a modal, read-only view of one node's
// balance in three grids (what enters, what leaves, the totals with the
// imbalance), from measured or reconciled values, as flow rates and heat
// flows, components or elements. It lays out the controls and forwards their
// events to NodeBalanceView. Opened for the node of gEdit.Index by the
// Balance buttons of the node editor and by the flowsheet.

#include "reports/views/node_balance_view.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace voran {

class frmBal : public QDialog {
    Q_OBJECT
public:
    explicit frmBal(int node, QWidget* parent = nullptr);

    const NodeBalanceView& view() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void DescForm();
    void ShowTables();
    void SetGrid(QTableWidget* grid, int which);
    void SizeColumns();
    void ChooseData(int index);
    void ChooseBalance(int index);
    void OpenDefinitions(bool imports);
    void WriteWorkbook();

    NodeBalanceView view_;
    bool busy_ = false;
    QLabel* lblName_ = nullptr;
    QLabel* lblName1_ = nullptr;
    QLabel* lblDesc_ = nullptr;
    QLabel* lblDesc1_ = nullptr;
    QLabel* lblType_ = nullptr;
    QLabel* lblType1_ = nullptr;
    QLabel* lblMissing_ = nullptr;
    QGroupBox* fraData_ = nullptr;
    QGroupBox* fraBalance_ = nullptr;
    std::array<QRadioButton*, 2> optData_{};
    std::array<QRadioButton*, 3> optBalance_{};
    std::array<QTableWidget*, 3> grids_{};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    QPushButton* cmdImports_ = nullptr;
    QPushButton* cmdExports_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

// Registers frmBal with the message service's form registry: it opens for
// the node of gEdit.Index (gEdit.Kind 2); the balance of an exchanger
// (gEdit.Kind 3) says that it is not available yet.
void registerBalanceForm();

}  // namespace voran
