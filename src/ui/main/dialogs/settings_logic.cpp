/*
 * Turns the settings dialog's control values into configuration changes and back: pure functions
 * give ranges, choice lists, key rules and colours, and a session object carries one opening of
 * the dialog. The session works on the global record gCfg, which the save methods fill before they
 * call writers that receive only a file path. begin() must come first, because it copies gCfg for
 * a later undo and fixes the mode, the file and the administrator flag that the saves depend on. A
 * save method then runs for the page, each write only after the one before it succeeded, and
 * close() puts the copy back in program mode.
 */
#include "ui/main/dialogs/settings_logic.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "sources/sources.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/permissions.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr int kBarTop = 254;

// The keys of [SOLVER] that only the built-in administrator changes.
const QStringList& administratorSolverKeys()
{
    // writeSolver() hands this list to the writer as the keys to leave out, so a new
    // administrator-only solver key must be added here as well as guarded in saveLimits().
    static const QStringList keys = {QStringLiteral("EPSA"), QStringLiteral("EPSR"), QStringLiteral("STATUSMAX")};
    return keys;
}

// The position in this table is the swatch index, so index 17 is row 2, column 1, pure red.
// SwatchMarkIsWhite() relies on the same order with fixed index ranges; moving an entry means
// adjusting those ranges too.
constexpr std::array<WinColor, kPaletteSize> kPalette = {
    WinRgb(255, 255, 255), WinRgb(255, 192, 192), WinRgb(255, 224, 192), WinRgb(255, 255, 192),
    WinRgb(192, 255, 192), WinRgb(192, 255, 255), WinRgb(192, 192, 255), WinRgb(255, 192, 255),
    WinRgb(224, 224, 224), WinRgb(255, 128, 128), WinRgb(255, 192, 128), WinRgb(255, 255, 128),
    WinRgb(128, 255, 128), WinRgb(128, 255, 255), WinRgb(128, 128, 255), WinRgb(255, 128, 255),
    WinRgb(192, 192, 192), WinRgb(255, 0, 0),     WinRgb(255, 128, 0),   WinRgb(255, 255, 0),
    WinRgb(0, 255, 0),     WinRgb(0, 255, 255),   WinRgb(0, 0, 255),     WinRgb(255, 0, 255),
    WinRgb(128, 128, 128), WinRgb(192, 0, 0),     WinRgb(192, 64, 0),    WinRgb(192, 192, 0),
    WinRgb(0, 192, 0),     WinRgb(0, 192, 192),   WinRgb(0, 0, 192),     WinRgb(192, 0, 192),
    WinRgb(64, 64, 64),    WinRgb(128, 0, 0),     WinRgb(128, 64, 0),    WinRgb(128, 128, 0),
    WinRgb(0, 128, 0),     WinRgb(0, 128, 128),   WinRgb(0, 0, 128),     WinRgb(128, 0, 128),
    WinRgb(0, 0, 0),       WinRgb(64, 0, 0),      WinRgb(128, 64, 64),   WinRgb(64, 64, 0),
    WinRgb(0, 64, 0),      WinRgb(0, 64, 64),     WinRgb(0, 0, 64),      WinRgb(64, 0, 64),
};

KeyFilterResult passKey(int keyCode)
{
    return {keyCode, 0};
}

// A refused key comes back as key 0 with the second member 1, while passKey() leaves that member
// 0.
KeyFilterResult refuseKey()
{
    return {0, 1};
}

TaskSizes configSizes()
{
    return {gCfg.SThick, gCfg.FNode, gCfg.FStrm, gCfg.FCom};
}

void setConfigSizes(const TaskSizes& sizes)
{
    gCfg.SThick = sizes.SThick;
    gCfg.FNode = sizes.FNode;
    gCfg.FStrm = sizes.FStrm;
    gCfg.FCom = sizes.FCom;
}

