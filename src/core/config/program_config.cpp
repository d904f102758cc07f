#include "core/config/program_config.h"

#include "core/config/app_state.h"
#include "core/config/config_keys.h"
#include "core/config/ini_file.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"

#include <cmath>

namespace voran {

using namespace config_detail;

TypeCFG gCfg;
TypeCFG gProgramCfg;

namespace {

const QString kMerido = QStringLiteral("MERIDO");
const QString kCommon = QStringLiteral("COMMON");
const QString kSolver = QStringLiteral("SOLVER");
const QString kColors = QStringLiteral("COLORS");
const QString kSizes = QStringLiteral("SIZES");
const QString kHistory = QStringLiteral("HISTORY");

std::function<void(int)>& recentTasksReset()
{
    static std::function<void(int)> reset;
    return reset;
}

const std::vector<ConfigKey>& commonKeys()
{
    static const std::vector<ConfigKey> keys = {
        {"INCIDMAX", Int16Field {&TypeCFG::IncidMax}},
        {"FRACTMAX", Int16Field {&TypeCFG::FractMax}},
        {"PREVMAX", Int16Field {&TypeCFG::PrevMax}},
    };
    return keys;
}

const std::vector<ConfigKey>& colorKeys()
{
    static const std::vector<ConfigKey> keys = {
        {"BCOLOR", ColorField {&TypeCFG::BColor}},     {"NCOLOR", ColorField {&TypeCFG::NColor}},
        {"NCOLORN", ColorField {&TypeCFG::NColorN}},   {"NCOLORR", ColorField {&TypeCFG::NColorR}},
        {"NCOLORH", ColorField {&TypeCFG::NColorH}},   {"NCOLORHY", ColorField {&TypeCFG::NColorHY}},
        {"ECOLOR", ColorField {&TypeCFG::EColor}},     {"SCOLORL", ColorField {&TypeCFG::SColorL}},
        {"SCOLORM", ColorField {&TypeCFG::SColorM}},   {"SCOLORD", ColorField {&TypeCFG::SColorD}},
        {"SCOLORH", ColorField {&TypeCFG::SColorH}},   {"SCOLORHY", ColorField {&TypeCFG::SColorHY}},
        {"CCOLOR", ColorField {&TypeCFG::CColor}},
    };
    return keys;
}

const std::vector<ConfigKey>& meridoNumberKeys()
{
    static const std::vector<ConfigKey> keys = {
        {"LANGUAGE", Int16Field {&TypeCFG::Language}},
        {"DEBUG", Int16Field {&TypeCFG::Debug}},
        {"VERSION", Int16Field {&TypeCFG::Version}},
        {"CHARSET", Int16Field {&TypeCFG::Charset}},
    };
    return keys;
}

}  // namespace

QString ProgramConfigPath()
{
    return paths::resolve(gFolders.Conf + QStringLiteral("VORAN.CFG"));
}

QString ConfigNumberText(double value)
{
    if (value == 0)
        return QStringLiteral(" 0");
    QString text = QString::number(value, 'g', 15).toUpper();
    // Exponents with a sign and at least two digits; no zero before the point.
    const int e = int(text.indexOf(u'E'));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        QChar sign = u'+';
        if (exponent.startsWith(u'-') || exponent.startsWith(u'+')) {
            sign = exponent[0];
            exponent.remove(0, 1);
        }
        while (exponent.size() > 2 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        if (exponent.size() < 2)
            exponent.prepend(u'0');
        text = mantissa + u'E' + sign + exponent;
    }
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

int GetFontCharset()
{
    // Text is Unicode here: the interface's character set is the western one.
    return 0;
}

namespace {

// The character sets whose families are known by name; any other one takes
// the first installed font that supports it.
bool isNamedCharset(int charset)
{
    switch (charset) {
    case 0: case 177: case 178: case 255: case 238: case 161: case 162: case 186: case 204: return true;
    default: return false;
    }
}

std::function<QString(int)>& charsetFontFinder()
{
    static std::function<QString(int)> finder;
    return finder;
}

QString findFontForCharset(int charset)
{
    return charsetFontFinder() ? charsetFontFinder()(charset) : QString();
}

}  // namespace

void setCharsetFontFinder(std::function<QString(int charset)> finder)
{
    charsetFontFinder() = std::move(finder);
}

QString GetSansFontForCharset(int charset)
{
    if (!isNamedCharset(charset))
        return findFontForCharset(charset);
    switch (charset) {
    case 161: return QStringLiteral("Arial Greek");
    case 162: return QStringLiteral("Arial TUR");
    case 186: return QStringLiteral("Arial Baltic");
    case 204: return QStringLiteral("Arial CYR");
    default: return QStringLiteral("Arial");
    }
}

QString GetFixedFontForCharset(int charset)
{
    if (!isNamedCharset(charset))
        return findFontForCharset(charset);
    switch (charset) {
    case 238: return QStringLiteral("Courier New CE");
    case 161: return QStringLiteral("Courier New Greek");
    case 162: return QStringLiteral("Courier New TUR");
    case 186: return QStringLiteral("Courier New Baltic");
    case 204: return QStringLiteral("Courier New CYR");
    default: return QStringLiteral("Courier New");
    }
}

WinColor QBColor(int index)
{
    static const WinColor palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return index >= 0 && index < 16 ? palette[index] : 0;
}

bool ConvertQBColors()
{
    bool changed = false;
    for (WinColor TypeCFG::*f : {&TypeCFG::BColor, &TypeCFG::NColor, &TypeCFG::NColorN, &TypeCFG::NColorR,
                                 &TypeCFG::NColorH, &TypeCFG::NColorHY, &TypeCFG::EColor, &TypeCFG::SColorL,
                                 &TypeCFG::SColorM, &TypeCFG::SColorD, &TypeCFG::SColorH, &TypeCFG::SColorHY,
                                 &TypeCFG::CColor}) {
        WinColor& c = gCfg.*f;
        if (c >= 0 && c <= 15) {
            const WinColor converted = QBColor(c);
            changed = changed || converted != c;
            c = converted;
        }
    }
    return changed;
}

void SetConfigDefaults()
{
    TypeCFG d;
    d.Version = gProgramVersion;
    d.Charset = GetFontCharset();
    d.FontName = GetSansFontForCharset(d.Charset);
    d.StatusMax = gCfg.StatusMax;
    d.FLimit = gCfg.FLimit;
    d.ExportPrefix = gCfg.ExportPrefix;
    d.ColorCaption = gCfg.ColorCaption;
    d.ColorValue = gCfg.ColorValue;
    d.MarkColor = gCfg.MarkColor;
    gCfg = d;
    ConvertQBColors();
}

void setRecentTasksReset(std::function<void(int)> reset)
{
    recentTasksReset() = std::move(reset);
}

void ResetRecentTasks()
{
    if (recentTasksReset())
        recentTasksReset()(gCfg.PrevMax);
}

bool ReadMeridoSection(const QString& path)
{
    if (!readNumericKeys(path, kMerido, meridoNumberKeys(), gCfg))
        return false;
    QString text;
    if (GetProfileString(path, kMerido, QStringLiteral("FNAME"), text, false))
        gCfg.FontName = text.trimmed();
    const std::vector<ConfigKey> piSdk = {{"PISDK", Int16Field {&TypeCFG::PiSdk}}};
    if (GetProfileString(path, kMerido, QStringLiteral("PISDK"), text, false))
        return readNumericKeys(path, kMerido, piSdk, gCfg);
    // A file without PISDK gets the value in use, so the next start reads the
    // same; a missing file stays missing.
    if (paths::exists(path))
        SetProfileString(path, kMerido, QStringLiteral("PISDK"), ConfigNumberText(gCfg.PiSdk));
    return true;
}

bool ReadCommonSection(const QString& path)
{
    return readNumericKeys(path, kCommon, commonKeys(), gCfg);
}

bool ReadSolverKeys(const QString& path, const QString& section)
{
    // PIVOT and STEP are read but never written: a file keeps them only where
    // a user put them, and files without them stay as they were.
    static const std::vector<ConfigKey> readOnly = {{"PIVOT", Int16Field {&TypeCFG::Pivot}},
                                                    {"STEP", Int16Field {&TypeCFG::Step}}};
    const bool keys = readNumericKeys(path, section, solverKeys(), gCfg);
    return readNumericKeys(path, section, readOnly, gCfg) && keys;
}

bool ReadColorsSection(const QString& path)
{
    return readNumericKeys(path, kColors, colorKeys(), gCfg);
}

bool ReadSizesSection(const QString& path)
{
    return readNumericKeys(path, kSizes, sizesKeys(), gCfg);
}

bool ReadHistorySection(const QString& path)
{
    QString text;
    const bool ok = GetProfileString(path, kHistory, QStringLiteral("DTB"), text, true);
    gCfg.HistoryDtb = text;
    return ok;
}

bool WriteMeridoSection(const QString& path)
{
    bool all = writeNumericKeys(path, kMerido, meridoNumberKeys(), gCfg);
    all = SetProfileString(path, kMerido, QStringLiteral("FNAME"), gCfg.FontName.trimmed()) && all;
    all = SetProfileString(path, kMerido, QStringLiteral("PISDK"), ConfigNumberText(gCfg.PiSdk)) && all;
    return all;
}

bool SaveMeridoSection(const QString& path)
{
    return WriteMeridoSection(path);
}

bool WriteCommonSection(const QString& path)
{
    return writeNumericKeys(path, kCommon, commonKeys(), gCfg);
}

bool WriteSolverSection(const QString& path)
{
    return writeNumericKeys(path, kSolver, solverKeys(), gCfg);
}

bool WriteSolverSectionExcept(const QString& path, const QStringList& keptKeys)
{
    std::vector<ConfigKey> keys;
    for (const ConfigKey& k : solverKeys())
        if (!keptKeys.contains(QString::fromLatin1(k.key), Qt::CaseInsensitive))
            keys.push_back(k);
    return writeNumericKeys(path, kSolver, keys, gCfg);
}

bool WriteColorsSection(const QString& path)
{
    return writeNumericKeys(path, kColors, colorKeys(), gCfg);
}

bool WriteSizesSection(const QString& path)
{
    return writeNumericKeys(path, kSizes, sizesKeys(), gCfg);
}

bool WriteHistorySection(const QString& path)
{
    return SetProfileString(path, kHistory, QStringLiteral("DTB"), gCfg.HistoryDtb + QLatin1Char(' '));
}

bool WriteProgramConfig(const QString& path)
{
    bool all = WriteMeridoSection(path);
    all = WriteCommonSection(path) && all;
    all = WriteSolverSection(path) && all;
    all = WriteColorsSection(path) && all;
    all = WriteSizesSection(path) && all;
    all = WriteHistorySection(path) && all;
    if (all)
        gProgramCfg = gCfg;
    return all;
}

namespace {

// A file of a version that kept the solver keys in [COMMON]: they move to
// [SOLVER] in place; every other line of the file stays.
bool moveSolverKeysOutOfCommon(const QString& path)
{
    gCfg.Version = gProgramVersion;
    if (!WriteProgramConfig(path))
        return false;
    IniDocument doc;
    const QString file = paths::resolve(path);
    if (!doc.load(file))
        return false;
    bool removed = false;
    for (const ConfigKey& k : solverKeys())
        removed = doc.removeKey(kCommon, QString::fromLatin1(k.key)) || removed;
    return !removed || doc.save(file);
}

}  // namespace

void ReadProgramConfigFile(const QString& path)
{
    SetConfigDefaults();
    ReadMeridoSection(path);
    ReadCommonSection(path);
    const bool oldLayout = gCfg.Version < kSolverSectionVersion;
    ReadSolverKeys(path, oldLayout ? kCommon : kSolver);
    ReadColorsSection(path);
    ReadSizesSection(path);
    ReadHistorySection(path);
}

bool LoadProgramConfig(const QString& path)
{
    ReadProgramConfigFile(path);
    const bool oldLayout = gCfg.Version < kSolverSectionVersion;
    ResetRecentTasks();
    gProgramCfg = gCfg;
    if (oldLayout && !moveSolverKeysOutOfCommon(path))
        Beep();
    return true;
}

}  // namespace voran
