#include "solver/equations/energy_support.h"

#include "core/appinfo/appinfo.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/derivative_entries.h"
#include "solver/type_letters.h"

namespace voran {

namespace {

bool isFreeType(const QString& type) { return StartsWithType(type, gTypeM) || StartsWithType(type, gTypeN); }

bool methodFlag(int code, int column)
{
    if (code >= 0)
        return false;
    EnsurePropertyMethods();
    const int position = -code;
    if (position >= gMethodsF2.Parameters.size())
        return false;
    return gMethodsF2.Parameters[position][static_cast<std::size_t>(column)] == 1.0;
}

EnergyVariable listVariable(Kind kind, VariableList& list, const std::vector<int>& serials, int index)
{
    return EnergyVariable{kind, &list, &serials, index};
}

// The moved value and the difference it makes, as computed in floating point.
double stepTo(double x, double divisor, bool belowOne, Kind kind, double& moved)
{
    const double h = GetDerivativeStep(kind, x, divisor);
    moved = x + h;
    if (belowOne && moved > 1.0 && IsPositive(moved - 1.0))
        moved = x - h;
    return moved - x;
}

// slot() finds the variable's value anew each time: the evaluation may copy
// the task's lists, and a reference kept across it could then write into the
// copy's shared storage.
bool writeDifference(const std::function<double&()>& slot, double moved, double delta, double base, double scale,
                     const QString& type, int serial, const std::function<double(bool&)>& f)
{
    if (IsNearZero(delta))
        return false;
    const double kept = slot();
    slot() = moved;
    bool failed = false;
    const double value = f(failed);
    slot() = kept;
    if (failed)
        return false;
    AccumulateDerivative(type, scale * (value - base) / delta, serial);
    return true;
}

}  // namespace

BalanceBasisComposition::BalanceBasisComposition(int stream)
{
    TaskModel& t = gTask;
    master_ = ValueAt(t.Master, stream);
    if (master_ <= 0 || master_ >= t.ConcBasis.size()) {
        master_ = 0;
        return;
    }
    kept_ = t.ConcBasis[master_];
    t.ConcBasis[master_] = t.BalanceBasis;
}

BalanceBasisComposition::~BalanceBasisComposition()
{
    if (master_ > 0 && master_ < gTask.ConcBasis.size())
        gTask.ConcBasis[master_] = kept_;
}

bool EnthalpyDependsOnTemperature(int code) { return code >= 1 || methodFlag(code, kNeedsTemperature); }

bool EnthalpyDependsOnPressure(int code) { return methodFlag(code, kNeedsPressure); }

bool EnergyVariable::isFree() const
{
    return index > 0 && index < list->Type.size() && index < list->CalculatedValue.size() &&
           isFreeType(list->Type[index]);
}

double& EnergyVariable::value() const { return list->CalculatedValue[index]; }

const QString& EnergyVariable::type() const { return list->Type[index]; }

int EnergyVariable::serial() const
{
    return index < static_cast<int>(serials->size()) ? (*serials)[static_cast<std::size_t>(index)] : 0;
}

EnergyVariable TemperatureVariable(int index)
{
    return listVariable(Kind::T, gTask.Temperatures, gSolver.TemperatureIndex, index);
}

EnergyVariable PressureVariable(int index)
{
    return listVariable(Kind::P, gTask.Pressures, gSolver.PressureIndex, index);
}

EnergyVariable WetnessVariable(int index)
{
    return listVariable(Kind::X, gTask.Wetnesses, gSolver.WetnessIndex, index);
}

EnergyVariable AuxiliaryVariable(int index)
{
    return listVariable(Kind::V, gTask.Auxiliaries, gSolver.AuxiliaryIndex, index);
}

bool AddPerturbedDerivative(const EnergyVariable& variable, double divisor, bool belowOne, double base,
                            double scale, const std::function<double(bool&)>& f)
{
    if (!variable.isFree())
        return true;
    double moved = 0.0;
    const double delta = stepTo(variable.value(), divisor, belowOne, variable.kind, moved);
    return writeDifference([&]() -> double& { return variable.value(); }, moved, delta, base, scale, variable.type(), variable.serial(), f);
}

bool AddConcentrationDerivative(int stream, int component, double base, double scale,
                                const std::function<double(bool&)>& f)
{
    // Read through a const list: a caller that keeps a copy of the list to
    // put back must not see its tables copied by a mere read.
    const TaskModel& t = gTask;
    const int master = ValueAt(t.Master, stream);
    const ComponentList& c = t.Components;
    if (stream == 0 || !c.ConcCalculated.Contains(master, component) || !c.ConcType.Contains(master, component))
        return true;
    const QString type = c.ConcType(master, component);
    if (!isFreeType(type))
        return true;
    const int serial = ConcSerial(master, component);
    double moved = 0.0;
    const double delta = stepTo(c.ConcCalculated(master, component), 200.0, true, Kind::C, moved);
    auto slot = [&]() -> double& { return gTask.Components.ConcCalculated(master, component); };
    return writeDifference(slot, moved, delta, base, scale, type, serial, f);
}

}  // namespace voran