// The blank test comes first so that an empty request does not match an empty name in gTaskFile
// and switch to task mode.
bool isCurrentTask(const QString& name)
{
    return !name.trimmed().isEmpty() && name.trimmed().compare(gTaskFile.Name.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

BarSetting CapacityBar(int stored, int usualLow)
{
    // A stored value below the usual low end stretches the bar down to it: stored 5 with usual low
    // 20 gives 5 to 254. Stored 0 gives low 1 and shows 1; stored 300 gives 20 to 254 and shows
    // 254.
    const int low = std::max(1, std::min(usualLow, stored));
    return ClampedBar(stored, low, kBarTop);
}

// low must not be above high, as std::clamp is undefined for a reversed range.
BarSetting ClampedBar(int stored, int low, int high)
{
    return {low, high, std::clamp(stored, low, high)};
}

BarSetting ToleranceBar(double value, double fallback, int low, int high)
{
    // The comparison is also false for NaN, so that takes the fallback as well.
    const double v = value > 0 ? value : fallback;
    // For 0.0003 the logarithm is about -3.52, so the bar shows 4, and saving would store 1E-04.
    const double exponent = std::nearbyint(std::fabs(std::log10(v)));
    // The finite test comes before the conversion because casting NaN to int is undefined; a
    // non-finite exponent ends at the high end.
    const int whole = std::isfinite(exponent) ? int(std::clamp(exponent, double(low), double(high))) : high;
    return {low, high, whole};
}

QString ToleranceText(int exponent)
{
    return QStringLiteral("1E-") + QStringLiteral("%1").arg(exponent, 2, 10, QLatin1Char('0'));
}

QStringList ConvergenceChoices()
{
    return {QStringLiteral("100"),   QStringLiteral("10"),     QStringLiteral("1"),
            QStringLiteral("0.1"),   QStringLiteral("0.01"),   QStringLiteral("0.001"),
            QStringLiteral("0.0001"), QStringLiteral("0.00001"), QStringLiteral("0.000001")};
}

QStringList ZeroFlowChoices()
{
    return {QStringLiteral("0"),     QStringLiteral("1E-03"), QStringLiteral("1E-04"), QStringLiteral("1E-05"),
            QStringLiteral("1E-06"), QStringLiteral("1E-08"), QStringLiteral("1E-09"), QStringLiteral("1E-10")};
}

int SelectNumberChoice(QStringList& entries, double value)
{
    // Both sides go through CStrNumber, so spelling does not matter: 0.001 finds the entry "1E-03"
    // at index 1 of the zero-flow list. An entry that does not parse is passed over. The list may
    // grow by one, so a caller must fill its control from the list after this call.
    const QString wanted = CStrNumber(value);
    for (int i = 0; i < entries.size(); ++i) {
        double number = 0;
        if (TryParseNumber(entries[i], number) && CStrNumber(number) == wanted)
            return i;
    }
    entries.append(wanted);
    return int(entries.size()) - 1;
}

KeyFilterResult FilterExportPrefixKey(int keyCode)
{
    if (keyCode == kBackspace)
        return passKey(keyCode);
    if (keyCode == ',')
        return passKey('.');
    // Small letters are folded before the test, so 'a' is accepted and returned as 'A'.
    const int c = keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || QStringLiteral(":._\\/-+$").contains(QChar(c)))
        return passKey(c);
    return refuseKey();
}

const std::array<ColorItem, 13>& ColorItems()
{
    // The member pointer ties each row to its field of the configuration record, so one loop over
    // the table can read or set the colours as gCfg.*item.field.
    static const std::array<ColorItem, 13> items = {{
        {"BCOLOR", 305, 0, &TypeCFG::BColor},
        {"NCOLOR", 301, 2, &TypeCFG::NColor},
        {"NCOLORN", 914, 2, &TypeCFG::NColorN},
        {"NCOLORR", 302, 2, &TypeCFG::NColorR},
        {"NCOLORH", 377, 2, &TypeCFG::NColorH},
        {"NCOLORHY", 898, 2, &TypeCFG::NColorHY},
        {"ECOLOR", 376, 2, &TypeCFG::EColor},
        {"SCOLORM", 303, 3, &TypeCFG::SColorM},
        {"SCOLORD", 304, 3, &TypeCFG::SColorD},
        {"SCOLORH", 899, 3, &TypeCFG::SColorH},
        {"SCOLORHY", 900, 3, &TypeCFG::SColorHY},
        {"CCOLOR", 876, 1, &TypeCFG::CColor},
        {"SCOLORL", 880, 3, &TypeCFG::SColorL},
    }};
    return items;
}

WinColor PaletteColor(int index)
{
    // An index outside the palette gives 0, which is black, the same colour as swatch 40.
    return index >= 0 && index < kPaletteSize ? kPalette[size_t(index)] : 0;
}

int FindColorLabel(WinColor colour)
{
    const auto it = std::find(kPalette.begin(), kPalette.end(), colour);
    return it == kPalette.end() ? -1 : int(it - kPalette.begin());
}

bool SwatchMarkIsWhite(int index)
{
    // Indexes 27 to 29, the (192,192,0), (0,192,0) and (0,192,192) swatches, lie between the two
    // ranges and keep the black mark.
    return (index >= 22 && index <= 26) || (index >= 30 && index <= 47);
}

TaskSizes ClampTaskSizes(const TaskSizes& s)
{
    return {std::clamp(s.SThick, 1, 3), std::clamp(s.FNode, 1, 5), std::clamp(s.FStrm, 1, 5),
            std::clamp(s.FCom, 1, 5)};
}

TargetCheck IsTarget2Defined(const QString& id)
{
    TargetCheck check;
    // A blank ID is not an error: it returns undefined with an empty message, which tells it apart
    // from an unknown target.
    if (id.trimmed().isEmpty())
        return check;
    ExportTargetRow row;
    if (ReadExportTarget(id, row)) {
        check.kindText = GetSourceKindText(row.Kind);
        // A row that is found but whose kind has no caption counts as unknown too.
        check.defined = !check.kindText.isEmpty();
    }
    if (!check.defined)
        check.message = GetText(1146) + QStringLiteral(": ") + id;
    return check;
}

void SettingsSession::begin(int page, const QString& requestTaskName)
{
    // The copy must be taken before ReadProgramConfigFile() below overwrites gCfg, or close()
    // would restore the file's values instead of those the program was running with.
    saved_ = gCfg;
    page_ = std::clamp(page, 0, 2);
    administrator_ = IsBuiltInAdministrator();
    taskMode_ = isCurrentTask(requestTaskName);
    if (taskMode_) {
        fileName_ = gTaskFile.Name + QStringLiteral(".CFG");
        path_ = paths::resolve(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name));
        historySource = gCfg.HistoryDtb;
        target2 = gCfg.Target2Dtb;
    } else {
        fileName_ = QStringLiteral("VORAN.CFG");
        path_ = ProgramConfigPath();
        // The page shows what the program's file holds, not what an open task
        // put into the record.
        ReadProgramConfigFile(path_);
        // Read only after the file, so that it is the program's own storage. The backup target is
        // emptied because program mode has none; saveAdministration() writes it blank.
        historySource = gCfg.HistoryDtb;
        target2.clear();
    }
}

