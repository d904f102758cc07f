#include "properties/ui/h2o_calculator.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/ui/meter_scale.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_properties.h"
#include "properties/water/water_workers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace voran {

namespace {

// Scroll-bar limits in internal units.
constexpr double kMaxKelvin = 2273.15;
constexpr double kMaxPascal = 110315200.0;
// The phase words' temperature bounds [K].
constexpr double kCriticalKelvin = 647.096;
constexpr double kIceLowKelvin = 41.17;
constexpr double kIceHighKelvin = 273.15;

const char* const kQuantity[kH2OInputCount] = {"T", "P", "X"};
const char* const kCaptions[kH2OResultRows] = {"T",        "P",        "X",       "Tsat(P)",
                                               "Psat(T)",  "T - Tsat", "P - Psat", "Enthalpy",
                                               "Entropy",  "Density",  "Heat cap.", "Phase"};

enum Row { kRowT, kRowP, kRowX, kRowTsat, kRowPsat, kRowDT, kRowDP, kRowH, kRowS, kRowD, kRowCp, kRowPhase };

QString Rounded(double x)
{
    return FormatPattern(x, QStringLiteral("0.000"));
}

// The entry of the list equal to unit (trimmed, letter case ignored); the
// trimmed unit itself when the list has none.
QString ListEntry(const QStringList& list, const QString& unit)
{
    for (const QString& entry : list)
        if (entry.compare(unit.trimmed(), Qt::CaseInsensitive) == 0)
            return entry;
    return unit.trimmed().toUpper();
}

}  // namespace

// The grey of a state without a phase.
constexpr PhaseColour kNoPhaseColour {125, 122, 122};

struct H2OCalculator::PropertyValues {
    // In J/kg, J/(kg K), kg/m3, J/(kg K); each with its success.
    double value[4] = {0, 0, 0, 0};
    bool ok[4] = {false, false, false, false};
    // The liquid fraction of each call; missing when the call failed.
    double fraction[4] = {kMissingValue, kMissingValue, kMissingValue, kMissingValue};
};

QString H2OCalculator::ModelCaption(int mode)
{
    switch (mode) {
        case kH2OModePX: return QStringLiteral("H2O(P,X)");
        case kH2OModeTX: return QStringLiteral("H2O(T,X)");
        case kH2OModeTP: return QStringLiteral("H2O(T,P)");
        default: return {};
    }
}

QStringList H2OCalculator::UnitList(H2OInput input)
{
    QStringList list;
    for (const UnitListRow& row : GetUnitList(QString::fromLatin1(kQuantity[index(input)])))
        if (!row.unit.isEmpty())
            list << row.unit;
    return list;
}

H2OCalculator::H2OCalculator(const TaskUnits& units, const PressureReference& reference)
    : specificEnergyUnit_(units.SpecificEnergy.trimmed().toUpper()),
      densityUnit_(units.Density.trimmed().toUpper()),
      reference_(reference)
{
    in(H2OInput::T).unit = ListEntry(UnitList(H2OInput::T), units.Temperature);
    in(H2OInput::P).unit = ListEntry(UnitList(H2OInput::P), units.Pressure);
    in(H2OInput::X).unit = ListEntry(UnitList(H2OInput::X), units.Wetness);
    entropyUnit_ = specificEnergyUnit_ + QLatin1Char('/') + GetAbsoluteTemperatureUnit(unit(H2OInput::T));
    for (int i = 0; i < kH2OResultRows; ++i)
        rows_[i].caption = QString::fromLatin1(kCaptions[i]);
    for (H2OInput input : {H2OInput::T, H2OInput::P, H2OInput::X})
        VariableRealLimits(input);
    ClearValues();
    FillUnits();
    SetMode(kH2OModeTP);
}

bool H2OCalculator::rowEnabled(H2OInput input) const
{
    switch (input) {
        case H2OInput::T: return mode_ != kH2OModePX;
        case H2OInput::P: return mode_ != kH2OModeTX;
        case H2OInput::X: return mode_ != kH2OModeTP;
    }
    return false;
}

void H2OCalculator::SetMode(int mode)
{
    mode_ = mode;
    resultsCaption_ = kModelLabel + QLatin1Char(' ') + ModelCaption(mode);
    StartCalculation();
}

