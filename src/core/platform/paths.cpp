/*
 * Builds path texts and finds existing files whose stored spelling may differ in letter case. The
 * text functions first pass their input through fromStored, so that the rest deals with "/" alone.
 * Folder texts end with a slash, which lets join and resolve append a name directly. Only resolve
 * and the two checks built on it look at the disk for a given path.
 */
#include "core/platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace voran::paths {

QString executableFolder()
{
    QString dir;
    // applicationDirPath needs an application object; before one exists, the link of the running
    // process leads to the executable's folder.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return withSlash(dir);
}

QString programRoot()
{
    const QString home = qEnvironmentVariable("VORAN_HOME");
    // A value of blanks counts as not set. A relative one is taken from the current directory at
    // the time of the call.
    if (!home.trimmed().isEmpty())
        return withSlash(QDir::cleanPath(QDir(home.trimmed()).absolutePath()));
    return executableFolder();
}

QString fromStored(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString withSlash(const QString& folder)
{
    QString f = fromStored(folder);
    // An empty folder must not turn into "/", which would be the root.
    if (f.isEmpty())
        return f;
    while (f.size() > 1 && f.endsWith(QLatin1String("//")))
        f.chop(1);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return fromStored(name);
    // Leading slashes are dropped so that the name always lands below the folder: "DATA" and
    // "/X.TXT" give "DATA/X.TXT".
    QString n = fromStored(name);
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return withSlash(folder) + n;
}

QString join(const QString& folder, const QString& a, const QString& b)
{
    return join(join(folder, a), b);
}

QString folderOf(const QString& path)
{
    const QString p = fromStored(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : p.left(slash + 1);
}

QString fileName(const QString& path)
{
    const QString p = fromStored(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString baseName(const QString& path)
{
    const QString n = fileName(path);
    // The dot is searched in the file name alone, so one in a folder name does not count:
    // "A.B/README" keeps "README".
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? n : n.left(dot);
}

QString extension(const QString& path)
{
    const QString n = fileName(path);
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : n.mid(dot);
}

namespace {

// The entry of `folder` named `name` without regard to case, or empty.
QString findInFolder(const QString& folder, const QString& name)
{
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Hidden and system entries are listed too, so that names starting with a dot can be found.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

}  // namespace

QString resolve(const QString& path)
{
    const QString p = fromStored(path);
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;
    const bool trailing = p.endsWith(QLatin1Char('/'));
    QString trimmed = p;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString parent = folderOf(trimmed);
    const QString name = fileName(trimmed);
    if (name.isEmpty())
        return p;
    // Missing parents are resolved first, level by level, until one exists or the path has no
    // folder part left.
    QString realParent = parent;
    if (!parent.isEmpty() && parent != QLatin1String("/") && !QFileInfo::exists(parent))
        realParent = withSlash(resolve(parent));
    const QString found = findInFolder(realParent, name);
    // When the last name has no match, the path comes back as it was given, even if its folder was
    // found in another spelling.
    if (found.isEmpty())
        return p;
    return realParent + found + (trailing ? QStringLiteral("/") : QString());
}

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(resolve(path));
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(resolve(path)).isDir();
}

QString databaseFile(const QString& mdbName)
{
    const QString p = fromStored(mdbName);
    if (p.endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive))
        return p.left(p.size() - 4) + QStringLiteral(".DB");
    return p;
}

QString workbookFile(const QString& xlsName)
{
    const QString p = fromStored(xlsName);
    if (p.endsWith(QLatin1String(".XLS"), Qt::CaseInsensitive))
        return p.left(p.size() - 4) + QStringLiteral(".xlsx");
    if (p.endsWith(QLatin1String(".XLT"), Qt::CaseInsensitive))
        return p.left(p.size() - 4) + QStringLiteral(".xltx");
    return p;
}

}  // namespace voran::paths
