#pragma once
// The rows that storing the task for its balancing period writes into the
// history: one value row per stored quantity, built from gTask (in task
// units, after a run the results converted back). The writers of each kind
// append to one list, which the period writer then stores in a single
// transaction.

#include "core/task/task.h"
#include "history/history_values.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace voran {

using HistRows = QList<HistValueRow>;

// True when the results of the run may not be stored: QMIN above 999, or a
// status maximum (STATUSMAX above 0) that QMIN, capped at 999, reaches. Then
// no reconciled value, error, heat-transfer coefficient, heat duty, reaction
// extent or relative imbalance is stored.
bool IsRunNotStorable();

// The reconciled value and error to store: both Null for a measured-only
// store or a run whose results may not be stored; the reconciled value Null
// with the error -1 for a variable that no measurement determines (error -1,
// or left undetermined by the run).
void SetHistResultValues(bool measuredOnly, double reconciled, double error, QVariant& storedReconciled,
                         QVariant& storedError, bool undetermined = false);

// Puts rows into a list from its start, over the rows it already holds, and
// drops those left over when it goes. A list filled again with the rows of
// the next period of the same task keeps the texts that stay the same and
// its numbers in place, so that little is copied, made or freed.
class HistRowFiller {
public:
    explicit HistRowFiller(HistRows& rows) : rows_(rows) {}
    ~HistRowFiller();
    HistRowFiller(const HistRowFiller&) = delete;
    HistRowFiller& operator=(const HistRowFiller&) = delete;

    // The next row, holding whatever the list held there: every field is to
    // be set. The reference holds until the next call.
    HistValueRow& Next();

private:
    HistRows& rows_;
    qsizetype filled_ = 0;
};

// While it lives, the rows collected on this thread take the streams' flow
// units and the tags of the streams' and concentrations' measurement
// definitions from the first collection that met them: for work that
// collects the rows of one task over and over with only its values changed
// (the runs of a Monte Carlo analysis), never while streams, units or
// bases are edited. A definition that is another text than the one read
// before is read again. Scopes may nest; the innermost is used.
class FixedHistoryTexts {
public:
    FixedHistoryTexts();
    ~FixedHistoryTexts();
    FixedHistoryTexts(const FixedHistoryTexts&) = delete;
    FixedHistoryTexts& operator=(const FixedHistoryTexts&) = delete;

    // The tag of the stream's flow definition, and of the concentration
    // definition of component `component` of stream `master`.
    const QString& FlowTag(int stream, const QString& definition);
    const QString& ConcentrationTag(int master, int component, const QString& definition);
    // The unit of the flow of stream `stream`, not an energy stream.
    const QString& FlowUnit(int stream);

private:
    struct ReadTag {
        QString definition;
        QString tag;
        bool read = false;
    };
    static const QString& tagOf(std::vector<ReadTag>& tags, int slot, const QString& definition);

    FixedHistoryTexts* outer_;
    std::vector<ReadTag> flowTags_;
    std::vector<ReadTag> concentrationTags_;
    std::vector<std::optional<QString>> flowUnits_;
};

// The writers of one item. With `measuredOnly` an item without a tag in its
// measurement definition is left out and no results are written.
void SaveHistStreamFlow(HistRowFiller& rows, bool measuredOnly, int stream, const QString& energyFlowUnit);
void SaveHistConcentration(HistRowFiller& rows, bool measuredOnly, int stream, int component);
// A temperature, pressure, wetness, roughness or auxiliary variable (kind
// T, P, X, EPS or V).
void SaveHistListVariable(HistRowFiller& rows, bool measuredOnly, Kind kind, int index);

// Every row of the task for one store, in the order streams, concentrations,
// T, P, X, EPS and V, then (unless measured only) exchangers' HTC and Q,
// reaction extents, the ten run statistics and the node imbalances. Nothing
// unless the task is solved or `measuredOnly` is set.
HistRows CollectHistoryRows(bool measuredOnly);
// The same rows into `rows`, in place of those it holds: a list that held the
// rows of an earlier store of the same task is filled again in place.
void CollectHistoryRows(bool measuredOnly, HistRows& rows);

}  // namespace voran
