/*
 * Runs report templates unattended for a period of whole days, from opening to closing day, and
 * writes the log of the run. The findings are a shared list, so they are emptied before the run
 * and again once the log is written.
 */
#include "reports/run/batch_reports.h"

#include "core/config/config.h"
#include "reports/books/book_files.h"
#include "reports/report_log.h"
#include "reports/run/report_run.h"

namespace voran {

// Both ends count as days of the period: closing on 31 March with 7 days opens on 25 March, and
// with 0 days on 1 March.
QDate BatchOpeningDay(const QDate& closingDay, int days)
{
    return days != 0 ? closingDay.addDays(1 - days) : QDate(closingDay.year(), closingDay.month(), 1);
}

bool CreateReportsBatch(std::vector<ReportCodeCell>& cells, const BatchReportRequest& request, QStringList* findings)
{
    gReportFindings.clear();
    ReportRequest run;
    run.TemplatesFolder = request.TemplatesFolder;
    run.BooksFolder = request.BooksFolder;
    run.Names = request.Names.isEmpty() ? ListBatchTemplates(request.TemplatesFolder) : request.Names;
    // A name given with the template extension names the same template.
    for (QString& name : run.Names)
        if (name.endsWith(kTemplateExtension, Qt::CaseInsensitive))
            name.chop(kTemplateExtension.size());
    if (run.Names.isEmpty())
        return false;
    run.Unattended = true;
    run.AppendDate = request.AppendDate;
    const QDate opening = BatchOpeningDay(request.ClosingDay, request.Days);
    const ReportRunResult result = GenerateReports(cells, run, QDateTime(opening, QTime(0, 0), Qt::UTC),
                                                   QDateTime(request.ClosingDay, QTime(0, 0), Qt::UTC));
    ReportLogRequest log;
    log.StartDay = opening;
    log.EndDay = request.ClosingDay;
    // Opened runs parallel to run.Names, so the names must keep their order and number after the
    // run.
    for (qsizetype k = 0; k < run.Names.size(); ++k)
        if (result.Opened[size_t(k)])
            log.Templates << run.Names[k];
    log.UnattendedReport = true;
    // The copy must be taken before the list is cleared below.
    if (findings)
        *findings = gReportFindings;
    WriteReportRunLog(log);
    gReportFindings.clear();
    return result.EveryBookSaved();
}

}  // namespace voran
