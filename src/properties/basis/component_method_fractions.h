#pragma once
// The composition handed to the component methods (petroleum fractions,
// hydrocarbons, ideal gas, SRK, component densities and viscosities), and the
// rewriting of a stream's stored composition: a humid gas into the task's
// basis, mixtures into their members.

#include "core/task/task.h"
#include "properties/basis/stream_composition_guard.h"
#include "properties/kernel/basis/fractions.h"

namespace voran {

// Mole fractions of the stream for a component method at T (K), P (Pa), X.
// A humid gas is taken into the task's basis for the moment of the call; the
// task is as before afterwards. False when they cannot be computed (humid
// gas by volume among them).
bool GetComponentMethodFractions(int stream, bool measured, bool taskUnits, double T, double P, double X,
                                 Fractions& x);

// Volume fractions phi to mole fractions through the densities of the pure
// components at T, P, X by the stream's own method (calculated values).
bool VolumeToMoleFractionsByPureDensity(int stream, double T, double P, double X, const Fractions& phi, Fractions& x,
                                        double& meanMolarMass);

// Rewrites the composition stream's concentrations (measured or calculated)
// of a humid gas into the task's balance basis: c x factor + offset for
// every component. False when a factor cannot be computed; nothing is
// written then.
bool ConvertHumidGasConcentrations(int stream, bool measured, bool taskUnits);

// What the conversion of a humid gas changes of the task (the bases of the
// task, the stream and its composition stream, the components and the
// element matrix), put back when the scope ends.
class HumidGasScope {
public:
    explicit HumidGasScope(int stream);
    ~HumidGasScope();
    HumidGasScope(const HumidGasScope&) = delete;
    HumidGasScope& operator=(const HumidGasScope&) = delete;

private:
    int stream_;
    int master_;
    StreamCompositionGuard composition_;
    ElementMatrix elements_;
    int balanceBasis_;
    int flowBasis_;
    int concBasis_;
};

// The humid gas in the task's basis (taskBasis 0 mass, 1 mole) as the
// composition stream's own, with its flow in moles. Inside a HumidGasScope.
bool ConvertHumidGasInto(int stream, int taskBasis, bool measured, bool taskUnits);

// Rewrites the composition stream's calculated concentrations with every
// mixture expanded into its members (as mass fractions in a mass-balanced
// task), normalised to sum 1. Callers save and restore the component list
// around it. False, with nothing written, when a member is no task component.
bool ExpandStreamMixtures(int stream);

}  // namespace voran
