#include "core/task/task_services.h"

namespace voran {

TaskServices& taskServices()
{
    static TaskServices services;
    return services;
}

}  // namespace voran
