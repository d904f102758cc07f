#pragma once
// The report log: the lines a report run collects (its findings) and the log
// that every run ends with: the period, the templates and these lines. Runs
// of Creating report and of batch mode AR write the day's report log
// LOGBOOK/<yyyymmdd>_REPORT.LOG; other runs rewrite the interactive run log.

#include <QDate>
#include <QString>
#include <QStringList>

namespace voran {

// The message lines of the report run under way; callers empty it before a run.
extern QStringList gReportFindings;

// Appends lines to the findings; a line holding line breaks becomes several.
void AddReportLogLines(const QStringList& lines);

// A message of the report engine: shown in a box unless the run is
// unattended, and in every run added to the findings with an empty line.
void ShowReportMessage(const QString& text, bool unattended);

// Starts the day's log LOGBOOK/<yyyymmdd>_<name>.LOG (without "_" and name for
// an empty name) as the current run log: a line of 65 "*" and the
// errors-and-warnings block under the reporting heading. Returns its path.
QString StartReportLog(const QDate& day, const QString& name);

// What the report log of a run lists.
struct ReportLogRequest {
    QDate StartDay;
    QDate EndDay;
    QStringList Templates;  // the templates the run opened
    bool UnattendedReport = false;  // the day's report log (Creating report, AR)
    bool ShowLog = false;           // an unattended run outside automatic mode shows its log
};
// Writes the log and returns its path.
QString WriteReportRunLog(const ReportLogRequest& request);

}  // namespace voran
