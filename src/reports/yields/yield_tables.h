#pragma once
// The stream tables of the yields of one macronode. A table has a row per
// stream (rows 1..n, in stream order) and the totals in row 0; its nine
// columns are the stream name (row 0: the title), then four pairs of an
// amount and its percentage: measured and reconciled of the closing day,
// measured and reconciled of the period. The switches decide which amount
// columns a run computes and which columns a sheet shows. Amounts that are
// missing hold kNotAvailable, those that cannot be computed kNotComputable.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace voran {

struct YieldSwitches {
    bool closingDay = true; // the closing day as well as the period
    bool measured = false; // measured amounts as well as reconciled ones
};

// Amount columns and the value code each reads.
enum YieldColumn : int { kDayMeasured = 1, kDayReconciled = 3, kPeriodMeasured = 5, kPeriodReconciled = 7 };
QString YieldColumnCode(int column);

// The amount columns a run computes, in table order.
std::vector<int> ComputedYieldColumns(const YieldSwitches& switches);
// The table columns a sheet shows, in order (column 0 first).
std::vector<int> ShownYieldColumns(const YieldSwitches& switches);

struct YieldRow {
    QString name;
    std::array<double, 9> values {}; // columns 1..8; [0] unused
};
struct YieldTable {
    std::vector<YieldRow> rows; // row 0: title and totals
};

// One amount of a stream of the task for a value code ("RDS", "RDSV", "RPS",
// "RPSV", the stock codes "RSC", "RSCV", "RSC1", "RSC1V", "RSO", "RSOV"):
// the value or kNotAvailable.
using StreamAmountReader = std::function<double(const QString& stream, const QString& code)>;

// The amount of a stream for a day or period code: a stock stream counts its
// closing stock less its opening stock (the closing stock alone when the
// opening one is missing); an energy stream, or a name that is no stream,
// cannot be computed.
double GetStreamPeriodValue(const QString& stream, const QString& code, const StreamAmountReader& read);

// The table of the streams with its totals and percentages of the totals.
// Without streams the totals are 0 and there are no percentages.
YieldTable ComputeStreamTable(
    const QStringList& streams, const QString& title, const YieldSwitches& switches, const StreamAmountReader& read);
// Turns the outputs' percentages into yields on the inputs' totals and gives
// the difference row (inputs less outputs) titled `title`.
YieldTable ComputeYieldRow(
    const YieldTable& inputs, YieldTable& outputs, const QString& title, const YieldSwitches& switches);

} // namespace voran
