#pragma once
// Counts and look-ups over the task record; none of them changes anything
// except CountSubStreams (DependantCount) and SortStreamsByName (gStreamOrder).

#include "core/task/table.h"

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// True when a name holds the opening-stock companion marker "&PZ".
bool IsStockCompanionName(const QString& name);

// The forms without a record count in the program's task (gTask).
int CountHeatFlowStreams();
int CountHeatFlowStreams(const TaskModel& task);
int CountHydraulicStreams();
int CountHydraulicStreams(const TaskModel& task);
// Hydraulic, Reduction 0 and both ends inside the plant.
int CountConnectedHydraulicStreams();
// userOnly leaves out the opening-stock companions.
int CountStockStreams(bool userOnly);
int CountStockStreams(const TaskModel& task, bool userOnly);
int CountUserTemperatures();
int CountUserPressures();
int CountUserWetnesses();
int CountUserAuxiliaries();
// User equations with Kind 1 (balance equation in use).
int CountActiveEquations();
int CountHydraulicNodes();
int CountHydraulicNodes(const TaskModel& task);
int CountBalancedExchangers();
int CountBalancedHeatNodes();
// Over all streams: in = ToNode is the node, out = FromNode is the node.
void CountNodeStreams(int node, int& in, int& out);
int CountStockStreamsOfNode(int node);
int CountNonHeatStreamsOfNode(int node);
// Distinct masters of the node's non-energy streams; at least 1.
int CountParentStreamsOfNode(int node);
// Recomputes DependantCount of every stream.
void CountSubStreams();

// Position in the node's stream table of the stream named exactly `name`.
int FindStreamOfNode(const QString& name, int node);
// Reactor / heat node whose node's Id equals name, ignoring case.
int FindReactorByNode(const QString& name);
int FindReactorByNode(const TaskModel& task, const QString& name);
int FindHeatNodeByNode(const QString& name);
// The same by node number; 0 when the node has none.
int FindReactorOfNode(int node);
int FindHeatNodeOfNode(int node);
// The node Id of each heat node in order (rows 0..n-1, column 0); one empty
// row when there is none.
Table2D<QString> ListHeatNodes();
// One row per reaction of the reactor: column 0 its name and, with
// twoColumns, column 1 its description. A reactor without reactions gives
// one empty row; a reactor number outside 1..Reactors.Count one empty row of
// two columns.
Table2D<QString> GetReactorReactions(int reactor, bool twoColumns);
// Position in the reactor's Reactions of the reaction named `name`.
int FindReactionOfReactor(int reactor, const QString& name);
int FindReactionOfReactor(const TaskModel& task, int reactor, const QString& name);
// First position in the node's stream table whose stream is (not) an energy
// stream; the stream itself in `stream` (0 when none).
int FirstHeatStreamOfNode(int node, int& stream);
int FirstNonHeatStreamOfNode(int node, int& stream);
// "i" + name for direction >= 1, "o" + name for direction < 0, "" for 0.
QString GetStreamEndName(int stream, int direction);
// Names of the streams whose composition is this stream's, joined by ", ";
// with maxCount > 1 and more than maxCount + 2 names, the first maxCount - 2,
// "..." and the last.
QString GetSubStreamNames(int stream, int maxCount);

// Stream numbers 1..Streams.Count in the order of their names.
extern QList<int> gStreamOrder;
void SortStreamsByName();

}  // namespace voran
