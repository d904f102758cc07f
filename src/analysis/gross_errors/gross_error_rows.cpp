/*
 * Finds the suspect measurements of the solved task and turns each into a row of text cells.
 * CollectGrossErrorSuspects walks the variables through ForEachRedundantMeasurement, which passes
 * on those that are measured and sit in a redundant column; TestGrossError judges them and
 * AddGrossErrorRow writes the row. The link between the task's lists and the solver's arrays is
 * the serial number, counted from 1, with 0 standing for a variable that has none. The walk and
 * GetAdjustmentData also serve the normalized adjustments, so a change to them affects both
 * reports.
 */
#include "analysis/gross_errors/gross_error_rows.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

// An index outside the vector gives 0, the mark for "no serial", so a list longer than its serial
// vector needs no check by the caller.
int serialAt(const std::vector<int>& serials, int index)
{
    return index >= 0 && index < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(index)] : 0;
}

// These vectors are indexed by the serial itself, so element 0 belongs to no variable and serial 0
// yields 0.0. IsRedundantSerial differs: it reads its vector at serial - 1.
double atSerial(const std::vector<double>& values, int serial)
{
    return serial > 0 && serial < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(serial)] : 0.0;
}

int concentrationSerial(int stream, int component)
{
    const auto& rows = gSolver.ConcIndex;
    if (stream < 0 || stream >= static_cast<int>(rows.size()))
        return 0;
    return serialAt(rows[static_cast<std::size_t>(stream)], component);
}

// The serial number of a variable; 0 for a kind without one.
int serialOf(Kind kind, int index, int component)
{
    const EquationSystem& s = gSolver;
    // Tested ahead of the switch because several kinds are stream flows and share one serial
    // vector.
    if (IsStreamKind(kind))
        return serialAt(s.FlowIndex, index);
    switch (kind) {
    case Kind::C:
        return concentrationSerial(index, component);
    case Kind::T:
        return serialAt(s.TemperatureIndex, index);
    case Kind::P:
        return serialAt(s.PressureIndex, index);
    case Kind::X:
        return serialAt(s.WetnessIndex, index);
    case Kind::EPS:
        return serialAt(s.RoughnessIndex, index);
    case Kind::V:
        return serialAt(s.AuxiliaryIndex, index);
    default:
        return 0;
    }
}

bool isMeasuredRedundantType(const QString& type) { return type.startsWith(QLatin1String("MC")); }

// A failed conversion is thrown rather than marked in the cell, so it ends the whole analysis:
// AnalGErr catches it and returns the failure's result.
double inTaskUnit(const QString& kind, int index, double value)
{
    const QuantityCode quantity = ParseQuantityCode(kind);
    const UnitValue v = ConvertToTaskUnit(quantity, GetDefaultUnit(gTask, quantity), value, index);
    if (!v.ok())
        throw AnalysisFailure {ErrorInfo {kUnitDivisionErrorNumber, QString::fromLatin1(kUnitDivisionErrorText)}};
    return v.value();
}

// |r| as "00000002.962": 8 integer places and 3 decimals, padded with "0".
QString sortKey(double r)
{
    // The fixed width makes text order equal numerical order; without the zeros "10.000" would
    // come before "9.000". The sign is dropped so that a large negative r ranks with a large
    // positive one.
    return FormatNumberField(std::fabs(r), 8, 3).trimmed().rightJustified(12, QLatin1Char('0'));
}

// The label of a generated auxiliary variable is that of the stream flow or
// concentration its token stands for.
QString generatedAuxiliaryLabel(const QString& label)
{
    int first = 0, second = 0;
    ParseTokenIndices(label, first, second);
    // Token indices count from 1. A second index of 0 means that no component was named, so the
    // token stands for the stream's flow.
    return second > 0 ? GetVariableLabel(Kind::C, first, second)
                      : GetVariableLabel(Kind::S, first, 0);
}

void testAndAdd(Kind kind, int index, int component, Table2D<QString>& table, int& count)
{
    double r = 0, s = 0, p = 0;
    // r and s hold results only when the test returns true; p is not needed for the row.
    if (TestGrossError(kind, index, component, r, s, p))
        AddGrossErrorRow(kind, index, component, r, s, table, count);
}

}  // namespace

