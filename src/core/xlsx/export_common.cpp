/*
 * Fills the heading texts shared by the exports, settles the folder they are written to and hands
 * a finished file to an opener. BuildExportHeading reads the global task and user state afresh at
 * each call. OpenExportedFile uses the opener installed through SetExportOpener, else the desktop.
 */
#include "core/xlsx/export_common.h"

#include "core/xlsx/excel_sheets.h"

#include "core/config/app_state.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/platform/desktop_open.h"

#include <QDateTime>

namespace voran {

namespace {

ExportOpener& customOpener()
{
    // A function-local static is built at the first call and starts empty, which OpenExportedFile
    // takes as no opener installed.
    static ExportOpener opener;
    return opener;
}

}  // namespace

ExportHeading BuildExportHeading()
{
    ExportHeading heading;
    heading.program = GetProgramCaption(true);
    // The balance interval is left out: the export is no balance report.
    heading.task = GetFormCaption(true, false);
    if (gTaskFile.Name.isEmpty())
        heading.task.clear();
    const QString user = gUser.FullName.trimmed().isEmpty() ? gUser.Id : gUser.FullName.trimmed();
    if (!gUser.Id.isEmpty())
        heading.user = GetText(1334) + QStringLiteral(": ") + user;
    heading.date = GetText(1333) + QStringLiteral(":  ") +
                   QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return heading;
}

QString ExportFolder()
{
    QString folder = gPrintJob.Folder;
    if (folder.trimmed().isEmpty())
        folder = gFolders.UserPrint.isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
    if (folder.trimmed().isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void OpenExportedFile(const QString& path)
{
    if (gAppState.unattended())
        return;
    if (customOpener())
        customOpener()(path);
    else
        OpenWithDesktop(path);
}

ExportOpener SetExportOpener(ExportOpener opener)
{
    // The old opener is moved out before the new one is stored, so a caller can put it back later.
    ExportOpener previous = std::move(customOpener());
    customOpener() = std::move(opener);
    return previous;
}

QString WithoutTextMark(const QString& text)
{
    return text.startsWith(QLatin1Char('\'')) ? text.mid(1) : text;
}

}  // namespace voran
