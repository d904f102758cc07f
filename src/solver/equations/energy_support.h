#pragma once
// What the energy-balance families (heat nodes and exchangers) share: the
// composition of a stream seen in the balance basis while a term is
// evaluated, the dependence of an enthalpy method on temperature and
// pressure, and the forward-difference derivative by one task variable.

#include "core/task/task.h"

#include <QString>

#include <functional>
#include <vector>

namespace voran {

// While it lives, the concentration basis of the stream's composition master
// is the task's balance basis; the old basis comes back afterwards.
class BalanceBasisComposition {
public:
    explicit BalanceBasisComposition(int stream);
    ~BalanceBasisComposition();
    BalanceBasisComposition(const BalanceBasisComposition&) = delete;
    BalanceBasisComposition& operator=(const BalanceBasisComposition&) = delete;

private:
    int master_ = 0;
    int kept_ = 0;
};

// A user heat function, or a built-in method whose enthalpy depends on T.
bool EnthalpyDependsOnTemperature(int code);
// A built-in method whose enthalpy depends on P.
bool EnthalpyDependsOnPressure(int code);

// One variable of a list (T, P, X, V) with its serial numbers in gSolver.
struct EnergyVariable {
    Kind kind = Kind::None;
    VariableList* list = nullptr;
    const std::vector<int>* serials = nullptr;
    int index = 0;

    // Measured or unmeasured (not fixed), within the list's arrays.
    bool isFree() const;
    double& value() const;
    const QString& type() const;
    int serial() const;
};

EnergyVariable TemperatureVariable(int index);
EnergyVariable PressureVariable(int index);
EnergyVariable WetnessVariable(int index);
EnergyVariable AuxiliaryVariable(int index);

// Evaluates `f` with the variable moved by its step (value / divisor;
// downwards when `belowOne` and the step would carry it above 1) and puts it
// back; then adds scale * (f' - base) / delta to the current row. Nothing is
// written for a fixed variable, a failed evaluation or a zero difference;
// false then reports the failure (a fixed variable is no failure).
bool AddPerturbedDerivative(const EnergyVariable& variable, double divisor, bool belowOne, double base,
                            double scale, const std::function<double(bool&)>& f);

// The same for the calculated concentration of component j at stream s's
// composition master (step c / 200, downwards above 1).
bool AddConcentrationDerivative(int stream, int component, double base, double scale,
                                const std::function<double(bool&)>& f);

}  // namespace voran
