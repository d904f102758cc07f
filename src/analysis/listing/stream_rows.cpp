/*
 * Sorts streams into energy, stock and material, and turns their internal values into display
 * values and units. The tables walk StreamNameOrder, pick their kind of stream and pass a
 * row-building function to WriteInBothBases, which calls it once or twice with a factor and a
 * unit. FlowBasisFactors remembers these per flow basis while a table is written.
 */
#include "analysis/listing/stream_rows.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "solver/solver.h"

namespace voran {

bool IsEnergyStream(int stream)
{
    return ValueAt(gTask.Energy, stream) != 0;
}

bool IsStockStream(int stream)
{
    return ValueAt(gTask.Stock, stream) != 0;
}

bool IsMaterialStream(int stream)
{
    return !IsEnergyStream(stream) && !IsStockStream(stream);
}

bool IsStockCompanion(int stream)
{
    return ValueAt(gTask.Streams.Name, stream).contains(QLatin1String(kStockCompanionMarker));
}

ListedStreamCounts CountListedStreams()
{
    ListedStreamCounts counts;
    counts.streams = gTask.Streams.Count;
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        // A stream with both flags set counts as energy only, so hasMaterial never subtracts it
        // twice.
        if (IsEnergyStream(s))
            ++counts.energy;
        else if (IsStockStream(s))
            ++counts.stock;
    }
    return counts;
}

QList<int> StreamNameOrder()
{
    QList<int> order;
    for (int i = 1; i < gStreamOrder.size(); ++i) {
        const int s = gStreamOrder.at(i);
        if (s >= 1 && s <= gTask.Streams.Count)
            order.append(s);
    }
    return order;
}

int FindStockCompanion(int stream)
{
    const QString name = ValueAt(gTask.Streams.Name, stream) + QLatin1String(kStockCompanionMarker);
    // The whole name must match, but not its case: for TANK the stock stream tank&PZ is found. The
    // first match wins.
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        if (IsStockStream(s) && ValueAt(gTask.Streams.Name, s).compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return 0;
}

double OwnFlowFactor(int stream)
{
    QString internalUnit;
    return GetFlowBasisFactor(gTask, Kind::MF, stream, internalUnit) * gTask.PeriodFactor;
}

double OwnStockFactor(int stream)
{
    QString internalUnit;
    return GetFlowBasisFactor(gTask, Kind::M, stream, internalUnit);
}

double Scaled(double value, double factor)
{
    return factor == 0 ? 0 : value / factor;
}

QString FlowBasisUnit(Kind kind, int basis, bool normalSuffix)
{
    QString unit = GetVariableUnitText(gTask.Units, kind, basis);
    if (normalSuffix && basis == 3)
        unit += QLatin1Char('(') + GetText(2110) + QLatin1Char(')');
    return unit;
}

QString HeatFlowUnit()
{
    return ToWattUnit(GetVariableUnitText(gTask.Units, Kind::HF, gTask.BalanceBasis));
}

ScaledValues StreamValues(int stream, double factor)
{
    const VariableList& s = gTask.Streams;
    return {ValueAt(s.Type, stream), Scaled(ValueAt(s.MeasuredValue, stream), factor),
            Scaled(ValueAt(s.CalculatedValue, stream), factor), Scaled(ValueAt(s.CalculatedError, stream), factor)};
}

bool FlowBasisDiffers(int stream)
{
    return ValueAt(gTask.FlowBasis, stream) != gTask.BalanceBasis;
}

const FlowBasisFactors::Known& FlowBasisFactors::of(int stream)
{
    const int basis = ValueAt(gTask.FlowBasis, stream);
    // The basis alone is the key, so the factor found for its first stream serves all later ones.
    // The reference returned points into the vector and may become invalid when another basis is
    // added.
    for (const Known& k : known_)
        if (k.basis == basis)
            return k;
    const double factor = kind_ == Kind::M ? OwnStockFactor(stream) : OwnFlowFactor(stream);
    return known_.emplace_back(Known {basis, factor, FlowBasisUnit(kind_, basis, true)});
}

void WriteInBothBases(ListingFile& file, int stream, Kind kind, const BasisLine& lineOf)
{
    FlowBasisFactors bases(kind);
    WriteInBothBases(file, stream, bases, lineOf);
}

void WriteInBothBases(ListingFile& file, int stream, FlowBasisFactors& bases, const BasisLine& lineOf)
{
    const Kind kind = bases.kind();
    const bool stock = kind == Kind::M;
    file.line(lineOf(bases.factor(stream), bases.unit(stream)));
    if (!FlowBasisDiffers(stream))
        return;
    // The two calls form a pair: the first exchanges the generated auxiliaries for the second
    // line, the other changes them back. A lineOf function must therefore read the stream's values
    // when it is called, not beforehand.
    SyncVirtualAuxiliaries();
    file.line(lineOf(stock ? gFactorMass : gFactorMassFlow, FlowBasisUnit(kind, gTask.BalanceBasis, false)));
    SyncVirtualAuxiliaries();
}

}  // namespace voran
