#include "core/config/task_config.h"

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/message_service.h"

namespace voran {

SolverLimits gSolverLimits;
TaskSizes gTaskSizes;
TaskDataSettings gTaskData;

namespace {

const QString kSolver = QStringLiteral("SOLVER");

SolverLimits limitsOf(const TypeCFG& c)
{
    return {c.QXB, c.QEB, c.QNH, c.SQP, c.SQPD, c.IterMax, c.IterTwice, c.EpsA, c.EpsR, c.StatusMax, c.Pivot, c.Step};
}

void setLimits(TypeCFG& c, const SolverLimits& l)
{
    c.QXB = l.QXB;
    c.QEB = l.QEB;
    c.QNH = l.QNH;
    c.SQP = l.SQP;
    c.SQPD = l.SQPD;
    c.IterMax = l.IterMax;
    c.IterTwice = l.IterTwice;
    c.EpsA = l.EpsA;
    c.EpsR = l.EpsR;
    c.StatusMax = l.StatusMax;
    c.Pivot = l.Pivot;
    c.Step = l.Step;
}

TaskSizes sizesOf(const TypeCFG& c)
{
    return {c.SThick, c.FNode, c.FStrm, c.FCom};
}

bool readText(const QString& path, const QString& section, const QString& key, QString& field)
{
    QString text;
    const bool ok = GetProfileString(path, section, key, text, true);
    field = text;
    return ok;
}

bool writeText(const QString& path, const QString& section, const QString& key, const QString& value)
{
    // The trailing blank keeps the key in the file when the value is empty.
    return SetProfileString(path, section, key, value + QLatin1Char(' '));
}

}  // namespace

QString TaskConfigPath(const QString& folder, const QString& taskName)
{
    return folder + taskName + QStringLiteral(".CFG");
}

void RestoreProgramTaskSettings()
{
    setLimits(gCfg, limitsOf(gProgramCfg));
    gCfg.SThick = gProgramCfg.SThick;
    gCfg.FNode = gProgramCfg.FNode;
    gCfg.FStrm = gProgramCfg.FStrm;
    gCfg.FCom = gProgramCfg.FCom;
    gCfg.HistoryDtb = gProgramCfg.HistoryDtb;
    gCfg.Target2Dtb = gProgramCfg.Target2Dtb;
    gCfg.FLimit = gProgramCfg.FLimit;
    gCfg.ExportPrefix = gProgramCfg.ExportPrefix;
}

bool ReadTaskConfig(const QString& path)
{
    RestoreProgramTaskSettings();
    bool all = true;
    if (ReadSolverKeys(path, kSolver))
        gSolverLimits = limitsOf(gCfg);
    else
        all = false;
    if (ReadSizesSection(path))
        gTaskSizes = sizesOf(gCfg);
    else
        all = false;
    if (ReadHistorySection(path))
        gTaskData.HistoryDtb = gCfg.HistoryDtb;
    else
        all = false;
    if (ReadExportSection(path))
        gTaskData.ExportPrefix = gCfg.ExportPrefix;
    else
        all = false;
    all = ReadTarget2Section(path) && all;
    all = ReadFlimitSection(path) && all;
    return all;
}

bool WriteTaskConfig(const QString& path)
{
    bool all = WriteTaskSolverSection(path);
    all = WriteTaskSizesSection(path) && all;
    all = WriteTaskHistorySection(path) && all;
    all = WriteTarget2Section(path) && all;
    all = WriteTaskExportSection(path) && all;
    all = WriteFlimitSection(path) && all;
    return all;
}

void CopyGlobalSettingsToTask()
{
    gSolverLimits = limitsOf(gCfg);
    gTaskSizes = sizesOf(gCfg);
    gTaskData.HistoryDtb = gCfg.HistoryDtb;
    gTaskData.ExportPrefix.clear();
}

bool CreateTaskConfig(const QString& path)
{
    // A new task gets the program's settings, not those of the task before it.
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    const bool ok = WriteTaskConfig(path);
    if (!ok)
        Beep();
    return ok;
}

bool WriteTaskSolverSection(const QString& path)
{
    SolverLimits& s = gSolverLimits;
    for (auto [field, cfgField] : {std::pair {&SolverLimits::QXB, &TypeCFG::QXB}, {&SolverLimits::QEB, &TypeCFG::QEB},
                                   {&SolverLimits::QNH, &TypeCFG::QNH}, {&SolverLimits::EpsA, &TypeCFG::EpsA},
                                   {&SolverLimits::EpsR, &TypeCFG::EpsR}}) {
        if (s.*field != 0)
            gCfg.*cfgField = s.*field;
    }
    s.SQP = std::max(s.SQP, 0);
    s.SQPD = std::clamp(s.SQPD, 0, 1);
    s.IterTwice = std::clamp(s.IterTwice, 0, 1);
    if (s.IterMax <= 0)
        s.IterMax = 1;
    s.StatusMax = std::max(s.StatusMax, 0.0);
    gCfg.SQP = s.SQP;
    gCfg.SQPD = s.SQPD;
    gCfg.IterTwice = s.IterTwice;
    gCfg.IterMax = s.IterMax;
    gCfg.StatusMax = s.StatusMax;
    return WriteSolverSection(path);
}

bool WriteTaskSizesSection(const QString& path)
{
    const TypeCFG kept = gCfg;
    if (gTaskSizes.SThick > 0)
        gCfg.SThick = gTaskSizes.SThick;
    if (gTaskSizes.FNode > 0)
        gCfg.FNode = gTaskSizes.FNode;
    if (gTaskSizes.FStrm > 0)
        gCfg.FStrm = gTaskSizes.FStrm;
    if (gTaskSizes.FCom > 0)
        gCfg.FCom = gTaskSizes.FCom;
    const bool ok = WriteSizesSection(path);
    gCfg = kept;
    return ok;
}

bool WriteTaskHistorySection(const QString& path)
{
    const TypeCFG kept = gCfg;
    gCfg.HistoryDtb = gTaskData.HistoryDtb;
    const bool ok = WriteHistorySection(path);
    gCfg = kept;
    return ok;
}

bool WriteTaskExportSection(const QString& path)
{
    gCfg.ExportPrefix = gTaskData.ExportPrefix;
    return WriteExportSection(path);
}

bool ReadExportSection(const QString& path)
{
    return readText(path, QStringLiteral("EXPORT"), QStringLiteral("PREF"), gCfg.ExportPrefix);
}

bool ReadTarget2Section(const QString& path)
{
    return readText(path, QStringLiteral("TARGET2"), QStringLiteral("DTB"), gCfg.Target2Dtb);
}

bool ReadFlimitSection(const QString& path)
{
    return readText(path, QStringLiteral("FLIMIT"), QStringLiteral("FLIMIT"), gCfg.FLimit);
}

bool WriteExportSection(const QString& path)
{
    return writeText(path, QStringLiteral("EXPORT"), QStringLiteral("PREF"), gCfg.ExportPrefix);
}

bool WriteTarget2Section(const QString& path)
{
    return writeText(path, QStringLiteral("TARGET2"), QStringLiteral("DTB"), gCfg.Target2Dtb);
}

bool WriteFlimitSection(const QString& path)
{
    return writeText(path, QStringLiteral("FLIMIT"), QStringLiteral("FLIMIT"), gCfg.FLimit);
}

bool ReadQirSection(const QString& path, QString& database, QString& variants)
{
    database.clear();
    variants.clear();
    const bool a = GetProfileString(path, QStringLiteral("QIR"), QStringLiteral("DTB"), database, true);
    const bool b = GetProfileString(path, QStringLiteral("QIR"), QStringLiteral("VARI"), variants, true);
    return a && b;
}

bool WriteQirSection(const QString& path, const QString& database, const QString& variants)
{
    const bool a = SetProfileString(path, QStringLiteral("QIR"), QStringLiteral("DTB"), database);
    const bool b = SetProfileString(path, QStringLiteral("QIR"), QStringLiteral("VARI"), variants);
    return a && b;
}

}  // namespace voran
