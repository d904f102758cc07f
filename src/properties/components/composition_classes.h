#pragma once
// The kind of a stream's composition as the component methods see it: one
// pure compound, one petroleum fraction, one mixture, several compounds,
// compounds with mixtures, or something else; and the task component that
// leads it.

#include "properties/kernel/basis/fractions.h"

namespace voran {

// Composition classes.
enum CompositionClass : int {
    kCompositionEmpty = -1,         // no component with a positive fraction
    kCompositionCompound = 1,       // exactly one, of type 0
    kCompositionPetroleum = 2,      // exactly one, of type 2 or above
    kCompositionMixture = 3,        // exactly one mixture
    kCompositionByMass = 4,         // exactly one, of type 1 (no method accepts it)
    kCompositionCompounds = 5,      // several of type 0, nothing else
    kCompositionWithMixtures = 6,   // several: type 0 and mixtures only
    kCompositionOther = 7,          // several, any other combination
};

// Components with a positive fraction and, per database type, the one with
// the largest fraction (the first on equal fractions; 0 = none).
struct CompositionScan {
    int Count = 0;
    int LeadingMixture = 0;
    int LeadingCompound = 0;   // type 0
    int LeadingByMass = 0;     // type 1
    int LeadingPetroleum = 0;  // type 2 or above
};

// Scans the fractions (over the task components 1..n) in task order. A
// component with a fixed concentration of 1 in the stream's composition
// stream ends the scan after it. Components without a molar mass make the
// task's components be resolved first.
CompositionScan ScanComposition(int stream, const Fractions& fractions);

// The class of the composition and its leading task component (0 for the
// classes -1 and 4). Class -1 beeps.
int ClassifyComposition(int stream, const Fractions& fractions, int& leading);

}  // namespace voran