TaskSizes SettingsSession::loadColorPageSizes()
{
    gCfg.SThick = std::clamp(gCfg.SThick, 1, 3);
    return ClampTaskSizes(configSizes());
}

TaskSizes SettingsSession::loadTaskPageSizes() const
{
    if (taskMode_)
        return ClampTaskSizes(gTaskSizes);
    return ClampTaskSizes(configSizes());
}

// Returns its argument, so callers can chain it or return it directly while the error is shown
// once.
bool SettingsSession::writeOrReport(bool written)
{
    // The configuration service has shown what went wrong with the key.
    if (!written)
        ShowError(GetText(790));
    return written;
}

bool SettingsSession::writeSolver(const QString& path)
{
    if (administrator_)
        return WriteSolverSection(path);
    return WriteSolverSectionExcept(path, administratorSolverKeys());
}

bool SettingsSession::saveLimits(const LimitsInput& in)
{
    gCfg.IterMax = in.iterMax;
    // A count of 0 or below is stored as 1.
    gCfg.SQP = in.sqp > 0 ? in.sqp : 1;
    gCfg.SQPD = in.sqpDefault ? 1 : 0;
    TryParseNumber(in.qxb, gCfg.QXB);
    TryParseNumber(in.qeb, gCfg.QEB);
    if (administrator_) {
        // The reverse of ToleranceBar(): exponent 4 becomes 0.0001.
        gCfg.EpsA = std::pow(10.0, -in.epsaExponent);
        gCfg.EpsR = std::pow(10.0, -in.epsrExponent);
        double status = 0;
        // Text that is no number, zero or a negative number is stored as 0.
        gCfg.StatusMax = TryParseNumber(in.statusMax, status) && status > 0 ? status : 0;
    }
    const bool saved = taskMode_ ? saveTaskLimits(in) : saveProgramLimits(in);
    if (!saved || !administrator_)
        return saved;
    // The working values are replaced only after the limits were written, and saveAdministration()
    // takes them from the members, so they must be set before that call.
    historySource = in.historySource;
    target2 = in.target2;
    return saveAdministration();
}