// --- conversions between the window's units and internal units ---

double H2OCalculator::ToKelvin(double t) const
{
    return ConvertTemperature(unit(H2OInput::T), QStringLiteral("K"), t);
}

double H2OCalculator::ToPascal(double p) const
{
    return ConvertPressure(unit(H2OInput::P), QStringLiteral("PA"), p, reference_);
}

double H2OCalculator::ToFraction(double x) const
{
    return ConvertConcentration(unit(H2OInput::X), QStringLiteral("%/100"), x).valueOr(kMissingValue);
}

// --- scroll bars ---

void H2OCalculator::VariableRealLimits(H2OInput input)
{
    Input& v = in(input);
    switch (input) {
        case H2OInput::T:
            v.min = ConvertTemperature(QStringLiteral("K"), v.unit, 0.0);
            v.max = ConvertTemperature(QStringLiteral("K"), v.unit, kMaxKelvin);
            break;
        case H2OInput::P:
            v.min = ConvertPressure(QStringLiteral("PA"), v.unit, 0.0, reference_);
            v.max = ConvertPressure(QStringLiteral("PA"), v.unit, kMaxPascal, reference_);
            break;
        case H2OInput::X: {
            const QString fraction = QStringLiteral("%/100");
            v.min = ConvertConcentration(fraction, v.unit, 0.0).valueOr(0.0);
            v.max = ConvertConcentration(fraction, v.unit, 1.0).valueOr(1.0);
            break;
        }
    }
    v.table = MeterValueTable(v.min, v.max);
}

void H2OCalculator::SetScrollbarVal(H2OInput input)
{
    Input& v = in(input);
    v.maximum = 100;
    bool outside = false;
    v.position = MeterPosition(v.value, v.table, v.maximum, outside);
    if (outside)
        Beep();
}

void H2OCalculator::TuneAfterScroll(H2OInput input, int position)
{
    Input& v = in(input);
    v.maximum = 100;
    const int last = int(v.table.size()) - 1;
    if (position > last) {
        v.position = last;
        v.maximum = last;
        v.value = v.max;
    } else {
        v.position = std::max(position, 0);
        v.value = v.table[size_t(v.position)];
    }
    v.text = CStrNumber(v.value);
}

void H2OCalculator::Scrolled(H2OInput input, int position)
{
    TuneAfterScroll(input, position);
    StartCalculation();
}

void H2OCalculator::ScrollFocused(H2OInput input)
{
    const Input& v = in(input);
    if (v.position == 0 || v.position >= v.maximum)
        Scrolled(input, v.position);
}

// --- typing and units ---

QString H2OCalculator::TextEdited(H2OInput input, const QString& typed, const QString& previous)
{
    Input& v = in(input);
    QString text = typed;
    int keyCode = 1;
    CheckTextBoxNumber(text, previous, keyCode);
    v.text = text;
    double number = 0;
    if (!TryParseNumber(text, number)) {
        v.value = 0;
        return text;
    }
    v.value = number;
    SetScrollbarVal(input);
    StartCalculation();
    return text;
}

void H2OCalculator::SetUnit(H2OInput input, const QString& unit)
{
    Input& v = in(input);
    const QString old = v.unit;
    v.unit = unit;
    if (input == H2OInput::T)
        entropyUnit_ = specificEnergyUnit_ + QLatin1Char('/') + GetAbsoluteTemperatureUnit(unit);
    VariableRealLimits(input);
    FillUnits();
    double number = 0;
    if (v.text.trimmed().isEmpty() || !TryParseNumber(v.text, number))
        return;
    switch (input) {
        case H2OInput::T: v.value = ConvertTemperature(old, unit, number); break;
        case H2OInput::P: v.value = ConvertPressure(old, unit, number, reference_); break;
        case H2OInput::X: v.value = ConvertConcentration(old, unit, number).valueOr(0.0); break;
    }
    v.text = CStrNumber(v.value);
    SetScrollbarVal(input);
    StartCalculation();
}

// --- calculation ---

void H2OCalculator::ClearValues()
{
    for (H2OResultRow& row : rows_)
        row.value.clear();
    phaseColour_ = {};
}

