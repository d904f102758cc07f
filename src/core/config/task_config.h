#pragma once
// The task's own configuration file: the task folder + task name + ".CFG",
// next to the task file. It holds what may differ from task to task: the
// limits of the balancing calculation, the drawing sizes, the history source,
// the second export target, the flow limit, the export prefix and the what-if
// settings. Its values pass through gCfg.

#include <QString>

namespace voran {

// The ten limits of the balancing calculation and the pivot order of its
// elimination. The equation system takes its limits from gSolverLimits.
struct SolverLimits {
    double QXB = 0;
    double QEB = 0;
    double QNH = 0;
    int SQP = 0;
    int SQPD = 0;
    int IterMax = 0;
    int IterTwice = 0;
    double EpsA = 0;
    double EpsR = 0;
    double StatusMax = 0;
    int Pivot = 0;
    int Step = 1;

    bool operator==(const SolverLimits&) const = default;
};

// Drawing sizes of the open task.
struct TaskSizes {
    int SThick = 0;  // line thickness of streams
    int FNode = 0;   // font size of nodes and exchangers
    int FStrm = 0;   // font size of streams
    int FCom = 0;    // font size of comments

    bool operator==(const TaskSizes&) const = default;
};

struct TaskDataSettings {
    QString HistoryDtb;    // SQL data source of the results history; empty: the task's own history file
    QString ExportPrefix;  // task-specific prefix of automatic export tags

    bool operator==(const TaskDataSettings&) const = default;
};

extern SolverLimits gSolverLimits;
extern TaskSizes gTaskSizes;
extern TaskDataSettings gTaskData;

// The task configuration file of a task file's folder and name.
QString TaskConfigPath(const QString& folder, const QString& taskName);

// Reads the file into gCfg, gSolverLimits, gTaskSizes and gTaskData; true when
// every section was read. Keys the file lacks take the program configuration's
// values, never those of a task opened before.
bool ReadTaskConfig(const QString& path);
// Writes every section; true when all were written.
bool WriteTaskConfig(const QString& path);
// Gives the task the program's settings and writes them; a beep on failure.
bool CreateTaskConfig(const QString& path);
// The program settings into gSolverLimits, gTaskSizes and gTaskData.
void CopyGlobalSettingsToTask();
// The task-level fields of gCfg back to the program configuration's values.
void RestoreProgramTaskSettings();

bool WriteTaskSolverSection(const QString& path);
bool WriteTaskSizesSection(const QString& path);
bool WriteTaskHistorySection(const QString& path);
bool WriteTaskExportSection(const QString& path);

bool ReadExportSection(const QString& path);
bool ReadTarget2Section(const QString& path);
bool ReadFlimitSection(const QString& path);
bool WriteExportSection(const QString& path);
bool WriteTarget2Section(const QString& path);
bool WriteFlimitSection(const QString& path);

// The what-if settings [QIR] DTB and VARI.
bool ReadQirSection(const QString& path, QString& database, QString& variants);
bool WriteQirSection(const QString& path, const QString& database, const QString& variants);

}  // namespace voran
