#include "core/util/file_utils.h"

#include "core/platform/paths.h"
#include "core/platform/platform_services.h"
#include "core/platform/text_codec.h"
#include "core/util/number_text.h"
#include "core/util/split_text.h"
#include "core/util/text_basics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace voran {

namespace {

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Existing entries that the path names: the one entry it resolves to, or every
// entry of its folder matching a wildcard name.
QList<QFileInfo> entriesOf(const QString& path)
{
    QList<QFileInfo> found;
    const QString p = paths::fromStored(TrimBlanks(path));
    if (p.isEmpty())
        return found;
    const QString name = paths::fileName(p);
    if (!hasWildcard(name)) {
        const QFileInfo info(paths::resolve(p));
        if (info.exists())
            found.append(info);
        return found;
    }
    const QString folder = paths::folderOf(p);
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : paths::resolve(folder));
    const QFileInfoList all = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name);
    for (const QFileInfo& info : all) {
        if (FileNameMatches(info.fileName(), name))
            found.append(info);
    }
    return found;
}

bool isOrdinaryFile(const QFileInfo& info)
{
    return info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

bool hasAttributes(const QFileInfo& info, int attributes)
{
    const bool hidden = info.fileName().startsWith(QLatin1Char('.'));
    if (!info.isFile())
        return false;
    switch (attributes) {
    case AttrNormal:
    case AttrArchive:
        return !hidden;
    case AttrReadOnly:
        return !hidden && !(info.permissions() & QFileDevice::WriteUser);
    case AttrHidden:
        return hidden;
    default:
        return false;
    }
}

QStringList listFolder(const QString& folder, const QString& pattern, int attributes, bool upperCase)
{
    QStringList list = EmptyNameList();
    if (TrimBlanks(folder).isEmpty() || !FolderExists(folder))
        return list;
    const QDir dir(paths::resolve(paths::fromStored(TrimBlanks(folder))));
    const QFileInfoList all = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name);
    for (const QFileInfo& info : all) {
        bool take = false;
        if (attributes == AttrFolder)
            take = info.isDir() && !info.fileName().startsWith(QLatin1Char('.'));
        else
            take = hasAttributes(info, attributes) && FileNameMatches(info.fileName(), pattern);
        if (take)
            list.append(upperCase ? info.fileName().toUpper() : info.fileName());
    }
    return list;
}

