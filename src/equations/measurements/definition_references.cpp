#include "equations/measurements/definition_references.h"

#include "core/task/task.h"
#include "equations/language/token_references.h"

namespace voran {

QList<DefinedVariable> FindDefinitionsReferring(const TaskModel& task, const PartTarget& target, int index,
                                                AuxKindLookup auxXKind)
{
    QList<DefinedVariable> found;
    ForEachMeasurementDefinition(task, [&](const DefinedVariable& v, const QString& definition) {
        const QString reference = StoredDefinitionReference(definition);
        if (!reference.isEmpty() && HasTokenReference(reference, target, index, auxXKind))
            found.append(v);
    });
    return found;
}

QList<DefinedVariable> FindDefinitionsReferringToKind(const TaskModel& task, Kind kind, int index, int nr)
{
    QList<DefinedVariable> found;
    ForEachMeasurementDefinition(task, [&](const DefinedVariable& v, const QString& definition) {
        const QString reference = StoredDefinitionReference(definition);
        int reactor = nr;
        if (!reference.isEmpty() && IsVariableInEquationText(reference, kind, index, reactor))
            found.append(v);
    });
    return found;
}

int RewriteDefinitionsAfterDelete(TaskModel& task, const PartTarget& target, int index, AuxKindLookup auxXKind)
{
    int cleared = 0;
    ForEachMeasurementDefinition(task, [&](const DefinedVariable&, QString& definition) {
        const QString reference = StoredDefinitionReference(definition);
        if (reference.isEmpty())
            return;
        int n = 0;
        const QString rewritten = RewriteTokensAfterDelete(reference, target, index, &n, auxXKind);
        cleared += n;
        if (rewritten != reference)
            definition = ReplaceDefinitionReference(definition, rewritten);
    });
    return cleared;
}

void UpdateDefinitionsAfterDelete(Kind kind, int deleted)
{
    bool handled = false;
    const PartTarget target = RemovalTargetOfKind(kind, 0, &handled);
    if (handled && deleted > 0)
        RewriteDefinitionsAfterDelete(gTask, target, deleted);
}

}  // namespace voran
