/*
 * Completes a task's set of units and tells which unit applies to a flow, a basis or a pressure.
 * InitTaskUnits has to run first, because the look-ups read the unit texts and BalanceBasis as
 * they stand and fill in nothing themselves. Rate units are composed from the amount unit of the
 * basis and the time part of the task's flow unit. Two one-entry memories per thread shorten
 * repeated look-ups; they are keyed by the unit texts alone, so a changed task needs no reset.
 */
#include "core/units/task_units.h"

#include "core/task/kind_codes.h"
#include "core/units/recent_values.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_conversion.h"
#include "core/units/unit_recognition.h"

namespace voran {
namespace {

// Fills a gap only: a unit that the task already has is kept.
void defaultIfEmpty(QString& unit, const QString& listDefault) {
    if (unit.isEmpty()) unit = listDefault;
}

QString basisUnit(const TaskUnits& units, int basis) {
    switch (basis) {
        case kBasisMass: return units.Mass;
        case kBasisMoles: return units.Amount;
        case kBasisVolume:
        case kBasisNormalVolume: return units.Volume;
        case kBasisCount: return units.Count;
        // Any other basis falls back on the amount part of the flow unit: "KG/H" gives "KG".
        default: return SplitUnit(units.FlowRate);
    }
}

QString bracket(const QString& unit, bool bracketed) {
    // An empty unit stays empty, so a caption never ends in a bare " []".
    if (!bracketed || unit.isEmpty()) return unit;
    return QStringLiteral(" [") + unit + QLatin1Char(']');
}

// True when the text holds "<" index ">" (the text between read as a whole number).
bool namesAuxiliary(const QString& text, int auxIndex) {
    // Only the first "<" and the first ">" after it count. In "2*<12>" they stand at 2 and 5, so
    // the two characters from position 3 are read, giving 12.
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    if (open < 0) return false;
    const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
    if (close < 0) return false;
    bool ok = false;
    const int index = text.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    // toInt returns 0 for text that is no number, so without ok such text would match auxiliary
    // variable 0.
    return ok && index == auxIndex;
}

}  // namespace

void InitTaskUnits(TaskModel& task) {
    TaskUnits& u = task.Units;
    // The flow unit comes first: the basis is derived from it, and the basis then decides which
    // amount unit is overwritten below.
    defaultIfEmpty(u.FlowRate, JoinUnits(GetMassUnitByCode(1), GetTimeUnitByCode(1)));
    task.BalanceBasis = GetAmountKind(u.FlowRate);
    defaultIfEmpty(u.Mass, GetMassUnitByCode(1));
    defaultIfEmpty(u.Amount, GetMoleUnitByCode(1));
    defaultIfEmpty(u.Count, GetCountUnitByCode(1));
    // The flow unit wins over an amount unit that was given separately: with a mass flow in "T/H",
    // Mass becomes "T" even if it held "KG". The amount units of the other bases keep their given
    // or default text.
    switch (task.BalanceBasis) {
        case kBasisMass: u.Mass = SplitUnit(u.FlowRate); break;
        case kBasisMoles: u.Amount = SplitUnit(u.FlowRate); break;
        case kBasisVolume: u.Volume = SplitUnit(u.FlowRate); break;
        case kBasisCount: u.Count = SplitUnit(u.FlowRate); break;
        default: break;
    }
    defaultIfEmpty(u.Volume, GetVolumeUnitByCode(1));
    defaultIfEmpty(u.Energy, GetEnergyUnitByCode(1));
    defaultIfEmpty(u.Concentration, GetConcentrationUnitByCode(1));
    defaultIfEmpty(u.Temperature, GetTemperatureUnitByCode(1));
    defaultIfEmpty(u.Pressure, GetPressureUnitByCode(1));
    defaultIfEmpty(u.Wetness, GetConcentrationUnitByCode(1));
    defaultIfEmpty(u.Length, GetLengthUnitByCode(1));
    defaultIfEmpty(u.Density, GetDensityUnitByCode(1));
    defaultIfEmpty(u.Viscosity, GetViscosityUnitByCode(1));
    defaultIfEmpty(u.Htc, GetHtcUnitByCode(1));
    defaultIfEmpty(u.SpecificEnergy, GetSpecificEnergyUnitByCode(1));
    // Needs the pressure unit filled above. The value is stored in the absolute counterpart, so a
    // task in BARG gets 1.01325, meant in BAR. A pressure other than 0 is kept, which also makes a
    // second call leave it alone.
    if (task.AtmPressure == 0.0) {
        task.AtmPressure = ConvertPressure(QStringLiteral("PA"), GetAbsolutePressureUnit(u.Pressure), 101325.0,
                                           pressureReferenceOf(task));
    }
}

void InitTaskUnits() { InitTaskUnits(gTask); }

PressureReference pressureReferenceOf(const TaskModel& task) {
    return PressureReference{task.Units.Pressure, task.AtmPressure};
}

namespace {

// The time part of a flow unit. The balances ask for it for every stream,
// mostly of one flow unit: the last one is remembered.
QString TimeOfFlowUnit(const QString& flowRate) {
    thread_local RecentValues<QString, QString, 1> known;
    if (const QString* time = known.find(flowRate)) return *time;
    QString time;
    // Only the part after the first slash is wanted, the returned amount is dropped. A flow unit
    // without a slash gives an empty time.
    SplitUnit(flowRate, time);
    return known.remember(flowRate, time);
}

// A rate unit of an amount (or energy) unit and a time unit: the last one
// is remembered, as the balances ask for the flow unit of every stream and
// most streams have the same.
QString RateUnit(const QString& amount, const QString& time) {
    thread_local RecentValues<std::pair<QString, QString>, QString, 1> known;
    // Compares the two texts in place, so a hit needs no key pair to be built and no text to be
    // joined.
    if (const QString* rate = known.findIf([&](const auto& k) { return k.first == amount && k.second == time; }))
        return *rate;
    return known.remember({amount, time}, JoinUnits(amount, time));
}

}  // namespace

// The basis may differ from the one of the flow unit; the time part is taken from the flow unit
// all the same. With FlowRate "KG/H" and Amount "KMOL", MF on the mole basis gives "KMOL/H", and
// HF with Energy "KJ" gives "KJ/H".
QString GetVariableUnitText(const TaskUnits& units, Kind kind, int basis, bool bracketed) {
    const QString time = TimeOfFlowUnit(units.FlowRate);
    QString unit;
    if (kind == Kind::MF)
        unit = RateUnit(basisUnit(units, basis), time);
    else if (kind == Kind::HF)
        unit = RateUnit(units.Energy, time);
    else
        unit = basisUnit(units, basis);
    return bracket(unit, bracketed);
}

QString GetBasisUnitText(Kind kind, int basis, bool bracketed) {
    QString unit;
    if (kind == Kind::MF)
        unit = GetBasisAmountUnit(basis) + QStringLiteral("/S");
    else if (kind == Kind::HF)
        unit = QStringLiteral("J/S");
    else
        unit = GetBasisAmountUnit(basis);
    return bracket(unit, bracketed);
}

QString GetPressureAndFlowCaption(const TaskUnits& units, int basis) {
    // The flow unit is asked for without brackets because the caption's own pair encloses both
    // units, as in " [BAR; KG/S] ".
    return QStringLiteral(" [") + units.Pressure + QStringLiteral("; ") +
           GetVariableUnitText(units, Kind::MF, basis) + QStringLiteral("] ");
}

QString GetDefaultUnit(const TaskModel& task, QuantityCode quantity) {
    return GetDefaultUnit(quantity, task.BalanceBasis);
}

double ConvertPressure(const TaskModel& task, const QString& from, const QString& to, double value) {
    return ConvertPressure(from, to, value, pressureReferenceOf(task));
}

QString GetQuantityOfUnit(const TaskModel& task, const QString& unit, int auxIndex) {
    if (!unit.trimmed().isEmpty()) return GetQuantityOfUnitText(unit);
    const ComponentList& c = task.Components;
    const Table2D<QString>& amounts = c.CompositionAmount;
    // Upper1 and Upper2 are the last valid indices, hence the inclusive bounds. Compositions are
    // searched before heating values, so a variable named in both counts as C.
    for (int i = 0; i <= amounts.Upper1(); ++i) {
        for (int j = 0; j <= amounts.Upper2(); ++j) {
            if (namesAuxiliary(amounts(i, j), auxIndex)) return QStringLiteral("C");
        }
    }
    for (const QString& heatingValue : c.HeatingValue) {
        if (namesAuxiliary(heatingValue, auxIndex)) return QStringLiteral("SE");
    }
    return QStringLiteral("U");
}

}  // namespace voran
