#include "solver/iteration_stages.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/kernel_workers.h"
#include "solver/equations/exchanger_balances.h"
#include "solver/kernel/result_statuses.h"
#include "solver/stage_errors.h"
#include "solver/type_letters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace voran {

namespace {

using engine::ResultStatus;

// Scratch memory of the elimination, kept between iterations and runs.
engine::EliminationWorkspace& workspace()
{
    static engine::EliminationWorkspace work;
    return work;
}

// By X serial: how far the last adjoining set each non-redundant measured
// variable back to its measurement (0 for the others).
std::vector<double>& setBacks()
{
    static std::vector<double> changes;
    return changes;
}

// Sets a variable's type to a status text; a type that already reads so is
// left as it is, so that an iteration that keeps the statuses allocates no
// text per variable.
void setStatusText(QString& type, ResultStatus status)
{
    // Every status text has two letters; compared in place, without the
    // general string comparison or a length count of the text.
    const char* text = engine::resultStatusText(status);
    if (IsTwoLetterType(type, char16_t(text[0]), char16_t(text[1])))
        return;
    // One text per status, shared by every variable that has it: the types
    // read in every assembly then lie in a few places, not one per variable.
    constexpr std::size_t kStatuses = std::size_t(ResultStatus::NN) + 1;
    static const std::array<QString, kStatuses> texts = [] {
        std::array<QString, kStatuses> t;
        for (std::size_t i = 0; i < kStatuses; ++i)
            t[i] = QString::fromLatin1(engine::resultStatusText(ResultStatus(i)), 2);
        return t;
    }();
    type = texts[static_cast<std::size_t>(status)];
}

// One variable of a list: serial number, type, values and the roughness rule.
struct VariableRef {
    QString& type;
    double& calculated;
    double measured;
    double tolerance;
    double& error;
    int serial;
};

// A variable takes its change; with roughness on, a change that would make
// it negative halves it instead.
void addChange(VariableRef& v, double change, bool roughness)
{
    if (roughness && v.calculated + change < 0)
        v.calculated /= 2;
    else
        v.calculated += change;
}

void adjoinVariable(VariableRef v, bool roughness)
{
    EquationSystem& s = gSolver;
    const engine::EliminatedSystem& sys = s.Eliminated;
    if (v.serial <= 0)
        return;
    const int k = v.serial - 1;
    if (StartsWithType(v.type, gTypeN)) {
        const ResultStatus status = engine::unmeasuredStatus(sys, k);
        setStatusText(v.type, status);
        if (status != ResultStatus::NO)
            return;
        addChange(v, s.Changes.change[static_cast<std::size_t>(k)], roughness);
        return;
    }
    if (!StartsWithType(v.type, gTypeM))
        return;
    const ResultStatus status = s.Redundancy != 0 ? engine::measuredStatus(sys, k) : ResultStatus::MN;
    setStatusText(v.type, status);
    if (status == ResultStatus::MN) {
        setBacks()[static_cast<std::size_t>(k)] = v.measured - v.calculated;
        v.calculated = v.measured;
        return;
    }
    addChange(v, s.Step.adjustments[static_cast<std::size_t>(sys.xPosition[static_cast<std::size_t>(k)])], roughness);
    s.SumSquares = engine::addSquare(s.SumSquares, (v.calculated - v.measured) / v.tolerance * 1.96);
}

double resultError(const VariableRef& v)
{
    const EquationSystem& s = gSolver;
    const QString& t = v.type;
    if (IsTwoLetterType(t, u'N', u'N'))
        return -1;
    if (IsTwoLetterType(t, u'M', u'C')) {
        const std::vector<double>& reconciled = s.Variances.reconciledVariance;
        if (const std::size_t k = static_cast<std::size_t>(v.serial - 1); k < reconciled.size() && reconciled[k] >= 0)
            return std::sqrt(reconciled[k]);
        const double left = s.MeasuredVariance[static_cast<std::size_t>(v.serial)] -
                            s.AdjustmentVariance[static_cast<std::size_t>(v.serial)];
        return left > 0 ? std::sqrt(left) : 0.0;
    }
    if (IsTwoLetterType(t, u'M', u'N'))
        return v.tolerance;
    if (StartsWithType(t, gTypeF) || StartsWithType(t, gTypeZ) || v.serial <= 0)
        return 0;
    const int p = s.Eliminated.yPosition[static_cast<std::size_t>(v.serial - 1)];
    if (p >= s.ObservableCount)
        return 0;
    const double variance = s.YVariance[static_cast<std::size_t>(p + 1)];
    return variance > 0 ? std::sqrt(variance) : 0.0;
}

// Calls f(VariableRef, roughness) for the streams and every list variable
// that has a serial number array entry.
template <typename F>
void forEachVariable(F f)
{
    TaskModel& t = gTask;
    EquationSystem& s = gSolver;
    // The lists' storage is taken once per list (a list shared with a copy
    // of the task is detached there, as its first write would detach it),
    // not at every slot.
    struct Slots {
        QString* type;
        double* calculated;
        const double* measured;
        const double* tolerance;
        double* error;
    };
    auto storageOf = [](VariableList& list) {
        return Slots{list.Type.data(), list.CalculatedValue.data(), list.MeasuredValue.constData(),
                     list.MaxError.constData(), list.CalculatedError.data()};
    };
    auto visit = [&](VariableList& list, int last, const std::vector<int>& index, bool roughness) {
        last = std::min({last, static_cast<int>(list.Type.size()) - 1, static_cast<int>(index.size()) - 1});
        if (last < 1)
            return;
        const Slots v = storageOf(list);
        for (int i = 1; i <= last; ++i)
            f(VariableRef{v.type[i], v.calculated[i], v.measured[i], v.tolerance[i], v.error[i],
                          index[static_cast<std::size_t>(i)]},
              roughness);
    };
    const int streams = std::min({t.Streams.Count, static_cast<int>(t.Streams.Type.size()) - 1,
                                  static_cast<int>(s.FlowIndex.size()) - 1});
    ComponentList& c = t.Components;
    const Slots flows = streams >= 1 ? storageOf(t.Streams) : Slots{};
    for (int i = 1; i <= streams; ++i) {
        f(VariableRef{flows.type[i], flows.calculated[i], flows.measured[i], flows.tolerance[i], flows.error[i],
                      s.FlowIndex[static_cast<std::size_t>(i)]},
          false);
        if (s.ComponentBalance != 1 || !IsMultiComponentStream(i) || static_cast<std::size_t>(i) >= s.ConcIndex.size())
            continue;
        const std::vector<int>& index = s.ConcIndex[static_cast<std::size_t>(i)];
        for (int j = 1; j <= c.Count && static_cast<std::size_t>(j) < index.size(); ++j)
            if (c.ConcType.Contains(i, j) && c.ConcCalculatedError.Contains(i, j))
                f(VariableRef{c.ConcType(i, j), c.ConcCalculated(i, j), c.ConcMeasured.At(i, j),
                              c.ConcMaxError.At(i, j), c.ConcCalculatedError(i, j), index[static_cast<std::size_t>(j)]},
                  false);
    }
    visit(t.Temperatures, t.Temperatures.Count, s.TemperatureIndex, false);
    visit(t.Pressures, t.Pressures.Count, s.PressureIndex, false);
    visit(t.Wetnesses, t.Wetnesses.Count + t.GeneratedWetnessCount, s.WetnessIndex, false);
    visit(t.Roughnesses, t.Roughnesses.Count, s.RoughnessIndex, true);
    visit(t.Auxiliaries, t.Auxiliaries.Count + t.GeneratedEquationCount, s.AuxiliaryIndex, false);
}

}  // namespace

