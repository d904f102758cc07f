#pragma once
// The folder browser: picks a folder of the file system.

#include <QString>

class QWidget;

namespace voran {

// The browser's title: language text 1546, and with a current folder, in
// parentheses, text 1549, " - " and that folder.
QString FolderBrowserTitle(const QString& currentFolder);

// Shows the browser over the owner window, starting in the current folder.
// True and the chosen folder (ending with "/") when a folder was chosen;
// false when the browser was cancelled.
bool BrowseForFolder(QWidget* owner, const QString& currentFolder, QString& chosenFolder);

}  // namespace voran
