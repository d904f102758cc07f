#include "solver/kkt_iteration.h"

#include "core/messages/messages.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/iteration_stages.h"
#include "solver/kernel_workers.h"
#include "solver/kernel/kkt_step.h"
#include "solver/kernel/parallel_work.h"
#include "solver/kernel/reconciliation.h"
#include "solver/solve.h"
#include "solver/stage_errors.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace voran {

namespace {

// The elimination after the last iteration (closingOrder, the variances'
// drop threshold), of the Jacobian of an iteration that is likely the last,
// made while the iteration goes on: where it was the last, the run takes it
// from there in place of eliminating the same rows once more.
class ClosingElimination {
public:
    ~ClosingElimination() { stopAndWait(); }

    void start(const EquationSystem& s, double epsR, engine::PivotOrder order)
    {
        stopAndWait();
        rows_ = s.Jacobian;  // into the rows' storage of the one before
        iteration_ = s.Iteration;
        stop_.store(false);
        finished_ = false;
        task_.start([this, epsA = s.EPSA, epsR, order] {
            status_ = engine::eliminateUnlessStopped(std::move(rows_), epsA, epsR, system_, work_, order,
                                                     engine::EliminatedForm::Whole, stop_, finished_);
        });
        started_ = true;
    }
    // Stops the elimination where it still runs; it is of no use then.
    void stopAndWait()
    {
        if (!started_)
            return;
        stop_.store(true);
        task_.wait();
        started_ = false;
        iteration_ = 0;
    }
    // Whether the elimination of the Jacobian of `iteration` was started.
    bool startedFor(int iteration) const { return started_ && iteration_ == iteration; }
    // Moves the elimination of the Jacobian of `iteration` into `out`, once
    // it has ended; false where there is none, or it failed.
    bool take(int iteration, engine::EliminatedSystem& out)
    {
        if (!started_ || iteration_ != iteration)
            return false;
        task_.wait();
        started_ = false;
        iteration_ = 0;
        if (status_ != engine::KernelStatus::Ok || !finished_)
            return false;
        out = std::move(system_);
        return true;
    }

private:
    engine::SparseJacobian rows_;
    engine::EliminatedSystem system_;
    engine::EliminationWorkspace work_;
    engine::KernelStatus status_ = engine::KernelStatus::Ok;
    std::atomic<bool> stop_ {false};
    bool finished_ = false;
    bool started_ = false;
    int iteration_ = 0;
    engine::BesideTask task_;
};

// The order of the elimination after the last iteration. At its drop
// threshold both orders give the same classification and variances to 13
// digits. The sparse one fills far less where the run's first elimination
// found that the default one fills much; where the run chose the default
// order for filling little (PIVOT=2), that order fills little here too, and
// the factor of P and the variances after it cost far less (the plants of
// flows alone of 1,000 streams: a third).
engine::PivotOrder closingOrder(const EquationSystem& s)
{
    return s.PIVOT == 2 && s.ChosenPivot == 0 ? engine::PivotOrder::LargestMagnitude : engine::PivotOrder::Sparse;
}

struct KktRun {
    bool active = false;      // the run takes the step from its second iteration on
    bool stepped = false;     // some iteration took it
    engine::KktClassification classes;
    engine::KktStep step;     // its analysis serves the run, and the next ones of its pattern
    engine::KktStepResult result;
    // The order of the last run's P after its last iteration: the next run
    // of the same plant factors a P of the same pattern.
    engine::RedundancyOrdering lastOrdering;
    ClosingElimination closing;
    int restarts = 0;  // restart steps of the SQP passes taken
    // The measures of the changes of the last step of the iterations, while
    // no restart step followed it: they foresee whether the next step may be
    // the last.
    struct Changes {
        double measured = 0.0, unmeasured = 0.0;
    };
    std::optional<Changes> lastChanges;
};

KktRun& run()
{
    static KktRun r;
    return r;
}

// How close to its measured value, in tolerances, a variable that turned
// non-redundant must be for the step's point to be taken.
constexpr double kAtTheMeasurement = 1e-8;

// Where a measured variable that the first elimination found redundant enters
// no redundancy equation at the end, the step kept it among the adjusted ones.
// At an optimum that is no matter: its column then lies in the span of the
// unmeasured ones, the multipliers give it no adjustment, and it sits at its
// measured value (the restart steps of the SQP passes bring it back there).
// The step's point is then the optimum of the last classification as well,
// and such variables take its statuses. Where one is left off its
// measurement (the Gauss-Newton steps alone do not minimise the distance to
// the measurements) the run is not at that optimum and goes back to the
// elimination's step. Nothing changes here: the statuses are restated
// once the run keeps the step's point.
bool keepsTheFirstClassification(const engine::KktClassification& first, const engine::KktClassification& last)
{
    if (engine::sameClassification(first, last))
        return true;
    return engine::onlyRedundancyLost(first, last) && MeasuredStatusesRestate(kAtTheMeasurement);
}

// From this many entries of the Jacobian on, the elimination after the
// last iteration pays its thread and its copy of the rows (a system of this
// size takes milliseconds to eliminate); the plants of flows alone of 1,000
// streams hold about 3,000.
constexpr std::size_t kClosingBesideEntries = 10000;

// Whether the elimination after the last iteration may be made beside this
// iteration: not while passes of SQP steps are still to come (a restart
// step and its pass's iterations follow), and for a large system.
bool mayBeTheLastIteration(int restarts)
{
    const EquationSystem& s = gSolver;
    if (s.SQPD != 0 && restarts < s.SQP)
        return false;
    std::size_t entries = 0;
    for (int row = 0; row < s.Jacobian.rowCount() && entries < kClosingBesideEntries; ++row)
        entries += s.Jacobian.measuredRow(row).size() + s.Jacobian.unmeasuredRow(row).size();
    return entries >= kClosingBesideEntries;
}

// Whether the step after one with the measures of changes `last` may pass
// the convergence test `limit`. Near the optimum a Gauss-Newton step takes
// those measures to about their squares or below (the water chains, from
// 0.1 to 2e-6; the component chains, from 0.1 to 1e-8): a step may be the
// last where the squares of the measures before it are within
// kForeseenMargin of the limit. One foreseen wrongly costs an elimination
// on another thread, or the step's share of it.
constexpr double kForeseenMargin = 100.0;

bool mayPassNext(const KktRun::Changes& last, double limit)
{
    return last.measured * last.measured <= kForeseenMargin * limit &&
           last.unmeasured * last.unmeasured <= kForeseenMargin * limit;
}

}  // namespace

