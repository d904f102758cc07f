#include "analysis/propagation/parametric_sensitivity.h"

#include "analysis/propagation/propagation.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

namespace voran {

namespace {

// An item of a sensitivity token: for kind C a stream and a component, for
// kind NR a node and a reaction of the task's lists, else an item of the
// kind's list.
struct SensitivityItem {
    Kind kind = Kind::None;
    int index = 0;
    int component = 0;
    int reaction = 0;
};

SensitivityItem sensitivityItem(const QStringList& parts, int first)
{
    SensitivityItem item;
    item.kind = ParseKind(parts.value(first).trimmed().toUpper());
    item.index = PartNumberAt(parts, first + 1);
    const int sub = PartNumberAt(parts, first + 2);
    if (item.kind == Kind::C)
        item.component = sub;
    else if (item.kind == Kind::NR)
        item.reaction = sub;
    return item;
}

// The observable column of the token's first item, 0 when it is none.
int computedColumn(const SensitivityItem& item)
{
    if (item.kind != Kind::NR)
        return FindUnmeasuredIndex(item.kind, item.index, item.component, 0);
    const TaskModel& t = gTask;
    const int reactor = FindReactorByNode(ValueAt(t.Nodes.Id, item.index));
    const int position = FindReactionOfReactor(reactor, ValueAt(t.Reactions.Name, item.reaction));
    return FindUnmeasuredIndex(item.kind, reactor, 0, position);
}

// The task and its solved copy as they were; the solved copy in internal
// units is current meanwhile. The equation system is only read.
class SolvedTaskCurrent {
public:
    SolvedTaskCurrent() : task_(gTask), solved_(gTaskSolved) { gTask = gTaskSolvedInternal; }
    ~SolvedTaskCurrent()
    {
        gTask = task_;
        gTaskSolved = solved_;
    }
    SolvedTaskCurrent(const SolvedTaskCurrent&) = delete;
    SolvedTaskCurrent& operator=(const SolvedTaskCurrent&) = delete;

private:
    TaskModel task_;
    TaskModel solved_;
};

}  // namespace

double ComputeParametricSensitivity(const QStringList& parts, int& err)
{
    const TaskModel& t = gTask;
    if (t.BalanceBasis < 0 || t.BalanceBasis > 1 || t.Solved != -1 || gSolver.ObservableCount <= 0) {
        err = kEvalNoSensitivity;
        return 0;
    }
    const SensitivityItem parameter = sensitivityItem(parts, 0);
    const SensitivityItem measured = sensitivityItem(parts, 3);
    const int column = computedColumn(parameter);
    const std::vector<double>& yVariance = gSolver.YVariance;
    if (column <= 0 || column >= static_cast<int>(yVariance.size()) ||
        IsNearZero(yVariance[static_cast<std::size_t>(column)])) {
        err = kEvalNoSensitivity;
        return 0;
    }
    const SolvedTaskCurrent current;
    QString unit;
    double factor = 1;
    StringTable table;
    int rows = -1;
    if (!GetParameterUnit(column, unit, factor) || GetSensitivityTable(column, rows, unit, factor, table) != -1)
        return 0;
    // The row is found by the whole label, which the table's label column may cut.
    StringTable labels(0, rows);
    for (int r = 0; r <= rows; ++r)
        labels(0, r) = table(kSensitivityLabelColumn, r);
    const int row = FindVariableLabelRow(measured.kind, measured.index, measured.component, measured.reaction, labels);
    if (row < 0)
        return 0;
    bool ok = false;
    const double value = table(kSensitivityExactColumn, row).toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace voran
