#include "core/folders/task_path.h"

#include "core/platform/paths.h"
#include "core/util/number_parse.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace voran {

namespace {

const QString kTaskFolderName = QStringLiteral("TASK");
const QString kUserFolderName = QStringLiteral("USER");

// Index of the last folder part named `word` that is not the first part of
// the path; -1 when there is none. The last part (the file name) never counts.
qsizetype lastFolderNamed(const QStringList& parts, const QString& word)
{
    for (qsizetype i = parts.size() - 2; i >= 1; --i) {
        if (parts[i].compare(word, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString absoluteFolder(const QString& folder)
{
    return paths::withSlash(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
}

// The variant number of the text after "@V", when it reads as a number.
bool readVariantNumber(const QString& text, int& variant)
{
    double value = 0;
    if (!TryParseNumber(text, value) || !std::isfinite(value))
        return false;
    const double rounded = std::nearbyint(value);  // half to even, as an assignment to a 16-bit count
    if (rounded < -32768.0 || rounded > 32767.0)
        return false;
    variant = static_cast<int>(rounded);
    return true;
}

}  // namespace

BatchTaskPlace LocateBatchTask(const QString& taskPath, const QString& defaultRoot)
{
    BatchTaskPlace place;
    const QString path = paths::fromStored(taskPath.trimmed());
    place.name = paths::baseName(path);
    const QString folder = paths::folderOf(path);
    if (folder.isEmpty()) {
        place.taskFolder = paths::join(defaultRoot, kTaskFolderName) + QLatin1Char('/');
        place.root = paths::withSlash(defaultRoot);
        return place;
    }
    place.taskFolder = absoluteFolder(folder);

    const QStringList parts = path.split(QLatin1Char('/'));
    qsizetype at = lastFolderNamed(parts, kTaskFolderName);
    if (at < 0)
        at = lastFolderNamed(parts, kUserFolderName);
    if (at >= 0) {
        const QString before = parts.mid(0, at).join(QLatin1Char('/'));
        place.root = before.isEmpty() ? QStringLiteral("/") : absoluteFolder(before);
    }
    return place;
}

bool IsProgramRoot(const QString& folder)
{
    return QFileInfo(paths::join(folder, QStringLiteral("CONF/VORAN.CFG"))).isFile();
}

bool IsSameFolder(const QString& a, const QString& b)
{
    const auto key = [](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QDir::current().absoluteFilePath(folder)) : canonical;
    };
    return key(a) == key(b);
}

QString BatchRootOf(const BatchTaskPlace& place, const QString& programRoot)
{
    if (place.root.isEmpty())
        return {};
    if (IsSameFolder(place.root, programRoot))
        return paths::withSlash(programRoot);
    return IsProgramRoot(place.root) ? place.root : QString();
}

void SplitVariantSuffix(QString& name, int& variant)
{
    variant = 0;
    // Left-trim only: a blank at the end of the name stays as given.
    qsizetype lead = 0;
    while (lead < name.size() && name[lead].isSpace())
        ++lead;
    name.remove(0, lead);

    const qsizetype at = name.indexOf(QLatin1String("@V"), 0, Qt::CaseInsensitive);
    // At least one character before "@V" and one after it.
    if (at < 1 || at + 2 >= name.size())
        return;
    int number = 0;
    if (!readVariantNumber(name.mid(at + 2), number))
        return;
    variant = number;
    name = name.left(at).trimmed();
}

void SplitTaskPath(QString& path, QString& folder, QString& name, int& variant)
{
    folder.clear();
    name.clear();
    variant = 0;
    path = path.trimmed();
    if (path.isEmpty())
        return;
    const QString stored = paths::fromStored(path);
    name = paths::baseName(stored);
    qsizetype lead = 0;
    while (lead < name.size() && name[lead].isSpace())
        ++lead;
    name.remove(0, lead);
    if (name.trimmed().isEmpty()) {
        name.clear();
        return;
    }
    folder = paths::folderOf(stored).trimmed();
    if (folder.isEmpty())
        folder = paths::join(paths::programRoot(), kTaskFolderName);
    folder = paths::withSlash(folder);
    SplitVariantSuffix(name, variant);
    path = folder + name + QStringLiteral(".BDT");
}

}  // namespace voran
