/*
 * Wraps the operating system's services for the rest of the program: processes, documents, files,
 * folders, user and locale. Documents and addresses go through openWithDesktop, which prefers the
 * function that the desktop layer has put into the shared DesktopServices object and otherwise
 * starts xdg-open. External programs run detached after a search of /proc for a copy already
 * running. Failures come back as false, a message or a beep, depending on the function.
 */
#include "core/platform/platform_services.h"

#include "core/appinfo/not_yet_available.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace voran {

namespace {

bool openWithDesktop(const QString& target)
{
    if (desktopServices().openTarget)
        return desktopServices().openTarget(target);
    // A successful start only says that xdg-open itself runs, so the check for a suitable program
    // has to come before it.
    return DesktopHasProgramFor(target) && QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

// The first line that the program writes; empty when it fails or takes too long.
QString firstLineOf(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // This is also false when the program could not be started. A program that takes more than 5
    // seconds is ended, with up to one more second for it to go.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

bool DesktopHasProgramFor(const QString& target)
{
    const QUrl url(target);
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Only a "file:" address counts as local here; a bare path has no scheme and gives true
    // without a query.
    if (!url.isLocalFile() || mime.isEmpty())
        return true;
    const QString type = firstLineOf(mime, {QStringLiteral("query"), QStringLiteral("filetype"), url.toLocalFile()});
    // An unknown type counts as openable, but a known type without a default program does not.
    return type.isEmpty() || !firstLineOf(mime, {QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}

DesktopServices& desktopServices()
{
    // One object for the whole process, handed out by reference so that the desktop layer can fill
    // it. Its functions start out empty, so each has to be tested before it is called.
    static DesktopServices services;
    return services;
}

void SleepMs(int milliseconds)
{
    // A negative number would turn into a huge unsigned wait.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void OpenFileByType(const QString& fileType, const QString& path)
{
    const QString type = fileType.trimmed().toUpper();
    bool started = false;
    // The file runs with its own folder as working directory, so it finds files stored beside it
    // by relative names.
    if (type == QLatin1String("BAT") || type == QLatin1String("EXE") || type == QLatin1String("SH"))
        started = QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
    else
        started = openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString());
    if (!started)
        Beep();
}

bool ShellOpenDocument(const QString& target)
{
    // Anything without "://" or "mailto:" is taken as a file path, made absolute and passed on as
    // a file address.
    const bool isAddress = target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:"));
    return openWithDesktop(isAddress ? target : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()).toString());
}

bool ShellOpenMail(const QString& address)
{
    return ShellOpenDocument(QStringLiteral("mailto:") + address);
}

void EditFileInNotepadAndWait(const QString& path)
{
    QString editor = qEnvironmentVariable("VISUAL");
    if (editor.isEmpty())
        editor = qEnvironmentVariable("EDITOR");
    if (editor.isEmpty())
        editor = QStringLiteral("xdg-open");
    // The editor setting may carry its own options; they are split, never
    // handed to a shell.
    QStringList program = QProcess::splitCommand(editor);
    // The first part is the program and the rest its options, with the file last: "vi -R" runs vi
    // with -R and the path.
    if (program.isEmpty())
        return;
    const QString name = program.takeFirst();
    QProcess p;
    p.start(name, program << path);
    // Blocks the calling thread without a time limit, but only for the process started here; an
    // editor that hands the file to another process and ends lets the call return early.
    p.waitForFinished(-1);
}

bool RunProcess(const QString& programPath, const QStringList& arguments)
{
    return QProcess::startDetached(programPath, arguments);
}

bool StartExternalProgram(const QString& windowCaption, const QString& programPath, const QStringList& arguments,
                          QString& message)
{
    message.clear();
    const QString head = GetText(1392) + QStringLiteral(" '") + programPath + QStringLiteral("' ");
    // The search for a running copy comes first, so its message wins even when the program file is
    // missing.
    if (IsProgramWindowOpen(windowCaption)) {
        message = head + GetText(1395) + QStringLiteral("\r\n") + GetText(1391);
        Beep();
        return false;
    }
    if (!QFileInfo(programPath).isFile()) {
        message = head + GetText(488) + QStringLiteral("\r\n") + GetText(1394);
        return false;
    }
    // A file that cannot be run is no success either; the system's reason
    // follows the program's name.
    QProcess process;
    process.setProgram(programPath);
    process.setArguments(arguments);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        message = head + QStringLiteral("- ") + process.errorString();
        return false;
    }
    return true;
}

bool StartExternalProgram(const QString& programPath, const QStringList& arguments, QString& message)
{
    return StartExternalProgram(QFileInfo(programPath).fileName(), programPath, arguments, message);
}

bool IsProgramWindowOpen(const QString& captionPart)
{
    const QString wanted = captionPart.trimmed().toUpper();
    // Every name contains the empty text, so without this test any other process would match.
    if (wanted.isEmpty())
        return false;
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QDir proc(QStringLiteral("/proc"));
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == own || !digits.match(pid).hasMatch())
            continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        QString name;
        if (comm.open(QIODevice::ReadOnly))
            name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // The process name is cut at 15 characters; the executable's file
        // name is not (it is readable for the user's own processes only).
        const QString exe = QFileInfo(QFile::symLinkTarget(proc.filePath(pid + QStringLiteral("/exe")))).fileName();
        // A part of the name is enough, so a short caption can match unrelated programs. An
        // executable link that cannot be read gives an empty name, which matches nothing.
        if (name.toUpper().contains(wanted) || exe.toUpper().contains(wanted))
            return true;
    }
    return false;
}

bool GetWindowsUserName(QString& name)
{
    // The account of the effective user comes before USER, which any parent process can set. On
    // failure name is left untouched.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) {
        name = QString::fromLocal8Bit(pw->pw_name);
        return true;
    }
    const QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        return false;
    name = user;
    return true;
}

