#include "core/platform/desktop_open.h"

#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/task_dialogs.h"
#include "core/platform/platform_services.h"
#include "core/platform/spreadsheet_program.h"

#include <QFile>
#include <QFileInfo>

namespace voran {

namespace {

bool isAddress(const QString& target)
{
    return target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:"));
}

// A file whose first bytes hold no zero byte reads as text.
bool isTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !file.read(4096).contains('\0');
}

}  // namespace

bool OpenWithDesktop(const QString& target)
{
    messages().setBusy(true);
    bool opened = ShellOpenDocument(target);
    // A desktop without a program for workbooks leaves them to the spreadsheet program.
    if (!opened && !isAddress(target) && IsSpreadsheetFile(target))
        opened = OpenInSpreadsheetProgram(target);
    messages().setBusy(false);
    if (opened)
        return true;
    const QString shown = isAddress(target) ? target : QFileInfo(target).absoluteFilePath();
    const QString text = GetText(9523) + QStringLiteral("\n'") + shown + QLatin1Char('\'');
    if (isAddress(target) || !isTextFile(target)) {
        MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (MsgBox(text + QStringLiteral("\n\n") + GetText(9524), MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes)
        BrowseTextFile(shown);
    return false;
}

}  // namespace voran
