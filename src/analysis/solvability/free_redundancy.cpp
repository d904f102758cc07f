// The changes of the task copy that the solvability analysis solves again:
// the redundancy of the measurements set free and the fixed variables
// measured.
#include "analysis/gross_errors/gross_error_rows.h"
#include "analysis/solvability/solvability.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace voran {

namespace {

// An index outside the list yields 0. inRedundancyPivot turns 0 down, because serial numbers count
// from 1, so a variable without a serial number is never set free.
int serialAt(const std::vector<int>& serials, int i)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(i)] : 0;
}

// The serial number stands in one of the X pivot columns of the redundancy
// equations.
bool inRedundancyPivot(const EquationSystem& s, int serial)
{
    // Positions are stored at serial number minus one and count from 0. With Redundancy 3, serial
    // 5 is looked up at index 4: a stored 2 is the last pivot column that counts, while 3 or a
    // negative entry does not.
    const std::vector<int>& position = s.Eliminated.xPosition;
    if (serial < 1 || serial > static_cast<int>(position.size()))
        return false;
    const int at = position[static_cast<std::size_t>(serial - 1)];
    return at >= 0 && at < s.Redundancy;
}

// One pass over a list: the type cut to its first letter, a measured
// variable in a pivot column set free.
int releaseList(QList<QString>& types, int last, const std::vector<int>& serials, const EquationSystem& s)
{
    int released = 0;
    // Entry 0 is not a variable, so the walk starts at 1. The size test ends it early when the
    // list holds fewer entries than the count says.
    for (int i = 1; i <= last && i < types.size(); ++i) {
        QString& type = types[i];
        // The cut applies to each type walked, released or not, so "MC" is left as "M" even when
        // the variable stays measured. The longer types are lost from gTask; RunSolvability gets
        // them back by restoring its saved copy.
        type = type.left(1);
        if (type == QLatin1String("M") && inRedundancyPivot(s, serialAt(serials, i))) {
            type = QStringLiteral("N");
            ++released;
        }
    }
    return released;
}

// Fixed variables of a list measured with a tenth of their value, the value
// first taken into the unit the divisor applies to.
int measureList(VariableList& list, int last, const std::function<double(double)>& toAbsolute, double divisor)
{
    int measured = 0;
    for (int i = 1; i <= last && i < list.Type.size(); ++i) {
        QString& type = list.Type[i];
        type = type.left(1);
        if (type != QLatin1String("F"))
            continue;
        type = QStringLiteral("M");
        // The absolute value keeps the tolerance from turning negative. For temperatures v is in
        // kelvin: 27 degrees Celsius becomes 300.15, and the tolerance below is 30.015 divided by
        // the unit factor.
        const double v = std::abs(toAbsolute(ValueAt(list.MeasuredValue, i)));
        // A zero divisor leaves the tolerance undivided. The type has already changed at this
        // point, so the variable counts as measured even when the list has no tolerance entry for
        // it.
        if (i < list.MaxError.size())
            list.MaxError[i] = divisor != 0 ? 0.1 * v / divisor : 0.1 * v;
        ++measured;
    }
    return measured;
}

// Used with divisor 1 for the lists whose tolerance is simply a tenth of the value as it stands:
// 50 gives 5.
double unchanged(double v) { return v; }

}  // namespace

// Changes gTask in place and reads only serial numbers and pivot positions from s. The two are
// matched by list index, so s has to be the solution of this same task, taken before the next
// solve replaces it.
int ReleaseRedundantMeasurements(const EquationSystem& s)
{
    TaskModel& t = gTask;
    int released = releaseList(t.Streams.Type, t.Streams.Count, s.FlowIndex, s);
    if (s.ComponentBalance == 1) {
        Table2D<QString>& types = t.Components.ConcType;
        for (int stream = 1; stream <= t.Streams.Count; ++stream) {
            if (!IsMultiComponentStream(stream))
                continue;
            // A named empty list lets the conditional below yield a reference, so the serial
            // numbers are not copied. A stream beyond ConcIndex gets this list: its types are
            // still cut, but none of them is released.
            const std::vector<int> none;
            const std::vector<int>& serials =
                stream < static_cast<int>(s.ConcIndex.size()) ? s.ConcIndex[static_cast<std::size_t>(stream)] : none;
            for (int c = 1; c <= t.Components.Count; ++c) {
                if (!types.Contains(stream, c))
                    continue;
                QString& type = types(stream, c);
                type = type.left(1);
                if (type == QLatin1String("M") && inRedundancyPivot(s, serialAt(serials, c))) {
                    type = QStringLiteral("N");
                    ++released;
                }
            }
        }
    }
    released += releaseList(t.Temperatures.Type, t.Temperatures.Count, s.TemperatureIndex, s);
    released += releaseList(t.Pressures.Type, t.Pressures.Count, s.PressureIndex, s);
    released += releaseList(t.Wetnesses.Type, t.Wetnesses.Count, s.WetnessIndex, s);
    released += releaseList(t.Roughnesses.Type, t.Roughnesses.Count, s.RoughnessIndex, s);
    // The generated auxiliary variables stand behind the task's own.
    released += releaseList(t.Auxiliaries.Type, t.Auxiliaries.Count + t.GeneratedEquationCount, s.AuxiliaryIndex, s);
    return released;
}

