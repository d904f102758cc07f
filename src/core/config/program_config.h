#pragma once
// The program configuration: the record gCfg, its defaults, and the file
// CONF/VORAN.CFG section by section. Opening a task reads the task's own
// configuration file into the same record (task_config.h).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace voran {

// Colours are Windows colour values 00BBGGRR.
using WinColor = std::int32_t;

struct TypeCFG {
    int Language = 0;  // [MERIDO] LANGUAGE, 0..4
    int Debug = 0;     // [MERIDO] DEBUG: not 0 writes the debug log
    int Version = 0;   // [MERIDO] VERSION of the program that last wrote the file
    int Charset = 0;   // [MERIDO] CHARSET of the interface font
    QString FontName;  // [MERIDO] FNAME
    int PiSdk = 1;     // [MERIDO] PISDK: PI through the SDK (1) or the API (0)
    double QXB = 0.001;
    double QEB = 0.01;
    double QNH = 0.001;
    int SQP = 1;
    int SQPD = 0;
    int IterMax = 10;
    int IterTwice = 0;
    int IncidMax = 50;   // [COMMON] INCIDMAX
    int FractMax = 20;   // [COMMON] FRACTMAX
    double EpsA = 1e-14;
    double EpsR = 0.0001;
    double StatusMax = 0;
    int Pivot = 2;  // [SOLVER] PIVOT: 0 largest magnitude, 1 the sparse order, 2 or no key the one that fills less
    int Step = 1;   // [SOLVER] STEP: 0 the elimination's step, 1 (no key) the step on the unreduced system
    int PrevMax = 6;     // [COMMON] PREVMAX
    WinColor BColor = 0xFFFFFF;
    WinColor CColor = 0xFF0000;
    WinColor EColor = 0xC0C0FF;
    WinColor NColor = 0xE0E0E0;
    WinColor NColorN = 0xFFFFFF;
    WinColor NColorR = 0x00FFFF;
    WinColor NColorH = 0xC0E0FF;
    WinColor NColorHY = 0x00FF00;
    WinColor SColorL = 0xFFFFFF;
    WinColor SColorM = 0x808080;
    WinColor SColorD = 0xFF0000;
    WinColor SColorH = 0x0000FF;
    WinColor SColorHY = 0x00FF00;
    WinColor MarkColor = 0xE0E0E0;  // set by the entry procedure, not by the defaults
    int SThick = 2;
    int FNode = 5;
    int FStrm = 5;
    int FCom = 5;
    QString HistoryDtb;    // [HISTORY] DTB
    QString Target2Dtb;    // [TARGET2] DTB
    QString FLimit;        // [FLIMIT] FLIMIT
    QString ExportPrefix;  // [EXPORT] PREF
    QString ColorCaption;  // passed to and from the colour palette dialog
    WinColor ColorValue = 0;

    bool operator==(const TypeCFG&) const = default;
};

extern TypeCFG gCfg;
// The program configuration as last loaded from or written to VORAN.CFG. A task
// opened starts from these values, so that one task's settings never carry
// over into the next.
extern TypeCFG gProgramCfg;

// The version from which the solver keys stand in [SOLVER] rather than [COMMON].
inline constexpr int kSolverSectionVersion = 8202;

// The program configuration file: CONF/VORAN.CFG.
QString ProgramConfigPath();

// The defaults of every field; StatusMax, FLimit, ExportPrefix, ColorCaption,
// ColorValue and MarkColor keep their values.
void SetConfigDefaults();
// Palette indexes 0..15 among the thirteen colours become colour values.
// Returns true when a value changed.
bool ConvertQBColors();
// The colour of the sixteen-colour palette.
WinColor QBColor(int index);

bool LoadProgramConfig(const QString& path);
// Reads the file into gCfg as LoadProgramConfig does, but leaves the list of
// recent tasks, gProgramCfg and the file itself alone: for a window that shows
// the stored settings while a task is open.
void ReadProgramConfigFile(const QString& path);
bool WriteProgramConfig(const QString& path);

// Section readers: true unless an error (a number too large for its field)
// ended the reading. Section writers: true when every key was written.
bool ReadMeridoSection(const QString& path);
bool ReadCommonSection(const QString& path);
bool ReadSolverKeys(const QString& path, const QString& section);
bool ReadColorsSection(const QString& path);
bool ReadSizesSection(const QString& path);
bool ReadHistorySection(const QString& path);
bool WriteMeridoSection(const QString& path);
bool WriteCommonSection(const QString& path);
bool WriteSolverSection(const QString& path);
// WriteSolverSection without the keys named: the file keeps what it holds for them.
bool WriteSolverSectionExcept(const QString& path, const QStringList& keptKeys);
bool WriteColorsSection(const QString& path);
bool WriteSizesSection(const QString& path);
bool WriteHistorySection(const QString& path);
// WriteMeridoSection for the user-settings writers.
bool SaveMeridoSection(const QString& path);

// Text of a number as the configuration files hold it: "." as decimal point,
// a leading blank when not negative (" 10", " .001", " 1E-14").
QString ConfigNumberText(double value);

// The character set of the system's standard font, and a sans-serif family for
// a character set: the defaults of the interface font. A character set without
// a family of its own takes the first installed font that supports it (empty
// when none does, or while no font finder is installed: batch runs).
int GetFontCharset();
QString GetSansFontForCharset(int charset);
// The fixed-pitch family of a character set, for listings and grids.
QString GetFixedFontForCharset(int charset);
// Installed by the windows, which know the fonts of the screen.
void setCharsetFontFinder(std::function<QString(int charset)> finder);

// The recent-task list is re-created with PrevMax entries whenever the
// configuration is loaded; its owner installs the routine here.
void setRecentTasksReset(std::function<void(int capacity)> reset);
void ResetRecentTasks();

}  // namespace voran
