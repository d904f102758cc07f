#pragma once
// Flat tables of the pure database components present in one stream: the
// task's own components and the parts of its mixtures, each once (names
// compared without regard to case), in order of first appearance. Fraction
// holds the component's calculated concentration in the stream's
// composition stream as the task stores it (not normalised), a mixture's
// part its share c_mixture x x_part, summed over all its sources.

#include "properties/components/component_tables.h"

namespace voran {

// A one-row critical table of task component k: Name, Tc, Pc, Zc, Omega
// from gCritical and Fraction 1. False, with an empty table, when gCritical
// cannot be loaded.
bool BuildSingleCriticalTable(int component, ComponentCriticalTable& table);

// The stream's critical and ideal-gas tables from gCritical / gIdealGas and
// their mixtures' tables; includeAll also takes components and parts whose
// concentration or fraction is zero. False, with an empty table, when the
// main table cannot be loaded.
bool BuildStreamCriticalTable(int stream, ComponentCriticalTable& table, bool includeAll);
bool BuildStreamIdealGasTable(int stream, ComponentIdealGasTable& table, bool includeAll);

// The stream's petroleum table: the rows of gPetroFractions of the task's
// own components present in the stream, then the parts of its mixtures
// (names from gCriticalMixtures, values from gPetroFractionMixtures) whose
// fraction is not zero and that are not in the table yet. No fractions are
// kept. Loads gPetroFractions and then gCritical; false, with an empty
// table, when either cannot be loaded.
bool BuildStreamPetroleumTable(int stream, PetroleumFractionTable& table);

}  // namespace voran
