/*
 * Puts the results listing together by calling the section writers in a fixed order on one open
 * file. One decision, the composition layout or the flow layout, selects the stream tables and
 * also whether the topology analysis runs. The stream tables depend on the global name order,
 * which is rebuilt before them. The section writers return no result, so success is read from the
 * state of the file at the end.
 */
#include "analysis/listing/results_sections.h"

#include "analysis/listing/composition_blocks.h"
#include "analysis/listing/listing_services.h"
#include "analysis/listing/result_warnings.h"
#include "analysis/listing/results_listing.h"
#include "analysis/listing/stream_rows.h"
#include "analysis/listing/stream_tables.h"
#include "analysis/listing/task_summary.h"
#include "analysis/listing/variable_sections.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <QFileInfo>

namespace voran {

namespace {

// The composition layout needs a component balance, at least two components and a master that
// passes one of the two layout tests. The generated auxiliaries are examined only when the
// calculated concentrations have not decided it.
bool useCompositionLayout()
{
    const TaskModel& t = gTask;
    if (gSolver.ComponentBalance == 0 || t.Components.Count <= 1)
        return false;
    if (HasMultiComponentStreams())
        return true;
    return t.GeneratedEquationCount > 0 && HasMultiComponentVirtuals();
}

void writeStreamSections(ListingFile& file, bool composition)
{
    if (composition) {
        WriteMaterialFlowTable(file);
        WriteStreamCompositionBlocks(file);
    } else {
        const bool single = gSolver.ComponentBalance == 0 || gTask.Components.Count == 1;
        WriteStreamFlowTable(file, single);
    }
    WriteEnergyStreamTable(file);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// The topology pre-analysis reports into the run log; a log that grew is
// copied over the task's warnings file. The perturbed runs of a Monte Carlo
// analysis log into the analysis's own file and leave the task's warnings as
// they are.
void runTopologyAnalysis()
{
    const auto& analyze = listingServices().analyzeTopology;
    if (!analyze)
        return;
    const QString log = gRunFiles.RunLog;
    const bool existed = QFileInfo::exists(log);
    const qint64 before = fileSize(log);
    analyze(log);
    if (log.isEmpty() || !QFileInfo::exists(log))
        return;
    // Growth is judged by size: a log that goes from 1200 to 1500 bytes is copied, one that stays
    // at 1200 is not. A log that did not exist before counts as grown.
    if (!gMonteCarloRun && (!existed || fileSize(log) > before)) {
        if (!CopyFileReplace(log, gRunFiles.Warnings))
            Beep();
    }
}

}  // namespace

bool WriteResultsSections(ListingFile& file, QString& warnings)
{
    warnings.clear();
    WriteTaskSummary(file, QStringLiteral(" "));
    WriteRunCharacteristics(file);
    WriteResultWarnings(file, warnings);
    // StreamNameOrder reads gStreamOrder, so the sort has to come before the stream tables.
    SortStreamsByName();
    const bool composition = useCompositionLayout();
    writeStreamSections(file, composition);
    WriteHydraulicTable(file);
    WriteNodePressureTable(file);
    WriteReactionExtentTable(file);
    // A failed evaluation only beeps; the listing goes on with the variable sections.
    if (gTask.Auxiliaries.Count > 0 && !EvaluatePostprocessingFunctions())
        Beep();
    WriteVariableSections(file);
    WriteExchangerTable(file);
    if (!composition && gTask.Nodes.Count >= 1 && gTask.Streams.Count >= 1)
        runTopologyAnalysis();
    WriteRunTiming(file);
    return file.ok();
}

}  // namespace voran
