#pragma once
// What the node balance tables share: the choice of measured or reconciled
// values, the temporary changes they make to single entries of the task and
// put back, the quiet run log, the node's streams in name order, the flow
// and amount conversions of a stream into the balance basis, the opening
// stock of a stock stream from the history, and the relative difference of
// two totals.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace voran {

// Which values of the current task a balance shows.
enum class BalanceValues { Measured, Reconciled };

inline bool IsMeasured(BalanceValues values)
{
    return values == BalanceValues::Measured;
}

// Single entries of the task changed for the moment: each is remembered
// before its first change and put back, in reverse order, when the record
// ends (also when the build stops early). Only the entries touched are
// copied, never a whole list.
class TemporaryTaskEdits {
public:
    TemporaryTaskEdits() = default;
    TemporaryTaskEdits(const TemporaryTaskEdits&) = delete;
    TemporaryTaskEdits& operator=(const TemporaryTaskEdits&) = delete;
    ~TemporaryTaskEdits() { Restore(); }

    template <typename T>
    void Keep(QList<T>& list, int i)
    {
        if (i < 0 || i >= list.size())
            return;
        undo_.push_back([&list, i, old = list.at(i)] {
            if (i < list.size())
                list[i] = old;
        });
    }
    template <typename T>
    void Keep(Table2D<T>& table, int r, int c)
    {
        if (!table.Contains(r, c))
            return;
        undo_.push_back([&table, r, c, old = table(r, c)] {
            if (table.Contains(r, c))
                table(r, c) = old;
        });
    }
    // Puts every remembered entry back and forgets them.
    void Restore();

private:
    std::vector<std::function<void()>> undo_;
};

// The name of the current run log emptied for the lifetime of the record, so
// that the property functions' calculation errors do not reach it; the name
// is put back however the build ends.
class QuietRunLog {
public:
    QuietRunLog();
    QuietRunLog(const QuietRunLog&) = delete;
    QuietRunLog& operator=(const QuietRunLog&) = delete;
    ~QuietRunLog();

private:
    QString kept_;
};

// With reconciled values of a solved task that has generated auxiliary
// variables: their balance-basis results put into the streams and
// concentrations they stand for, every entry so changed remembered in edits.
void ApplyGeneratedResults(BalanceValues values, TemporaryTaskEdits& edits);

// One stream link of a node: the stream, its position k in the node's stream
// list and its name.
struct NodeLink {
    QString name;
    int stream = 0;
    int position = 0;
};

// The node's inlets (or outlets) in ascending order of their names: the list
// a FixedNodeLinks scope keeps, or else the list sorted into `own`.
const QList<NodeLink>& SortedNodeLinks(int node, bool inlets, QList<NodeLink>& own);

// While it lives, SortedNodeLinks on this thread sorts each node's links
// once and gives the same list again afterwards: for work that builds the
// balances of one task over and over with only its values changed (the runs
// of a Monte Carlo analysis), never while streams, nodes or names are
// edited. The flow units of the balances (a stream's unit of "MF" for its
// flow basis, the default unit of "MF") are likewise made once while it
// lives. Scopes may nest; the innermost is used.
class FixedNodeLinks {
public:
    FixedNodeLinks();
    ~FixedNodeLinks();
    FixedNodeLinks(const FixedNodeLinks&) = delete;
    FixedNodeLinks& operator=(const FixedNodeLinks&) = delete;

    // The node's links, sorted at the first call for the node and side.
    const QList<NodeLink>& Links(int node, bool inlets);
    // The stream's unit of "MF" for its flow basis, made at the first call
    // for the stream; the default unit of "MF", made at the first call.
    const QString& FlowUnit(int stream);
    const QString& DefaultFlowUnit();

private:
    FixedNodeLinks* outer_;
    // Each list has a place of its own, so that a list given out stays where
    // it is while lists of other nodes are added.
    std::vector<std::unique_ptr<QList<NodeLink>>> sides_[2];
    std::vector<std::optional<QString>> flowUnits_;
    std::optional<QString> defaultFlowUnit_;
};

// The stream's factor into the balance basis; 1 when it cannot be computed
// or is within the zero tolerance.
double StreamBasisFactor(int stream, bool measured);

// The stream's value v (a flow in the unit of "MF" for its flow basis) in the
// base rate of the balance basis, times the factor f. False when the unit has
// no factor.
bool StreamFlowToBase(int stream, double v, double f, double& base);
// An amount in the unit of "M" for a flow basis in its base amount (kg, kmol,
// m3 or pieces). False when the unit has no factor.
bool StreamAmountToBase(int basis, double v, double& base);
// A rate in the default unit of "MF" in the task's flow unit.
bool BaseRateToTaskFlow(double base, double& flow);

// Whether a stream's value is not observable: reconciled values of a solved
// task whose last solution gives it the status "NN".
bool IsUnobservableStream(int stream, BalanceValues values);

// The balancing period's length in seconds (0 when the task has none); its
// start is BalancePeriodStart (core/platform/balance_intervals.h).
double BalancePeriodSeconds();

// The amount a stock stream held at the start of the period, from the
// history, in the base amount of the balance basis (times the basis factor
// of the flow basis stored with it). found is false when the history holds
// no amount for that time or it does not convert.
struct OpeningStock {
    bool found = false;
    double amount = 0;
};
OpeningStock ReadOpeningStock(int stream, bool measured);

// The concentration of component c of the stream's composition master at
// the start of the period, from the history (else the current measured one),
// in the task's concentration unit.
double ReadOpeningConcentration(int stream, int component);

// Whether a concentration of the stream's composition holds no value (the
// missing-value mark); a task with one component has no concentrations.
bool HasMissingComposition(int stream, bool measured);

// A concentration in the task's concentration unit as a fraction.
double ConcentrationFraction(double value);

// The number behind a number text of a balance table: x written into
// texts(r, c) with `format`, and x itself into numbers(r, c), so that a
// workbook holds the full value instead of the rounded text. numbers takes
// the bounds of texts on its first use; its other cells stay invalid.
void SetBalanceNumber(Table2D<QString>& texts, Table2D<QVariant>& numbers, int r, int c, double x,
                      QString (*format)(double));

// The relative difference 200 (out - in) / (in + out) of two totals as text:
// "" when both are within the zero tolerance or the text is "0", "100%" when
// only one side has a total. percentage receives the value written (100 for
// "100%", 0 when nothing).
QString RelativeDifferenceText(double in, double out, double& percentage);
// The percentage alone, without the text.
double RelativeDifference(double in, double out);

// The heat node (reaction node) of a node, 0 when it has none. Both look in
// an index from node to entry that is built once for the task's list and
// built again when the list changes, so that the balances of every node of a
// plant do not search the whole list for each node.
int HeatNodeOfNode(int node);
int ReactorOfNode(int node);

// "Out - In" at a node with a reaction node, else language text 2003.
QString DifferenceLabel(int node);

}  // namespace voran
