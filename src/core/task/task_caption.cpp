#include "core/task/task_caption.h"

#include "core/task/task_model.h"

namespace voran {

TaskCaptionInfo CurrentTaskCaption()
{
    const TaskModel& t = gTask;
    TaskCaptionInfo info;
    info.variantId = t.Variant.Id;
    info.variantNumber = t.Variant.Id;
    info.title = t.Title;
    // The end of the balance interval as the task stores it.
    info.balanceInterval = t.BalanceEnd.trimmed();
    return info;
}

void InstallTaskCaptionSource()
{
    setTaskCaptionSource(&CurrentTaskCaption);
}

}  // namespace voran
