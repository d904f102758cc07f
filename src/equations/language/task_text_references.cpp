#include "equations/language/task_text_references.h"

#include "core/task/task.h"
#include "equations/language/equation_tokens.h"
#include "equations/language/token_references.h"
#include "equations/measurements/definition_references.h"

namespace voran {

namespace {

int RewriteText(QString& text, const PartTarget& target, int index, AuxKindLookup auxXKind)
{
    if (!text.contains(QLatin1Char('<')))
        return 0;  // no token: left exactly as it is
    int cleared = 0;
    text = RewriteTokensAfterDelete(text, target, index, &cleared, auxXKind);
    return cleared;
}

}  // namespace

QList<int> FindEquationsReferring(const TaskModel& task, const PartTarget& target, int index, AuxKindLookup auxXKind)
{
    QList<int> found;
    const EquationList& e = task.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i)
        if (HasTokenReference(e.Code.at(i), target, index, auxXKind))
            found.append(i);
    return found;
}

int RewriteTaskTextsAfterDelete(TaskModel& task, const PartTarget& target, int index, AuxKindLookup auxXKind)
{
    int cleared = 0;
    EquationList& e = task.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i)
        cleared += RewriteText(e.Code[i], target, index, auxXKind);
    ComponentList& c = task.Components;
    for (int i = 1; i <= c.Count && i < c.HeatingValue.size(); ++i)
        cleared += RewriteText(c.HeatingValue[i], target, index, auxXKind);
    for (int i = 1; i <= c.Count && i <= c.CompositionAmount.Upper1(); ++i)
        for (int j = 0; j <= c.CompositionAmount.Upper2(); ++j)
            cleared += RewriteText(c.CompositionAmount(i, j), target, index, auxXKind);
    cleared += RewriteDefinitionsAfterDelete(task, target, index, auxXKind);
    return cleared;
}

}  // namespace voran
