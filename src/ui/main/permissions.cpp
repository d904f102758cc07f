#include "ui/main/permissions.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "ui/main/gui_state.h"

namespace voran {

int UserRank()
{
    if (gUser.Id.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int rank = gUser.Rights.trimmed().toInt(&ok);
    if (!ok || rank < 1 || rank > 7)
        return 0;
    return rank == 2 ? 1 : rank;
}

bool IsBuiltInAdministrator()
{
    const QString id = gUser.Id.trimmed();
    return !id.isEmpty() && id.compare(QLatin1String(kAdministratorId), Qt::CaseInsensitive) == 0;
}

bool HasFullRights()
{
    return UserRank() == 7;
}

bool MayOpenAdministration()
{
    return IsBuiltInAdministrator() || HasFullRights();
}

bool MayAdministerProgramData()
{
    return IsBuiltInAdministrator();
}

bool MayChangeProgramLimits()
{
    return HasFullRights();
}

bool MayEditTask()
{
    if (gTaskFile.Name.trimmed().isEmpty() || gGuiMode == GuiModeViewOnly)
        return false;
    return LimitEditModeByRights(gGuiMode) != GuiModeViewOnly;
}

bool Permitted(bool allowed)
{
    if (!allowed)
        Beep();
    return allowed;
}

}  // namespace voran
