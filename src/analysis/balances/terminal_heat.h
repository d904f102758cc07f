#pragma once
// The heat a material stream carries through its terminal at a heat node,
// for the node balance tables: the terminal's state in task units and in
// kelvin, pascal and fraction, and the specific enthalpy, kinetic term,
// heat capacity and basis factors at that state.

#include "analysis/balances/balance_support.h"
#include "core/task/task.h"

namespace voran {

struct TerminalReading {
    int code = 0;                          // enthalpy method; 0 none
    bool hasT = false, hasP = false, hasX = false;
    double T = 0, P = 0, X = 0;            // task units
    double kelvin = 0, pascal = 0, fraction = 0;
    // A variable of the terminal without a value (the missing-value mark):
    // no enthalpy can be computed at this state.
    bool Missing() const
    {
        return (hasT && IsMissingValue(T)) || (hasP && IsMissingValue(P)) || (hasX && IsMissingValue(X));
    }
};

// The state of terminal k of heat node hn (none for hn 0).
TerminalReading ReadTerminal(int heatNode, int k, bool measured);
// The state of an exchanger terminal ("HI", "HO", "CI", "CO"); a two-phase
// water terminal gets its generated wetness variable in the task, as the
// property functions need it (callers that must leave the task alone put it
// back).
TerminalReading ReadExchangerTerminal(int exchanger, const QString& terminal, bool measured);
// The same state with the values of its variables at the start of the
// period, from the history.
TerminalReading ReadOpeningTerminal(int heatNode, int k);

struct TerminalHeat {
    bool ok = false;       // false when the enthalpy cannot be computed
    double h = 0;          // J/kg
    double e = 0;          // kinetic term, J/kg
    double cp = 0;         // J/(kg K)
    bool cpOk = false;
    double fM = 1, fRho = 1;
    // W per unit of base rate in the balance basis.
    double PerBaseRate() const { return (h + e) * fM * fRho; }
};

// At the reading's state; the kinetic term only with reconciled values.
TerminalHeat ComputeTerminalHeat(int stream, int heatNode, int k, double factor, const TerminalReading& state,
                                 bool measured, bool kinetic);

}  // namespace voran
