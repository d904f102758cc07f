#pragma once
// Heats of reaction and of formation for the energy balances of reaction
// nodes, in the task's balance basis: J/kg in a mass balance, J/kmol in a
// molar one. On failure the result is 0 with `failed` set.

namespace voran {

// The stoichiometric coefficient of a component in a reaction, or the value
// (measured or calculated) of the auxiliary variable that gives it.
double GetStoichCoefficient(int reaction, int component, bool measured);

// The heat of a reaction, or the calculated value of its heat variable.
double GetReactionHeatValue(int reaction);

// The heat of the k-th reaction of reaction node n. From the components
// database (the node's DatabaseHeat) it is the sum of the stoichiometric
// coefficients times the components' heats of formation. Reaction node or
// position 0 gives 0 without failure; a missing heat of formation, or a
// basis other than mass or mole, fails.
double GetReactionHeat(int reactionNode, int k, bool& failed);

// The heat of formation of component j in stream s: 0 without failure for an
// energy stream; J/kg in a mass balance, J/kmol in a molar or volume one; a
// normal-volume or count balance fails, as does a heat of formation that
// cannot be found. oneComponent completes only component j's heat.
double GetFormationHeat(int stream, int component, bool& failed, bool oneComponent);

}  // namespace voran
