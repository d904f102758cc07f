#pragma once
// Heats of formation of database components and of the task's components.
// Heats of formation are in J/kmol (the database's FHEAT.HEAT holds kJ/kmol),
// heating values in J/kg; a value that cannot be found is kMissingValue.

#include "properties/components/component_lookup.h"

#include <QList>
#include <QString>

namespace voran {

// Heat of formation of the database component with that identifier: its
// FHEAT row (a compound) or the sum of its members' rows weighted by their
// fractions (a mixture); kMissingValue when there is none.
double GetFormationHeatById(int id);

// The same for the database component with that name.
double GetFormationHeatByName(const QString& name);

// Heat of formation of the database compound "Steam", kept for the process in
// gWaterPropertyCache once it is known.
double GetSteamFormationHeat();

// FormationHeat of task component k; for k = 0 the heat of formation of steam.
double GetFormationHeatOfComponent(int k);

// Outcome of EnsureFormationHeats.
enum class FormationHeatCode : int {
    Ok = 0,
    DatabaseMissing = 1,  // the components database is missing or incomplete
    HeatMissing = 2,      // a heat of formation (or a molar mass) could not be found
};

// Fills FormationHeat of task component k, or of every component for k <= 0,
// where it is 0 (not yet filled) or missing. A heat of formation that cannot
// be found stays kMissingValue and gives HeatMissing; PropertiesLoaded is set
// only when every component of the task has its heat of formation.
FormationHeatCode EnsureFormationHeats(int k = 0);

// Heat of formation of the task component with that database name and
// identifier, by its DatabaseType, its composition and the heating value its
// HeatingValue text names ("[V<v>]" lower, "+[V<v>]" higher heating value).
double GetTaskComponentFormationHeat(const QString& name, int id);

// Sum over members with a positive fraction of fraction times the member's
// heat of formation; a member without one counts 0.
double GetMixtureFormationHeat(const QList<CompositionRow>& members);

}  // namespace voran
