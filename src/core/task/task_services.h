#pragma once
// What the task record asks of the layers above it. The task's data sources
// and export targets are the data-source layer's own tables, and the quality
// of the last run is the engine's; start-up installs the answers. Until then
// the task has no source tables to size and its quality reads 0.

#include <QString>

#include <functional>

namespace voran {

struct TaskServices {
    // Empties the source and target tables with the task.
    std::function<void()> ClearSourceTables;
    // Sizes the source and target tables to their counts after the task's
    // lists were sized.
    std::function<void()> FitSourceTables;
    // Adds a data source to the table; false when none can be added.
    std::function<bool()> AddSource;
    // Renames data source n.
    std::function<void(int n, const QString& name)> RenameSource;
    // The quality measure of the last run (QMIN).
    std::function<double()> RunQuality;
};

TaskServices& taskServices();

}  // namespace voran
