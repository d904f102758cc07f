#include "taskfile/recent_tasks.h"

#include "core/config/config.h"
#include "core/platform/platform.h"
#include "core/util/util.h"

namespace voran {

RecentTasks gRecent;

namespace {

constexpr int kMenuEntries = 5;
constexpr int kCaptionLength = 30;
int gCapacity = 6;

// Loading the program configuration empties the list and sizes it anew.
const bool gResetInstalled = [] {
    setRecentTasksReset(&InitRecentTasks);
    return true;
}();

}  // namespace

int RecentTasksCapacity()
{
    return gCapacity;
}

void InstallRecentTasksReset()
{
    setRecentTasksReset(&InitRecentTasks);
}

void InitRecentTasks(int capacity)
{
    gCapacity = std::max(capacity, 0);
    gRecent.Count = 0;
    gRecent.Folders = QStringList(gCapacity + 1);
    gRecent.Names = QStringList(gCapacity + 1);
}

QString RecentTasksFile()
{
    return gFolders.Conf + QStringLiteral("VORAN.TSK");
}

void LoadRecentTasks(const QString& listPath)
{
    if (gRecent.Folders.size() != gCapacity + 1)
        InitRecentTasks(gCapacity);
    const QStringList lines = ReadLinesFromFile(listPath);
    gRecent.Count = 0;
    if (lines.isEmpty() || lines.first().trimmed().isEmpty())
        return;
    for (const QString& line : lines) {
        if (gRecent.Count >= gCapacity)
            break;
        const QString path = paths::fromStored(line.trimmed());
        if (path.isEmpty() || !FileExists(path))
            continue;
        gRecent.Folders[gRecent.Count] = paths::folderOf(path);
        gRecent.Names[gRecent.Count] = paths::fileName(path);
        ++gRecent.Count;
    }
}

void WriteRecentTasks(const QString& listPath)
{
    if (gRecent.Count <= 0)
        return;
    QStringList lines;
    for (int i = 0; i < gRecent.Count && i < gCapacity; ++i)
        lines.append(gRecent.Folders.at(i) + gRecent.Names.at(i));
    WriteLinesToFile(listPath, lines);
}

bool PrevRuns_Add(const QString& folder, const QString& fileName)
{
    if (gRecent.Folders.size() != gCapacity + 1)
        InitRecentTasks(gCapacity);
    if (gCapacity <= 0)
        return false;
    const QString dir = paths::withSlash(paths::fromStored(folder));
    const QString wanted = (dir + fileName).toUpper();
    int p = -1;
    for (int i = 0; i < gRecent.Count; ++i)
        if ((gRecent.Folders.at(i) + gRecent.Names.at(i)).toUpper() == wanted) {
            p = i;
            break;
        }
    if (p < 0) {
        if (gRecent.Count < gCapacity)
            ++gRecent.Count;
        p = gRecent.Count;
    }
    for (int k = std::min(p, gCapacity) - 1; k >= 0; --k) {
        gRecent.Folders[k + 1] = gRecent.Folders.at(k);
        gRecent.Names[k + 1] = gRecent.Names.at(k);
    }
    gRecent.Folders[0] = dir;
    gRecent.Names[0] = fileName;
    return true;
}

QStringList RecentTasksMenuCaptions()
{
    QStringList captions;
    for (int i = 1; i <= std::min(gRecent.Count, kMenuEntries); ++i)
        captions.append(QStringLiteral("&%1 ").arg(i)
                        + ShortenPath(gRecent.Folders.at(i - 1) + gRecent.Names.at(i - 1), kCaptionLength));
    return captions;
}

QStringList RefreshRecentTasksMenu(const QString& listPath)
{
    LoadRecentTasks(listPath);
    return RecentTasksMenuCaptions();
}

}  // namespace voran
