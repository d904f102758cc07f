#include "solver/readings_temp_task.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "solver/equation_system.h"
#include "solver/nested_run.h"
#include "solver/results/result_status.h"
#include "solver/run_base.h"
#include "solver/solver_settings.h"

namespace voran {

namespace {

// The kind of the temporary variables: the readings' own, but component
// readings are fractions and become wetness variables, and stream readings
// become streams between the surroundings, which no balance holds.
QString VariableKindOf(const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("C"))
        return QStringLiteral("X");
    if (IsStreamKind(ParseKind(k)))
        return QStringLiteral("S");
    if (k == QLatin1String("T") || k == QLatin1String("P") || k == QLatin1String("X") ||
        ParseKind(k) == Kind::EPS || ParseKind(k) == Kind::V)
        return k;
    return QStringLiteral("V");
}

VariableList& ListOf(TaskModel& t, const QString& kind)
{
    if (kind == QLatin1String("S"))
        return t.Streams;
    if (kind == QLatin1String("T"))
        return t.Temperatures;
    if (kind == QLatin1String("P"))
        return t.Pressures;
    if (kind == QLatin1String("X"))
        return t.Wetnesses;
    if (ParseKind(kind) == Kind::EPS)
        return t.Roughnesses;
    return t.Auxiliaries;
}

void BuildTempTask(const QString& kind, int excluded, const QList<Reading>& readings)
{
    ClearModel();
    TaskModel& t = gTask;
    t.Title = QStringLiteral("___Fake");
    t.BalancingPeriod = 60;
    t.BalanceEnd.clear();
    t.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    QString component;
    AddModelItem(Kind::C, component);
    t.Components.Count = 1;
    const int n = int(readings.size());
    ListOf(t, kind).Count = n;
    t.Equations.Count = n - 1;
    ResizeModelArrays();
    ResizeEquationArrays(n - 1);
    t.Components.Name[1] = component;
    VariableList& list = ListOf(t, kind);
    for (int i = 1; i <= n; ++i) {
        const Reading& r = readings.at(i - 1);
        list.Name[i] = QStringLiteral("R") + QString::number(i);
        list.Type[i] = i == excluded ? QStringLiteral("N") : QStringLiteral("M");
        list.MeasuredValue[i] = r.value;
        list.CalculatedValue[i] = r.value;
        list.MaxError[i] = r.tolerance;
    }
    for (int i = 1; kind == QLatin1String("S") && i <= n; ++i) {
        t.FromNode[i] = 0;
        t.ToNode[i] = 0;
        t.Master[i] = i;
    }
    if (kind == QLatin1String("S"))
        BuildNodeIncidence();
    const QString first = BuildSimpleToken(ParseKind(kind), QStringLiteral("1"));
    for (int i = 2; i <= n; ++i) {
        t.Equations.Name[i - 1] = KindCode(Kind::UDE) + QString::number(i - 1);
        t.Equations.Code[i - 1] = first + QLatin1Char('-') + BuildSimpleToken(ParseKind(kind), QString::number(i));
        t.Equations.Kind[i - 1] = kEquationBalance;
    }
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    InitSolverVariables();
    InitTaskUnits();
}

}  // namespace

ReadingsSolve SolveReadingsInTempTask(StatusPanels* panels, Table2D<QString>* stockTable, const QString& readingKind,
                                      int excluded, const QList<Reading>& readings)
{
    ReadingsSolve result;
    if (readings.size() < 2)
        return result;
    const QString kind = VariableKindOf(readingKind);
    {
        NestedRunScope scope;
        BuildTempTask(kind, excluded, readings);
        gAppState.LibraryMode = true;
        gSilentRun = true;
        // The user equations alone: no component, heat or hydraulic balances.
        PrepareSolverSettings(0, 0, false);
        RunBase(panels, stockTable);
        if (RunSolved()) {
            result.solved = true;
            result.qmin = GetQmin();
            const VariableList& statuses = ListOf(gTaskSolvedInternal, kind);
            const VariableList& values = ListOf(gTask, kind);
            for (int i = 1; i <= int(readings.size()) && i < statuses.Type.size(); ++i)
                if (statuses.Type.at(i).startsWith(QLatin1Char('M'))) {
                    if (result.qmin <= 1000) {
                        result.hasValue = true;
                        result.value = values.CalculatedValue.value(i);
                    }
                    break;
                }
        }
    }
    ShowMainStatus(QString());
    return result;
}

}  // namespace voran