void H2OCalculator::FillUnits()
{
    const QString t = unit(H2OInput::T);
    const QString p = unit(H2OInput::P);
    const QString units[kH2OResultRows] = {t, p, unit(H2OInput::X), t, p, t, p,
                                           specificEnergyUnit_, entropyUnit_, densityUnit_, entropyUnit_, QString()};
    for (int i = 0; i < kH2OResultRows; ++i)
        rows_[i].unit = units[i];
}

bool H2OCalculator::HasModeInputs() const
{
    double x = 0;
    const auto has = [&](H2OInput input) { return TryParseNumber(text(input), x); };
    switch (mode_) {
        case kH2OModePX: return has(H2OInput::P) && has(H2OInput::X);
        case kH2OModeTX: return has(H2OInput::T) && has(H2OInput::X);
        case kH2OModeTP: return has(H2OInput::T) && has(H2OInput::P);
        default: return false;
    }
}

void H2OCalculator::StartCalculation()
{
    ClearValues();
    if (mode_ < kH2OModePX || mode_ > kH2OModeTP) {
        Beep();
        return;
    }
    if (!HasModeInputs())
        return;
    for (H2OResultRow& row : rows_)
        row.value = kIncalculable;
    FillUnits();
    rows_[kRowT].value = Rounded(value(H2OInput::T));
    rows_[kRowP].value = Rounded(value(H2OInput::P));
    rows_[kRowX].value = Rounded(value(H2OInput::X));

    const double T = ToKelvin(value(H2OInput::T));
    const double P = ToPascal(value(H2OInput::P));
    double Tsat = 0;
    bool TsatOk = false;
    ShowSaturation(T, P, Tsat, TsatOk);

    double X = kMissingValue;
    PropertyValues values = ComputeProperties(T, P);
    ShowProperties(values);
    if (mode_ == kH2OModeTP) {
        for (double fraction : values.fraction)
            if (!IsMissingValue(fraction)) {
                X = fraction;
                break;
            }
    } else {
        X = ToFraction(value(H2OInput::X));
    }
    // In H2O(P,X) the temperature box is closed and may hold anything: the
    // state's temperature is the saturation temperature at P.
    double phaseT = T;
    if (mode_ == kH2OModePX)
        phaseT = TsatOk ? Tsat : std::nan("");
    // A wetness given where no property can be had (above the critical
    // temperature, for one) names no phase either.
    if (mode_ != kH2OModeTP && std::none_of(std::begin(values.ok), std::end(values.ok), [](bool ok) { return ok; })) {
        rows_[kRowPhase].value = kIncalculable;
        phaseColour_ = kNoPhaseColour;
        return;
    }
    SetPhaseAndColor(X, phaseT);
}

void H2OCalculator::ShowSaturation(double T, double P, double& Tsat, bool& TsatOk)
{
    bool failed = false;
    int status = 0;
    Tsat = GetSaturationTemperature(0, kWaterModelPX, P, failed, status);
    TsatOk = !failed;
    if (TsatOk) {
        const double t = ConvertTemperature(QStringLiteral("K"), unit(H2OInput::T), Tsat);
        rows_[kRowTsat].value = Rounded(t);
        rows_[kRowDT].value = Rounded(value(H2OInput::T) - t);
    }
    const double Psat = GetSaturationPressure(0, kWaterModelTX, T, failed, status);
    const bool PsatOk = !failed;
    if (PsatOk) {
        const double p = ConvertPressure(QStringLiteral("PA"), unit(H2OInput::P), Psat, reference_);
        rows_[kRowPsat].value = Rounded(p);
        rows_[kRowDP].value = Rounded(value(H2OInput::P) - p);
    }
    if (mode_ == kH2OModePX) {
        rows_[kRowT].value.clear();
        rows_[kRowPsat].value = TsatOk ? Rounded(value(H2OInput::P)) : kIncalculable;
        rows_[kRowDP].value = TsatOk ? QStringLiteral("0") : kIncalculable;
        rows_[kRowDT].value.clear();
    } else if (mode_ == kH2OModeTX) {
        rows_[kRowP].value.clear();
        rows_[kRowTsat].value = PsatOk ? Rounded(value(H2OInput::T)) : kIncalculable;
        rows_[kRowDT].value = PsatOk ? QStringLiteral("0") : kIncalculable;
        rows_[kRowDP].value.clear();
    } else {
        rows_[kRowX].value.clear();
    }
}

