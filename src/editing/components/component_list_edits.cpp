/*
 * Sets concentration types after a component is added and collects the questions to ask before one
 * is deleted. The first function expects the new component to be counted already and takes Count
 * as its index; the second must run before the deletion, while Count still includes the component.
 */
#include "editing/components/component_list_edits.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void SetNewComponentConcentrationTypes()
{
    TaskModel& t = gTask;
    const int added = t.Components.Count;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        if (ValueAt(t.Energy, i) != 0)
            continue;
        t.Components.ConcType(ValueAt(t.Master, i), added) = gTypeF;
        // Only blank entries of the stream's own row are filled; types already set stay.
        for (int j = 1; j <= added; ++j)
            if (t.Components.ConcType(i, j).isEmpty())
                t.Components.ConcType(i, j) = QStringLiteral("F");
    }
}

ComponentDeleteQuestions AskBeforeComponentDelete()
{
    const TaskModel& t = gTask;
    ComponentDeleteQuestions asked;
    // Only going from two components to one raises questions; any other count returns an empty
    // set.
    if (t.Components.Count != 2)
        return asked;
    asked.title = GetText(408);
    if (t.Reactions.Count > 0)
        asked.questions.append(GetText(412) + kCrLf + GetText(162));
    bool dependants = false;
    for (int i = 1; i <= t.Streams.Count; ++i)
        dependants = dependants || (ValueAt(t.Master, i) != i && ValueAt(t.Master, i) != 0);
    if (dependants)
        asked.questions.append(GetText(413) + kCrLf + GetText(162));
    return asked;
}

}  // namespace voran
