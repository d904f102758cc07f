/*
 * Leads from the serial numbers and columns of the solved system back to the task items behind
 * them, and gives those items labels, units, conversion factors and influence coefficients. A
 * single walk over the task's variables feeds the look-ups: the two item classes run it once when
 * built and keep a table by serial, while the free look-up functions walk again on each call.
 * Columns are translated through gSolver.Eliminated, whose entries count serials from 0, so 1 is
 * added before a table is read. The tables are snapshots but the column maps are read at each
 * call, so an object must be used with the same solver state it was built from.
 */
#include "analysis/propagation/solved_items.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "solver/solver.h"

namespace voran {

namespace {

// Yields 0 for an index outside the vector. Serials count from 1, so callers can treat 0 as "no
// serial number".
int serialAt(const std::vector<int>& serials, int i)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(i)] : 0;
}

// A missing row and a row that is too short both end in 0, since the inner look-up checks j by
// itself.
int serialAt(const std::vector<std::vector<int>>& serials, int i, int j)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serialAt(serials[static_cast<std::size_t>(i)], j) : 0;
}

// Compares the first character only, and with case: 'N' accepts both "N" and "NN", but not "n".
bool hasType(const QString& type, QChar letter) { return type.startsWith(letter); }

// Holds references into gTask and gSolver, so an entry may not outlive the walk that builds it.
struct PlainList {
    Kind kind;
    const VariableList& list;
    const std::vector<int>& serials;
};

// Every variable of the given type letter, in the order of the look-ups,
// with its serial number: visit(serial, item); a true answer stops the walk.
template <typename Visit>
void walkVariables(QChar letter, bool withExtents, Visit visit)
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    const bool components = s.ComponentBalance == 1;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        if (hasType(ValueAt(t.Streams.Type, i), letter) &&
            visit(serialAt(s.FlowIndex, i), SolvedVariable {Kind::S, i, 0}))
            return;
        // Concentrations directly follow the flow of their own stream, and are passed over when
        // component balances are off.
        if (!components || !IsMultiComponentStream(i))
            continue;
        for (int k = 1; k <= t.Components.Count; ++k)
            if (hasType(t.Components.ConcType.At(i, k), letter) &&
                visit(serialAt(s.ConcIndex, i, k), SolvedVariable {Kind::C, i, k}))
                return;
    }
    // Extents have no type to compare with the letter, so the caller's flag alone admits them. The
    // callers that ask for 'N' set it, the one for 'M' does not.
    if (withExtents && components && t.Reactions.Count > 0)
        for (int j = 1; j <= t.Reactors.Count; ++j)
            for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, j); ++k)
                if (visit(serialAt(s.ExtentIndex, j, k), SolvedVariable {Kind::NR, j, k}))
                    return;
    // The order of these entries decides which item is found first when several share a serial
    // number.
    const PlainList lists[] = {{Kind::T, t.Temperatures, s.TemperatureIndex},
                               {Kind::P, t.Pressures, s.PressureIndex},
                               {Kind::X, t.Wetnesses, s.WetnessIndex},
                               {Kind::EPS, t.Roughnesses, s.RoughnessIndex}};
    for (const PlainList& l : lists)
        for (int i = 1; i <= l.list.Count; ++i)
            if (hasType(ValueAt(l.list.Type, i), letter) &&
                visit(serialAt(l.serials, i), SolvedVariable {l.kind, i, 0}))
                return;
    // Generated variables are stored behind the task's own in the same list. With 4 auxiliaries
    // and 2 generated equations, indices 5 and 6 are the generated ones.
    for (int i = 1; i <= t.Auxiliaries.Count + t.GeneratedEquationCount; ++i)
        if (hasType(ValueAt(t.Auxiliaries.Type, i), letter) &&
            visit(serialAt(s.AuxiliaryIndex, i), SolvedVariable {Kind::V, i, 0}))
            return;
}

bool isGeneratedAuxiliary(const SolvedVariable& item)
{
    return item.kind == Kind::V && item.index > gTask.Auxiliaries.Count;
}

// The stream flow or concentration a generated auxiliary variable stands for.
SolvedVariable standsFor(const SolvedVariable& item)
{
    // A component still 0 after the label is parsed means that the token names a flow and not a
    // concentration.
    int stream = 0, component = 0;
    ParseTokenIndices(GetVariableLabel(item.kind, item.index, 0), stream, component);
    return component > 0 ? SolvedVariable {Kind::C, stream, component}
                         : SolvedVariable {Kind::S, stream, 0};
}

// The look-ups return references, so the empty answer has to be an object that lives on after the
// call.
const std::vector<SolvedVariable>& noItems()
{
    static const std::vector<SolvedVariable> none;
    return none;
}

}  // namespace

