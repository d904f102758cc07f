#include "core/messages/run_log.h"

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/error_report.h"
#include "core/messages/kept_log_files.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"
#include "core/util/echoed_text.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTextStream>

namespace voran {

RunFileNames gRunFiles;
RunFileNames gRunFilesVariant;
RunFileNames gRunFilesLog;

RunLogServices& runLogServices()
{
    static RunLogServices services;
    return services;
}

namespace {

// Log files end their lines with CR LF: other programs on Windows machines
// read them.
const char* const kLineEnd = "\r\n";

void appendLines(const QString& path, const QStringList& lines)
{
    // One write per call: lines that another process appends to the same log
    // at the same time fall between blocks, never into a line.
    QByteArray block;
    for (const QString& line : lines) {
        block += line.toUtf8();
        block += kLineEnd;
    }
    AppendKeptBlock(path, block);
}

// A dd.mm.yyyy date, optionally followed from the twelfth character by a time.
bool readsAsDateTime(const QString& field)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})(?: (\\d{1,2})(?::\\d{2}){0,2})?$"));
    const auto m = form.match(field.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() && (m.captured(4).isEmpty() || m.captured(4).toInt() <= 24);
}

// True for a line with "[", then text, then ")" somewhere after it: a
// balance-interval line such as "[start; end)".
bool isIntervalLine(const QString& line)
{
    const int open = line.indexOf(u'[');
    const int close = line.lastIndexOf(u')');
    return open >= 0 && close > open + 1;
}

// The form of a run-log line in the warnings copy; nullopt: left out.
std::optional<QString> mirroredLine(const QString& line)
{
    if (isIntervalLine(line))
        return std::nullopt;
    if (line.trimmed().isEmpty())
        return QString();
    if (line.startsWith(QStringLiteral("...")))
        return line;
    QStringList fields = line.split(u':');
    for (QString& f : fields)
        f = f.trimmed();
    if (readsAsDateTime(fields.first()))
        return fields.last();
    if (fields.size() > 1 && readsAsDateTime(fields.last())) {
        fields.removeLast();
        fields.removeAll(QString());
        return fields.join(u':');
    }
    return line;
}

void mirrorToWarnings(const QString& written, const QStringList& lines)
{
    const QString copy = gRunFilesLog.Warnings;
    if (!gAppState.AutomaticMode || copy.isEmpty())
        return;
    if (written.toUpper() == copy.toUpper())
        return;
    if (paths::folderOf(written).toUpper() != paths::folderOf(copy).toUpper())
        return;
    if (written.toUpper().contains(QStringLiteral("_DEBUG.LOG")))
        return;
    QStringList mirrored;
    for (const QString& line : lines)
        if (auto m = mirroredLine(line))
            mirrored.append(*m);
    appendLines(copy, mirrored);
}

QString userAndTaskPrefix(bool withTask)
{
    QString prefix;
    if (!gUser.Id.isEmpty())
        prefix += gUser.Id + QStringLiteral("; ");
    if (withTask && !gTaskFile.Name.isEmpty())
        prefix += gTaskFile.Name + QStringLiteral("; ");
    return prefix;
}

}  // namespace

