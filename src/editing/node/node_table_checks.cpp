#include "editing/node/node_table_checks.h"

#include "core/messages/language_texts.h"
#include "core/task/table.h"
#include "core/task/task_model.h"

namespace voran {

std::optional<StreamAssignmentFault> CheckStreamAssignments(const QString& head, const StringTable& rows,
                                                            const QString& title)
{
    StreamAssignmentFailure failure;
    if (!FindStreamAssignmentFailure(rows, failure))
        return std::nullopt;
    return StreamAssignmentFault {head + StreamOfRow(rows, failure.row) + QStringLiteral("' :\n") +
                                      GetText(failure.text),
                                  title, failure};
}

std::optional<ReactionListFault> CheckReactionList(int reactor, const QString& nodeId, const QString& title)
{
    const ReactorList& r = gTask.Reactors;
    const QString head = GetText(110) + nodeId + QStringLiteral("':\n");
    const bool entry = reactor >= 1 && reactor <= r.Count;
    const int count = entry ? ValueAt(r.ReactionCount, reactor) : 0;
    if (count < 1 && (!entry || ValueAt(r.InvariantBalance, reactor) != 1))
        return ReactionListFault {head + GetText(112), title, 0};
    for (int k = 1; k <= count; ++k) {
        if (ValueAt(gTask.Reactions.Name, r.Reactions.At(reactor, k)).trimmed().isEmpty())
            return ReactionListFault {head + GetText(108), title, k};
    }
    return std::nullopt;
}

}  // namespace voran