H2OCalculator::PropertyValues H2OCalculator::ComputeProperties(double T, double P) const
{
    PropertyValues r;
    if (mode_ == kH2OModeTP) {
        int status = 0;
        int region = 0;
        const auto take = [&](int k, double v, double x, double factor) {
            r.ok[k] = status == 0 && !IsMissingValue(v);
            r.value[k] = r.ok[k] ? v * factor : 0.0;
            r.fraction[k] = r.ok[k] ? x : kMissingValue;
        };
        double x = 0;
        double v = GetWaterEnthalpyAtTP(T, P, x, status, region);
        take(0, v, x, 1000.0);
        v = GetWaterEntropyAtTP(T, P, x, status);
        take(1, v, x, 1000.0);
        v = GetWaterDensityAtTP(T, P, x, status);
        take(2, v, x, 1.0);
        v = GetWaterHeatCapacityAtTP(T, P, x, status);
        take(3, v, x, 1000.0);
        return r;
    }
    const int model = mode_ == kH2OModePX ? kModelH2OPX : kModelH2OTX;
    const double X = ToFraction(value(H2OInput::X));
    bool failed = false;
    double latent = 0;
    double fraction = 0;
    int region = 0;
    r.value[0] = GetWaterEnthalpy(model, T, P, X, latent, failed, region);
    r.ok[0] = !failed;
    r.value[1] = GetWaterEntropy(model, T, P, X, failed);
    r.ok[1] = !failed;
    r.value[2] = GetWaterDensity(model, T, P, X, fraction, failed);
    r.ok[2] = !failed;
    r.value[3] = GetWaterHeatCapacity(model, T, P, X, failed);
    r.ok[3] = !failed;
    return r;
}

void H2OCalculator::ShowProperties(const PropertyValues& values)
{
    if (values.ok[0]) {
        const UnitValue h = ConvertSpecificEnergy(QStringLiteral("J/KG"), specificEnergyUnit_, values.value[0]);
        if (h)
            rows_[kRowH].value = Rounded(h.value());
    }
    const QString perKelvin = QStringLiteral("J/KG/K");
    for (const auto& [k, row] : {std::pair{1, int(kRowS)}, std::pair{3, int(kRowCp)}}) {
        if (!values.ok[k])
            continue;
        const UnitValue s = ConvertCompoundUnit(perKelvin, entropyUnit_, values.value[k]);
        if (s)
            rows_[size_t(row)].value = Rounded(s.value());
    }
    if (values.ok[2]) {
        const UnitValue d = ConvertDensity(QStringLiteral("KG/M^3"), densityUnit_, values.value[2]);
        if (d)
            rows_[kRowD].value = std::fabs(d.value()) <= 0.01 ? FormatPattern(d.value(), QStringLiteral("0.000000"))
                                                             : Rounded(d.value());
    }
}

void H2OCalculator::SetPhaseAndColor(double X, double T)
{
    QString word;
    if (IsMissingValue(X)) {
        word = QStringLiteral("Unknown");
        phaseColour_ = kNoPhaseColour;
        Beep();
    } else if (X <= 0) {
        word = T > kCriticalKelvin ? QStringLiteral("Supecrit") : QStringLiteral("Steam");
        phaseColour_ = {255, 0, 0};
    } else if (X >= 1) {
        word = T > kIceLowKelvin && T < kIceHighKelvin ? QStringLiteral("Ice") : QStringLiteral("Water");
        phaseColour_ = {0, 0, 255};
    } else {
        word = QStringLiteral("Mixed");
        phaseColour_ = {0, 0, 0};
    }
    rows_[kRowPhase].value = word.toUpper();
}

std::vector<std::array<QString, 3>> H2OCalculator::GetResultArray() const
{
    std::vector<std::array<QString, 3>> table;
    for (const H2OResultRow& row : rows_)
        table.push_back({row.caption, row.value, row.unit});
    return table;
}

}  // namespace voran