// One serial can gather several items, kept in walk order. The visitor answers false throughout so
// that the walk reaches the end.
MeasuredItems::MeasuredItems()
{
    const int m = std::max(gSolver.MeasuredCount, 0);
    // One slot more than the count lets the serial be the index; slot 0 stays empty.
    bySerial_.resize(static_cast<std::size_t>(m + 1));
    walkVariables(QLatin1Char('M'), false, [&](int serial, SolvedVariable item) {
        if (serial >= 1 && serial <= m)
            bySerial_[static_cast<std::size_t>(serial)].push_back(std::move(item));
        return false;
    });
}

const std::vector<SolvedVariable>& MeasuredItems::ofSerial(int serial) const
{
    return serial >= 1 && serial < static_cast<int>(bySerial_.size()) ? bySerial_[static_cast<std::size_t>(serial)]
                                                                      : noItems();
}

// For example, column 1 reads columnX[0]; if that holds 4, the items of serial 5 are returned.
const std::vector<SolvedVariable>& MeasuredItems::ofColumn(int column) const
{
    const std::vector<int>& columnX = gSolver.Eliminated.columnX;
    if (column < 1 || column > static_cast<int>(columnX.size()))
        return noItems();
    return ofSerial(columnX[static_cast<std::size_t>(column - 1)] + 1);
}

// Keeps the first item met for each serial, which is the one FindUnmeasuredItem would return, but
// without a new walk for each column.
ComputedItems::ComputedItems()
{
    bySerial_.resize(static_cast<std::size_t>(std::max(gSolver.UnmeasuredCount, 0) + 1));
    walkVariables(QLatin1Char('N'), true, [&](int serial, SolvedVariable item) {
        // Kind::None marks a slot still free; without this test a later item would replace the
        // first.
        if (serial >= 1 && serial < static_cast<int>(bySerial_.size()) &&
            bySerial_[static_cast<std::size_t>(serial)].kind == Kind::None)
            bySerial_[static_cast<std::size_t>(serial)] = std::move(item);
        return false;
    });
}

SolvedVariable ComputedItems::ofColumn(int column) const
{
    const std::vector<int>& columnY = gSolver.Eliminated.columnY;
    // Columns beyond ObservableCount are refused even where columnY has an entry for them.
    if (column < 1 || column > gSolver.ObservableCount || column > static_cast<int>(columnY.size()))
        return {};
    const int serial = columnY[static_cast<std::size_t>(column - 1)] + 1;
    return serial < static_cast<int>(bySerial_.size()) ? bySerial_[static_cast<std::size_t>(serial)]
                                                        : SolvedVariable {};
}

SolvedVariable FindUnmeasuredItem(int serial)
{
    SolvedVariable found;
    // Items without a number are visited with serial 0, so a search for 0 would wrongly match the
    // first of them.
    if (serial < 1)
        return found;
    walkVariables(QLatin1Char('N'), true, [&](int s, const SolvedVariable& item) {
        if (s != serial)
            return false;
        found = item;
        return true;
    });
    return found;
}

// The outputs are reset first, so a false answer leaves Kind::None and zeros, never values from an
// earlier call.
bool FindComputedVariable(int column, Kind& kind, int& index, int& component, int& reaction)
{
    kind = Kind::None;
    index = component = reaction = 0;
    const std::vector<int>& columnY = gSolver.Eliminated.columnY;
    if (column < 1 || column > gSolver.ObservableCount || column > static_cast<int>(columnY.size()))
        return false;
    const SolvedVariable item = FindUnmeasuredItem(columnY[static_cast<std::size_t>(column - 1)] + 1);
    if (item.kind == Kind::None)
        return false;
    kind = item.kind;
    index = item.index;
    // For an extent the component field carries the reaction number; it is handed over as the
    // reaction and the component stays 0.
    if (kind == Kind::NR)
        reaction = item.component;
    else
        component = item.component;
    return true;
}

QString ItemRowLabel(const SolvedVariable& item)
{
    if (isGeneratedAuxiliary(item)) {
        const SolvedVariable stands = standsFor(item);
        return GetVariableLabel(stands.kind, stands.index, stands.component);
    }
    return GetVariableLabel(item.kind, item.index, item.component);
}

QString ItemRowDescription(const SolvedVariable& item)
{
    if (isGeneratedAuxiliary(item)) {
        const SolvedVariable stands = standsFor(item);
        return GetVariableText(stands.kind, stands.index, stands.component);
    }
    return GetVariableText(item.kind, item.index, item.component);
}

QString ItemUnit(const SolvedVariable& item)
{
    if (item.kind == Kind::C)
        return gTask.Units.Concentration;
    if (item.kind == Kind::V) {
        QString description = ValueAt(gTask.Auxiliaries.Description, item.index).trimmed();
        // "Level [m]" goes on to be split, whereas "Level [m] top" does not end in a bracket and
        // gives "1".
        if (!description.endsWith(QLatin1Char(']')) || !description.contains(QLatin1Char('[')))
            return QStringLiteral("1");
        QString unit;
        SplitAuxiliaryTag(Kind::V, description, unit);
        return unit;
    }
    return GetVariableUnit(item.kind, item.index);
}

