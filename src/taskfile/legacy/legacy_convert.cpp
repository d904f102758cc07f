// Conversion of a task read from an older format: what the old format lacked
// is completed in memory, the old file is kept as a copy and the task is
// written in the current format.
#include "taskfile/legacy/legacy_readers.h"

#include "core/core.h"
#include "taskfile/legacy/legacy_convert_steps.h"
#include "taskfile/legacy/legacy_import.h"
#include "taskfile/task_family.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_version.h"

#include <QFileInfo>

namespace voran {

namespace {

constexpr int kLastVersionWithoutPicture = 11000;
constexpr int kFirstSaturatedSteamVersion = 10300;
constexpr int kLastSaturatedSteamVersion = 10607;

QString sidePath(const QString& path, const QString& extension)
{
    return paths::folderOf(path) + paths::baseName(path) + extension;
}

QString copyExtension(int version)
{
    return QStringLiteral(".%1").arg(version % 1000, 3, 10, QLatin1Char('0'));
}

bool failStep(const QString& step, const QString& why)
{
    gTaskReadSection = step;
    gTaskReadFailure = why;
    return false;
}

// Writes the task in the current format over the old file. The file is
// replaced only once the new one is complete, so a failure leaves the old one.
bool writeCurrentFormat(const QString& path)
{
    if (!WriteTaskFile(path))
        return failStep(QStringLiteral("Writing the task in the current format"),
                        QStringLiteral("The task file cannot be written; the old file stays as it was."));
    return true;
}

// Keeps the old file, then writes the task over it; the old file is not
// touched when the copy cannot be made.
bool rewrite(const QString& path, int version)
{
    const QString copy = LegacyCopyPath(path, version);
    // A copy cut short (a full disk) does not count as kept.
    if (!BackupFile(path, copyExtension(version))
        || QFileInfo(paths::resolve(copy)).size() != QFileInfo(paths::resolve(path)).size())
        return failStep(QStringLiteral("Keeping the old task file as %1").arg(paths::fileName(copy)),
                        QStringLiteral("The copy of the old task file cannot be made."));
    if (!writeCurrentFormat(path))
        return false;
    // The drawing sizes of the old file belong to the task's configuration now.
    if (version < 8202)
        WriteTaskSizesSection(TaskConfigPath(paths::folderOf(path), paths::baseName(path)));
    return true;
}

// Completion that every older format gets.
void completeCommon(int version)
{
    TaskModel& t = gTask;
    InitTaskUnits(t);
    if (!t.Units.Density.contains(QLatin1String("^3")))
        t.Units.Density = ReplaceText(t.Units.Density, QStringLiteral("3"), QStringLiteral("^3"));
    t.BalanceBasis = GetAmountKind(t.Units.FlowRate);
    if (t.BalancingPeriod < 1)
        t.BalancingPeriod = t.BalanceEnd.size() == 10 ? 1440 : 60;
    if (t.BalanceEnd.size() == 10 && t.BalancingPeriod == 1440)
        t.BalanceEnd += QStringLiteral(" 24:00");
    if (version < 10300)
        for (int i = 1; i <= t.Streams.Count; ++i)
            t.FlowBasis[i] = t.BalanceBasis;
    if (version < 10004)
        DeriveLegacyPropertyModels();
    if (version < 10000)
        for (int i = 1; i <= t.Streams.Count; ++i)
            t.ConcBasis[i] = t.BalanceBasis;
}

// The oldest formats: value texts from the values, definitions from the
// import definitions file, and nothing of what they could not hold.
bool completeOldest(const QString& path, int version)
{
    TaskModel& t = gTask;
    if (!RefreshMeasurementTexts())
        return failStep(QStringLiteral("Rebuilding the measurement texts"), QString());
    if (version >= 6000)
        ImportLegacyMeasurementDefinitions(sidePath(path, QStringLiteral(".IMP")));
    t.Equations.Count = 0;
    t.Groups.Count = 0;
    t.Auxiliaries.Count = 0;
    ResizeModelArrays();
    t.BalanceEnd.clear();
    t.Target.clear();
    t.QminTag.clear();
    gTaskSizes.FCom = gCfg.FCom;
    gTaskSizes.SThick = gCfg.SThick;
    return true;
}

// Lists the streams that need attention in the interactive run log and shows it.
void reportSteamStreams(const QString& path, const QString& list)
{
    Beep();
    messages().setBusy(false);
    const QString log = paths::folderOf(path) + QStringLiteral("VORAN.ERR");
    StartErrorsWarningsLog(log);
    AppendToLog(log, {TaskText(2151) + QStringLiteral(": ") + TaskText(2152), list});
    BrowseTextFile(log);
}

}  // namespace

QString LegacyCopyPath(const QString& path, int version)
{
    return sidePath(path, copyExtension(version));
}

bool ConvertLegacyTask(const QString& path, int version)
{
    if (version <= kLastVersionWithoutPicture) {
        FlowsheetLayout& l = gLayout;
        l.PictureName.clear();
        l.PictureX1 = l.PictureY1 = l.PictureX2 = l.PictureY2 = 0;
    }
    if (version >= kCurrentFormatVersion)
        return true;
    // The newest older formats differ from the current one only in what the
    // writer adds: the task is written anew and no copy of the old file is kept.
    if (version > kLastSaturatedSteamVersion)
        return writeCurrentFormat(path);
    if (version >= kFirstSaturatedSteamVersion) {
        QString list;
        if (!MarkSaturatedSteamStreams(list))
            return writeCurrentFormat(path);
        if (!gAppState.unattended() && !list.isEmpty())
            reportSteamStreams(path, list);
    } else if (version >= 7000 && version < 8000) {
        ConvertVersion7Task(version);
    } else if (version < 7000 && !completeOldest(path, version)) {
        return false;
    }
    completeCommon(version);
    if (gAppState.unattended())
        return true;
    if (version < 8000)
        gLegacyLayout = true;
    if (!rewrite(path, version))
        return false;
    DeleteFileQuiet(sidePath(path, QStringLiteral(".GRT")));
    return true;
}

}  // namespace voran
