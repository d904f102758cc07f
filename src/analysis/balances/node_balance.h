#pragma once
// The mass and energy balance of one node: its inlet and outlet streams with
// mass flow, heat flow, the state of the stream's terminal at the node
// (temperature, pressure, wetness), specific enthalpy and heat capacity, the
// totals, and the difference out minus in with its relative size, all in the
// task's units, from the measured or the reconciled values of the current
// task. The node balance view shows the three tables; the history store and
// the result workbooks call it with measured and with reconciled values for
// every balanced node and keep Imbalance and Percentage as the node's
// imbalance results.
//
// The task is the same afterwards, entry for entry, however the build ends;
// the property functions' calculation errors do not reach the run log.

#include "analysis/balances/balance_support.h"
#include "core/task/task.h"

#include <QString>
#include <QVariant>

namespace voran {

// Columns of the node balance tables.
enum NodeBalanceColumn : int {
    kBalanceName = 0,            // stream, total row "Sum" (text 446), or the difference label
    kBalanceMassFlow = 1,        // task flow unit
    kBalanceHeatFlow = 2,        // task unit of "HF"
    kBalanceTemperature = 3,     // of the terminal, task units
    kBalancePressure = 4,
    kBalanceWetness = 5,
    kBalanceEnthalpy = 6,        // specific enthalpy (with the kinetic term), task unit of "SE"
    kBalanceHeatCapacity = 7,    // task unit of "CP"
    kBalanceColumns = 8,
};

struct NodeBalance {
    // Indexed (row, column): one row per inlet (outlet) stream in ascending
    // order of the names, then the total row; a side without streams is one
    // empty row.
    Table2D<QString> Inlets;
    Table2D<QString> Outlets;
    // Row 0 the differences out minus in, row 1 (only when it holds a cell)
    // the relative differences.
    Table2D<QString> Differences;
    // The full values behind the number texts of the three tables (same
    // bounds; invalid where a cell holds no number), for the workbook.
    Table2D<QVariant> InletNumbers;
    Table2D<QVariant> OutletNumbers;
    Table2D<QVariant> DifferenceNumbers;
    // Out minus in of the mass totals in the task's flow unit, and its
    // percentage of the mean of the totals (100 when one side is 0); both 0
    // when the imbalance is within the zero tolerance, both the
    // missing-value mark (kMissingValue) when a total is unknown.
    double Imbalance = 0;
    double Percentage = 0;
    // Totals as numbers (mass in the task's flow unit, heat in its unit of
    // "HF"); the missing-value mark for a total that is unknown.
    double MassIn = 0, MassOut = 0, HeatIn = 0, HeatOut = 0;
    // A value that a total needs is not available (a flow, a terminal state
    // or a concentration holding the missing-value mark): the stream's cells
    // stay empty, nothing is added, and that total, its difference and its
    // relative difference are not shown. MissingValues counts such values.
    bool MassKnown = true;
    bool HeatKnown = true;
    int MissingValues = 0;
    // Material streams shown "NN" (not observable in the last solution): the
    // mass total counts them as 0.
    int UnobservableFlows = 0;
    // False when a unit of the task has no conversion: the build stopped
    // there and the tables hold what was filled.
    bool Complete = true;
    // Streams whose enthalpy could not be computed: their heat cells stay
    // empty and they add no heat.
    int PropertyFailures = 0;
};

NodeBalance BuildNodeBalance(int node, BalanceValues values);
// The same balance without its three tables and their number texts: only
// the totals, the imbalance and the flags, which are the same numbers
// (for the imbalance rows of the history, stored after every run).
NodeBalance BuildNodeBalanceTotals(int node, BalanceValues values);

}  // namespace voran