// Expects gTask in task units with PrepareUnitFactors already called, since the temperature and
// pressure tolerances are divided by those factors. From s it needs only ComponentBalance and
// EPSA. A result of 0 tells analyse that there is nothing to solve again.
int MeasureFixedVariables(const TaskModel& solvedInternal, const EquationSystem& s)
{
    TaskModel& t = gTask;
    int measured = measureList(t.Streams, t.Streams.Count, unchanged, 1);
    if (s.ComponentBalance != 0) {
        const double eps = std::abs(s.EPSA);
        for (int stream = 1; stream <= t.Streams.Count; ++stream) {
            if (!IsMultiComponentStream(stream))
                continue;
            for (int c = 1; c <= t.Components.Count; ++c) {
                if (!t.Components.ConcType.Contains(stream, c) ||
                    !t.Components.ConcType(stream, c).startsWith(QLatin1Char('F')))
                    continue;
                // A fraction of exactly 0 or 1 is a statement, not a value
                // to measure.
                const double v = solvedInternal.Components.ConcMeasured.At(stream, c);
                // With EPSA at 0.000001, a fraction of 0.9999999 counts as 1 and stays fixed,
                // while 0.25 becomes measured with a tolerance of 0.025.
                if (std::abs(v) <= eps || std::abs(v - 1) <= eps)
                    continue;
                t.Components.ConcType(stream, c) = QStringLiteral("M");
                if (t.Components.ConcMaxError.Contains(stream, c))
                    t.Components.ConcMaxError(stream, c) = 0.1 * std::abs(v);
                ++measured;
            }
        }
    }
    const QString temperatureUnit = t.Units.Temperature;
    measured += measureList(
        t.Temperatures, t.Temperatures.Count,
        [&temperatureUnit](double v) {
            // The conversion also hands back its offset and scale. They are dropped here, because
            // only the kelvin value is wanted.
            double offset = 0;
            double scale = 0;
            return TemperatureToKelvin(temperatureUnit, v, offset, scale);
        },
        gFactorTempScale);
    const QString pressureUnit = t.Units.Pressure;
    const PressureReference reference = pressureReferenceOf(t);
    measured += measureList(
        t.Pressures, t.Pressures.Count,
        [&pressureUnit, &reference](double v) {
            double offset = 0;
            double factor = 0;
            return PressureToPascal(pressureUnit, v, reference, offset, factor);
        },
        gFactorPressure);
    measured += measureList(t.Wetnesses, t.Wetnesses.Count, unchanged, 1);
    measured += measureList(t.Roughnesses, t.Roughnesses.Count, unchanged, 1);
    // Stops at the task's own count. analyse sets GeneratedEquationCount to 0 before the second
    // solve, so the generated entries behind it need no change.
    measured += measureList(t.Auxiliaries, t.Auxiliaries.Count, unchanged, 1);
    return measured;
}

Table2D<QString> AddRedundantLabels(int& count)
{
    // The labels are gathered first because the table can be sized only once their number is
    // known.
    QStringList labels;
    RedundantMeasurementScope scope;
    scope.concentrations = ConcentrationScope(RedundantMeasurementScope::Concentrations::MultiComponentStreams);
    scope.generated = true;
    ForEachRedundantMeasurement(scope, [&labels](Kind kind, int index, int component) {
        labels.append(GetVariableLabel(kind, index, component));
    });
    count = int(labels.size());
    // The table takes its highest indices, not its sizes: three labels need row index 2. Without
    // labels there is still one empty row, so a caller must test count and not the table.
    Table2D<QString> rows(std::max(count - 1, 0), 0);
    for (int i = 0; i < count; ++i)
        rows(i, 0) = labels.at(i);
    return rows;
}

}  // namespace voran