std::vector<double> MeasuredVariances()
{
    const EquationSystem& s = gSolver;
    std::vector<double> f(static_cast<std::size_t>(s.MeasuredCount));
    for (std::size_t k = 0; k < f.size(); ++k)
        f[k] = s.MeasuredVariance[k + 1];
    return f;
}

std::vector<double> SqpStepDifference()
{
    EquationSystem& s = gSolver;
    std::vector<double> difference(static_cast<std::size_t>(s.MeasuredCount));
    s.StepDifference.assign(static_cast<std::size_t>(s.MeasuredCount + 1), 0.0);
    for (std::size_t k = 0; k < difference.size(); ++k) {
        difference[k] = s.ReconciledValues[k + 1] - s.MeasuredValues[k + 1];
        s.StepDifference[k + 1] = difference[k];
    }
    return difference;
}

void ForEachSolverVariable(const std::function<void(SolverVariable&)>& f)
{
    forEachVariable([&](VariableRef v, bool) {
        SolverVariable w{v.type, v.calculated, v.serial};
        f(w);
    });
    EquationSystem& s = gSolver;
    QString extentType = QStringLiteral("N");
    for (std::size_t i = 0; i < s.ExtentIndex.size() && i < s.ReactionExtent.size(); ++i)
        for (std::size_t k = 0; k < s.ExtentIndex[i].size() && k < s.ReactionExtent[i].size(); ++k)
            if (s.ExtentIndex[i][k] > 0) {
                SolverVariable w{extentType, s.ReactionExtent[i][k], s.ExtentIndex[i][k]};
                f(w);
            }
}

