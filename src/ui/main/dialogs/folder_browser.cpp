#include "ui/main/dialogs/folder_browser.h"

#include "core/messages/language_texts.h"
#include "core/platform/paths.h"

#include <QFileDialog>

namespace voran {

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return false;
    chosenFolder = paths::withSlash(folder);
    return true;
}

}  // namespace voran
