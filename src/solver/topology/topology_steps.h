#pragma once
// The steps of the balance topology pre-analysis over the current task. Each
// returns false after an error, which it has reported in interactive use
// (the step's own name: SeznamUzlu, Topologie, EliminatorN, ElimFixni,
// KonecnaUprava, BilancniSchodky); the analysis then skips the rest.
//
//   BuildTopologyNodeList        SeznamUzlu
//   ClassifyTopology             Topologie
//   EliminateUnmeasuredTopology  EliminatorN
//   CheckFixedTopologyStreams    ElimFixni
//   PrepareReducedBalance        KonecnaUprava
//   ReportNodeImbalances         BilancniSchodky

#include "solver/kernel/balance_topology.h"
#include "solver/topology/topology_reports.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace voran {

// What the steps share.
struct TopologyRun {
    QStringList names;           // 0..n: element 0 empty, then the node names ascending
    std::vector<int> streamOf;   // 1..M: the stream index of each material stream
    engine::TopologyPositions positions;
    engine::ReducedBalance reduced;
    // The stream records, read once; a step that changes a stream reads its
    // record again.
    std::vector<R4> records;
    bool recordsRead = false;
    const std::vector<R4>& streamRecords();
    int nodeCount() const { return static_cast<int>(names.size()) - 1; }
    int materialCount() const { return static_cast<int>(streamOf.size()) - 1; }
};

// The stream's record in the units the task shows (the balance basis's
// after an exchange with the generated auxiliaries when its own basis differs).
R4 GetTopologyStreamRecord(int stream);
// The records of every material stream, 1..M.
std::vector<R4> GetTopologyStreamRecords(const std::vector<int>& streamOf);

// Replaces every stock stream that has an opening-stock companion by its
// change over the period.
void ApplyStockChanges();

// Called with a step's name as the step begins; an exception it throws is an
// error of that step. For tests that make a step fail; returns the hook it
// replaces.
using TopologyStepHookFn = std::function<void(const char* step)>;
TopologyStepHookFn SetTopologyStepHook(TopologyStepHookFn hook);

bool BuildTopologyNodeList(TopologyRun& run);
bool ClassifyTopology(TopologyRun& run, const QString& reportFile, bool& written);
bool EliminateUnmeasuredTopology(TopologyRun& run);
bool CheckFixedTopologyStreams(TopologyRun& run, const QString& reportFile, bool& written, QStringList& groups);
bool PrepareReducedBalance(TopologyRun& run);
bool ReportNodeImbalances(TopologyRun& run, const QString& reportFile, bool& written, QStringList& groups);

}  // namespace voran
