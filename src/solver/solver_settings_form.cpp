#include "solver/solver_settings_form.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QString kSolverSection = QStringLiteral("SOLVER");

bool sameNumber(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

int indexOfNumber(const QStringList& items, double value)
{
    for (int i = 0; i < items.size(); ++i) {
        double item = 0;
        if (TryParseNumber(items[i], item) && sameNumber(item, value))
            return i;
    }
    return -1;
}

int indexOfVariant(const QList<VariantLine>& lines, int id)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].id == id)
            return i;
    }
    return -1;
}

// The number a list's text reads as; 0 for a text that is no number.
double numberOf(const QString& text)
{
    double value = 0;
    return TryParseNumber(text.trimmed(), value) ? value : 0;
}

}  // namespace

QString SolverSettingsForm::ConfigPath()
{
    return TaskConfigPath(gTaskFile.Folder, gTaskFile.Name);
}

QString SolverSettingsForm::SettingText(double value)
{
    const QString text = CStrNumber(value);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

QString SolverSettingsForm::ResidueText() const
{
    return residueItems.value(residueIndex);
}

QString SolverSettingsForm::SqpText() const
{
    return sqpItems.value(sqpIndex);
}

void SolverSettingsForm::Load(bool variantsCanRun)
{
    const TaskModel& t = gTask;
    gEditAccepted = false;
    gCancelled = false;
    gBusy = true;
    // The numeric settings are those of the task's configuration as the run
    // will take them.
    CopySolverLimits();
    const EquationSystem& s = gSolver;

    variants = VariantListLines(2, !gVariantMode);
    variantEnabled = !gVariantMode;
    if (!gVariantMode && !variantsCanRun) {
        // A stored variant that cannot be calculated is no choice: only the
        // base task is offered.
        variants = variants.mid(0, 1);
        variantEnabled = false;
    }
    if (variants.size() == 1) {
        variantIndex = 0;
    } else if (!gVariantMode) {
        variantIndex = indexOfVariant(variants, t.Variant.Id);
    } else {
        if (t.Variant.Id == 0) {
            // A variant view always shows a variant: the first one.
            gTask.Variant.Id = 1;
            const int base = indexOfVariant(variants, 0);
            if (base >= 0)
                variants.removeAt(base);
        }
        variantIndex = indexOfVariant(variants, gTask.Variant.Id);
    }

    const bool several = t.Components.Count >= 2;
    components = {several, several};
    noNorm = {false, several};
    const bool heatTask = t.EnergyCount > 0 || t.HeatNodes.Count > 0 || t.Exchangers.Count > 0;
    heat = {heatTask, heatTask};
    kinetic = {CountStreamsWithDiameter() > 0 && t.HeatNodes.Count > 0, true};
    const bool usersTask = CountActiveEquations() > 0;
    users = {usersTask, usersTask};
    const bool hydraulicTask = t.HydraulicCount > 0 || t.Nodes.HydraulicCount > 0;
    hydraulic = {hydraulicTask, hydraulicTask};

    residueItems = {QStringLiteral("100"),   QStringLiteral("10"),     QStringLiteral("1"),
                    QStringLiteral("0.1"),   QStringLiteral("0.01"),   QStringLiteral("0.001"),
                    QStringLiteral("0.0001"), QStringLiteral("0.00001"), QStringLiteral("0.000001")};
    residueIndex = indexOfNumber(residueItems, s.QNH > 0 ? s.QNH : 0.001);
    quadratic = s.SQPD != 0;
    sqpItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    sqpIndex = indexOfNumber(sqpItems, s.SQP > 0 ? s.SQP : 1);
    twice = s.ITERTWICE > 0;
    iterMax = s.ITERMAX;

    gBusy = false;
    UpdateControlStates();
}

void SolverSettingsForm::UpdateControlStates()
{
    residueEnabled = hydraulic.checked;
    kinetic.enabled = heat.checked;
}

bool SolverSettingsForm::Accept()
{
    const EquationSystem& s = gSolver;
    QList<std::pair<QString, QString>> changes;

    double qnh = s.QNH;
    double parsed = 0;
    if (TryParseNumber(ResidueText(), parsed) && parsed != s.QNH) {
        qnh = parsed;
        changes.append({QStringLiteral("QNH"), SettingText(qnh)});
    }
    const int sqpd = quadratic ? 1 : 0;
    if (sqpd != s.SQPD)
        changes.append({QStringLiteral("SQPD"), SettingText(sqpd)});
    int sqp = s.SQP;
    const double steps = numberOf(SqpText());
    if (steps != s.SQP) {
        sqp = steps > 0 ? int(std::nearbyint(steps)) : 1;
        changes.append({QStringLiteral("SQP"), SettingText(sqp)});
    }
    const int iterTwice = twice ? 1 : 0;
    if (iterTwice != s.ITERTWICE)
        changes.append({QStringLiteral("ITERTWICE"), SettingText(iterTwice)});

    // All keys or none: a file that cannot be read or written leaves every
    // setting as it was.
    if (!changes.isEmpty() && !WriteIniValues(ConfigPath(), kSolverSection, changes)) {
        ShowError(GetText(790));
        return false;
    }

    gMonteCarloRun = false;
    EquationSystem& out = gSolver;
    out.ComponentBalance = components.checked ? 1 : 0;
    out.HeatBalance = heat.checked ? 1 : 0;
    out.UserFunctions = users.checked ? 1 : 0;
    out.HydraulicCalculation = hydraulic.checked ? 1 : 0;
    out.WithoutNormalization = noNorm.checked ? 1 : 0;
    out.KineticEnergyBalance = heat.checked && kinetic.enabled && kinetic.checked ? 1 : 0;
    // The run takes its limits from the task's configuration again.
    out.QNH = gSolverLimits.QNH = qnh;
    out.SQPD = gSolverLimits.SQPD = sqpd;
    out.SQP = gSolverLimits.SQP = sqp;
    out.ITERTWICE = gSolverLimits.IterTwice = iterTwice;

    VariantInfo& v = gTask.Variant;
    v.Id = variantIndex >= 0 && variantIndex < variants.size() ? variants[variantIndex].id : 0;
    QString param;
    if (v.Id > 0 && ReadVariantHeader(v.Id, v.Description, param)) {
        v.Param = int(std::nearbyint(numberOf(param)));
    } else {
        // No entry, the base task or a variant that is gone: the base task.
        v.Id = 0;
        v.Description.clear();
        v.Param = 0;
    }
    gCancelled = false;
    return true;
}

}  // namespace voran