int CallEliminationRoutine(engine::EliminatedForm form, bool keepJacobian)
{
    EquationSystem& s = gSolver;
    engine::KernelStatus st = engine::KernelStatus::Ok;
    if (s.PIVOT == 2 && s.ChosenPivot < 0) {
        // PIVOT=2: the first elimination of the run measures both orders'
        // fill on its system, and the run keeps the order that fills less.
        engine::PivotOrder chosen = engine::PivotOrder::LargestMagnitude;
        st = keepJacobian ? engine::eliminateInOrderThatFillsLess(std::as_const(s.Jacobian), s.EPSA, s.EPSR,
                                                                  s.Eliminated, workspace(), chosen, form,
                                                                  KernelWorkers())
                          : engine::eliminateInOrderThatFillsLess(std::move(s.Jacobian), s.EPSA, s.EPSR, s.Eliminated,
                                                                  workspace(), chosen, form, KernelWorkers());
        s.ChosenPivot = chosen == engine::PivotOrder::Sparse ? 1 : 0;
    } else {
        const int pivot = s.PIVOT == 2 ? s.ChosenPivot : s.PIVOT;
        const engine::PivotOrder order = pivot == 1 ? engine::PivotOrder::Sparse : engine::PivotOrder::LargestMagnitude;
        st = keepJacobian
                 ? engine::eliminate(std::as_const(s.Jacobian), s.EPSA, s.EPSR, s.Eliminated, workspace(), order, form)
                 : engine::eliminate(std::move(s.Jacobian), s.EPSA, s.EPSR, s.Eliminated, workspace(), order, form);
    }
    if (st != engine::KernelStatus::Ok)
        return ReportStageError(QStringLiteral("CallEliminationRoutine"), st);
    PublishEliminatedCounts();
    return 0;
}

void PublishEliminatedCounts()
{
    EquationSystem& s = gSolver;
    const engine::EliminatedSystem& e = s.Eliminated;
    s.ReducedEquationCount = e.reducedEquationCount;
    s.Redundancy = e.redundancy;
    s.ObservableCount = e.observableCount;
    s.NonRedundantCount = e.nonRedundantCount;
    s.MeasuredDerivativeCount = e.peakMeasuredEntries;
    s.UnmeasuredDerivativeCount = e.peakUnmeasuredEntries;
}

void ChooseStepFactor()
{
    engine::RedundancyFactor& factor = gSolver.Step.factor;
    factor.factorByBlocksWhere(engine::RedundancyFactor::kBlocksPay);
    factor.setWorkers(KernelWorkers());
}

int Reconc(bool sqpStep)
{
    EquationSystem& s = gSolver;
    const std::vector<double> f = MeasuredVariances();
    // The steps' values follow the factor to rounding.
    ChooseStepFactor();
    engine::KernelStatus st;
    if (sqpStep) {
        st = engine::reconcileRestart(s.Eliminated, f, SqpStepDifference(), s.EPSA, s.Step);
    } else {
        st = engine::reconcile(s.Eliminated, f, s.EPSA, s.Step);
    }
    if (st != engine::KernelStatus::Ok)
        return ReportStageError(QStringLiteral("Reconc"), st);
    // The iteration goes on without adjustments; the run log says so once.
    if (s.Step.refused && ++s.RefusedSteps == 1)
        AppendToLog(QString(), RunText(2129, "The redundancy matrix is not positive definite: no measured value was "
                                             "adjusted."));
    PublishStep();
    return 0;
}

void PublishStep()
{
    EquationSystem& s = gSolver;
    s.QualityMeasured = s.Step.qualityMeasured;
    s.Adjustments.assign(static_cast<std::size_t>(s.MeasuredCount + 1), 0.0);
    for (std::size_t c = 0; c < s.Step.adjustments.size(); ++c)
        s.Adjustments[c + 1] = s.Step.adjustments[c];
    s.InitialGV = s.Adjustments;
    s.LagrangeSL.assign(s.Step.lagrange.size() + 1, 0.0);
    for (std::size_t i = 0; i < s.Step.lagrange.size(); ++i)
        s.LagrangeSL[i + 1] = s.Step.lagrange[i];
}

int Coapt()
{
    EquationSystem& s = gSolver;
    engine::computeUnmeasuredChanges(s.Eliminated, s.Step, s.Changes);
    PublishChanges();
    return 0;
}

void PublishChanges()
{
    EquationSystem& s = gSolver;
    s.QualityUnmeasured = s.Changes.qualityUnmeasured;
    s.UnmeasuredChange.assign(static_cast<std::size_t>(s.UnmeasuredCount + 1), 0.0);
    for (std::size_t k = 0; k < s.Changes.change.size(); ++k)
        s.UnmeasuredChange[k + 1] = s.Changes.change[k];
    s.InitialY = s.UnmeasuredChange;
}

