#pragma once
// The vocabulary of unit texts: lists per quantity code, descriptions, the
// internal unit of each quantity or variable kind, and the grammar of compound
// units ("/" separates parts; the first part is the numerator).

#include "core/units/quantity_codes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

// Flow and balance bases of a task or stream.
enum BalanceBasisCode : int {
    kBasisNone = -1,
    kBasisMass = 0,
    kBasisMoles = 1,
    kBasisVolume = 2,
    kBasisNormalVolume = 3,
    kBasisCount = 4,
};

struct UnitListRow {
    QString unit;
    QString description;
    bool operator==(const UnitListRow&) const = default;
};
using UnitList = std::vector<UnitListRow>;

// Unit text at a 1-based list position of a quantity code (E gives the energy
// list, X the concentration list); empty past the end or for a code without a list.
QString GetUnitByCode(const QString& quantity, int position);
QString GetMassUnitByCode(int position);
QString GetMoleUnitByCode(int position);
QString GetVolumeUnitByCode(int position);
QString GetCountUnitByCode(int position);
QString GetEnergyUnitByCode(int position);
QString GetSpecificEnergyUnitByCode(int position);
QString GetTimeUnitByCode(int position);
QString GetConcentrationUnitByCode(int position);
QString GetTemperatureUnitByCode(int position);
QString GetPressureUnitByCode(int position);
QString GetLengthUnitByCode(int position);
QString GetDensityUnitByCode(int position);
QString GetViscosityUnitByCode(int position);
QString GetHtcUnitByCode(int position);

// Long description of a unit of a quantity code (the unit written exactly as
// in the tables); empty when unknown.
QString GetUnitDescription(const QString& quantity, const QString& unit);

// One row per list position; a quantity without a list gives one empty row.
UnitList GetUnitList(const QString& quantity);
// The amount list of a flow basis (0 mass, 1 moles, 2 and 3 volume, 4 count);
// with reactionExtent the mole list without descriptions, whatever the basis.
UnitList ListAmountUnits(int basis, bool reactionExtent = false);
// Every amount unit of the basis (or, for the unit list "H", every energy
// unit) with every time unit, amount-major.
UnitList ListRateUnits(const QString& unitList, int basis);

// Internal amount unit of a flow basis: "KG", "KMOL", "M^3" (2 and 3), "1"; else empty.
QString GetBasisAmountUnit(int basis);
// The internal unit of a quantity; M, MF, NR and RE depend on the balance
// basis. "" for a quantity without one.
QString GetDefaultUnit(QuantityCode quantity, int balanceBasis);
// "J/S/M^2/K".
QString GetDefaultHtcUnit();

// Upper-cases the unit and splits it at the first "/": returns the trimmed
// part before it, rest gets the trimmed part after it (empty without "/").
QString SplitUnit(const QString& unit, QString& rest);
QString SplitUnit(const QString& unit);
QString JoinUnits(const QString& a, const QString& b);
// The amount unit, "/", and the time part of the task's flow unit.
QString ComposeRateUnit(const QString& flowRateUnit, const QString& amountUnit);
// energy "/" time part of the rate "/" length "^2/" temperature.
QString ComposeHtcUnit(const QString& energy, const QString& rate, const QString& length,
                       const QString& temperature);
// energy "/" time "/" length "^2/" temperature.
QString CompleteHtcUnit(const QString& energy, const QString& time, const QString& length,
                        const QString& temperature);
// The energy, time, length and temperature parts of a heat-transfer
// coefficient unit written per second ("W/M^2/K" gives J, S, M, K); empty when
// the unit has fewer than four parts.
QStringList SplitHtcUnit(const QString& unit);
QString GetAbsolutePressureUnit(const QString& unit);
QString GetAbsoluteTemperatureUnit(const QString& unit);
inline QString CopyUnitText(const QString& unit) { return unit; }

}  // namespace voran