engine::AdjustmentData GetAdjustmentData(Kind kind, int index, int component)
{
    if (!IsMeasuredVariableKind(kind))
        return {};
    // Serial 0 leaves both variances at zero, while the measured and reconciled values are still
    // read.
    const int serial = serialOf(kind, index, component);
    engine::AdjustmentData d;
    d.measured = GetMeasuredValue(kind, index, component);
    d.reconciled = GetReconciledValue(kind, index, component);
    d.measuredVariance = atSerial(gSolver.MeasuredVariance, serial);
    d.adjustmentVariance = atSerial(gSolver.AdjustmentVariance, serial);
    return d;
}

bool TestGrossError(Kind kind, int index, int component, double& r, double& s, double& p)
{
    const EquationSystem& solver = gSolver;
    // The level is taken from gSolver at the time of the call, so it must be set before a walk
    // begins. On a negative finding r, s and p keep what the caller put in them.
    const engine::GrossErrorFinding f = engine::testGrossError(
        GetAdjustmentData(kind, index, component),
        engine::GrossErrorContext {solver.SumSquares, solver.Redundancy, solver.GrossErrorLevel, solver.EPSA});
    if (!f.suspect)
        return false;
    r = f.r;
    s = f.s;
    p = f.p;
    return true;
}

bool IsRedundantSerial(int serial)
{
    const EquationSystem& s = gSolver;
    const auto& position = s.Eliminated.xPosition;
    // Rejects serial 0 and the variables numbered after the measured ones, and keeps serial - 1
    // inside the vector.
    if (serial < 1 || serial > s.MeasuredCount || serial > static_cast<int>(position.size()))
        return false;
    // Redundant columns hold the first positions of the eliminated order. With 10 measured
    // variables, 3 of them not redundant, serial 4 is redundant when position[3] is below 7.
    return position[static_cast<std::size_t>(serial - 1)] < s.MeasuredCount - s.NonRedundantCount;
}

void AddGrossErrorRow(Kind kind, int index, int component, double r, double s, Table2D<QString>& table,
                      int& count)
{
    QString code = KindCode(kind);
    double measured = GetMeasuredValue(kind, index, component);
    double reconciled = GetReconciledValue(kind, index, component);
    if (code == QLatin1String("S")) {
        // The stream's own quantity code replaces "S" and from here on selects the unit, label,
        // tag and description.
        code = GetStreamQuantityCode(index);
        // Codes other than "M" are divided by the period factor, and this has to happen before the
        // unit conversion: with a factor of 24, a value of 240 goes into the conversion as 10.
        if (code != QLatin1String("M")) {
            measured /= gTask.PeriodFactor;
            reconciled /= gTask.PeriodFactor;
        }
    }
    measured = inTaskUnit(code, index, measured);
    reconciled = inTaskUnit(code, index, reconciled);

    QString label = GetVariableLabel(ParseKind(code), index, component);
    // Indices above the task's own count belong to generated variables, whose label is a token
    // that has to be translated for the reader.
    if (code == QLatin1String("V") && index > gTask.Auxiliaries.Count)
        label = generatedAuxiliaryLabel(label);

    // Raised only after the conversions, which may throw, so a failure there leaves count and
    // table as they were. When the table has to grow, an upper bound of 10 becomes 10 + 5 + 1 =
    // 16, and one of 0 becomes 1.
    ++count;
    // Grown by half its rows at a time; the analysis cuts it to count.
    if (table.Upper1() < count || table.Upper2() < kSuspectColumns - 1)
        table.Resize(std::max(count, table.Upper1() + table.Upper1() / 2 + 1), kSuspectColumns - 1);
    table(count, 0) = QStringLiteral("  ") + RTrimBlanks(label);
    table(count, 1) = FormatAdaptive(r);
    table(count, 2) = FormatAdaptive(s);
    table(count, 3) = GetVariableMeasurement(ParseKind(code), index, component).Tag;
    table(count, 4) = StrNumber(measured);
    table(count, 5) = StrNumber(reconciled);
    // Subtracted after the conversion, so the cell agrees with columns 4 and 5 even for a unit
    // whose zero is shifted, such as a temperature scale.
    table(count, 6) = StrNumber(reconciled - measured);
    table(count, 7) = GetVariableUnit(ParseKind(code), index);
    table(count, 8) = GetVariableText(ParseKind(code), index, component);
    // Built from the number itself and not from cell 1, so later rounding of the printed cells
    // can't change the order.
    table(count, kSuspectKeyColumn) = sortKey(r);
}

