#include "ui/main/dialogs/folder_browser.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "ui/main/form_base.h"

#include <QApplication>
#include <QFileDialog>
#include <QShortcut>

namespace voran {

namespace {

constexpr int kHelpContext = 185;

}  // namespace

QString FolderBrowserTitle(const QString& currentFolder)
{
    QString title = GetText(1546);
    // A window caption has one line: the current folder follows after a blank.
    if (!currentFolder.trimmed().isEmpty())
        title += QStringLiteral(" (") + GetText(1549) + QStringLiteral(" - ") + currentFolder + u')';
    return title;
}

bool BrowseForFolder(QWidget* owner, const QString& currentFolder, QString& chosenFolder)
{
    QFileDialog dialog(owner, FolderBrowserTitle(currentFolder), paths::fromStored(currentFolder.trimmed()));
    dialog.setObjectName(QStringLiteral("dlgBrowseFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The toolkit's dialog is no form of ours: F1 opens its page all the same.
    SetHelpContextId(&dialog, kHelpContext);
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &dialog), &QShortcut::activated, &dialog,
                     [&dialog] { ShowFormHelp(&dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return false;
    chosenFolder = paths::withSlash(folder);
    return true;
}

bool RequestFolder(const QString& startFolder, QString& chosenFolder)
{
    const TaskFileSpec kept = gTaskFile;
    gTaskFile.Folder = startFolder;
    gTaskFile.DialogResult = false;
    const bool shown = messages().showModal(QLatin1String(kFolderBrowserForm));
    const bool chosen = shown && gTaskFile.DialogResult && !gTaskFile.Folder.trimmed().isEmpty();
    if (chosen)
        chosenFolder = paths::withSlash(gTaskFile.Folder.trimmed());
    gTaskFile = kept;
    return chosen;
}

void ShowFolderBrowserForm()
{
    QString chosen;
    gTaskFile.DialogResult = BrowseForFolder(QApplication::activeWindow(), gTaskFile.Folder, chosen);
    if (gTaskFile.DialogResult)
        gTaskFile.Folder = chosen;
    gCancelled = !gTaskFile.DialogResult;
}

}  // namespace voran
