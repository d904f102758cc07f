#include "exchange/cycle_import_choice.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "exchange/period_calculation.h"

#include <cmath>

namespace voran {

QString CycleStatusLimitQuestion(double taskLimit, double typedLimit)
{
    if (!IsNotNearZero(taskLimit) || !IsNotNearZero(taskLimit - typedLimit))
        return {};
    return QStringLiteral("This task has maximum status defined !\n\nTask value:  ") + StrNumber(taskLimit) +
           QStringLiteral("\nCurrent value:  ") + StrNumber(typedLimit) + QStringLiteral("\n\n") + GetText(162) +
           QStringLiteral("\n");
}

bool CycleRunOpensHistory(const CycleImportChoice& choice)
{
    return choice.importOnly || choice.history;
}

CycleRunPlan PlanCycleRun(const CycleImportChoice& choice, double solverStatusMax, int componentCount)
{
    CycleRunPlan plan;
    plan.heatBalance = choice.heat ? 1 : 0;
    if (choice.exportResults && !choice.importOnly)
        plan.target = choice.target;
    const bool storing = choice.history || choice.exportResults;
    double limit = storing && choice.useStatusLimit ? choice.statusLimit : solverStatusMax;
    if (limit < 0)
        limit = 0;
    plan.components = choice.components;
    if (!choice.importOnly) {
        plan.setSolverOptions = true;
        plan.sqpQuadratic = choice.quadratic ? 1 : 0;
        plan.iterateTwice = choice.twice ? 1 : 0;
        if (std::fabs(solverStatusMax - limit) > ZeroTolerance())
            plan.statusMax = limit;
    } else {
        plan.components = componentCount > 1;
    }
    return plan;
}

bool CyclePeriodDone(bool importOnly, const PeriodOutcome& outcome)
{
    return importOnly ? outcome.result == PeriodResult::ImportedOnly && !outcome.serviceMissing
                      : outcome.calculated();
}

CycleRunEnd CycleRunEndOf(bool complete, bool logGrew)
{
    if (logGrew)
        return complete ? CycleRunEnd::CompleteInLog : CycleRunEnd::Log;
    return complete ? CycleRunEnd::CompleteMessage : CycleRunEnd::Nothing;
}

}  // namespace voran
