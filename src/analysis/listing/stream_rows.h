#pragma once
// What the stream sections of the results listing share: the kinds of
// streams, their display factors and unit texts, and the rule by which a
// stream measured in another flow basis than the task's balance basis gets a
// second line in the balance basis.

#include "core/task/task.h"
#include "solver/solver.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace voran {

bool IsEnergyStream(int stream);
bool IsStockStream(int stream);
// Neither an energy nor a stock stream.
bool IsMaterialStream(int stream);
bool IsStockCompanion(int stream);

struct ListedStreamCounts {
    int streams = 0;
    int energy = 0;
    int stock = 0;  // stock streams, companions included
    bool hasMaterial() const { return streams - energy - stock > 0; }
};
ListedStreamCounts CountListedStreams();

// The streams of gStreamOrder (sorted by SortStreamsByName), without its
// empty slot 0 and without entries left from a larger task.
QList<int> StreamNameOrder();

// The companion of a stock stream (its name followed by "&PZ"), 0 when none.
int FindStockCompanion(int stream);

// Display factors: the flow basis factor of a material stream times the
// period factor; the amount factor of a stock.
double OwnFlowFactor(int stream);
double OwnStockFactor(int stream);
// value / factor; 0 when the factor is 0 (a unit without a factor).
double Scaled(double value, double factor);

// The unit of a flow ("MF") or stock amount ("M") in a flow basis; with
// normalSuffix, basis 3 gets "(" language text 2110 ")".
QString FlowBasisUnit(Kind kind, int basis, bool normalSuffix);
// The heat-flow unit of energy streams in watt units.
QString HeatFlowUnit();

// A stream's values divided by a factor.
struct ScaledValues {
    QString status;
    double measured = 0;
    double reconciled = 0;
    double error = 0;
};
ScaledValues StreamValues(int stream, double factor);

// Writes lineOf(factor, unit) for the stream's own basis and, when that differs
// from the task's balance basis, again for the balance basis with the generated
// auxiliaries exchanged with the values they stand for. kind is "MF" (flows)
// or "M" (stocks).
using BasisLine = std::function<QString(double factor, const QString& unit)>;
void WriteInBothBases(ListingFile& file, int stream, Kind kind, const BasisLine& lineOf);
// The display factors and units of the flow bases of one kind ("MF" or
// "M"), each worked out at the first stream of its basis: the rows of a table
// have a few bases. OwnFlowFactor or OwnStockFactor of a stream, and
// FlowBasisUnit(kind, its basis, true).
class FlowBasisFactors {
public:
    explicit FlowBasisFactors(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    double factor(int stream) { return of(stream).factor; }
    const QString& unit(int stream) { return of(stream).unit; }

private:
    struct Known {
        int basis = 0;
        double factor = 0;
        QString unit;
    };
    const Known& of(int stream);

    Kind kind_;
    std::vector<Known> known_;
};
// WriteInBothBases with the own basis's factor and unit taken from `bases`.
void WriteInBothBases(ListingFile& file, int stream, FlowBasisFactors& bases, const BasisLine& lineOf);

// The stream's flow basis differs from the task's balance basis.
bool FlowBasisDiffers(int stream);

}  // namespace voran
