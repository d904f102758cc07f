#pragma once
// What the node balance window (frmBal) shows, without its controls: the
// balance of one node of the task in three tables (what enters, what leaves,
// the totals with the imbalance), from measured (raw) or reconciled values,
// as flow rates and heat flows, components or elements, or the heat balance
// of one heat exchanger (hot side, cold side, the imbalance between them,
// with its mean heat capacities, heat-transfer coefficient and temperature
// differences); the captions of the window, its options, its labels and its
// grid columns; which options and buttons are available; and the workbook
// of the tables. The task is not changed.

#include "analysis/analysis.h"
#include "core/task/task.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace voran {

// The choice of the window, kept between openings.
struct BalanceViewChoice {
    int DataChoice = 0;     // 0 raw (measured) values, -1 reconciled values
    int BalanceChoice = 0;  // 0 flow rates and heat flows, 1 components, 2 elements
};
extern BalanceViewChoice gBalanceViewChoice;

class NodeBalanceView {
public:
    enum Balance { kFlows = 0, kComponents = 1, kElements = 2 };
    enum Grid { kInlets = 0, kOutlets = 1, kSummary = 2 };

    // The item whose balance is shown: a node (edit kind 2) or a heat
    // exchanger (3).
    enum Item { kNode = 2, kExchanger = 3 };
    // The node `node` of the task; the remembered choice is kept where the
    // task allows it (no solution: raw values; one component: flows).
    void Load(int node);
    // The heat exchanger `exchanger`: its heat balance only.
    void LoadExchanger(int exchanger);

    // The node's or exchanger's index.
    int Node() const { return node_; }
    int ItemKind() const { return kind_; }
    bool IsExchanger() const { return kind_ == kExchanger; }
    bool Reconciled() const { return gBalanceViewChoice.DataChoice != 0; }
    int BalanceKind() const { return gBalanceViewChoice.BalanceChoice; }

    // Availability of the options.
    bool ReconciledAvailable() const;
    bool BalanceAvailable(int balance) const;

    // Chooses and computes the tables.
    void ChooseData(bool reconciled);
    void ChooseBalance(int balance);
    void Compute();

    // The tables (row, column).
    const Table2D<QString>& Table(int grid) const;
    int ColumnCount() const;
    // Column captions of one grid (column 0 its heading).
    QStringList ColumnCaptions(int grid) const;
    // A value that a total needed is not available: the window says so.
    bool HasMissingValues() const { return missing_; }
    // The Imports and Exports buttons: available in the raw view unless the
    // flowsheet is in view-only or variant mode.
    bool DefinitionsAvailable() const;

    QString Caption() const;
    // The node's type: empty unless it is a heat node or a reaction node.
    QString TypeText() const;
    QString NameText() const;
    QString DescriptionText() const;
    // The label before the item's ID (text 50 or 542) with ": ".
    QString NameLabel() const;
    // An exchanger's hot and cold stream names.
    QString HotStreamName() const;
    QString ColdStreamName() const;
    // The exchanger's five labels, each its prefix and number; empty when
    // the label is not shown.
    enum ExchangerLabelKind { kHotCp, kColdCp, kHtc, kLmtd, kMinDifference, kExchangerLabels };
    QString ExchangerLabelText(int label) const;
    static QString DataOptionCaption(int index);
    QString BalanceOptionCaption(int balance) const;

    // The workbook: all three tables one below the other (column, row):
    // numbers at full precision where the cells show numbers, shown in the
    // workbook as the grids show them (WorkbookNumberFormats), texts
    // elsewhere.
    QString WorkbookTitle() const;
    Table2D<QVariant> WorkbookValues() const;
    QStringList WorkbookColumnTitles() const;
    // The number format of each number cell of WorkbookValues, taken from
    // the text the grid shows: (column, row) and the format.
    struct CellFormat {
        int column = 0;
        int row = 0;
        QString format;
    };
    QList<CellFormat> WorkbookNumberFormats() const;
    // Writes PRINT.xlsx (or the next free name) in the print folder; the
    // path written, empty when nothing was written.
    QString WriteWorkbook() const;

private:
    bool isHeatNode() const;
    int reactor() const;
    void loadItem(int kind, int index);
    QString exchangerLabelPrefix(int label) const;
    QString tableHeading(int grid) const;
    // The three tables and the numbers behind them: inlets, outlets, summary.
    void setTables(const std::array<Table2D<QString>, 3>& tables, const std::array<Table2D<QVariant>, 3>& numbers);

    int kind_ = kNode;
    int node_ = 0;
    ExchangerBalance exchanger_;
    Table2D<QString> tables_[3];
    Table2D<QVariant> numbers_[3];
    bool missing_ = false;
};

}  // namespace voran
