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

// The form name under which the shared dialogs register the browser.
inline constexpr const char* kFolderBrowserForm = "dlgBrowseFolder";
// The browser as a window asks for it, through the message service: the
// start folder travels in gTaskFile.Folder, whose contents are restored
// afterwards. True and the chosen folder (ending with "/") when one was
// chosen.
bool RequestFolder(const QString& startFolder, QString& chosenFolder);
// The registered form: browses from gTaskFile.Folder and answers there, with
// gTaskFile.DialogResult (and gCancelled when nothing was chosen).
void ShowFolderBrowserForm();

}  // namespace voran
