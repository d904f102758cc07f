#pragma once
// The texts of the values the flowsheet shows after a calculation: the box at
// a stream's label (measured, reconciled and difference values, a brief box
// of every calculated value, or the flow of a tracked component) and the
// table inside a node (its imbalance record of the history). Plain text work
// over the record that is drawn and the view's flags; nothing is drawn here
// and no record is changed.

#include "core/config/config.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// Rows of two cells, one colour per row. Row 0 is the title row; a table
// without rows shows nothing (the plain label or node is drawn instead).
struct ValueTable {
    QList<QStringList> Rows;
    QList<WinColor> Colours;

    bool isEmpty() const { return Rows.isEmpty(); }
    int rowCount() const { return int(Rows.size()); }
    void add(const QString& left, const QString& right, WinColor colour)
    {
        Rows.append(QStringList{left, right});
        Colours.append(colour);
    }
};

// The texts of one variable of a list: the type, the measured value, the
// calculated one ("NN" when the solved list says the variable could not be
// computed), the maximum error and the unit (the kind's unit when none is
// given). A value that was never delivered (the missing-value marker) is an
// empty text, never a number.
struct ItemValueTexts {
    QString Type;
    QString Measured;
    QString Calculated;
    QString MaxError;
    QString Unit;
};
ItemValueTexts FormatItemValues(const VariableList& list, const VariableList& solved, int index, Kind kind,
                                const QString& unit);

// The number text of a value as the listings write it; empty for the
// missing-value marker.
QString FormatValueText(double value);

// Rows of the records of a stream: 0 the title, 1 the flow, 2..5
// temperature, pressure, wetness and specific enthalpy at its heat node.
struct StreamValueRecord {
    QString Code;  // row 0: the stream's name; else the kind code ("" = no row)
    ItemValueTexts Texts;
    WinColor Colour = 0;
    // The numbers behind the texts (the missing-value marker where none).
    double MeasuredValue = 0;
    double CalculatedValue = 0;
};
inline constexpr int kStreamValueRows = 6;
using StreamValueRecords = QList<StreamValueRecord>;

// How many of the four View values kinds are checked, and the last of them
// (1 flows, 2 temperatures, 3 pressures, 4 wetnesses); -1 and -1 with All
// (brief).
int CountValueKinds(const FlowsheetView& view, int& which);

// The records of the stream in `model` (the solved copy while results are
// shown); empty unless values are shown and the task holds results. The
// title is blue, red for a suspected gross error of a stream that stands at
// no heat node.
StreamValueRecords BuildStreamValueRecords(const FlowsheetView& view, const TaskModel& model, int stream,
                                           bool grossError);

// The lines of the stream's value box: a temporary box (values shown only
// under the pointer) has the type and "measured  >>calculated" per row; one
// kind checked gives the measured value with " R:" and " D:" rows; two or
// more kinds and All (brief) give every calculated value. While a component
// is tracked the box shows its flow. Row 0 column 0 holds the kind code of
// the flow row (or "C"): it only marks the table as not empty.
ValueTable BuildStreamValueLines(const FlowsheetView& view, const TaskModel& model, int stream, bool grossError);

// The tracked component's flow in the stream and its share, from the flows
// of the last redraw.
ValueTable BuildComponentLine(const FlowsheetView& view, const TaskModel& model, int stream);

// The texts of a node's imbalance record (15 texts, text 0 the kind 0..3):
// the node's name with the kind's title, then up to six labelled values.
// Empty when the record is empty or has no labelled value.
ValueTable BuildNodeValueTable(const QString& nodeName, const QStringList& record);

// The node's table while values are shown, from the node's imbalance record
// of the history (asked through the flowsheet's queries); empty when the
// node shows none.
ValueTable BuildNodeValueLines(const FlowsheetView& view, int node);

}  // namespace voran
