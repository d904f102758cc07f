/*
 * Makes the report of the loaded task from a template that lies beside the task file.
 * CreateTaskReport leads the way: CreateTaskReportTemplate converts an old book and makes sure a
 * template exists, then a one-day unattended batch run fills it. During such a run
 * TaskCodeCellContext supplies the head texts. The task is read from the globals gTask and
 * gTaskFile; without a task name the paths are empty and no report is made.
 */
#include "reports/report_templates.h"

#include "core/core.h"
#include "reports/books/book_files.h"
#include "reports/books/template_books.h"
#include "reports/run/batch_reports.h"
#include "reports/run/book_recalculation.h"
#include "reports/run/report_run.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace voran {

namespace {

const QString kTaskTemplateSheet = QStringLiteral("REPORT");
// Lands in B3 of a new template, where the report run looks for exactly this text before it
// refreshes A1 to A3.
const QString kBalanceIntervalCode = QStringLiteral("#D:BTS");

bool hasBalanceEnd()
{
    return !gTask.BalanceEnd.trimmed().isEmpty();
}

// An older book <task>.xls becomes <task>.xlsx; the old file goes once the
// new one exists. Without a spreadsheet program both stay as they are. The
// program is looked for (along the whole search path) only where there is
// an old book to convert: every run the user starts comes here.
void upgradeTaskBook()
{
    const QString book = TaskReportBookPath();
    const QString old = gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".xls");
    if (book.isEmpty() || QFileInfo::exists(book) || !QFileInfo::exists(old))
        return;
    const QString program = SpreadsheetProgram();
    if (program.isEmpty())
        return;
    QProcess process;
    process.start(program, {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                            QStringLiteral("xlsx"), QStringLiteral("--outdir"), gTaskFile.Folder, old});
    // Blocks the caller for up to 120000 ms, two minutes.
    if (!process.waitForFinished(120000))
        process.kill();
    // The new file decides, not the exit code: the old book stays when the conversion produced
    // nothing.
    if (QFileInfo::exists(book))
        QFile::remove(old);
}

}  // namespace

QString TaskReportTemplatePath()
{
    return gTaskFile.Name.isEmpty() ? QString() : gTaskFile.Folder + gTaskFile.Name + kTemplateExtension;
}

QString TaskReportBookPath()
{
    return gTaskFile.Name.isEmpty() ? QString() : gTaskFile.Folder + gTaskFile.Name + kBookExtension;
}

CodeCellContext TaskCodeCellContext()
{
    CodeCellContext context;
    context.TaskFolder = gTaskFile.Folder;
    context.TaskName = gTaskFile.Name;
    context.HeadProgramCaption = GetProgramCaption();
    context.HeadTaskCaption = GetFormCaption(true, false);
    context.HeadBalanceLabel = hasBalanceEnd() ? GetText(482) : QString();
    return context;
}

bool CreateTaskReportTemplate()
{
    const QString path = TaskReportTemplatePath();
    if (path.isEmpty())
        return false;
    upgradeTaskBook();
    // An existing template is left as it is; only the conversion above is tried again.
    if (QFileInfo::exists(path))
        return true;
    XlsxSheet sheet {kTaskTemplateSheet, {{GetProgramCaption()}, {GetFormCaption(true, false)}}};
    if (hasBalanceEnd())
        sheet.rows.append(QVariantList {GetText(482) + QStringLiteral(": "), kBalanceIntervalCode});
    return CreateTemplateWorkbook(path, {sheet});
}

// The day on which the balance period starts, or today when that start is blank or unreadable.
QDate TaskReportDay()
{
    const QString start = BalancePeriodStart();
    bool ok = false;
    const double t = ParseDateTimeText(start, ok);
    const DateParts p = DatePartsOf(ok && !start.trimmed().isEmpty() ? t : NowDateTime());
    return QDate(p.year, p.month, p.day);
}

bool CreateTaskReport(std::vector<ReportCodeCell>& cells)
{
    if (!CreateTaskReportTemplate())
        return false;
    BatchReportRequest request;
    request.Names = {gTaskFile.Name};
    request.TemplatesFolder = gTaskFile.Folder;
    request.BooksFolder = gTaskFile.Folder;
    request.ClosingDay = TaskReportDay();
    request.Days = 1;
    request.AppendDate = false;
    const bool previous = gAppState.UnattendedReport;
    gAppState.UnattendedReport = true;
    const bool done = CreateReportsBatch(cells, request);
    // Restores the earlier value instead of false, so a caller that was already unattended stays
    // so.
    gAppState.UnattendedReport = previous;
    return done;
}

}  // namespace voran
