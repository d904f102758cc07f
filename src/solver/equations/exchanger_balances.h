#pragma once
// Heat exchanger rows: per balanced exchanger the heat the hot stream gives
// up from its inlet HI to its outlet HO plus what the cold stream gives up
// from CI to CO (negative: it takes heat up) sums to zero. Family code "E".
// Modes and counter as for the other families (0 assembly, -1 residuals).

namespace voran {

int EqHE(int mode, int& counter);

// Enthalpy change of a side, inlet minus outlet (J/kg), with the kinetic
// energies of the terminals in a reconciled evaluation; measured uses the
// measured values and no kinetic terms.
double GetExchangerHotEnthalpyChange(int exchanger, bool measured, bool& failed);
double GetExchangerColdEnthalpyChange(int exchanger, bool measured, bool& failed);

// factor * F * fM * frho * dh of a side at the reconciled values, F the
// stream's value net of its opening stock, the basis factors those of the
// side's inlet; the enthalpy change dh is returned too. A failure is logged
// and gives 0.
double GetExchangerHotTerm(int exchanger, double factor, double& enthalpyChange, bool& failed);
double GetExchangerColdTerm(int exchanger, double factor, double& enthalpyChange, bool& failed);

// After each iteration's adjoining, with HeatBalance on: the heat duty of
// every balanced exchanger from its reconciled cold side (the hot side when
// the cold one cannot be evaluated), per second, and its heat transfer
// coefficient from the duty, the area and the corrected mean temperature
// difference; 0 for an exchanger without area or usable difference.
void AdjoinExchangerDuties();

}  // namespace voran
