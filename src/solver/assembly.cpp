#include "solver/assembly.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/equations/component_balances.h"
#include "solver/equations/exchanger_balances.h"
#include "solver/equations/heat_node_balances.h"
#include "solver/equations/hydraulic_equations.h"
#include "solver/equations/mass_balances.h"
#include "solver/equations/user_equation_rows.h"
#include "solver/stage_errors.h"
#include "solver/virtual_variables.h"

#include <cmath>

namespace voran {

namespace {

// The total mass balances are written unless the component rows replace them.
bool writesTotalMassBalances()
{
    const EquationSystem& s = gSolver;
    return s.ComponentBalance == 0 || gTask.Components.Count == 1 || s.WithoutNormalization == 1;
}

bool writesComponentBalances()
{
    return gSolver.ComponentBalance == 1 && gTask.Components.Count > 1;
}

void resetCalcErrorContext(bool silent)
{
    gCalcError = CalcErrorContext{};
    gCalcError.Iteration = gSolver.Iteration;
    gCalcError.Silent = silent ? 1 : 0;
}

void clearFamilyContext(const QString& kind)
{
    const int iteration = gCalcError.Iteration;
    const int silent = gCalcError.Silent;
    gCalcError = CalcErrorContext{};
    gCalcError.Iteration = iteration;
    gCalcError.Silent = silent;
    gCalcError.ObjectKind = kind;
}

// The exchanger rows ("E") and the heat-node rows ("HN"), in that order.
int runEnergyFamilies(int mode, int& counter)
{
    clearFamilyContext(QStringLiteral("E"));
    if (const int rc = EqHE(mode, counter); rc != 0)
        return rc;
    clearFamilyContext(QStringLiteral("HN"));
    return EqHN(mode, counter);
}

// The hydraulic rows, after the balance and heat rows.
int runHydraulicFamily(int mode, int& counter)
{
    clearFamilyContext(QStringLiteral("HS"));
    return EqHyS(mode, counter);
}

template <typename T>
void clearVector(std::vector<T>& v, int upper)
{
    v.assign(static_cast<std::size_t>(std::max(0, upper) + 1), T{});
}

// The component, element and normalization rows. Their entries are summed
// per variable as they are written, so the rows that hold a dependent stream
// need no second pass.
int runComponentFamilies(int mode, int& counter)
{
    if (!writesComponentBalances())
        return 0;
    const ComponentColumnsOfPass columns(mode == 0);
    bool dependentStream = false;
    if (const int rc = EqMulti(mode, dependentStream, counter); rc != 0)
        return rc;
    return EqNorm(mode, counter);
}

// The model equations: the generated ones of the run, and the user's own when
// the run calculates them.
int runModelEquations(int mode, int& counter)
{
    const TaskModel& t = gTask;
    const bool user = gSolver.UserFunctions == 1 && t.Equations.Count > 0;
    const bool elementSums = t.Auxiliaries.Count > 0 && gElements.ElementCount > 0;
    if (!user && !elementSums && t.GeneratedEquationCount <= 0 && t.GeneratedWetnessCount <= 0)
        return 0;
    clearFamilyContext(KindCode(Kind::UE));
    return EqUDE(mode, counter);
}

}  // namespace

QString UnbuiltEquationFamily()
{
    if (const QString basis = UnsupportedBasisConversion(); !basis.isEmpty())
        return basis;
    return QString();
}

int BilEqp()
{
    EquationSystem& s = gSolver;
    clearVector(s.Adjustments, s.MeasuredCount);
    clearVector(s.UnmeasuredChange, s.UnmeasuredCount);
    if (s.Iteration == 1) {
        clearVector(s.InitialGV, s.MeasuredCount);
        clearVector(s.InitialY, s.UnmeasuredCount);
    }
    clearVector(s.LagrangeSL, s.EquationCount);
    clearVector(s.RHS, s.EquationCount);
    s.Jacobian.reset(0, s.MeasuredCount, s.UnmeasuredCount);
    s.CurrentEquation = 0;
    resetCalcErrorContext(false);

    int counter = 0;
    if (writesTotalMassBalances()) {
        clearFamilyContext(QStringLiteral("N"));
        if (const int rc = EqSingle(0, counter); rc != 0)
            return rc;
    }
    clearFamilyContext(QStringLiteral("N"));
    if (const int rc = runComponentFamilies(0, counter); rc != 0)
        return rc;
    s.FailedEnergyTerms = 0;
    if (const int rc = runEnergyFamilies(0, counter); rc != 0)
        return rc;
    if (const int rc = runHydraulicFamily(0, counter); rc != 0)
        return rc;
    if (const int rc = runModelEquations(0, counter); rc != 0)
        return rc;
    clearFamilyContext(QString());

    if (const engine::KernelStatus st = s.Jacobian.finish(s.EPSA); st != engine::KernelStatus::Ok)
        return ReportStageError(QStringLiteral("BilEqp"), st);
    s.EquationCount = s.CurrentEquation;
    s.MeasuredDerivativeCount = s.UnmeasuredDerivativeCount = 0;
    for (int r = 0; r < s.Jacobian.rowCount(); ++r) {
        s.MeasuredDerivativeCount += static_cast<std::int64_t>(s.Jacobian.measuredRow(r).size());
        s.UnmeasuredDerivativeCount += static_cast<std::int64_t>(s.Jacobian.unmeasuredRow(r).size());
    }
    return 0;
}

int RHS()
{
    EquationSystem& s = gSolver;
    int counter = 0;
    s.QualityEquations = 0;
    clearVector(s.RHS, s.EquationCount);
    resetCalcErrorContext(true);

    if (writesTotalMassBalances()) {
        clearFamilyContext(QStringLiteral("N"));
        if (const int rc = EqSingle(-1, counter); rc != 0)
            return rc;
    }
    clearFamilyContext(QStringLiteral("N"));
    if (const int rc = runComponentFamilies(-1, counter); rc != 0)
        return rc;
    if (const int rc = runEnergyFamilies(-1, counter); rc != 0)
        return rc;
    if (const int rc = runHydraulicFamily(-1, counter); rc != 0)
        return rc;
    if (const int rc = runModelEquations(-1, counter); rc != 0)
        return rc;
    clearFamilyContext(QString());
    s.EquationCount = counter;
    if (counter > 0) {
        s.QualityEquations = std::sqrt(s.QualityEquations) / s.EquationCount;
        if (!std::isfinite(s.QualityEquations))
            s.QualityEquations = 1e308;
        return 0;
    }

    // Nothing to balance.
    if (gAppState.unattended()) {
        AppendToLog(QString(), QStringList{GetText(972), GetText(1507)});
    } else {
        ShowError(GetText(972) + QStringLiteral("\r\n") + GetText(1507));
        DeleteFileQuiet(gRunFiles.ResultListing);
        DeleteFileQuiet(gRunFiles.Warnings);
    }
    return 222;
}

}  // namespace voran
