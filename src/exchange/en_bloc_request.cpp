/*
 * Turns the window's request into decisions and one update call. RunEnBlocUpdate either takes tags
 * from the sheet or, when EnBlocTakesTags says no, renames the source and leaves the tags alone.
 */
#include "exchange/en_bloc_request.h"

#include "exchange/en_bloc_update.h"

namespace voran {

bool EnBlocTakesTags(const EnBlocRequest& request)
{
    return !request.workbookText.isEmpty() && request.sheet && request.oldColumn && request.newColumn;
}

bool EnBlocMayStart(const EnBlocRequest& request)
{
    const bool sources = !request.oldSource.isEmpty() && !request.newSource.isEmpty();
    // The new source may stay empty here, because the replacement then keeps the old source and
    // changes tags alone.
    return sources || (EnBlocTakesTags(request) && !request.oldSource.isEmpty());
}

EnBlocStart EnBlocStartOf(const EnBlocRequest& request, const QString& taskName)
{
    // Asked first, so a folder-wide update can start with no task open.
    if (request.everyTask)
        return EnBlocStart::AskEveryTask;
    return taskName.trimmed().isEmpty() ? EnBlocStart::NoTask : EnBlocStart::Run;
}

int RunEnBlocUpdate(const EnBlocRequest& request, const QString& taskFolder, const QString& taskName,
                    QStringList& lines)
{
    const QString task = request.everyTask ? QStringLiteral("*") : taskName;
    if (!EnBlocTakesTags(request))
        return RenameSourceInTask(taskFolder, task, request.oldSource, request.newSource, lines);
    return UpdateTaskDefinitions(taskFolder, task, request.oldSource, request.newSource, request.workbookFolder,
                                 request.workbookName, *request.sheet, *request.oldColumn, *request.newColumn, lines);
}

}  // namespace voran