// The entries point into gTask and gSolver. They show whatever those globals hold when read, not a
// snapshot of the time of the call.
std::array<SolverVariableList, 5> SolverVariableLists()
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    return {{{&t.Temperatures, Kind::T, &s.TemperatureIndex},
             {&t.Pressures, Kind::P, &s.PressureIndex},
             {&t.Wetnesses, Kind::X, &s.WetnessIndex},
             {&t.Roughnesses, Kind::EPS, &s.RoughnessIndex},
             {&t.Auxiliaries, Kind::V, &s.AuxiliaryIndex}}};
}

// Passes the wanted scope through when the solution has component balances, and otherwise switches
// the concentrations off.
RedundantMeasurementScope::Concentrations ConcentrationScope(RedundantMeasurementScope::Concentrations when)
{
    return gSolver.ComponentBalance != 0 ? when : RedundantMeasurementScope::Concentrations::None;
}

void ForEachRedundantMeasurement(const RedundantMeasurementScope& scope,
                                 const std::function<void(Kind kind, int index, int component)>& visit)
{
    using Concentrations = RedundantMeasurementScope::Concentrations;
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    // Visits list entries first to last, both included. The type list and the serial vector may
    // differ in length: the size test guards the one, serialAt the other. Component 0 tells the
    // visitor that the variable isn't a concentration.
    const auto walkList = [&visit](const QList<QString>& types, Kind kind, const std::vector<int>& serials,
                                   int first, int last) {
        for (int i = first; i <= last; ++i) {
            if (i < types.size() && isMeasuredRedundantType(types.at(i)) && IsRedundantSerial(serialAt(serials, i)))
                visit(kind, i, 0);
        }
    };
    walkList(t.Streams.Type, Kind::S, s.FlowIndex, 1, GetVariableCount(Kind::S));
    if (scope.concentrations != Concentrations::None) {
        const Table2D<QString>& types = t.Components.ConcType;
        for (int stream = 1; stream <= t.Streams.Count; ++stream) {
            // The narrower scope adds a condition to the wider one, so single-component streams
            // are skipped in both.
            const bool carries = scope.concentrations == Concentrations::OwnMasterStreams
                                     ? IsOwnMasterStream(stream) && IsMultiComponentStream(stream)
                                     : IsMultiComponentStream(stream);
            if (!carries)
                continue;
            for (int component = 1; component <= t.Components.Count; ++component) {
                if (isMeasuredRedundantType(types.At(stream, component)) &&
                    IsRedundantSerial(concentrationSerial(stream, component)))
                    visit(Kind::C, stream, component);
            }
        }
    }
    for (const SolverVariableList& l : SolverVariableLists())
        walkList(l.list->Type, l.kind, *l.serials, 1, GetVariableCount(l.kind));
    if (scope.generated) {
        const int auxiliaries = t.Auxiliaries.Count;
        // Generated variables follow the task's own in the same lists: with 3 own and 2 generated,
        // this visits 4 and 5, which the walk above left out.
        walkList(t.Auxiliaries.Type, Kind::V, s.AuxiliaryIndex, auxiliaries + 1,
                 auxiliaries + t.GeneratedEquationCount);
    }
}

// The caller must pass count as -1: it is only ever incremented here, and the first suspect has to
// land in row 0. Rows come out in walk order; sorting and cutting the table are left to the
// caller.
void CollectGrossErrorSuspects(Table2D<QString>& table, int& count)
{
    // Concentrations are tested when the solution has component balances.
    RedundantMeasurementScope scope;
    scope.concentrations = gSolver.ComponentBalance == 1 ? RedundantMeasurementScope::Concentrations::MultiComponentStreams
                                                         : RedundantMeasurementScope::Concentrations::None;
    ForEachRedundantMeasurement(scope, [&table, &count](Kind kind, int index, int component) {
        testAndAdd(kind, index, component, table, count);
    });
}

}  // namespace voran