bool writeAll(const QString& path, const QStringList& lines)
{
    QSaveFile file(paths::resolve(paths::fromStored(TrimBlanks(path))));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeFileText(line) + "\r\n";
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace

bool FileNameMatches(const QString& name, const QString& pattern)
{
    // The shared matcher knows more wild characters; here they stand for themselves.
    QString p;
    for (QChar c : pattern) {
        if (c == QLatin1Char('[') || c == QLatin1Char('#'))
            p += QLatin1Char('[') + c + QLatin1Char(']');
        else
            p += c;
    }
    return MatchesWildcardNoCase(name, p);
}

bool FileExists(const QString& path)
{
    for (const QFileInfo& info : entriesOf(path)) {
        if (isOrdinaryFile(info))
            return true;
    }
    return false;
}

qint64 FileLength(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

bool FolderExists(const QString& path)
{
    const QString p = paths::fromStored(TrimBlanks(path));
    if (p.isEmpty())
        return false;
    return ProbeFolder(paths::resolve(p));
}

bool CanCreateFile(const QString& path)
{
    const QString p = paths::fromStored(TrimBlanks(path));
    if (paths::fileName(p).isEmpty())
        return false;
    if (FileExists(p))
        return true;
    QFile file(paths::resolve(p));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

bool IsFileInUse(const QString& path)
{
    const QByteArray name = QFile::encodeName(paths::resolve(paths::fromStored(TrimBlanks(path))));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

void DeleteFileQuiet(const QString& path)
{
    for (const QFileInfo& info : entriesOf(path)) {
        if (info.isFile() || info.isSymLink())
            QFile::remove(info.filePath());
    }
}

bool CopyFileReplace(const QString& source, const QString& target)
{
    if (!FileExists(source))
        return false;
    const QString from = paths::resolve(paths::fromStored(TrimBlanks(source)));
    const QString to = paths::resolve(paths::fromStored(TrimBlanks(target)));
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    const QString temporary = to + QStringLiteral(".copy~");
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool RenameFile(const QString& oldPath, const QString& newPath)
{
    QString from = paths::fromStored(TrimBlanks(oldPath));
    QString to = paths::fromStored(TrimBlanks(newPath));
    RemoveTrailingBackslash(from);
    RemoveTrailingBackslash(to);
    from = paths::resolve(from);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    return QDir().rename(from, to);
}

QStringList ListFiles(const QString& folder, const QString& pattern, int attributes)
{
    if (attributes != AttrNormal && attributes != AttrReadOnly && attributes != AttrHidden
        && attributes != AttrSystem && attributes != AttrVolume && attributes != AttrArchive)
        return EmptyNameList();
    return listFolder(folder, pattern, attributes, true);
}

QStringList ListFilesByAttribute(const QString& folder, const QString& pattern, int attributes)
{
    return listFolder(folder, pattern, attributes, false);
}

QString GetUniqueFileName(const QString& first, const QString& last)
{
    for (;;) {
        const QString digits = QString::number(QRandomGenerator::global()->bounded(1000000)).rightJustified(6, '0');
        const QString name = first + digits + QStringLiteral("~~") + last;
        if (!FileExists(name) && !QFileInfo::exists(paths::resolve(name)))
            return name;
    }
}

QString GetFileBaseName(const QString& path)
{
    const QString name = paths::fileName(TrimBlanks(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot == 0)
        return QString();
    return RTrimBlanks(dot < 0 ? name : name.left(dot));
}

QString GetFileExtension(const QString& name)
{
    const QString t = TrimBlanks(name);
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? t : t.mid(dot);
}

QString GetFolderPart(const QString& path)
{
    const QString p = paths::fromStored(TrimBlanks(path));
    qsizetype head = 0;
    if (p.startsWith(QLatin1String("//")))
        head = 2;
    else if (p.size() >= 2 && p.at(1) == QLatin1Char(':'))
        head = 2;
    else if (p.startsWith(QLatin1Char('/')))
        head = 0;
    else
        return QString();
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < head)
        return p.size() == head && p.at(1) == QLatin1Char(':') ? p + QLatin1Char('/') : p;
    QString folder = p.left(slash);
    if (folder.isEmpty() || (folder.size() == 2 && folder.at(1) == QLatin1Char(':')))
        folder += QLatin1Char('/');
    return folder;
}

QString AddTrailingBackslash(QString& path)
{
    const QString passed = path;
    path = TrimBlanks(path);
    if (path.isEmpty() || isSeparator(path.back()))
        return passed;
    return path + QLatin1Char('/');
}

QString RemoveTrailingBackslash(QString& path)
{
    const QString passed = path;
    path = TrimBlanks(path);
    if (!path.isEmpty() && isSeparator(path.back()))
        return path.left(path.size() - 1);
    return passed;
}

QString ShortenPath(const QString& path, int maxLength)
{
    if (maxLength <= 7 || maxLength >= path.size())
        return path;
    const QString p = paths::fromStored(path);
    QString head;
    if (p.size() >= 3 && p.at(1) == QLatin1Char(':') && p.at(2) == QLatin1Char('/'))
        head = p.left(3);
    else if (p.startsWith(QLatin1String("//")))
        head = QStringLiteral("//");
    else if (p.startsWith(QLatin1Char('/')))
        head = QStringLiteral("/");
    else
        return path;
    const QStringList parts = SplitText(p.mid(head.size()), QStringLiteral("/"));
    if (parts.size() <= 2)
        return path;
    QString name = paths::fileName(p);
    const int budget = maxLength - int(head.size());
    for (qsizetype i = parts.size() - 2; i >= 1; --i) {
        const QString candidate = parts.at(i) + QLatin1Char('/') + name;
        if (candidate.size() > budget) {
            name = QStringLiteral(".../") + name;
            break;
        }
        name = candidate;
    }
    return head + name;
}

QStringList ReadLinesFromFile(const QString& path)
{
    if (!FileExists(path))
        return QStringList {QString()};
    QFile file(paths::resolve(paths::fromStored(TrimBlanks(path))));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList {QString()};
    QString text = DecodeFileText(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool WriteLinesToFile(const QString& path, const QStringList& lines)
{
    if (!CanCreateFile(path))
        return false;
    return writeAll(path, lines);
}

bool WriteVariantLinesToFile(const QString& path, const QVariantList& values)
{
    if (TrimBlanks(path).isEmpty() || values.isEmpty())
        return false;
    QStringList lines;
    for (const QVariant& v : values)
        lines.append(ValueText(v));
    return writeAll(path, lines);
}

void PrintUnderlined(QIODevice* file, const QString& text, const QString& fill)
{
    if (!file)
        return;
    file->write(EncodeFileText(text) + "\r\n");
    const QString trimmed = TrimBlanks(text);
    const QString f = TrimBlanks(fill);
    if (trimmed.isEmpty() || f.isEmpty())
        return;
    const qsizetype indent = text.size() - LTrimBlanks(text).size();
    file->write(EncodeFileText(QString(indent, QLatin1Char(' ')) + QString(trimmed.size(), f.at(0))) + "\r\n");
}

}  // namespace voran
