#pragma once
// The items of the history quantity kinds as the history dialogs and the
// result workbooks offer them: sorted names with the map between list
// positions and item numbers, the kinds' captions, units and field names, and
// the plot times of trend points. The sheet record those workbooks are built
// in is in result_sheet.h.
//
// Kinds: 0 MF, 1 C (streams with components), 2 HF, 3 T, 4 P, 5 X, 6 EPS,
// 7 V, 8 HTC, 9 Q, 10 QMIN, 11 variable groups, 12 M, 13 RE, 14 IMB,
// 15 macronodes.

#include "core/task/task.h"
#include "history/result_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

class StatusPanels;
struct TrendSeries;

inline constexpr int kHistKindCount = 16;

// An item list: names[1..n] sorted (names[0] empty). With byItem false
// map[i] is the item number at list position i; with byItem true map[k] is
// the list position of item k. Items with equal names (ignoring case) map to
// the first of them. An empty list is one empty name and map {0}.
// Kind 10 lists the eight displayed statistics in their display order; its
// item numbers are their result codes (QMIN 1, QMIN2 9, IT 3, STAT 4, INDEP
// 10, RED 6, UO 7, VARI 8), the numbers under which they are stored.
struct ItemList {
    QList<int> Map;
    QStringList Names;
};

// What the caller of a list of kind 15 hands the silent solve behind it: the
// panels that show the solve's progress, and the table that receives the
// rows of the opening stocks it still needs (see AddStockCompanions; none: a
// table of the list's own). The other kinds solve nothing.
struct MacronodeSolve {
    StatusPanels* panels = nullptr;
    Table2D<QString>* stockTable = nullptr;
};

ItemList ListHistItems(int kind, bool byItem = false, const MacronodeSolve& solve = {});
int CountHistItems(int kind);
// Caption (language text) and unit text of a kind; kind 11 gives "*" and
// "*", kind 15 nothing. Always empties gResultSheet.SubItem.
void HistKindCode(int kind, QString& caption, QString& unit);
// The code of a kind (MF, C, HF, ...); "" for kinds 11 and 15.
QString HistKindShortCode(int kind);
void HistKindFieldNames(int kind, QString& measured, QString& reconciled);

// Numbers 1..10 with the result codes QMIN .. INDEP.
void ListQminStatNames(QList<int>& numbers, QStringList& codes);
// The eight displayed statistics: entries 1..8 with their language texts.
void ListResultItemTexts(QList<int>& numbers, QStringList& texts);

// Streams of a kind: MF neither energy nor stock, HF energy, M stock but not
// energy, any other kind every stream that is not an energy stream.
ItemList ListStreamsOfKind(Kind kind, bool byItem = false);
// A sorted copy of a name list (1-based, names[0] unused).
ItemList SortItemNames(const QStringList& taskNames, int count, bool byItem = false);
ItemList SortGroupNames(bool byItem = false);
// Reaction nodes by their node's name; map[i] = the node's number.
ItemList ListReactorNodes();
// Nodes with at least one stream that is not an energy stream.
ItemList ListBalanceNodes(bool byItem = false);
// The macronodes of the balance topology ("[ N1, N2, ... ]"), map[i] = i.
// Found on first use by a silent solve of the task and the topology
// analysis; the task and the solver record are put back however it ends. A
// task that cannot be solved lists nothing (and is tried again next time).
ItemList ListMacronodes(const MacronodeSolve& solve);
// Drops the macronodes found for the task before (a task is opened).
void ForgetMacronodeList();

// The names of a node's entering (positive link) or leaving streams with the
// position of each link, both from index 0.
void ListNodeInlets(int node, QStringList& names, QList<int>& positions);
void ListNodeOutlets(int node, QStringList& names, QList<int>& positions);

// Gives every point of a trend series its plot time: the end
// of its balancing period (NextIntervalTime of its stored date), on the
// monthly axis (period letter "M") 27 days later. The stored date stays.
void SetTrendPointTimes(const QString& period, TrendSeries& series);

}  // namespace voran