void StartKktRun()
{
    KktRun& r = run();
    r.active = false;
    r.stepped = false;
    r.step.startRun();
    r.closing.stopAndWait();
    r.restarts = 0;
    r.lastChanges.reset();
}

bool KktStepTaken() { return gSolver.STEP == 1 && (run().active || gSolver.Iteration == 1); }

int ClassifyForKktStep()
{
    EquationSystem& s = gSolver;
    KktRun& r = run();
    if (s.Iteration != 1)
        return 0;
    if (CallEliminationRoutine(engine::EliminatedForm::Classification, true) != 0)
        return kRunErrorElimination;
    r.classes = engine::classify(s.Eliminated);
    r.active = true;
    return 0;
}

int KktStage(bool sqpStep)
{
    EquationSystem& s = gSolver;
    KktRun& r = run();
    const std::vector<double> difference = sqpStep ? SqpStepDifference() : std::vector<double>{};
    // The elimination after the last iteration is made beside the step of
    // the iteration that is foreseen to be the last, or, where its changes
    // pass the convergence test unforeseen, beside what follows the step.
    // (Made beside every step, it slowed the steps by about what it saved
    // at the end, and kept another core busy all the while.)
    auto closeBeside = [&] {
        if (mayBeTheLastIteration(r.restarts) && KernelWorkers() > 1)
            r.closing.start(s, std::min(s.EPSR, kVarianceEpsR), closingOrder(s));
    };
    if (sqpStep) {
        ++r.restarts;
        r.lastChanges.reset();
    } else if (r.lastChanges && mayPassNext(*r.lastChanges, s.QXB)) {
        closeBeside();
    }
    const engine::KernelStatus st =
        r.step.solve(s.Jacobian, r.classes, MeasuredVariances(), sqpStep ? &difference : nullptr, r.result);
    if (st == engine::KernelStatus::IllConditioned) {
        AppendToLog(QString(), RunText(2189, "The step on the unreduced system of iteration %1 is singular or "
                                             "ill-conditioned: the run was repeated with the elimination's step.")
                                   .arg(s.Iteration));
        return kKktFallback;
    }
    if (st != engine::KernelStatus::Ok)
        return ReportStageError(QStringLiteral("KktStage"), st);
    r.stepped = true;
    const engine::EliminatedSystem& e = s.Eliminated;
    engine::ReconciliationStep& step = s.Step;
    step.adjustments.assign(static_cast<std::size_t>(e.measuredCount), 0.0);
    for (int k = 0; k < e.measuredCount; ++k)
        step.adjustments[static_cast<std::size_t>(e.xPosition[static_cast<std::size_t>(k)])] =
            r.result.adjustments[static_cast<std::size_t>(k)];
    // The multipliers of the unreduced rows are not those of the redundancy
    // equations; nothing reads them during the iterations.
    step.lagrange.assign(static_cast<std::size_t>(std::max(0, e.redundancy)), 0.0);
    step.qualityMeasured = r.result.qualityMeasured;
    step.refused = false;
    PublishStep();
    s.Changes.change = r.result.change;
    s.Changes.qualityUnmeasured = r.result.qualityUnmeasured;
    PublishChanges();
    if (!sqpStep) {
        r.lastChanges = KktRun::Changes {s.QualityMeasured, s.QualityUnmeasured};
        if (!r.closing.startedFor(s.Iteration) && std::abs(s.QualityMeasured) <= s.QXB &&
            std::abs(s.QualityUnmeasured) <= s.QXB)
            closeBeside();
    }
    return 0;
}

