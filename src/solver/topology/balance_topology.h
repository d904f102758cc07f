#pragma once
// The balance topology pre-analysis: what a user should know about the
// structure of the task's mass balance before relying on it. It reads only
// the measured flows and tolerances of the material streams and reports
// recycle streams, nodes that only receive or only send, groups joined only
// by fixed streams that do not balance, and node groups (merged over the
// unmeasured streams) whose measured flows do not balance within their
// tolerances. The task is left as it was found.

#include <QString>
#include <QStringList>

namespace voran {

// The whole analysis. With writeReports the reports go to the run log at
// logPath (each report file appended to it when it holds a finding) or,
// with an empty logPath, stay as files of their own and are shown in
// interactive use. groups receives an empty element 0 and then the group
// text of every merged group of more than one node, in the order found.
void AnalyzeBalanceTopology(const QString& logPath, bool writeReports, QStringList& groups);

// The part up to the check of the fixed streams, for the solvability
// analysis: the fixed-stream report is appended to reportPath (each line
// after one blank) when it holds a finding, and then true is returned.
bool AnalyzeSolvabilityTopology(const QString& reportPath);

}  // namespace voran
