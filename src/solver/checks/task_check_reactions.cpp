// Element balances of balancing nodes, the data of reaction nodes and the
// auxiliary tables of pre-processing functions, for the task check.
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "solver/checks/check_services.h"
#include "solver/checks/task_check.h"
#include "solver/preparation.h"

#include <algorithm>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The reason text of a failed build: code 1 names the missing components
// database, any other code the failed calculation.
QString BuildFailureText(int code, int text)
{
    if (code == 1)
        return GetText(2016) + QLatin1Char('!');
    return GetText(text) + QStringLiteral(": ") + GetText(1934).toLower() + QLatin1Char('!');
}

}  // namespace

void CheckNodeElementBalances(QStringList& lines, QList<int>& flags)
{
    lines.clear();
    flags.clear();
    const TaskModel& t = gTask;
    if (t.Components.Count == 1 || t.Nodes.Count == 0 || t.Streams.Count == 0)
        return;
    // The element totals of the streams need the element matrix and the
    // streams' mole fractions; where the matrix cannot be built the check
    // has nothing to say.
    if (BuildElementMatrixCode() != 0)
        return;
}

bool CheckElementMatrixData(QString& text)
{
    text.clear();
    gElements = ElementMatrix {};
    const int code = BuildElementMatrixCode();
    gElements = ElementMatrix {};
    if (code == 0)
        return true;
    text = BuildFailureText(code, 1718);
    return false;
}

bool CheckFormationHeatData(QString& text)
{
    text.clear();
    const int code = EnsureFormationHeatsCode();
    if (code == 0)
        return true;
    text = BuildFailureText(code, 2017);
    return false;
}

bool CheckReactorData(QString& text)
{
    text.clear();
    if (PrepareOutV() != 0)
        return true;
    const ReactorList& r = gTask.Reactors;
    bool elementBalance = false, databaseHeat = false;
    for (int i = 1; i <= r.Count; ++i) {
        elementBalance = elementBalance || ValueAt(r.InvariantBalance, i) == 1;
        databaseHeat = databaseHeat || ValueAt(r.DatabaseHeat, i) == 1;
    }
    bool ok = true;
    if (elementBalance && !CheckElementMatrixData(text))
        ok = false;
    QString heats;
    if (databaseHeat && !CheckFormationHeatData(heats)) {
        text += (text.isEmpty() ? QString() : kCrLf) + heats;
        ok = false;
    }
    return ok;
}

QStringList ListMissingTableReferences()
{
    QStringList missing;
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count; ++i) {
        if (ValueAt(e.Kind, i) != kEquationPreprocessing)
            continue;
        const QString code = ValueAt(e.Code, i).trimmed().toUpper();
        for (const EquationToken& token : FindTokens(code)) {
            if (TokenTableMarker(token.kind) == TableMarker::None)
                continue;
            if (missing.contains(token.kind, Qt::CaseInsensitive))
                continue;
            if (!TableTokenEvaluates(code.mid(token.begin, token.end - token.begin)))
                missing.append(token.kind);
        }
    }
    missing.sort();
    return missing;
}

}  // namespace voran
