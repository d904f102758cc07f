#include "reports/report_log.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <QDir>
#include <QRegularExpression>

namespace voran {

QStringList gReportFindings;

namespace {

const QString kLogDate = QStringLiteral("dd.MM.yyyy");

QString reportingHeading()
{
    return gAppState.LibraryMode ? QStringLiteral("Info on reporting") : GetText(1942);
}

}  // namespace

void AddReportLogLines(const QStringList& lines)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : lines)
        gReportFindings << line.split(breaks);
}

void ShowReportMessage(const QString& text, bool unattended)
{
    if (text.isEmpty())
        return;
    if (!unattended && !gAppState.unattended())
        MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation);
    AddReportLogLines({text, QString()});
}

QString StartReportLog(const QDate& day, const QString& name)
{
    const QString file = day.toString(QStringLiteral("yyyyMMdd")) +
                         (name.isEmpty() ? QString() : QLatin1Char('_') + name) + QStringLiteral(".LOG");
    QDir().mkpath(gFolders.Logbook);
    const QString path = QDir(gFolders.Logbook).filePath(file);
    gRunFiles.RunLog = path;
    AppendToLog(path, QString(65, QLatin1Char('*')));
    WriteErrorsWarnings(path, false, reportingHeading());
    return path;
}

QString WriteReportRunLog(const ReportLogRequest& request)
{
    QString path;
    if (request.UnattendedReport) {
        path = StartReportLog(QDate::currentDate(), QStringLiteral("REPORT"));
    } else {
        path = gRunFiles.InteractiveLog;
        gRunFiles.RunLog = path;
        WriteErrorsWarnings(path, true, QString());
    }
    QStringList lines;
    if (!request.UnattendedReport)
        lines << reportingHeading() << QString();
    lines << GetText(279) + QStringLiteral(": ") + request.StartDay.toString(kLogDate)
          << GetText(280) + QStringLiteral(": ") + request.EndDay.toString(kLogDate) << QString();
    lines << GetText(1943) << request.Templates << QString();
    lines << GetText(455);
    if (gReportFindings.isEmpty())
        lines << GetText(1399);
    else
        lines << gReportFindings;
    lines << QString();
    lines << GetText(1247) + QStringLiteral(": ") + FormatDateTimeText(NowDateTime(), true);
    AppendToLog(path, lines);
    // A scheduled run never waits for a window.
    if (request.ShowLog && !gAppState.unattended() && runLogServices().browseTextFile)
        runLogServices().browseTextFile(path);
    return path;
}

}  // namespace voran
