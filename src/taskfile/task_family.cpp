#include "taskfile/task_family.h"

#include "core/core.h"
#include "history/history.h"
#include "taskfile/task_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QString kSimulationSection = QStringLiteral("SIMUL");

// The names (as they are) of the ordinary files of folder matching pattern.
QStringList filesMatching(const QString& folder, const QString& pattern)
{
    QStringList names = ListFilesByAttribute(folder, pattern, AttrNormal);
    names.removeFirst();
    return names;
}

// The part of a family file's name that a copy keeps: from the first "@" on
// when "@" is not the first character, else the extension.
QString familyTail(const QString& name)
{
    const qsizetype at = name.indexOf(u'@');
    if (at > 0)
        return name.mid(at);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString currentFolder()
{
    return paths::withSlash(paths::fromStored(gTaskFile.Folder));
}

void copyOrBeep(const QString& source, const QString& target)
{
    const QString from = paths::resolve(source);
    const QString to = paths::resolve(target);
    if (from == to)
        return;
    if (!CopyFileReplace(from, to))
        Beep();
}

// A file name in the form the program's own databases have on disk.
QString databaseName(const QString& name)
{
    return paths::databaseFile(name);
}

}  // namespace

bool IsReservedFamilyStem(const QString& fileName)
{
    const QString base = GetFileBaseName(fileName);
    const qsizetype at = base.indexOf(u'@');
    const QString stem = (at > 0 ? base.left(at) : base).toUpper();
    static const QStringList reserved = {QStringLiteral("VORAN"), QStringLiteral("REPORT"),
                                         QStringLiteral("VUSER"), QStringLiteral("TEMPOR")};
    return reserved.contains(stem) || stem.endsWith(QLatin1String("@V"));
}

void DeleteFamilyFiles(const QString& folder, const QString& pattern)
{
    for (const QString& name : filesMatching(folder, pattern)) {
        if (IsReservedFamilyStem(name)) {
            ShowTaskError(TaskText(940) + QStringLiteral("\n    VORAN\n    REPORT\n\n") + TaskText(941));
            continue;
        }
        QFile::remove(paths::join(folder, name));
    }
}

void DeleteFilesByPattern(const QString& folder, const QString& pattern)
{
    for (const QString& name : filesMatching(folder, pattern))
        QFile::remove(paths::join(folder, name));
}

void DeleteTaskFamily(const QString& folder, const QString& task)
{
    CloseVariantsDb();
    DeleteFamilyFiles(folder, task + QStringLiteral(".*"));
    if (task.contains(u'@'))
        return;
    DeleteFamilyFiles(folder, task + QStringLiteral("@V*.*"));
    DeleteFilesByPattern(folder, databaseName(task + QStringLiteral("@W*.MDB")));
    DeleteFilesByPattern(folder, task + QStringLiteral("@MC.*"));
    DeleteFamilyFiles(folder, task + QStringLiteral("@S*.*"));
}

void CopyTaskFilesByPattern(const QString& oldFolder, const QString& pattern)
{
    for (const QString& name : filesMatching(oldFolder, pattern))
        copyOrBeep(paths::join(oldFolder, name), currentFolder() + gTaskFile.Name + familyTail(name));
}

void CopyFamilyFile(const QString& oldFolder, const QString& oldStem, const QString& extension,
                    const QString& infix)
{
    const QString source = paths::join(oldFolder, oldStem + extension);
    if (!paths::exists(source))
        return;
    copyOrBeep(source, currentFolder() + gTaskFile.Name + infix + extension);
}

void DeleteReportFiles(const QString& folder)
{
    DeleteFilesByPattern(folder, QStringLiteral("REPORT.*"));
}

bool BackupFile(const QString& path, const QString& extension)
{
    const QString ext = extension.isEmpty() ? QStringLiteral(".BAK") : extension;
    const QString source = paths::resolve(paths::fromStored(path));
    const QString target = paths::resolve(paths::folderOf(source) + paths::baseName(source) + ext);
    QFile::remove(target);
    if (QFileInfo::exists(target))
        return false;
    QFile::copy(source, target);
    return QFileInfo::exists(target);
}

bool WriteTaskCopy(const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    const TaskModel kept = gTask;
    gTask.Variant.Id = 0;
    const QString path = currentFolder() + gTaskFile.Name + suffix + QStringLiteral(".BDT");
    DeleteFileQuiet(path);
    const bool ok = WriteTaskFile(path);
    gTask = kept;
    return ok;
}

void DeleteTaskCopy(const QString& suffix)
{
    if (!suffix.isEmpty())
        DeleteFileQuiet(currentFolder() + gTaskFile.Name + suffix + QStringLiteral(".BDT"));
}

int IsSimulationCaseName(const QString& fileName)
{
    const QString base = GetFileBaseName(fileName);
    const qsizetype at = base.indexOf(QLatin1String("@S"), 0, Qt::CaseInsensitive);
    if (at < 0 || at + 2 >= base.size())
        return -1;
    double n = 0;
    if (!TryParseNumber(base.mid(at + 2), n) || n != std::trunc(n) || n < -32768 || n > 32767)
        return -1;
    return int(n);
}

bool GetSimulationCaseRange(const QString& extension, int& first, int& last)
{
    QStringList names = filesMatching(currentFolder(), gTaskFile.Name + QStringLiteral("@S?") + extension);
    if (names.isEmpty())
        return false;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    first = IsSimulationCaseName(names.first());
    last = IsSimulationCaseName(names.last());
    return true;
}

namespace {

QString simulationCaseStem(int caseNumber)
{
    return currentFolder() + gTaskFile.Name + QStringLiteral("@S") + QString::number(caseNumber);
}

}  // namespace

QString SimulationCaseFile(int caseNumber)
{
    return simulationCaseStem(caseNumber) + QStringLiteral(".CFG");
}

QString SimulationCaseDataFile(int caseNumber)
{
    return simulationCaseStem(caseNumber) + QStringLiteral(".DAT");
}

QString SimulationCaseWorkbookFile(int caseNumber)
{
    return simulationCaseStem(caseNumber) + QStringLiteral(".xlsx");
}

QString TaskFamilyFolder()
{
    return currentFolder();
}

QStringList ListSimulationCaseFiles(const QString& pattern)
{
    QStringList names = filesMatching(currentFolder(), gTaskFile.Name + QStringLiteral("@S") + pattern
                                                           + QStringLiteral(".CFG"));
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    return names;
}

void EnsureSimulationCaseFile(int caseNumber)
{
    const QString path = SimulationCaseFile(caseNumber);
    if (paths::exists(path))
        return;
    SetProfileString(path, kSimulationSection, QStringLiteral("INPUT"), QString());
    SetProfileString(path, kSimulationSection, QStringLiteral("OUTPUT"), QString());
}

void SetSimulationCaseValue(int caseNumber, const QString& key, const QString& value)
{
    EnsureSimulationCaseFile(caseNumber);
    SetProfileString(SimulationCaseFile(caseNumber), kSimulationSection, key, value);
}

void GetSimulationCaseValue(int caseNumber, const QString& key, QString& value)
{
    EnsureSimulationCaseFile(caseNumber);
    value.clear();
    GetProfileString(SimulationCaseFile(caseNumber), kSimulationSection, key, value, true);
}

}  // namespace voran