// Both arrays must name the same globals in the same order, because the values are put back by
// position. A new factor has to be added to both at the same place.
ConversionFactors::ConversionFactors()
{
    // The cache holds the run's flow factors or fresh ones, depending on
    // what ran last; the factors are read fresh and the cache put back.
    const double kept[] = {gFactorMassFlow,   gFactorTime,       gFactorMass,          gFactorEnergy,
                           gFactorHeatFlow,   gFactorVolume,     gFactorSpecificEnergy, gFactorConcentration,
                           gFactorTempScale,  gFactorTempOffset, gFactorPressure,      gFactorPressureOffset,
                           gFactorWetness,    gFactorLength,     gFactorDensity,       gFactorViscosity};
    PrepareUnitFactors(gTask.Units, gTask.AtmPressure);
    // A period factor of 0 counts as 1, as a product with 0 would wipe out the flow factors.
    const double period = gTask.PeriodFactor == 0 ? 1.0 : gTask.PeriodFactor;
    heatFlow_ = gFactorHeatFlow * period;
    massFlow_ = gFactorMassFlow * period;
    concentration_ = gFactorConcentration;
    wetness_ = gFactorWetness;
    tempScale_ = gFactorTempScale;
    pressure_ = gFactorPressure;
    length_ = gFactorLength;
    double* cache[] = {&gFactorMassFlow,  &gFactorTime,       &gFactorMass,          &gFactorEnergy,
                       &gFactorHeatFlow,  &gFactorVolume,     &gFactorSpecificEnergy, &gFactorConcentration,
                       &gFactorTempScale, &gFactorTempOffset, &gFactorPressure,      &gFactorPressureOffset,
                       &gFactorWetness,   &gFactorLength,     &gFactorDensity,       &gFactorViscosity};
    for (std::size_t i = 0; i < std::size(cache); ++i)
        *cache[i] = kept[i];
}

double ConversionFactors::of(const SolvedVariable& item) const
{
    const TaskModel& t = gTask;
    const Kind k = item.kind;
    if (IsStreamKind(k)) {
        // The energy test comes first, so an energy stream gets the heat flow factor even if it is
        // also marked as stock.
        if (ValueAt(t.Energy, item.index) == 1)
            return heatFlow_;
        QString internalUnit;
        if (ValueAt(t.Stock, item.index) == 1)
            return GetFlowBasisFactor(t, Kind::M, item.index, internalUnit);
        const double period = t.PeriodFactor == 0 ? 1.0 : t.PeriodFactor;
        return GetFlowBasisFactor(t, Kind::MF, item.index, internalUnit) * period;
    }
    if (k == Kind::C)
        return concentration_;
    if (k == Kind::X)
        return wetness_;
    // Only the scale is given, without the offset, so the factor fits differences and deviations,
    // not absolute temperatures.
    if (k == Kind::T)
        return tempScale_;
    if (k == Kind::P)
        return pressure_;
    if (k == Kind::EPS)
        return length_;
    if (k == Kind::NR)
        return massFlow_;
    return 1.0;
}

// MeasuredVariance counts from 1 and variance_ from 0: with two measured variables, elements 1 and
// 2 go to 0 and 1. Entries the solver does not supply stay 0.
SolvedInfluence::SolvedInfluence()
{
    const EquationSystem& s = gSolver;
    const int m = std::max(s.MeasuredCount, 0);
    variance_.assign(static_cast<std::size_t>(m), 0.0);
    for (int i = 0; i < m && i + 1 < static_cast<int>(s.MeasuredVariance.size()); ++i)
        variance_[static_cast<std::size_t>(i)] = s.MeasuredVariance[static_cast<std::size_t>(i + 1)];
    influence_ = std::make_unique<engine::InfluenceCoefficients>(s.Eliminated, variance_, s.Step.factor);
}

// Shifts the zero-based result up by one, so 3 coefficients fill c[1] to c[3]. The buffer work_ is
// reused between calls, so calls on one object must not overlap.
void SolvedInfluence::coefficients(int column, std::vector<double>& c) const
{
    influence_->compute(column - 1, work_);
    c.assign(work_.size() + 1, 0.0);
    std::copy(work_.begin(), work_.end(), c.begin() + 1);
}

double SolvedInfluence::variance(int column) const { return influence_->columnVariance(column - 1); }

double SolvedInfluence::yVariance(int column) const
{
    const std::vector<double>& y = gSolver.YVariance;
    return column >= 1 && column < static_cast<int>(y.size()) ? y[static_cast<std::size_t>(column)] : 0.0;
}

// Sets up the whole influence object for a single column; for several columns, keep one
// SolvedInfluence and ask it repeatedly.
void GetInfluenceCoefficients(int column, std::vector<double>& coefficients)
{
    const SolvedInfluence influence;
    influence.coefficients(column, coefficients);
}

// The result is 25 characters long for any label: 2 blanks and 23 padded or cut.
QString TableLabel(const QString& label) { return QStringLiteral("  ") + label.leftJustified(23, QLatin1Char(' '), true); }

}  // namespace voran
