/*
 * Serves the unit tables by position and as selection lists, and takes unit texts apart or puts
 * them together. Positions count from 1, and task defaults as well as several internal units are
 * picked by position, so the order of the table rows matters for calculations and not just for
 * display. An unknown code or position gives an empty text, and a list without units holds one
 * blank row. Splitting trims and upper-cases its input, while joining uses the texts as given.
 */
#include "core/units/unit_catalogue.h"

#include "core/platform/number_formats.h"
#include "core/units/unit_tables.h"

namespace voran {
namespace {

// The counter advances on listed rows only, because the && skips the increment for the others.
// With rows listed, unlisted, listed, position 2 is the third row. Marking a row as listed or
// unlisted therefore shifts the positions of those after it. A position below 1 or past the end
// gives an empty text.
QString unitAt(UnitQuantity quantity, int position) {
    int n = 0;
    for (const UnitRow& row : unitRows(quantity)) {
        if (row.listed && ++n == position) return QString::fromLatin1(row.text);
    }
    return {};
}

}  // namespace

QString GetUnitByCode(const QString& quantity, int position) {
    UnitQuantity q;
    // q holds a usable value only once quantityOfListCode has succeeded, so unitAt must not be
    // reached otherwise.
    if (position < 1 || !quantityOfListCode(quantity, q)) return {};
    return unitAt(q, position);
}

QString GetMassUnitByCode(int position) { return unitAt(UnitQuantity::Mass, position); }
QString GetMoleUnitByCode(int position) { return unitAt(UnitQuantity::Moles, position); }
QString GetVolumeUnitByCode(int position) { return unitAt(UnitQuantity::Volume, position); }
QString GetCountUnitByCode(int position) { return unitAt(UnitQuantity::Count, position); }
QString GetEnergyUnitByCode(int position) { return unitAt(UnitQuantity::Energy, position); }
QString GetSpecificEnergyUnitByCode(int position) { return unitAt(UnitQuantity::SpecificEnergy, position); }
QString GetTimeUnitByCode(int position) { return unitAt(UnitQuantity::Time, position); }
QString GetConcentrationUnitByCode(int position) { return unitAt(UnitQuantity::Concentration, position); }
QString GetTemperatureUnitByCode(int position) { return unitAt(UnitQuantity::Temperature, position); }
QString GetPressureUnitByCode(int position) { return unitAt(UnitQuantity::Pressure, position); }
QString GetLengthUnitByCode(int position) { return unitAt(UnitQuantity::Length, position); }
QString GetDensityUnitByCode(int position) { return unitAt(UnitQuantity::Density, position); }
QString GetViscosityUnitByCode(int position) { return unitAt(UnitQuantity::DynamicViscosity, position); }
QString GetHtcUnitByCode(int position) { return unitAt(UnitQuantity::Htc, position); }

QString GetUnitDescription(const QString& quantity, const QString& unit) {
    UnitQuantity q;
    if (!quantityOfListCode(quantity, q)) return {};
    const UnitRow* row = findUnitRow(q, unit);
    return row ? QString::fromLatin1(row->description).trimmed() : QString();
}

UnitList GetUnitList(const QString& quantity) {
    UnitList list;
    // The number of units is not known beforehand: positions are tried until one comes back empty.
    // An unknown quantity code ends the loop at position 1.
    for (int position = 1;; ++position) {
        const QString unit = GetUnitByCode(quantity, position);
        if (unit.isEmpty()) break;
        list.push_back({unit, GetUnitDescription(quantity, unit)});
    }
    // Callers can count on at least one row; a blank one means that there are no units.
    if (list.empty()) list.push_back({});
    return list;
}

UnitList ListAmountUnits(int basis, bool reactionExtent) {
    // A reaction extent is listed in mole units whatever the basis, and without descriptions.
    if (reactionExtent) {
        UnitList list = GetUnitList(QStringLiteral("ML"));
        for (UnitListRow& row : list) row.description.clear();
        return list;
    }
    switch (basis) {
        case kBasisMass: return GetUnitList(QStringLiteral("M"));
        case kBasisMoles: return GetUnitList(QStringLiteral("ML"));
        // The normal-volume basis speaks in the volume units, as the task's
        // unit look-ups do.
        case kBasisVolume:
        case kBasisNormalVolume: return GetUnitList(QStringLiteral("VL"));
        case kBasisCount: return GetUnitList(QStringLiteral("CT"));
        default: return UnitList(1);
    }
}

// Pairs each amount unit with each time unit, grouped by amount: 3 amounts and 4 times give 12
// rows. The text "H" selects energy units, regardless of case and surrounding blanks; any other
// text leaves the choice to the basis.
UnitList ListRateUnits(const QString& unitList, int basis) {
    const UnitList amounts = unitList.trimmed().toUpper() == QLatin1String("H") ? GetUnitList(QStringLiteral("H"))
                                                                                  : ListAmountUnits(basis);
    const UnitList times = GetUnitList(QStringLiteral("TM"));
    UnitList list;
    for (const UnitListRow& amount : amounts) {
        // Skips the blank row that stands for an empty list, which would otherwise yield units
        // such as "/S". For an unknown basis nothing is left, and the blank row is put back at the
        // end.
        if (amount.unit.isEmpty()) continue;
        for (const UnitListRow& time : times) {
            QString description;
            if (!amount.description.isEmpty()) description = amount.description + QStringLiteral(" / ") + time.description;
            list.push_back({JoinUnits(amount.unit, time.unit), description});
        }
    }
    if (list.empty()) list.push_back({});
    return list;
}

QString GetBasisAmountUnit(int basis) {
    switch (basis) {
        case kBasisMass: return QStringLiteral("KG");
        case kBasisMoles: return QStringLiteral("KMOL");
        case kBasisVolume:
        case kBasisNormalVolume: return QStringLiteral("M^3");
        // A count has no unit of its own; the "1" keeps composed units readable, as in "1/S".
        case kBasisCount: return QStringLiteral("1");
        default: return {};
    }
}

// Builds the form energy/time/length^2/temperature. Energy and temperature come from position 2,
// as in GetDefaultUnit, time and length from position 1.
QString GetDefaultHtcUnit() {
    return GetEnergyUnitByCode(2) + QLatin1Char('/') + GetTimeUnitByCode(1) + QLatin1Char('/') +
           GetLengthUnitByCode(1) + QStringLiteral("^2/") + GetTemperatureUnitByCode(2);
}

// Only M, MF, NR and RE depend on the balance basis: on the mole basis they give "KMOL" and
// "KMOL/S", on the mass basis "KG" and "KG/S". The numbered positions tie internal units to the
// table order, so moving a row there changes the unit calculations run in. Codes without a case,
// such as F, PC and the result codes, give an empty text.
QString GetDefaultUnit(QuantityCode quantity, int balanceBasis) {
    using Q = QuantityCode;
    switch (quantity) {
        case Q::M: return GetBasisAmountUnit(balanceBasis);
        case Q::MF:
        case Q::NR:
        case Q::RE: return GetBasisAmountUnit(balanceBasis) + QStringLiteral("/S");
        case Q::HF:
        case Q::Q: return QStringLiteral("J/S");
        case Q::ML: return GetMoleUnitByCode(1);
        case Q::VL: return GetVolumeUnitByCode(1);
        case Q::CT:
        case Q::V: return QStringLiteral("1");
        case Q::C:
        case Q::X: return GetConcentrationUnitByCode(2);
        case Q::TM: return QStringLiteral("S");
        case Q::H:
        case Q::RH: return GetEnergyUnitByCode(2);
        case Q::SE: return QStringLiteral("J/KG");
        case Q::T: return GetTemperatureUnitByCode(2);
        case Q::P: return GetPressureUnitByCode(6);
        case Q::L:
        case Q::EPS: return QStringLiteral("M");
        case Q::A: return QStringLiteral("M^2");
        case Q::D: return QStringLiteral("KG/M^3");
        case Q::DV: return QStringLiteral("PAS");
        case Q::HTC: return GetDefaultHtcUnit();
        case Q::CP: return JoinUnits(QStringLiteral("J/KG"), QStringLiteral("K"));
        default: return {};
    }
}

// Cuts at the first slash only, so "kJ/kg/K" returns "KJ" and leaves "KG/K" in rest. Without a
// slash the whole text is returned and rest is emptied, so nothing from an earlier call stays in
// it. Working on a copy allows rest to be the same string as unit.
QString SplitUnit(const QString& unit, QString& rest) {
    const QString u = unit.toUpper();
    const qsizetype slash = u.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        rest.clear();
        return u.trimmed();
    }
    rest = u.mid(slash + 1).trimmed();
    return u.left(slash).trimmed();
}

