#include "taskfile/task_file_messages.h"

#include "core/messages/messages.h"

namespace voran {

void ShowTaskFileError(TaskFileError error)
{
    if (error == TaskFileError::UnknownFlowUnit)
        ShowTaskError(TaskText(157) + QStringLiteral(": ") + TaskText(428));
    else
        ShowTaskError(TaskText(562));
}

}  // namespace voran
