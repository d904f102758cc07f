#pragma once
// What the stream editor shows of one stream, without widgets: the flow,
// concentration, pipe and pump rows, the sort and basis lists, the zero
// handling and sums of the concentrations, the pump head, and the rescaling
// of the flow, its tolerance and the pump characteristic when the flow basis
// changes. Indexes read from the task are checked: one outside its list
// gives an empty name.

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

// The number a cell or box holds, 0 when it holds none.
double NumberOrZero(const QString& text);
// The name at a 1-based index read from the task; an index outside the list
// (count items) gives the empty name.
QString TaskListName(const QList<QString>& names, int count, int index);

// Sorts of a stream as the sort list carries them.
enum StreamSort : int {
    kSortMaterial = 0,
    kSortEnergy = 1,
    kSortHydraulic = 2,
    kSortStock = 3,
};
// The sort the task stores for the stream (energy before hydraulic before stock).
int StoredStreamSort(int stream);

// An entry of the editor's lists: its text and its code (item data).
struct CodedEntry {
    QString text;
    int code = 0;
    bool operator==(const CodedEntry&) const = default;
};
// The sort list: material; unless the task balances counts, energy and
// hydraulic; stock.
QList<CodedEntry> StreamSortEntries();
// The flow basis list: one count entry on a count balance; all four bases
// when every task component is in the chemical database; otherwise the one
// basis of the balance (none for normal volume).
QList<CodedEntry> FlowBasisEntries(bool componentsInDatabase);
// The concentration basis list: as the flow basis list, with the two dry
// bases when the task has at least two components, one of them water or steam.
QList<CodedEntry> ConcBasisEntries(bool componentsInDatabase);
// Position of the entry with the code: the first entry when none has it, -1
// for an empty list.
int CodedEntryIndex(const QList<CodedEntry>& entries, int code);

// The rows of the grids (one row each but the concentrations, one per component).
// The flow row takes the type, value and tolerance texts of gEdit.
StringTable GridInto_Rate(int stream);
// Rows of the stream whose composition is shown (the stream or its master);
// one component shows the whole stream as that component (100 %, 1 as a
// fraction). A task without components gives the empty table of six columns.
StringTable GridInto_Conc(int stream);
StringTable GridInto_Pipe(int stream);
StringTable GridInto_Pump(int stream);

// Rows of type F or N: an empty value becomes "0" (before checks), and a value
// that is not positive becomes empty (after the rows are built).
void AddZeroConc(StringTable& rows);
void RemoveZeroConc(StringTable& rows);
// Sum of the values of column 3; the input sum leaves values near zero out.
double GetSumConc(const StringTable& rows);
double GetInputConcSum(const StringTable& rows);

// Pump pressure a + b q + c q^2 + d q^3 with q the flow per pump; 0 without pumps.
double PumpPressure(int pumps, const double coefficients[4], double flow);
// The head label of the stream's pumps at the flow text: "P = ", the pressure
// rounded to 6 decimals in the plain number text, a blank; empty unless positive.
QString PumpHeadText(int stream, const QString& flowText);

// A number as the rows keep it when the program computed it: the shortest
// text that reads back as the same double.
QString FullPrecisionText(double value);
// After a change of the flow basis (old and new flow of the same stream): the
// task's pump coefficients b, c, d scaled by r, r^2, r^3 (r = old / new), so
// that the pressure at the new flow is the one at the old flow; the pump row
// takes the new coefficients.
void WritePumpCurve(int stream, double oldFlow, double newFlow, StringTable& pumpRow);
// The flow row takes the new flow; an absolute tolerance of a measured flow
// scales with it, a relative one ("%") stays.
void WriteStreamRate(double oldFlow, double newFlow, StringTable& rateRow);

}  // namespace voran