QString LogTimeStamp(const QDateTime& when)
{
    if (when.time() == QTime(0, 0))
        return when.date().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 24:00:00");
    return when.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

void SetResultFileNames(const QString& folder, const QString& task)
{
    RunFileNames& r = gRunFiles;
    const QString report = folder + QStringLiteral("REPORT");
    r.ClassReport = report + QStringLiteral(".CLS");
    r.GrossErrorReport = report + QStringLiteral(".GER");
    r.SolvabilityReport = report + QStringLiteral(".SLV");
    r.PropagationReport = report + QStringLiteral(".PRP");
    r.SensitivityReport = report + QStringLiteral(".SEN");
    if (!gFolders.UserRoot.isEmpty()) {
        QString userFolder = gFolders.UserRoot;
        if (!gUser.Id.isEmpty()) {
            userFolder = gFolders.UserRoot + gUser.Id + QLatin1Char('/');
            gFolders.User = userFolder;
        }
        r.ImbalanceReport = userFolder + QStringLiteral("REPORT.IMB");
        r.FixedReport = userFolder + QStringLiteral("REPORT.FIX");
        r.TopologyReport = userFolder + QStringLiteral("REPORT.TOP");
    } else {
        r.ImbalanceReport.clear();
        r.FixedReport.clear();
        r.TopologyReport.clear();
    }
    r.InteractiveLog = folder + QStringLiteral("VORAN.ERR");
    const bool named = !task.isEmpty();
    r.ResultListing = named ? folder + task + QStringLiteral(".RES") : QString();
    r.Warnings = named ? folder + task + QStringLiteral(".WRN") : QString();
    // The work file of the InSQL text store; never the task's comment file
    // (<task>.TXT).
    r.TaskText = named ? folder + task + QStringLiteral("_INSQL.TXT") : QString();

    gRunFilesVariant = r;
    gRunFilesVariant.ResultListing = named ? folder + task + QStringLiteral("@V.RES") : QString();
    gRunFilesVariant.Warnings = named ? folder + task + QStringLiteral("@V.WRN") : QString();
    gRunFilesVariant.TaskText = named ? folder + task + QStringLiteral("@V_INSQL.TXT") : QString();

    gRunFilesLog = r;
    for (QString* field : {&gRunFilesLog.ResultListing, &gRunFilesLog.Warnings, &gRunFilesLog.ClassReport,
                           &gRunFilesLog.GrossErrorReport, &gRunFilesLog.SolvabilityReport,
                           &gRunFilesLog.PropagationReport, &gRunFilesLog.SensitivityReport, &gRunFilesLog.TaskText})
        field->clear();
    if (!gFolders.Logbook.isEmpty() && named) {
        gRunFilesLog.GrossErrorReport = gFolders.Logbook + task + QStringLiteral(".GER");
        gRunFilesLog.Warnings = gFolders.Logbook + task + QStringLiteral(".WRN");
    }
}

namespace {

// The file name of a day's run log: "yyyymmdd_" + task + ".LOG". StartRunLog
// says in the log when the name had to be shortened.
QString runLogFileName(const QDate& date, const QString& task, bool* shortened)
{
    const QString head = date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_');
    const QString tail = QStringLiteral(".LOG");
    QString name = task;
    // A file name holds at most 255 bytes. A longer task name keeps its
    // beginning and gets a mark of the whole name, so that two long names
    // still have logs of their own.
    constexpr qsizetype kFileNameBytes = 255;
    const bool tooLong = (head + name + tail).toUtf8().size() > kFileNameBytes;
    if (tooLong) {
        const QString mark = QLatin1Char('~')
            + QString::fromLatin1(QCryptographicHash::hash(task.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
        while (!name.isEmpty() && (head + name + mark + tail).toUtf8().size() > kFileNameBytes)
            name.chop(std::max<qsizetype>(1, name.size() / 8));
        name += mark;
    }
    if (shortened)
        *shortened = tooLong;
    return head + name + tail;
}

// The date of the log started last, and the day a test has a run start on.
QDate gRunLogDate;
QDate gRunStartDay;

}  // namespace

void StartRunLog(const QDate& date, const QString& task)
{
    gRunLogDate = date;
    const QString name = task.isEmpty() ? gTaskFile.Name : task;
    bool shortened = false;
    gRunFiles.RunLog = gFolders.Logbook + runLogFileName(date, name, &shortened);
    QStringList lines {QString(80, u'-'), QString()};
    if (shortened)
        lines << QStringLiteral("The task name (%1 characters) is too long for the name of a run log: this log "
                                "has a shortened name.")
                     .arg(name.size());
    AppendToLog(gRunFiles.RunLog, lines);
}

QDate RunStartDay()
{
    return gRunStartDay.isValid() ? gRunStartDay : QDate::currentDate();
}

QDate RunLogDate()
{
    return gRunLogDate.isValid() ? gRunLogDate : RunStartDay();
}

void SetRunStartDay(const QDate& day)
{
    gRunStartDay = day;
}

void AppendToLog(const QString& path, const QStringList& lines)
{
    QString file = path.trimmed();
    if (file.isEmpty())
        file = gRunFiles.RunLog.trimmed();
    if (file.isEmpty())
        return;
    // A log shows what it quotes from files, never a control byte as itself.
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown.append(ShownControlCharacters(line));
    appendLines(file, shown);
    mirrorToWarnings(file, shown);
}

void AppendLinesToFile(const QString& path, const QStringList& lines)
{
    if (!path.trimmed().isEmpty())
        appendLines(path.trimmed(), lines);
}

bool AppendFileToLog(const QString& log, const QString& source, const QString& prefix)
{
    const QString logPath = log.trimmed();
    const QString sourcePath = source.trimmed();
    if (logPath.isEmpty() || sourcePath.isEmpty())
        return true;
    QFile logFile(logPath);
    if (!logFile.open(QIODevice::ReadOnly))
        return false;
    QString last;
    while (!logFile.atEnd())
        last = QString::fromUtf8(logFile.readLine());
    logFile.close();
    if (!last.trimmed().isEmpty())
        AppendToLog(logPath, QString());
    QFile src(sourcePath);
    if (!src.open(QIODevice::ReadOnly))
        return true;
    while (!src.atEnd()) {
        QString line = QString::fromUtf8(src.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        AppendToLog(logPath, prefix + line);
    }
    return true;
}

void LogRunResult(int code, const QString& text)
{
    if (code == 0)
        return;
    QString line;
    if (code < 0) {
        line = QStringLiteral("Error #") + QString::number(code);
    } else {
        const auto& errorText = runLogServices().runErrorText;
        line = errorText ? errorText(code) : QString();
        if (line.isEmpty())
            line = text;
        if (line.isEmpty())
            line = QStringLiteral("Error #") + QString::number(code);
    }
    AppendToLog(QString(), line);
}

bool StartTitledBatchFile(const QString& path, const QString& heading)
{
    if (!gAppState.AutomaticMode || path.trimmed().isEmpty())
        return false;
    QFile f(path.trimmed());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.close();
    QStringList lines;
    if (runLogServices().listingTitle)
        lines += runLogServices().listingTitle();
    if (runLogServices().balanceHeader)
        lines += runLogServices().balanceHeader();
    lines << heading << QString(heading.size(), u'=') << QString();
    appendLines(path.trimmed(), lines);
    return true;
}

void StartBatchWarningsFile(const QString& path)
{
    StartTitledBatchFile(path, GetText(455).toUpper());
}

QString DebugLogPath(const QDate& day)
{
    return gFolders.Logbook + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_DEBUG.LOG");
}

void WriteDebugLog(const QStringList& lines)
{
    if (gCfg.Debug == 0)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QString prefix = LogTimeStamp(now) + QStringLiteral("; ") + userAndTaskPrefix(true);
    QStringList out;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            out.append(prefix + line);
    if (!out.isEmpty())
        AppendToLog(DebugLogPath(now.date()), out);
}

void WriteDebugLog2(const QStringList& lines)
{
    if (gCfg.Debug != 0) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString prefix = LogTimeStamp(now) + QStringLiteral("; ") + userAndTaskPrefix(false) + QStringLiteral("debug: ");
        QStringList out;
        for (const QString& line : lines)
            if (!line.trimmed().isEmpty())
                out.append(prefix + line);
        const QString path = DebugLogPath(now.date());
        AppendToLog(path, out);
        Beep();
        if (runLogServices().browseTextFile)
            runLogServices().browseTextFile(path);
        return;
    }
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    if (!text.isEmpty())
        ShowError(text, QString());
}

}  // namespace voran
