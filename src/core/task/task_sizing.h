#pragma once
// Keeps the arrays of the task record in step with its counts.
//
// Adding an item: raise the count (IncrementItemCount or directly), call
// ResizeModelArrays, then fill slot Count. Removing item i: move items
// i+1..Count down in every array of the list and in every table that refers
// to it, lower the count, call ResizeModelArrays. Capacity (gLimits) is
// checked before a count grows, never here.

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"

#include <QString>

namespace voran {

// Capacity limits, set once at start-up by SetModelLimits.
struct ModelLimits {
    int MaxStreams = 1000;     // also the rows of the layout's stream point tables
    int MaxNodes = 1000;       // also the rows of Nodes.AdjacentNodes
    int MaxExchangers = 1000;
    int MaxItems = 1000;       // reactions, heat functions, T, P, X, EPS, V each
    int MaxGroupRows = 32;     // member rows of each group and yield group
    int MaxEquations = 1000;
    int MaxComponents = 1000;

    bool operator==(const ModelLimits&) const = default;
};

extern ModelLimits gLimits;

void SetModelLimits();

// Empties gTask: counts 0, texts empty, every AllocCount -1 and every list
// sized to 0..0. BalancingPeriod is reset to 0 as well, so that a task read
// from a format without a period never inherits the previous task's. The
// flowsheet layout's per-item arrays, the legacy import definitions, the
// element matrix and the data-source and export-target tables follow.
void ClearModel();

// Sizes every list whose Count differs from its AllocCount to 0..Count
// (keeping contents), the tables that depend on two lists when either
// changed, then sets every AllocCount to its Count.
void ResizeModelArrays();

// Adds 1 to the count of the list of a kind: R, F, S, T, P, X, EPS, V, C,
// and SRC (data sources). Any other kind changes nothing. Returns whether a
// count was raised. The caller then calls ResizeModelArrays.
bool IncrementItemCount(Kind kind);

// The capacity limit of the list of a kind: S MaxStreams, N MaxNodes, E
// MaxExchangers, C MaxComponents, R, F, T, P, X, EPS, V MaxItems, UE, UDE, UF
// MaxEquations. -1 for any other kind.
int GetItemLimit(Kind kind);
// True when n more items of a kind with a limit keep its count within the
// limit; false for any other kind. The checks that show messages build on it.
bool FitsItemLimit(Kind kind, int n = 1);

// Sizes Nodes.AdjacentNodes to (0..MaxNodes, 0..incidMax) and the layout's
// stream point tables to (0..MaxStreams, 0..fractMax), keeping contents.
void GrowLayoutArrays(int incidMax, int fractMax);

// The per-list resizers; each keeps the contents of the slots that exist
// before and after, and sizes the arrays of other records that run parallel
// to its list.
void ResizeStreamArrays(int n);
void ResizeComponentArrays(int streams, int components);
void ResizeTemperatureArrays(int n);
void ResizePressureArrays(int n);
void ResizeWetnessArrays(int n);
void ResizeRoughnessArrays(int n);
void ResizeAuxiliaryArrays(int n);
void ResizeNodeArrays(int n);
void ResizeNodeStreamTable(int streams, int nodes);
void ResizeExchangerArrays(int n);
void ResizeHeatNodeArrays(int n);
void ResizeHeatNodeStreamTable(int heatNodes, int streams);
void ResizeReactionList(int reactions, int components);
void ResizeReactorArrays(int reactors, int reactions);
void ResizeHeatFunctionArrays(int n);
void ResizeCommentArrays(int n);
void ResizeEquationArrays(int n);
void ResizeGroupArrays(int n);
void ResizeYieldGroupArrays(int n);

// Sizes one variable list's own arrays to 0..n keeping contents.
void ResizeVariableList(VariableList& list, int n);

// The larger of the largest CompositionCount and |smallest| over components
// 1 onwards; 0 when there is none.
int GetMaxCompositionCount();

// Re-creates, filled with 0, the calculated values of every variable list,
// the reconciled concentrations and the exchanger results. Statuses, errors
// and reaction extents stay.
void ResetResultArrays();

// Takes the counts of streams, stock streams, T, P, X and V variables from a
// saved record, resizes (items beyond them are dropped) and rebuilds the
// node incidence.
void CopyVariableCounts(const TaskModel& saved);

// Slots that a run added after the auxiliary variables: upper bound of
// Auxiliaries.Name minus Auxiliaries.Count.
int CountSpareAuxiliarySlots();

}  // namespace voran
