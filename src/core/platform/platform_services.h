#pragma once
// The operating-system services the program calls: waiting, opening a
// document with the program that suits its type, starting an external
// program, the login name, the list separator, file copy and folder trees,
// file-name checks and the default printer. No shell is involved: programs
// are started with an argument list. Opening documents and choosing the
// printer need the desktop (Qt Gui); the desktop layer installs them, and
// without it documents open through xdg-open and the printer choice says that
// it is not available.

#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// What the desktop layer installs.
struct DesktopServices {
    // Opens a file path or a web/mail address with its program; true when started.
    std::function<bool(const QString& target)> openTarget;
    // Makes a printer the default one of the program; false when it is unknown.
    std::function<bool(const QString& printerName)> selectPrinter;
    // The printer made the program's default; empty for the system's default.
    std::function<QString()> chosenPrinter;
};
DesktopServices& desktopServices();

void SleepMs(int milliseconds);

// Opens a file by its type: "BAT", "EXE" (and "SH") run the file itself, any
// other type opens the file with its program. A failure only beeps.
void OpenFileByType(const QString& fileType, const QString& path);
// Whether the desktop names a program for a local file (the default that
// xdg-mime gives for its type); true for addresses and where it cannot tell.
bool DesktopHasProgramFor(const QString& target);
// Opens a document or web address; true when it was handed to its program.
bool ShellOpenDocument(const QString& target);
bool ShellOpenMail(const QString& address);
// Opens the text file in the configured editor ($VISUAL, $EDITOR, else
// xdg-open) and waits until the editor ends.
void EditFileInNotepadAndWait(const QString& path);

// Starts an external program with its arguments and returns once it runs.
// False, with the message to show, when a program whose name holds
// `windowCaption` is running already (the signal sounds), when the program
// file is missing, or when it cannot be started. The three-argument form
// looks for the program file's own name.
bool StartExternalProgram(const QString& windowCaption, const QString& programPath, const QStringList& arguments,
                          QString& message);
bool StartExternalProgram(const QString& programPath, const QStringList& arguments, QString& message);
// True when a program other than this one runs whose name (its process name
// or the file name of its executable) holds the text, compared in upper
// case; false for an empty text.
bool IsProgramWindowOpen(const QString& captionPart);
// Starts the program and returns once it runs (no wait for it to end).
bool RunProcess(const QString& programPath, const QStringList& arguments);

// The login name of the process owner; false when it cannot be found.
bool GetWindowsUserName(QString& name);
// The list separator of the user's locale: ";" where the decimal separator is
// ",", else ",".
QString GetListSeparator();

bool CopyFileApi(const QString& source, const QString& target, bool failIfExists);
// Creates every missing folder of the path; true when all exist afterwards.
bool MakeFolderTree(const QString& path);
bool FolderExistsApi(const QString& path);
// True when the folder could be made the current directory: it exists and
// may be entered. Blanks around the name and a trailing separator (not that
// of the root) are ignored. The current directory is never changed.
bool ProbeFolder(const QString& folder);
// False for an empty name, one ending in a blank or ".", one with a control
// character or one of " / \ : | < > * ?, and for the reserved device names
// (con, prn, aux, clock$, nul, com1..9, lpt1..9; with an extension they count
// as valid).
bool IsValidFileName(const QString& name);

// Makes the printer the program's default printer; false (and one run-log
// line) when the printer choice is not available in this build.
bool SetDefaultPrinter(const QString& printerName);

}  // namespace voran
