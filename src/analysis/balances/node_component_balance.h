#pragma once
// The component and element balances of one node, and the flow of one
// component in a stream for the flowsheet.
//
// The component tables hold one row per inlet (outlet) material stream in
// ascending order of the names, then the total row (text 446): column 0 the
// stream, column 1 its flow in the task's flow unit, column 1 + c the flow of
// component c in the same unit. The element tables hold the same rows with
// column 1 + e the flow of element e; elements are counted by mass (the
// element matrix holds mass shares), so element flows are mass flows of the
// elements. Column 1 of an element table is the sum of the row's element
// flows, but with measured values the row's mass flow.
//
// Energy streams have no row. A stock stream among the inlets is listed by
// name only and adds nothing (an amount is no rate). Among the outlets a
// stock shows its change over the balancing period against the opening stock
// of the history; without a period or an opening stock it is listed by name
// only.
//
// A value that is not available (the missing-value mark: a flow or a
// concentration not available) leaves its cells empty; every total it would
// enter is unknown, held as the mark in the numbers and shown empty with its
// differences. It is never added.
//
// The difference table: row 0 out minus in (label text 2003, "Out - In" at a
// reaction node), row 1 the relative differences, removed when it stays
// empty. The task is the same afterwards, entry for entry.

#include "analysis/balances/balance_support.h"
#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace voran {

// Numbers of one side of a node: row r (0..rows-1) for stream r, the last
// row the totals; column 1 the flow, 1 + i component (or element) i.
struct ComponentFlowRows {
    QList<NodeLink> Streams;
    QList<bool> Filled;     // false: the row shows its name only
    Table2D<double> Values; // (row 0..rows, column 0..columns-1); column 0 unused
    QList<double> Sums;     // 0..N (or 0..E): the totals row
    bool Complete = true;
};

struct NodeComponentBalance {
    Table2D<QString> Inlets;       // (row, column)
    Table2D<QString> Outlets;
    Table2D<QString> Differences;
    // The full values behind the number texts (same bounds; invalid where a
    // cell holds no number), for the workbook.
    Table2D<QVariant> InletNumbers;
    Table2D<QVariant> OutletNumbers;
    Table2D<QVariant> DifferenceNumbers;
    QList<double> InletSums;       // index 0 the flow, i component or element i
    QList<double> OutletSums;
    // False when a conversion failed or the element matrix could not be
    // built; the tables hold what was filled.
    bool Complete = true;
};

// The numbers of the inlets or outlets of a node (component flows).
ComponentFlowRows BuildNodeComponentRows(int node, bool inlets, BalanceValues values);
// Both sides as texts; the difference table only sized.
NodeComponentBalance BuildNodeComponentTables(int node, BalanceValues values);
// The component balance with its differences.
NodeComponentBalance BuildNodeFlowBalance(int node, BalanceValues values);
// The element balance with its differences; the element matrix is built
// when it is not yet.
NodeComponentBalance BuildNodeElementBalance(int node, BalanceValues values);
// Replaces the component columns of one side by element columns (gElements).
void ConvertToElementTable(BalanceValues values, ComponentFlowRows& rows);

// The flow of component `component` in the stream (task flow unit) and its
// share of the stream's flow in %. True when no component is tracked
// (component 0), the task has one component or holds no results; otherwise
// true exactly when the stream carries the component. An energy stream, a
// stream of zero flow and a failed conversion give false, flow and share 0.
bool GetStreamComponentFlow(int stream, int component, double& flow, double& share, BalanceValues values);

}  // namespace voran
