#pragma once
// The salinity of a brine stream: a water stream whose composition holds
// salt, a task component "Sodium chloride" or "Salinity" beside "Water".
// measured selects the measured concentrations, else the calculated ones.

#include "properties/kernel/basis/fractions.h"

namespace voran {

// Mass fractions w (over the task's components 1..n) of the stream's
// composition, read from its composition stream (Master) in that stream's
// concentration basis: mass fractions as they stand, mole fractions
// weighted by the molar masses. `failed` for any other basis, for a mass
// sum that is not positive, for a mole fraction of a component without a
// molar mass and (detail code 206) for a weighted sum that is not positive.
// A task with a single component gives w = 1, failed without its molar mass.
void GetStreamMassFractions(int stream, Fractions& w, bool& failed, bool measured);

// Salinity S [g/kg]: 1000 m / (m + w(Water)), m the mass fraction of every
// component but water, mixtures expanded into their members. False for an
// energy stream, a task with one component, a task without "Water" or
// without "Sodium chloride" and "Salinity", and a stream whose water or salt
// is zero; the task is as before afterwards.
bool GetStreamSalinity(int stream, double& S, bool measured);

}  // namespace voran
