#pragma once
// The heat balance of one heat exchanger of the task, for the balance view:
// flow, heat flow, temperature, pressure, wetness, specific enthalpy and heat
// capacity of the hot stream at the hot inlet and outlet and of the cold
// stream at the cold inlet and outlet, inlet minus outlet of each side, the
// heat imbalance between the sides with its percentage, and, for an
// exchanger that takes part in the balance, the mean heat capacities of both
// sides, the heat-transfer coefficient, the mean temperature difference and
// the smallest end difference. All in the task's units, from the measured or
// the reconciled values of the current task.
//
// The task is the same afterwards as before, however the build ends; the
// property functions' calculation errors do not reach the run log. A
// property that cannot be computed leaves its cells empty.

#include "analysis/balances/balance_support.h"
#include "core/task/task.h"

#include <QString>
#include <QVariant>

namespace voran {

// Rows of the hot-side and cold-side tables; their columns are those of the
// node balance (NodeBalanceColumn), column 0 the row label.
enum ExchangerBalanceRow : int {
    kExchangerInlet = 0,       // text 443
    kExchangerOutlet = 1,      // text 444
    kExchangerDifference = 2,  // text 447: inlet minus outlet
    kExchangerRows = 3,
};

// A number shown after the prefix of one of the view's labels: `shown` says
// whether the label shows at all, `text` is empty when it shows its prefix
// alone.
struct ExchangerLabel {
    bool shown = false;
    QString text;
};

struct ExchangerBalance {
    // (row, column), 3 x 8 each; a side whose stream is an energy or stock
    // stream keeps only its row labels.
    Table2D<QString> Hot;
    Table2D<QString> Cold;
    // 2 x 8: column 0 text 439 in both rows; row 0 column 2 the heat
    // imbalance Qhot - Qcold, row 1 column 2 its percentage
    // 200 (Qhot - Qcold) / (Qhot + Qcold) with "%". Empty when a side has
    // no flow or its heat is unknown.
    Table2D<QString> Summary;
    // The full values behind the number texts of the three tables (same
    // bounds; invalid where a cell holds no number), for the workbook.
    Table2D<QVariant> HotNumbers, ColdNumbers, SummaryNumbers;
    // Mean heat capacity of each side (task unit of "CP"), heat-transfer
    // coefficient (task HTC unit), mean and smallest end temperature
    // difference (task temperature unit).
    ExchangerLabel HotCp, ColdCp, Htc, Lmtd, MinDifference;
    // Qhot and Qcold in the task's unit of "HF" (valid with HeatKnown).
    double HotHeat = 0, ColdHeat = 0;
    bool HeatKnown = false;
};

ExchangerBalance BuildExchangerBalance(int exchanger, BalanceValues values);

// a - b (a + b) written with the adaptive pattern of the result, when both
// texts read as numbers; otherwise an empty text.
QString FormatDifference(const QString& a, const QString& b);
QString FormatSum(const QString& a, const QString& b);

}  // namespace voran
