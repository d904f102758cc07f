#pragma once
// The production view of a node (frmProd): the node's block kind for the
// task's balancing period with its volumes, capacities and product texts,
// kept in the task's history. It lays out the controls and forwards their
// events to ProductionView. Opened modally for the node of gEdit.Index.

#include "reports/views/production_view.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voran {

class frmProd : public QDialog {
    Q_OBJECT
public:
    // Opens on the stored record of the node for the task's period.
    explicit frmProd(int node, QWidget* parent = nullptr);

    const ProductionView& view() const { return view_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void ShowState();
    void ChooseBlock(int block);
    void Accept();
    void Print();
    void ShowHelp();
    bool FindField(QObject* watched, int& block, int& field) const;

    ProductionView view_;
    std::array<QRadioButton*, ProductionView::kBlocks> options_{};
    std::array<QGroupBox*, ProductionView::kBlocks> frames_{};
    std::array<std::array<QLabel*, ProductionView::kFields>, ProductionView::kBlocks> labels_{};
    std::array<std::array<QLineEdit*, ProductionView::kFields>, ProductionView::kBlocks> texts_{};
    QString previous_;  // the field's text before the key
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

// Registers the forms of the report windows with the message service's form
// registry (frmProd and frmBal open for the node of gEdit.Index).
void registerReportForms();

}  // namespace voran
