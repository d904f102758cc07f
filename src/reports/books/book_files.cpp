#include "reports/books/book_files.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace voran {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringList filesOf(const QString& folder, const QString& extension)
{
    QStringList names;
    const QDir dir(folder);
    if (folder.trimmed().isEmpty() || !dir.exists())
        return names;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(extension, Qt::CaseInsensitive))
            names << name;
    return names;
}

QString baseOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void sortCaseless(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// The base names of the folder's files with the extension, sorted; the
// program's own hidden files (working copies, drafts) are left out.
QStringList listBaseNames(const QString& folder, const QString& extension)
{
    QStringList names;
    for (const QString& file : filesOf(folder, extension))
        if (!baseOf(file).isEmpty() && !file.startsWith(u'.'))
            names << baseOf(file);
    sortCaseless(names);
    return names;
}

// A file created exclusively: false when the name is taken or cannot be made.
bool createExclusively(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

QString copyFailed(const QString& source)
{
    return GetText(1955) + QLatin1Char('\n') + source;
}

}  // namespace

QDate DateFromDateCode(const QString& code)
{
    if (code.size() != 8 || !isDigits(code))
        return {};
    const QDate date(code.left(4).toInt(), code.mid(4, 2).toInt(), code.mid(6, 2).toInt());
    return date.isValid() && date.toString(QStringLiteral("yyyyMMdd")) == code ? date : QDate();
}

BookDateCode SplitBookDateCode(const QString& fileName)
{
    BookDateCode out;
    out.base = baseOf(fileName);
    const QString tail = out.base.right(6);
    if (out.base.size() <= 6 || !isDigits(tail))
        return out;
    out.base.chop(6);
    const int yy = tail.left(2).toInt();
    out.date = DateFromDateCode((yy > 90 ? QStringLiteral("19") : QStringLiteral("20")) + tail);
    return out;
}

QString FormatBookName(bool append, const QString& name, const QDate& day)
{
    return append ? name.trimmed() + day.toString(QStringLiteral("yyMMdd")) : name;
}

QString StripLeadingText(const QString& name, const QString& prefix)
{
    if (name.isEmpty() || prefix.isEmpty() || !name.startsWith(prefix))
        return name;
    qsizetype i = prefix.size();
    while (i < name.size() && name[i] == QLatin1Char(' '))
        ++i;
    return name.mid(i);
}

QString BookNameOfTemplate(const QString& templateName, bool append, const QDate& closingDay)
{
    return StripLeadingText(FormatBookName(append, templateName.trimmed(), closingDay), QStringLiteral("~"));
}

QStringList ListTemplates(const QString& folder)
{
    return listBaseNames(folder, kTemplateExtension);
}

QStringList ListBooks(const QString& folder)
{
    return listBaseNames(folder, kBookExtension);
}

QStringList ListBookGroups(const QString& folder)
{
    QStringList groups;
    for (const QString& name : listBaseNames(folder, kBookExtension)) {
        const BookDateCode code = SplitBookDateCode(name + kBookExtension);
        if (!code.date.isValid() || code.base.trimmed().isEmpty() ||
            code.base.compare(gAppTitle, Qt::CaseInsensitive) == 0)
            continue;
        if (!groups.contains(code.base, Qt::CaseInsensitive))
            groups << code.base;
    }
    return groups;
}

QStringList ListBatchTemplates(const QString& folder)
{
    QStringList names = ListTemplates(folder);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith(u'~'); }),
                names.end());
    return names;
}

QStringList ListBookDates(const QString& folder, const QString& templateName, const QString& extension)
{
    QStringList dates;
    const QString name = templateName.trimmed();
    if (name.isEmpty())
        return dates;
    QStringList files = filesOf(folder, extension);
    sortCaseless(files);
    for (const QString& file : files) {
        if (baseOf(file).size() != name.size() + 6)
            continue;
        const BookDateCode code = SplitBookDateCode(file);
        if (code.date.isValid() && code.base.compare(name, Qt::CaseInsensitive) == 0)
            dates << code.date.toString(kDateFormat);
    }
    SortDateTexts(dates);
    return dates;
}

void SortDateTexts(QStringList& dates)
{
    const auto key = [](const QString& text) {
        const QDate d = QDate::fromString(text.trimmed(), kDateFormat);
        return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(dates.begin(), dates.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
}

QStringList SnapshotFiles(const QString& folder, const QString& extension)
{
    QStringList entries;
    for (const QString& file : filesOf(folder, extension)) {
        const QString base = baseOf(file);
        if (base.isEmpty() || base.compare(gAppTitle, Qt::CaseInsensitive) == 0)
            continue;
        const QString name = file.contains(QLatin1Char('.')) ? file : file + QLatin1Char('.');
        const QDateTime changed = QFileInfo(QDir(folder).filePath(file)).lastModified();
        entries << name + QLatin1Char(' ') + changed.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return entries;
}

QStringList FindChangedTemplates(const QStringList& earlier, const QStringList& current)
{
    QStringList changed;
    for (qsizetype i = current.size() - 1; i >= 0; --i) {
        const QString name = current[i].section(QLatin1Char('.'), 0, 0);
        const auto same = std::find_if(earlier.begin(), earlier.end(), [&](const QString& e) {
            return e.section(QLatin1Char('.'), 0, 0).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (earlier.isEmpty() || same == earlier.end() || same->compare(current[i], Qt::CaseInsensitive) != 0)
            changed << name;
    }
    return changed;
}

bool CopyTemplateFile(const QString& source, const QString& target, QString* message)
{
    const QFileInfo info(target);
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".copy");
    QFile::remove(temporary);
    const bool copied = QFileInfo(source).isFile() && QFile::copy(source, temporary);
    // The copy appears whole under its name or not at all.
    if (!copied || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        if (message)
            *message = copyFailed(source);
        return false;
    }
    return QFileInfo::exists(target);
}

QString MakeWorkingCopy(const QString& templatePath, const QString& folder, QString* message)
{
    const QString where = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (int tries = 0; tries < 100; ++tries) {
        const QString path = where + QStringLiteral("%1~~").arg(QRandomGenerator::global()->bounded(1000000), 6, 10,
                                                                QLatin1Char('0')) +
                             kBookExtension;
        if (!createExclusively(path))
            continue;
        // The name is ours; the copy replaces the empty file.
        if (CopyTemplateFile(templatePath, path, message))
            return path;
        QFile::remove(path);
        return QString();
    }
    if (message)
        *message = copyFailed(templatePath);
    return QString();
}

}  // namespace voran
