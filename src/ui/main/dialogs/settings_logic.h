#pragma once
// What the settings dialog frmConf and the colour chooser frmColor do, without
// widgets: which configuration a request edits, the ranges and choice lists
// of its controls, the key rules of its text boxes, the colour palette, and
// what OK writes to which file.
//
// The dialog edits either the program configuration CONF/VORAN.CFG (program
// mode) or the open task's own configuration file (task mode). Settings that
// only the built-in administrator may change (tolerances, the maximum status
// for export, the export prefix, the history storage and the backup export
// target) are never written for anyone else, whatever the controls show.

#include "core/config/config.h"
#include "core/util/util.h"

#include <QString>
#include <QStringList>

#include <array>

namespace voran {

// The pages of the settings dialog.
enum SettingsPage { kLimitsPage = 0, kColorsPage = 1, kTaskSizesPage = 2 };

// A scroll bar of a page: its range and the value it shows.
struct BarSetting {
    int low = 1;
    int high = 1;
    int value = 1;
    bool operator==(const BarSetting&) const = default;
};

// The bar of a capacity limit (route segments, streams at a node): from the
// smaller of the usual lower end and the stored value, never below 1, up to
// 254; a stored value outside shows the nearest end.
BarSetting CapacityBar(int stored, int usualLow);
// A plain bar from low to high showing the stored value, clamped.
BarSetting ClampedBar(int stored, int low, int high);
// The bar of a tolerance holds its decimal exponent: the whole number nearest
// to |log10(value)|, a value of 0 or below counting as `fallback`; clamped.
BarSetting ToleranceBar(double value, double fallback, int low, int high);
// A tolerance exponent as its box shows it: "1E-14", "1E-04".
QString ToleranceText(int exponent);

// The convergence criteria QXB and QEB, and the zero-flow limit.
QStringList ConvergenceChoices();
QStringList ZeroFlowChoices();
// Selects the entry whose number equals the value (compared through their
// texts); appends the value's text first when no entry does. Returns the index.
int SelectNumberChoice(QStringList& entries, double value);

// The export prefix box: capitals, digits and : . _ \ / - + $ ("," becomes ".").
KeyFilterResult FilterExportPrefixKey(int keyCode);

// The thirteen colours of the flowsheet, in the order of the colours page.
struct ColorItem {
    const char* key;         // key in [COLORS]
    int captionText;         // language text of its caption
    int frame;               // 0 working screen, 1 comments, 2 nodes and exchangers, 3 streams
    WinColor TypeCFG::*field;
};
const std::array<ColorItem, 13>& ColorItems();

// The 48 colours of the chooser, 6 rows of 8 (index = 8 x row + column).
inline constexpr int kPaletteSize = 48;
WinColor PaletteColor(int index);
// The first swatch of that colour; -1 when the palette does not hold it.
int FindColorLabel(WinColor colour);
// The mark "X" is white on the dark swatches, black on the others.
bool SwatchMarkIsWhite(int index);

// Drawing sizes within their ranges: line thickness 1 to 3, font sizes 1 to 5.
TaskSizes ClampTaskSizes(const TaskSizes& sizes);

// What page 0 holds at OK.
struct LimitsInput {
    int fractMax = 0;
    int incidMax = 0;
    int iterMax = 0;
    int sqp = 0;
    int epsaExponent = 0;
    int epsrExponent = 0;
    bool sqpDefault = false;
    QString qxb;
    QString qeb;
    QString zeroFlow;
    QString statusMax;
    QString exportPrefix;
    QString historySource;
    QString target2;
};

// Whether an ID names a registered export target: its kind's caption, or the
// message that the target is unknown.
struct TargetCheck {
    bool defined = false;
    QString kindText;
    QString message;
};
TargetCheck IsTarget2Defined(const QString& id);

// One opening of the settings dialog: the configuration record as it was,
// the mode, and the working values that only OK stores.
class SettingsSession {
public:
    // Takes a copy of gCfg and decides the mode: task mode when the request
    // names the open task. Program mode reads CONF/VORAN.CFG into gCfg again.
    void begin(int page, const QString& requestTaskName);

    int page() const { return page_; }
    bool taskMode() const { return taskMode_; }
    // The logged-in user is the built-in administrator.
    bool administrator() const { return administrator_; }
    // The file of the mode and its name as the captions show it.
    QString filePath() const { return path_; }
    QString fileName() const { return fileName_; }
    const TypeCFG& saved() const { return saved_; }

    // Working values: the history storage (empty: the task's own history
    // file) and the backup export target.
    QString historySource;
    QString target2;

    // The sizes page 1 or page 2 shows; page 1 also corrects a thickness
    // outside its range in gCfg.
    TaskSizes loadColorPageSizes();
    TaskSizes loadTaskPageSizes() const;

    // OK of each page. False when a write failed (the error has been shown);
    // the later writes of that OK are skipped.
    bool saveLimits(const LimitsInput& input);
    bool saveColors(const TaskSizes& sizes);
    bool saveTaskSizes(const TaskSizes& sizes);

    // Cancel of the colours page: every colour chosen is undone.
    void cancelColors();
    // Every closing: the program settings in memory stay as they were until
    // the next start of the program; a task's file is kept.
    void close();

private:
    bool writeOrReport(bool written);
    bool writeSolver(const QString& path);
    bool saveTaskLimits(const LimitsInput& input);
    bool saveProgramLimits(const LimitsInput& input);
    bool saveAdministration();

    int page_ = 0;
    bool taskMode_ = false;
    bool administrator_ = false;
    QString path_;
    QString fileName_;
    TypeCFG saved_;
};

}  // namespace voran
