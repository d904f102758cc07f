#pragma once
// The run-log lines of a failed calculation inside a run: the context that
// the equation builders and the property routines keep in gCalcError, the
// error text and the state of the failing property call.

#include <QString>

namespace voran {

// Writes the context of the failure into the log (nothing while the context
// is silent, without an object kind or error code, or when failed is false)
// and clears the error code, so an enclosing routine does not log it again.
void LogCalcError(const QString& logPath, bool failed);
// A continuation line under the last calculation error line.
void LogIterationText(const QString& logPath, const QString& text);

}  // namespace voran
