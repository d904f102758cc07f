#pragma once
// A stream's composition as fractions of the task's components: read from
// its composition stream (Master) in that stream's ConcBasis, turned into
// mole fractions with mixtures expanded, the water of a humid gas inserted,
// and its mean molar mass. measured selects the measured concentrations and
// values, else the calculated ones; taskUnits says that concentrations and
// the water content are in the task's concentration unit.

#include "properties/kernel/basis/fractions.h"
#include "properties/streams/stream_state.h"

#include <QString>

namespace voran {

// Index of the task component with that database name (without regard to
// case), 0 when absent; the water and steam components by their names
// "Water" and "Steam"; water when present, else steam.
int GetWaterComponentIndex();
int GetSteamComponentIndex();
int GetWaterOrSteamIndex();

// The stream that holds the stream's composition (its Master, else itself).
int CompositionStreamOf(int stream);
// Gives every task component without a database identifier its identifier
// and type from the components database, found by its database name.
void CompleteComponentIds();

// The molar masses of the task's components, 1..n.
Fractions TaskMolarMasses();
// The composition stream's concentrations as stored; a task with one
// component gets 1.
Fractions GetStreamConcentrations(int stream, bool measured);
// A concentration (or water content) in the task's concentration unit as a
// fraction.
double ConcentrationAsFraction(double value);

// Dry composition as mole fractions, mixtures expanded into their members.
// False when it cannot be computed (molar masses or densities missing; the
// detail code, if any, in gCalcError.ErrorCode).
bool GetStreamMoleFractions(int stream, bool measured, Fractions& x);

// Volume fractions phi to mole fractions through the densities of the pure
// components at the stream's state by the method code.
bool VolumeToMoleFractions(int stream, const StreamState& state, bool measured, const Fractions& phi, Fractions& x,
                           double& meanMolarMass);

// The water content of a humid gas: its value, its component and whether it
// is a mole fraction.
struct HumidGasWater {
    double w = 0;
    int component = 0;
    bool molar = true;
    bool failed = false;
};
HumidGasWater GetHumidGasWater(int stream, bool measured, bool taskUnits);
// The steam mole fraction of a gas saturated at its temperature; failed when
// there is no "Steam" component, the pressure is not positive or the
// saturation pressure exceeds it. 0 for a composition that is no humid gas.
double GetHumidGasSteamFraction(int stream, bool measured, bool taskUnits, int& steam, bool& failed);

// Adds the water of a humid gas (ConcBasis 10..12) to the dry mole fractions
// x; other streams keep x. water and waterFraction describe what was added.
bool ApplyHumidityToComposition(int stream, bool measured, bool taskUnits, int& water, double& waterFraction,
                                Fractions& x);

// Mean molar mass (kg/kmol) of the wet stream; T and P only fill the error
// context. A heat stream gives 0 with success.
bool GetStreamMeanMW(int stream, double T, double P, bool measured, bool taskUnits, double& meanMolarMass);

}  // namespace voran
