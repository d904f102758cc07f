#pragma once
// The tags under which an export target receives the task's results when a
// variable has no export tag of its own: the target's code of the variable's
// kind joined with the variable's name, behind the task's export prefix, and
// the code of the value type (measured, reconciled, error) joined with that.

#include "core/task/task.h"
#include "sources/sources.h"

#include <QString>

namespace voran {

// Value types of an exported value, in the order of the target's codes
// MSRD, CALC and ERR.
enum ExportValueColumn : int { kExportMeasured = 0, kExportReconciled = 1, kExportError = 2 };

// The generated tag of a variable: kinds S (the stream's quantity decides the
// code), MF, HF, M, C (index the stream, subIndex the component), T, P, X,
// EPS, V, HTC, Q, RE (index the reactor's node, subIndex the position of the
// reaction there) and QMIN (the task's QMIN tag). Empty when the target has
// no code for the kind or the variable no name; any other kind beeps and
// gives an empty text.
QString GetTargetTagText(Kind kind, int index, int subIndex, const ExportTargetRow& target);

// The trimmed tag joined with the target's code of a value type; empty when
// the tag or the code is empty.
QString GetTargetColumnText(const QString& tag, const ExportTargetRow& target, int column);

}  // namespace voran
