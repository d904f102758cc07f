#pragma once
// Services whose subsystem is not built yet answer through this: one clear
// line in the current run log (or the day's program log, or standard error
// when no log folder is known yet), never a pretended success.

#include <QString>

namespace voran {

// Writes "<service> is not available in this build." as one run-log line.
void ReportNotYetAvailable(const QString& service);
// The same line, written once per run log (for services asked again and
// again during one calculation).
void ReportNotYetAvailableOnce(const QString& service);
// The sentence itself: "<service> is not available in this build."
QString NotYetAvailableText(const QString& service);
// Says the sentence in an information box with the title: a command whose
// window is missing tells the user so.
void ShowNotYetAvailable(const QString& service, const QString& title);

}  // namespace voran
