#pragma once
// The node balance window (frmBal): a modal, read-only view of one node's
// balance in three grids (what enters, what leaves, the totals with the
// imbalance), from measured or reconciled values, as flow rates and heat
// flows, components or elements; or of one heat exchanger's heat balance
// (hot side, cold side, the imbalance) with its mean heat capacities,
// heat-transfer coefficient and temperature differences. It lays out the
// controls and forwards their events to NodeBalanceView. Opened for the
// node or exchanger of gEdit by the Balance buttons of the node and
// exchanger editors and by the flowsheet.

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
    // kind: NodeBalanceView::kNode or kExchanger.
    frmBal(int kind, int index, QWidget* parent = nullptr);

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
    void ShowExchangerLabels();

    NodeBalanceView view_;
    bool busy_ = false;
    QLabel* lblName_ = nullptr;
    QLabel* lblName1_ = nullptr;
    QLabel* lblDesc_ = nullptr;
    QLabel* lblDesc1_ = nullptr;
    QLabel* lblType_ = nullptr;
    QLabel* lblType1_ = nullptr;
    QLabel* lblMissing_ = nullptr;
    QLabel* lblHotStrm_ = nullptr;
    QLabel* lblHotStrm1_ = nullptr;
    QLabel* lblColdStrm_ = nullptr;
    QLabel* lblColdStrm1_ = nullptr;
    QLabel* lblSum_ = nullptr;
    std::array<QLabel*, NodeBalanceView::kExchangerLabels> exchangerLabels_{};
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
// the node (gEdit.Kind 2) or the heat exchanger (3) of gEdit.Index.
void registerBalanceForm();

}  // namespace voran
