#include "taskfile/task_derived_counts.h"

#include "core/task/task.h"

namespace voran {

void RecountDerivedFields()
{
    TaskModel& t = gTask;
    CountSubStreams();
    t.EnergyCount = CountHeatFlowStreams();
    t.HydraulicCount = CountHydraulicStreams();
    t.StockCount = CountStockStreams(true);
    t.Nodes.HydraulicCount = CountHydraulicNodes();
}

}  // namespace voran