QString GetListSeparator()
{
    // The numeric category of the locale as the environment names it now
    // (LC_ALL, LC_NUMERIC, LANG), so that a run started with another locale
    // follows it.
    QString numeric;
    // The first variable that is not empty decides, in the order of precedence that POSIX gives
    // them.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        numeric = qEnvironmentVariable(name);
        if (!numeric.isEmpty())
            break;
    }
    // The character set and modifier are cut off: "de_DE.UTF-8" becomes "de_DE", whose decimal
    // comma makes the separator ";".
    numeric = numeric.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QLocale locale = numeric.isEmpty() || numeric == QLatin1String("C") || numeric == QLatin1String("POSIX")
        ? QLocale::c()
        : QLocale(numeric);
    return locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
}

bool CopyFileApi(const QString& source, const QString& target, bool failIfExists)
{
    if (QFileInfo::exists(target)) {
        if (failIfExists)
            return false;
        // QFile::copy refuses to overwrite, so the old target has to go first; if it cannot be
        // removed, the copy fails and false is returned.
        QFile::remove(target);
    }
    return QFile::copy(source, target);
}

bool MakeFolderTree(const QString& path)
{
    return !path.trimmed().isEmpty() && QDir().mkpath(path.trimmed());
}

bool FolderExistsApi(const QString& path)
{
    return QFileInfo(path.trimmed()).isDir();
}

bool ProbeFolder(const QString& folder)
{
    QString path = folder.trimmed();
    // The size test keeps the root "/" from being cut down to an empty name.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return false;
    // Entering a folder needs search permission on it, which access() tests
    // without a chdir.
    return QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

bool IsValidFileName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // The end is tested on the untrimmed name, since trimming would hide a trailing blank; leading
    // blanks are accepted.
    if (trimmed.isEmpty() || name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32 || QStringLiteral("\"/\\:|<>*?").contains(c))
            return false;
    }
    // The pattern is anchored at both ends, so "con" is refused while "con.txt" and "console"
    // pass.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|clock\\$|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return !device.match(trimmed).hasMatch();
}

bool SetDefaultPrinter(const QString& printerName)
{
    if (printerName.trimmed().isEmpty())
        return false;
    // Without an installed printer function the request is reported and refused, not kept for
    // later.
    if (!desktopServices().selectPrinter) {
        ReportNotYetAvailable(QStringLiteral("The choice of a printer"));
        return false;
    }
    return desktopServices().selectPrinter(printerName.trimmed());
}

}  // namespace voran