bool SettingsSession::saveTaskLimits(const LimitsInput& in)
{
    bool written = writeSolver(path_);
    if (written && administrator_) {
        // The prefix is kept both in the task's data and in gCfg, and the two must stay equal.
        gTaskData.ExportPrefix = in.exportPrefix.trimmed();
        gCfg.ExportPrefix = gTaskData.ExportPrefix;
        written = WriteExportSection(path_);
    }
    if (written) {
        gCfg.FLimit = in.zeroFlow;
        written = WriteFlimitSection(path_);
    }
    if (!writeOrReport(written))
        return false;
    // Reading the file back makes the open task work with what was stored; a failed read makes OK
    // fail even though the sections are written.
    if (!ReadTaskConfig(path_)) {
        ShowError(GetText(406) + QStringLiteral(" \"") + fileName_ + QLatin1Char('"'));
        return false;
    }
    return true;
}

// The zero-flow limit and the export prefix of the input are not used here; only saveTaskLimits()
// stores them.
bool SettingsSession::saveProgramLimits(const LimitsInput& in)
{
    gCfg.FractMax = in.fractMax;
    gCfg.IncidMax = in.incidMax;
    bool written = WriteCommonSection(path_);
    if (written) {
        // The layout arrays get the new limits only once the common section holds them, so a
        // failed write leaves the arrays as they were.
        GrowLayoutArrays(gCfg.IncidMax, gCfg.FractMax);
        written = writeSolver(path_);
    }
    return writeOrReport(written);
}

bool SettingsSession::saveAdministration()
{
    gCfg.HistoryDtb = historySource;
    // In task mode the storage is held in the task's data as well, so both are set before the
    // write.
    if (taskMode_)
        gTaskData.HistoryDtb = historySource;
    gCfg.Target2Dtb = taskMode_ ? target2 : QString();
    return writeOrReport(WriteHistorySection(path_) && WriteTarget2Section(path_));
}

bool SettingsSession::saveColors(const TaskSizes& sizes)
{
    // Only the sizes come in as an argument; the colours are written as they already stand in
    // gCfg, which is why cancelling has to undo them there.
    setConfigSizes(sizes);
    return writeOrReport(WriteSizesSection(path_)) && writeOrReport(WriteColorsSection(path_));
}

bool SettingsSession::saveTaskSizes(const TaskSizes& sizes)
{
    if (taskMode_) {
        // Task sizes go to gTaskSizes and leave the program's sizes in gCfg alone.
        gTaskSizes = sizes;
        return writeOrReport(WriteTaskSizesSection(path_));
    }
    setConfigSizes(sizes);
    return writeOrReport(WriteSizesSection(path_));
}

void SettingsSession::cancelColors()
{
    // Restores the whole record, not just the colours, so a thickness corrected by
    // loadColorPageSizes() goes back too.
    gCfg = saved_;
}

// Must not run before begin(): the mode starts as program mode and the copy as a default record,
// which would then replace gCfg.
void SettingsSession::close()
{
    // Program settings written here take effect at the next start; nothing
    // is written on the way out. A task's file that OK wrote stays: its
    // settings were confirmed, and the next opening of the task reads them.
    if (!taskMode_)
        gCfg = saved_;
}

}  // namespace voran