// The extents of the reactions accumulate their changes (by Y serial); the
// reaction nodes show them.
void adjoinReactionExtents(const std::vector<double>& changes)
{
    EquationSystem& s = gSolver;
    TaskModel& t = gTask;
    if (s.ComponentBalance != 1 || t.Reactions.Count <= 0)
        return;
    for (std::size_t r = 1; r < s.ExtentIndex.size() && r < s.ReactionExtent.size(); ++r)
        for (std::size_t k = 1; k < s.ExtentIndex[r].size() && k < s.ReactionExtent[r].size(); ++k) {
            const int serial = s.ExtentIndex[r][k];
            // An extent that the equations do not determine keeps its value.
            if (serial <= 0 || static_cast<std::size_t>(serial) > changes.size() ||
                engine::unmeasuredStatus(s.Eliminated, serial - 1) != ResultStatus::NO)
                continue;
            s.ReactionExtent[r][k] += changes[static_cast<std::size_t>(serial - 1)];
            if (t.Reactors.Extent.Contains(static_cast<int>(r), static_cast<int>(k)))
                t.Reactors.Extent(static_cast<int>(r), static_cast<int>(k)) = s.ReactionExtent[r][k];
        }
}

int AdJoin()
{
    gSolver.SumSquares = 0;
    setBacks().assign(static_cast<std::size_t>(std::max(0, gSolver.MeasuredCount)), 0.0);
    forEachVariable([](VariableRef v, bool roughness) { adjoinVariable(v, roughness); });
    adjoinReactionExtents(gSolver.Changes.change);
    if (gSolver.HeatBalance == 1)
        AdjoinExchangerDuties();
    return 0;
}

namespace {

ResultStatus restatedStatus(const VariableRef& v)
{
    const EquationSystem& s = gSolver;
    return s.Redundancy != 0 ? engine::measuredStatus(s.Eliminated, v.serial - 1) : ResultStatus::MN;
}

bool isMeasured(const VariableRef& v) { return v.serial > 0 && StartsWithType(v.type, gTypeM); }

}  // namespace

bool MeasuredStatusesRestate(double limit)
{
    bool near = true;
    forEachVariable([&](VariableRef v, bool) {
        if (isMeasured(v) && restatedStatus(v) == ResultStatus::MN && !IsTwoLetterType(v.type, u'M', u'N') &&
            std::abs(v.calculated - v.measured) > limit * v.tolerance)
            near = false;
    });
    return near;
}

bool RestateMeasuredStatuses(double limit)
{
    EquationSystem& s = gSolver;
    if (!MeasuredStatusesRestate(limit))
        return false;
    s.SumSquares = 0;
    forEachVariable([&](VariableRef v, bool) {
        if (!isMeasured(v))
            return;
        const ResultStatus st = restatedStatus(v);
        setStatusText(v.type, st);
        if (st == ResultStatus::MN)
            v.calculated = v.measured;
        else
            s.SumSquares = engine::addSquare(s.SumSquares, (v.calculated - v.measured) / v.tolerance * 1.96);
    });
    return true;
}

bool FollowSetBackValues()
{
    EquationSystem& s = gSolver;
    const std::vector<double>& x = setBacks();
    if (std::all_of(x.begin(), x.end(), [](double d) { return d == 0.0; }))
        return false;
    static std::vector<double> follow;
    engine::followNonRedundantChanges(s.Eliminated, x, follow, s.Changes);
    PublishChanges();
    forEachVariable([](VariableRef v, bool roughness) {
        if (v.serial <= 0 || !StartsWithType(v.type, gTypeN) ||
            engine::unmeasuredStatus(gSolver.Eliminated, v.serial - 1) != ResultStatus::NO)
            return;
        addChange(v, follow[static_cast<std::size_t>(v.serial - 1)], roughness);
    });
    adjoinReactionExtents(follow);
    if (s.HeatBalance == 1)
        AdjoinExchangerDuties();
    return true;
}

int ComputeVariances()
{
    EquationSystem& s = gSolver;
    s.Step.factor.setWorkers(KernelWorkers());
    const engine::KernelStatus st = engine::computeVariances(s.Eliminated, MeasuredVariances(), s.Step, s.Variances);
    if (st != engine::KernelStatus::Ok)
        return ReportStageError(QStringLiteral("ComputeVariances"), st);
    s.AdjustmentVariance.assign(static_cast<std::size_t>(s.MeasuredCount + 1), 0.0);
    for (std::size_t k = 0; k < s.Variances.adjustmentVariance.size(); ++k)
        s.AdjustmentVariance[k + 1] = s.Variances.adjustmentVariance[k];
    s.YVariance.assign(s.Variances.yVariance.size() + 1, 0.0);
    for (std::size_t j = 0; j < s.Variances.yVariance.size(); ++j)
        s.YVariance[j + 1] = s.Variances.yVariance[j];
    return 0;
}

int AbsErrors()
{
    forEachVariable([](VariableRef v, bool) { v.error = resultError(v); });
    return 0;
}

}  // namespace voran
