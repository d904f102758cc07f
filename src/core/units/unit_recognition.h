#pragma once
// Recognition of the quantity of a unit text.

#include <QString>

namespace voran {

// Amount kind of the part before the first "/": 0 mass, 1 moles, 2 volume
// ("M3" read as "M^3", "FT3" as "FT^3"), 4 pieces, -1 none. Only list entries count.
int GetAmountKind(const QString& unit);
// True when the trimmed, upper-cased unit is an entry of the quantity's list.
bool IsUnitOfQuantity(const QString& unit, const QString& quantity);
// True when the unit is in the heat-transfer-coefficient list.
bool IsHtcUnit(const QString& unit);
// True when the unit has the form of a heat-transfer coefficient that
// converts: energy / time / length^2 ("^" optional) / temperature, the watt
// forms read as joules per second ("KJ/S/M^2/K", "KCAL/H/FT2/F", "KW/M^2/C").
bool IsHtcUnitForm(const QString& unit);
// Quantity code of a non-empty unit text: M, ML, VL, CT, L, DV, D, H, SE, C,
// HTC (listed or of the form of one) or U. (An empty unit takes its quantity
// from the use of an auxiliary variable in the component data; see the
// task-aware overload.)
QString GetQuantityOfUnitText(const QString& unit);

// The variable kind of a unit text: T, P, X, HTC (listed or of the form of
// one), SE, D, DV, H, L, MF or HF (subkind "S" for the last two), V with
// subkind GetQuantityOfUnitText of the unit, or empty for an empty unit. Watt
// forms count as joules per second.
QString IdentifyUnitQuantity(const QString& unit, QString& subkind);
// A foreign unit text (for example from a plant data source) in the system's
// own texts: "DEG C" is "C", "% WT." and its kin "%", power texts in their
// joule-per-second form; otherwise upper case and trimmed.
QString NormalizeUnitText(const QString& text);

}  // namespace voran