QString SplitUnit(const QString& unit) {
    QString rest;
    return SplitUnit(unit, rest);
}

QString JoinUnits(const QString& a, const QString& b) { return a + QLatin1Char('/') + b; }

// Puts a new amount in front of the time of an existing flow unit: "KG/H" and "KMOL" give
// "KMOL/H".
QString ComposeRateUnit(const QString& flowRateUnit, const QString& amountUnit) {
    QString time;
    SplitUnit(flowRateUnit, time);
    return JoinUnits(amountUnit, time);
}

QString ComposeHtcUnit(const QString& energy, const QString& rate, const QString& length,
                       const QString& temperature) {
    QString time;
    // Only the time part of the rate is used; its amount has no place in a heat transfer unit.
    SplitUnit(rate, time);
    return CompleteHtcUnit(energy, time, length, temperature);
}

// The length is passed unsquared, as the exponent is added here: "KJ", "H", "M" and "K" give
// "KJ/H/M^2/K".
QString CompleteHtcUnit(const QString& energy, const QString& time, const QString& length,
                        const QString& temperature) {
    return energy + QLatin1Char('/') + time + QLatin1Char('/') + length + QStringLiteral("^2/") + temperature;
}

// The reverse of CompleteHtcUnit: returns energy, time, length and temperature in that order, with
// the length unsquared. Fewer than four parts give an empty list, so callers have to check the
// size before indexing.
QStringList SplitHtcUnit(const QString& unit) {
    QStringList parts = ToJoulePerSecondUnit(unit.trimmed().toUpper()).split(QLatin1Char('/'));
    if (parts.size() < 4) return {};
    // The length is squared: "M^2" names the length unit "M".
    QString& length = parts[2];
    // Drops the exponent digit and then a "^" if there is one, so "M^2" and "M2" both become "M".
    // The length part has to end in that digit.
    length.chop(1);
    if (length.endsWith(QLatin1Char('^'))) length.chop(1);
    for (QString& part : parts) part = part.trimmed();
    return parts.mid(0, 4);
}

// The result is trimmed and upper-cased even when no pair matches: "barg" gives "BAR", and "bar"
// gives "BAR" too. InitTaskUnits uses this to state the barometric pressure in an absolute unit.
QString GetAbsolutePressureUnit(const QString& unit) {
    const QString u = unit.trimmed().toUpper();
    static const struct {
        const char* gauge;
        const char* absolute;
    } kPairs[] = {{"PAG", "PA"},   {"KPAG", "KPA"},       {"MPAG", "MPA"},
                  {"BARG", "BAR"}, {"KG/CM2G", "KG/CM2"}, {"PSIG", "PSI"}};
    for (const auto& pair : kPairs) {
        if (u == QLatin1String(pair.gauge)) return QString::fromLatin1(pair.absolute);
    }
    return u;
}

// Compares the text exactly, unlike the pressure form above, so the unit has to arrive trimmed and
// in upper case. Each pair has the same degree size and differs only in its zero point.
QString GetAbsoluteTemperatureUnit(const QString& unit) {
    if (unit == QLatin1String("C")) return QStringLiteral("K");
    if (unit == QLatin1String("F")) return QStringLiteral("R");
    return unit;
}

}  // namespace voran