namespace {

int classificationChanged()
{
    AppendToLog(QString(), RunText(2190, "The classification of the variables changed during the iterations: the "
                                         "run was repeated with the elimination's step."));
    return kKktFallback;
}

}  // namespace

int FinishKktRun()
{
    EquationSystem& s = gSolver;
    KktRun& r = run();
    const bool stepped = r.active && r.stepped;
    r.active = false;
    if (!stepped)
        return 0;
    // The last iteration's step was solved beside that elimination.
    if (r.closing.take(s.Iteration, s.Eliminated)) {
        PublishEliminatedCounts();
    } else {
        const double epsR = s.EPSR;
        const int pivot = s.PIVOT;
        s.EPSR = std::min(s.EPSR, kVarianceEpsR);
        s.PIVOT = closingOrder(s) == engine::PivotOrder::Sparse ? 1 : 0;
        const int eliminated = CallEliminationRoutine();
        s.EPSR = epsR;
        s.PIVOT = pivot;
        if (eliminated != 0)
            return kRunErrorElimination;
    }
    // A classification that the step's point does not keep sends the run
    // back to the classic loop whatever the step at this point gives: P is
    // not factored for it.
    const engine::KktClassification last = engine::classify(s.Eliminated);
    if (!keepsTheFirstClassification(r.classes, last))
        return classificationChanged();
    // This factor of P gives only the variances, the QMIN terms and the
    // statuses, to rounding alike by either factor.
    ChooseStepFactor();
    s.Step.factor.takeOrdering(r.lastOrdering);
    const engine::KernelStatus st = engine::reconcile(s.Eliminated, MeasuredVariances(), s.EPSA, s.Step);
    s.Step.factor.keepOrdering(r.lastOrdering);
    if (st != engine::KernelStatus::Ok)
        return ReportStageError(QStringLiteral("Reconc"), st) != 0 ? kRunErrorReconciliation : 0;
    if (s.Step.refused)
        return classificationChanged();
    if (!engine::sameClassification(r.classes, last))
        RestateMeasuredStatuses(kAtTheMeasurement);
    return 0;
}

}  // namespace voran
