#include "core/messages/error_report.h"

#include "core/appinfo/program_identity.h"
#include "core/config/app_state.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/run_log.h"
#include "core/platform/paths.h"
#include "core/util/echoed_text.h"

#include <QSet>
#include <QTemporaryFile>

#include <cstdio>

namespace voran {

QString gErrorCaption = QStringLiteral("Error...");
QString gInfoCaption = QStringLiteral("Info...");
QString gLastErrorTitle;
QString gLastErrorText;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTwoBlanks = QStringLiteral("  ");

QString ownTitle(const QString& title)
{
    return title.isEmpty() ? ApplicationTitle() : title;
}
}  // namespace

QString ApplicationTitle()
{
    return gAppTitle;
}

void AppendReportToRunLog(const QString& entry)
{
    if (!gRunFiles.RunLog.trimmed().isEmpty()) {
        AppendToLog(QString(), entry);
        return;
    }
    if (gFolders.Logbook.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(ShownControlCharacters(entry)));
        return;
    }
    const QString fallback =
        gFolders.Logbook + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_VORAN.LOG");
    QDir().mkpath(gFolders.Logbook);
    AppendToLog(fallback, entry);
}

void AppendReportToRunLogOnce(const QString& entry)
{
    static QSet<QString> written;
    const QString key = gRunFiles.RunLog + QLatin1Char('\n') + entry;
    if (written.contains(key))
        return;
    written.insert(key);
    AppendReportToRunLog(entry);
}

QString ErrorReportText(const QString& procedure, const QString& extra, const ErrorInfo& error)
{
    QString number = QStringLiteral("Number: ");
    QString description = QStringLiteral("Description: ");
    QString proc = QStringLiteral("Procedure: ");
    if (gAppState.TextsLoaded) {
        number = GetText(806) + kTwoBlanks;
        description = GetText(807) + kTwoBlanks;
        proc = GetText(805) + kTwoBlanks;
    }
    QString text = number + QString::number(error.number) + kCrLf + kCrLf + description + error.description + kCrLf
        + kCrLf + proc + procedure;
    if (!extra.trimmed().isEmpty())
        text += kCrLf + kCrLf + extra;
    return text;
}

void ReportError(const QString& procedure, const QString& extra, const ErrorInfo& error)
{
    messages().setBusy(false);
    const QString text = ErrorReportText(procedure, extra, error);
    if (gAppState.unattended()) {
        AppendReportToRunLog(text);
        return;
    }
    const QString title = gAppState.TextsLoaded ? GetText(804) : QStringLiteral("Error message: ");
    Beep();
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, title);
}

void ShowError(const QString& message, const QString& title)
{
    if (gAppState.unattended()) {
        AppendReportToRunLog(message);
        return;
    }
    Beep();
    MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation, ownTitle(title));
}

void ShowInfo(const QString& message, const QString& title)
{
    if (gAppState.unattended()) {
        AppendReportToRunLog(message);
        return;
    }
    MsgBox(message, MsgButtons::Ok, MsgIcon::Information, ownTitle(title));
}

void ShowRuntimeError(const QString& procedure, const ErrorInfo& error)
{
    const QString text = GetText(805) + kTwoBlanks + procedure + kCrLf + kCrLf + GetText(806) + kTwoBlanks
        + QString::number(error.number) + kCrLf + GetText(807) + kTwoBlanks + error.description + kCrLf + kCrLf
        + kCrLf + GetText(1507);
    ShowError(text, GetFormCaption(false, false));
}

void ReportServerError(const ServerErrorSource* server, const QString& procedure, const QString& extra,
                       const ErrorInfo& error)
{
    if (!server) {
        if (gAppState.unattended())
            AppendReportToRunLog(procedure + QStringLiteral(": ") + extra);
        else
            ReportError(procedure, extra, error);
        return;
    }
    messages().setBusy(false);
    QString text = GetText(806) + kTwoBlanks + QString::number(server->lastServerError()) + kCrLf + kCrLf
        + GetText(807) + kTwoBlanks + server->lastServerErrorText() + kCrLf + kCrLf + GetText(805) + kTwoBlanks
        + procedure;
    if (!extra.trimmed().isEmpty())
        text += kCrLf + kCrLf + extra;
    if (gAppState.unattended()) {
        AppendReportToRunLog(text);
        return;
    }
    Beep();
    MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, GetText(804));
}

bool AdresarJeReadOnly(const QString& folder)
{
    const QString dir = paths::withSlash(paths::fromStored(folder));
    QString probe;
    for (int n = 0; n <= 999 && probe.isEmpty(); ++n) {
        const QString name = dir + QStringLiteral("WT.%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            probe = name;
    }
    bool created = false;
    if (!probe.isEmpty()) {
        QFile f(probe);
        created = f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (created) {
            f.close();
            QFile::remove(probe);
        }
    } else {
        // Every test name is taken: a temporary file of our own tells the same.
        QTemporaryFile f(dir + QStringLiteral("WT.XXXXXX"));
        created = f.open();
    }
    if (created)
        return false;
    gLastErrorTitle = QStringLiteral("[AdresarJeReadOnly]     ") + gErrorCaption;
    gLastErrorText = GetText(1512) + kCrLf + QStringLiteral("     '") + folder + QStringLiteral("' ") + kCrLf
        + GetText(1513) + kCrLf + QStringLiteral("     '") + gUser.Id + QStringLiteral("' ") + GetText(1514);
    ShowError(gLastErrorText, gLastErrorTitle);
    return true;
}

}  // namespace voran
