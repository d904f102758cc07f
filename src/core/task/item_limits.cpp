#include "core/task/item_limits.h"

#include "core/messages/captions.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

namespace voran {

bool WouldExceedItemLimit(Kind kind, int n)
{
    // Nodes and exchangers have limits of their own, but the editors that add
    // them do not ask here: they are refused like any kind without a limit.
    if (GetItemLimit(kind) >= 0 && kind != Kind::N && kind != Kind::E && FitsItemLimit(kind, n))
        return false;
    ShowError(GetText(168) + QStringLiteral("\r\n") + GetText(422), GetFormCaption(false, true));
    return true;
}

bool ExceedsItemLimits()
{
    const TaskModel& t = gTask;
    const ModelLimits& l = gLimits;
    if (t.Streams.Count > l.MaxStreams || t.Nodes.Count > l.MaxNodes || t.Exchangers.Count > l.MaxExchangers)
        return true;
    for (int count : {t.Components.Count, t.Reactions.Count, t.Temperatures.Count, t.Pressures.Count, t.Wetnesses.Count,
                      t.Roughnesses.Count, t.Auxiliaries.Count})
        if (count > l.MaxItems)
            return true;
    return t.Equations.Count > l.MaxEquations;
}

}  // namespace voran
