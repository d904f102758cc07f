#include "properties/components/formation_heats.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/combustion_heats.h"
#include "properties/components/component_cache.h"
#include "properties/components/component_functions.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/water/water_low_temperature.h"

#include <algorithm>

namespace voran {

namespace {

const QString kSteam = QStringLiteral("Steam");
const QString kWater = QStringLiteral("Water");

// Heat of formation per kg of a named compound from table 7H1.2 of the
// petroleum property library (SI), under the library's form of its name.
int LibraryFormationHeatPerKg(const QString& compound, double& perKg)
{
    double perKmol = 0;
    return CallTAB7H1_2(kPetroSI, GetLibraryComponentName(compound), perKg, perKmol);
}

bool IsUnfilled(double formationHeat)
{
    return IsNearZero(formationHeat) || IsMissingValue(formationHeat);
}

// The value of auxiliary variable v that a heating-value text names: its
// calculated value, or its measured one while the calculated is 0.
double AuxiliaryHeatingValue(int v)
{
    const VariableList& a = gTask.Auxiliaries;
    if (v < 1 || v > a.Count)
        return kMissingValue;
    const double calculated = ValueAt(a.CalculatedValue, v);
    const double measured = ValueAt(a.MeasuredValue, v);
    return IsNearZero(calculated) && !IsNearZero(measured) ? measured : calculated;
}

// A mixture without a heating value: the database's heat of formation, or
// that of the composition the task gives it.
double MixtureFormationHeat(const QString& name, int id, int component)
{
    if (ValueAt(gTask.Components.CompositionCount, component) == 0)
        return GetFormationHeatById(id);
    QList<CompositionRow> members = LoadComponentComposition(name);
    GetMolarMassFromComposition(name, kComponentMixture, members);
    return GetMixtureFormationHeat(members);
}

// A petroleum fraction without a heating value whose composition the task
// gives: the database heat of formation moved by the difference of the
// products of the task's and the database's compositions, so that the
// fraction keeps the database's (lower) heating value.
double PetroleumFormationHeat(int id, int component)
{
    const double database = GetFormationHeatById(id);
    if (ValueAt(gTask.Components.CompositionCount, component) == 0 || IsMissingValue(database))
        return database;
    double databaseProducts = 0, taskProducts = 0;
    CombustionCode code = CombustionCode::Ok;
    if (!GetFormationHeatFromCombustion(-1, id, HeatingValueKind::Lower, 0, databaseProducts, code)
        || !GetFormationHeatFromHeatingValue(id, HeatingValueKind::Lower, 0, taskProducts, code))
        return kMissingValue;
    return database - databaseProducts + taskProducts;
}

// A substance given by mass percents without a heating value: the database's
// higher heating value with the task's composition.
bool HigherHeatingValueOf(int id, double& higher)
{
    double formationHeat = 0, lower = 0;
    CombustionCode code = CombustionCode::Ok;
    return GetCombustionHeats(id, formationHeat, lower, higher, code) && !IsMissingValue(lower);
}

void FillFormationHeat(int i, FormationHeatCode& code)
{
    ComponentList& c = gTask.Components;
    if (i >= c.FormationHeat.size() || !IsUnfilled(c.FormationHeat[i]))
        return;
    double& heat = c.FormationHeat[i];
    if (!(ValueAt(c.MolarMass, i) > 0)) {
        heat = kMissingValue;
        code = FormationHeatCode::HeatMissing;
        return;
    }
    const QString name = ValueAt(c.DatabaseName, i).trimmed();
    // Water in the task is liquid or vapour by its state, not by its name:
    // "Steam" is given the heat of formation of the compound "Water".
    heat = name.compare(kSteam, Qt::CaseInsensitive) == 0 ? GetFormationHeatByName(kWater)
                                                          : GetTaskComponentFormationHeat(name, ValueAt(c.DatabaseId, i));
    if (IsMissingValue(heat)) {
        heat = kMissingValue;
        code = FormationHeatCode::HeatMissing;
    }
}

}  // namespace

double GetFormationHeatById(int id)
{
    if (id > 0 && gChemDb.cacheActive) {
        CachedComponent entry;
        if (LookupCachedComponent(QString::number(id), false, entry))
            return entry.formationHeat;
        Beep();
        return kMissingValue;
    }
    if (id <= 0 || !OpenComponentsDatabase())
        return kMissingValue;
    bool found = false;
    const QString text =
        RetrieveStrValue(gChemDb.database, SqlSelectFormationHeat(QString::number(id)), false, &found);
    double kJ = 0;
    if (found && TryParseNumber(text.trimmed(), kJ))
        return 1000 * kJ;
    QString name;
    if (GetComponentTypeById(id, name) != kComponentCompound || name.isEmpty())
        return kMissingValue;
    double perKg = 0;
    if (LibraryFormationHeatPerKg(name, perKg) != 0)
        return kMissingValue;
    const double molarMass = GetComponentMW(name, kComponentCompound, id);
    return molarMass > 0 ? perKg * molarMass : kMissingValue;
}

double GetFormationHeatByName(const QString& name)
{
    int type = 0;
    return GetFormationHeatById(FindComponentByName(name, type));
}

double GetSteamFormationHeat()
{
    double& kept = gWaterPropertyCache.SteamFormationHeat;
    if (IsNearZero(kept)) {
        const double heat = GetFormationHeatByName(kSteam);
        if (IsMissingValue(heat))
            return kMissingValue;  // not kept: a later call looks again
        kept = heat;
    }
    return kept;
}

double GetFormationHeatOfComponent(int k)
{
    if (k == 0)
        return GetSteamFormationHeat();
    return ValueAt(gTask.Components.FormationHeat, k);
}

FormationHeatCode EnsureFormationHeats(int k)
{
    ComponentList& c = gTask.Components;
    k = std::clamp(k, 0, std::max(0, c.Count));
    if (k == 0 && c.PropertiesLoaded != 0)
        return FormationHeatCode::Ok;
    if (!OpenComponentsDatabase())
        return FormationHeatCode::DatabaseMissing;
    if (c.Count >= 1 && IsNearZero(ValueAt(c.MolarMass, 1))) {
        ResolveCode resolve = ResolveCode::Ok;
        if (!ResolveTaskComponents(resolve))
            return resolve == ResolveCode::DatabaseMissing ? FormationHeatCode::DatabaseMissing
                                                           : FormationHeatCode::HeatMissing;
    }
    FormationHeatCode code = FormationHeatCode::Ok;
    if (k > 0) {
        FillFormationHeat(k, code);
        return code;
    }
    for (int i = 1; i <= c.Count; ++i)
        FillFormationHeat(i, code);
    if (code == FormationHeatCode::Ok)
        c.PropertiesLoaded = 1;
    return code;
}

double GetTaskComponentFormationHeat(const QString& name, int id)
{
    const ComponentList& c = gTask.Components;
    const int component = FindTaskComponent(name);
    QString databaseName;
    const int type = component > 0 ? ValueAt(c.DatabaseType, component) : GetComponentTypeById(id, databaseName);
    const QString text = ValueAt(c.HeatingValue, component).trimmed();
    const int v = component > 0 ? AuxiliaryTokenIndex(text) : 0;
    HeatingValueKind kind = text.startsWith(QLatin1Char('+')) ? HeatingValueKind::Higher : HeatingValueKind::Lower;

    if (type == kComponentCompound)
        return GetFormationHeatById(id);
    if (type < kComponentMixture)
        return kMissingValue;
    double heatingValue = kMissingValue;
    if (v > 0) {
        heatingValue = AuxiliaryHeatingValue(v);
    } else if (type == kComponentMixture) {
        return MixtureFormationHeat(name, id, component);
    } else if (type >= kComponentPetroleumFraction) {
        return PetroleumFormationHeat(id, component);
    } else {
        kind = HeatingValueKind::Higher;
        if (!HigherHeatingValueOf(id, heatingValue))
            return kMissingValue;
    }
    if (IsMissingValue(heatingValue))
        return kMissingValue;
    double heat = 0;
    CombustionCode code = CombustionCode::Ok;
    return GetFormationHeatFromHeatingValue(id, kind, heatingValue, heat, code) ? heat : kMissingValue;
}

double GetMixtureFormationHeat(const QList<CompositionRow>& members)
{
    double sum = 0;
    for (const CompositionRow& member : members) {
        if (!(member.fraction > 0))
            continue;
        const double heat = GetFormationHeatByName(member.name);
        if (!IsMissingValue(heat))
            sum += member.fraction * heat;
    }
    return sum;
}

}  // namespace voran
