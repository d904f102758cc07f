#pragma once
// The yields of macronodes: each selected macronode (a yield group of the
// task) is one balance envelope. Its inputs are the material and stock
// streams that end inside it, its outputs those that start inside it; for
// the report period their measured and reconciled amounts come from the
// history through the report engine's variable cells, each input as a share
// of the total input and each output as a yield on it, and the difference
// of inputs and outputs. One sheet per macronode goes into a workbook whose
// name carries the closing day.

#include "reports/cells/value_placement.h"
#include "reports/yields/yield_groups.h"
#include "reports/yields/yield_tables.h"
#include "reports/yields/yield_values.h"
#include "reports/yields/yield_workbook.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace voran {

class StatusPanels;

// What the yields dialog asks for.
struct YieldRequest {
    QStringList names; // the macronodes of the dialog's list
    QList<bool> selected; // by list position
    // Exactly one selected: these nodes (upper case or not) replace its
    // definition; none: its own rows.
    QStringList nodes;
    YieldSwitches switches;
    QString booksFolder; // ends with "/"
};

// What a run needs beyond the request.
struct YieldServices {
    // The workbook name, asked with the proposal; nothing or empty ends the
    // run. Empty function: the proposal is taken.
    std::function<std::optional<QString>(const QString& proposal)> askName;
    // One amount of the history; empty: read through the variable cells.
    StreamAmountReader read;
    StatusPanels* status = nullptr;
    QDate today; // invalid: the computer's date
};

// The report period of an opening and a closing (a closing at 00:00 closes
// at 23:00 of that day).
ReportPeriod YieldPeriod(const QDateTime& opening, const QDateTime& closing);

// The macronodes of the request in list order, and the sorted union of
// their nodes (upper case).
QStringList SelectedMacronodes(const YieldRequest& request);
QStringList MacronodeNodes(const YieldRequest& request, const QString& macronode = QString());
// The material and stock streams of the task that end (inputs) and start
// (outputs) inside the nodes, in stream order.
void ListEnvelopeStreams(const QStringList& nodes, QStringList& inputs, QStringList& outputs);

// One amount of a stream from the loaded task's history, through one
// variable cell of the report engine; kNotAvailable when none is stored.
double ReadStreamAmount(const ReportPeriod& period, const QString& stream, const QString& code);

// The whole run; the path of the workbook written, empty when none was.
// Refused names, a request without streams and a workbook that cannot be
// written are shown as messages; an existing workbook of the chosen name is
// replaced only by a complete new one.
QString ComputeYields(
    const QDateTime& opening, const QDateTime& closing, const YieldRequest& request, const YieldServices& services);

} // namespace voran
