/*
 * Names the task's variables for display and moves their values between gTask and other task
 * records around a solve. Generated auxiliaries carry their target in their name, which the token
 * parsers turn into stream and component numbers; the exchange and the copy of solved results both
 * depend on that. The remaining copies take types, tolerances or measured values from a record,
 * element by element, through helpers that skip an index missing on either side. Item numbers
 * start at 1, and 0 means none.
 */
#include "solver/variable_utilities.h"

#include "core/core.h"
#include "solver/equation_system.h"

#include <algorithm>
#include <utility>

namespace voran {

namespace {

template <typename T>
void copyAt(QList<T>& to, const QList<T>& from, int i)
{
    // A record may have shorter lists than gTask; an element missing on either side leaves the
    // target as it was.
    if (i >= 0 && i < to.size() && i < from.size())
        to[i] = from[i];
}

template <typename T>
void copyAt(Table2D<T>& to, const Table2D<T>& from, int i, int j)
{
    if (to.Contains(i, j) && from.Contains(i, j))
        to(i, j) = from(i, j);
}

// The measured value is restored unless a Monte Carlo run keeps the
// perturbed value of a measured variable.
bool restoresMeasured(const QString& copiedType) { return !(copiedType == gTypeM && gMonteCarloRun); }

void copyListStatuses(VariableList& to, const VariableList& from, bool restoreMeasured)
{
    for (int i = 1; i <= from.Count; ++i) {
        copyAt(to.Type, from.Type, i);
        copyAt(to.MaxError, from.MaxError, i);
        // The record's type decides whether the measured value returns, and the size test must
        // come first because indexing a QList beyond its end is not allowed.
        if (restoreMeasured && i < from.Type.size() && restoresMeasured(from.Type[i]))
            copyAt(to.MeasuredValue, from.MeasuredValue, i);
    }
}

bool isPreprocessingFunction(int function)
{
    const EquationList& e = gTask.Equations;
    // Function 0 means that the variable has no function; the bounds are tested before Kind is
    // indexed.
    return function > 0 && function < e.Kind.size() && e.Kind[function] == kEquationPreprocessing;
}

void copyPreprocessedList(VariableList& to, const VariableList& from, const QList<int>& preproc)
{
    for (int i = 1; i <= to.Count; ++i)
        if (isPreprocessingFunction(ValueAt(preproc, i)))
            copyAt(to.MeasuredValue, from.MeasuredValue, i);
}

void copyNegativeTolerances(VariableList& to, const VariableList& from)
{
    for (int i = 1; i <= std::min(to.Count, from.Count); ++i)
        if (i < from.MaxError.size() && IsNegative(from.MaxError[i]))
            copyAt(to.MaxError, from.MaxError, i);
}

bool isStockCompanion(int stream)
{
    return ValueAt(gTask.Streams.Name, stream).contains(QLatin1String(kStockCompanionMarker));
}

template <typename T>
void swapAt(QList<T>& a, int i, Table2D<T>& b, int s, int c)
{
    // Only the upper end of the list index is tested, so callers must pass an index that is not
    // negative.
    if (i < a.size() && b.Contains(s, c))
        std::swap(a[i], b(s, c));
}

template <typename T>
void swapAt(QList<T>& a, int i, QList<T>& b, int s)
{
    if (i < a.size() && s < b.size())
        std::swap(a[i], b[s]);
}

// The stream and component of a generated auxiliary's name: "[S<s>]" gives
// (s, 0), "[C<s:c>]" gives (s, c). False for any other name.
bool parseGeneratedName(const QString& name, int& stream, int& component)
{
    const QString n = name.trimmed().toUpper();
    const bool flow = n.startsWith(QLatin1String("[S<"));
    const bool concentration = n.startsWith(QLatin1String("[C<"));
    if (!(flow || concentration) || !n.endsWith(QLatin1String(">]")))
        return false;
    ParseTokenIndices(n, stream, component);
    if (stream <= 0)
        return false;
    // A flow token must not have a colon and a concentration token needs a component: "[S<7>]"
    // passes, while "[S<7:0>]" and "[C<12>]" are rejected.
    return flow ? component == 0 && !n.contains(QLatin1Char(':')) : component > 0;
}

QString skippedLine(int n, const QString& name, const char* reason)
{
    return QStringLiteral("[V<%1>] \"%2\": %3").arg(n).arg(name, QString::fromLatin1(reason));
}

}  // namespace

QString GetVariableLabel(Kind kind, int index, int component)
{
    return GetVariableLabel(gTask, kind, index, component);
}

QString GetVariableLabel(const TaskModel& task, Kind kind, int index, int component)
{
    QString code = KindCode(kind);
    QString name = GetVariableName(task, kind, index, component);
    if (IsStreamKind(kind)) {
        // Streams share one list, so the code comes from the stream itself and not from the kind
        // passed in.
        code = GetStreamQuantityCode(task, index);
    } else if (kind == Kind::C) {
        name = ValueAt(task.Components.Name, component) + QStringLiteral("<") +
               ValueAt(task.Streams.Name, index) + QStringLiteral(">");
    } else if (kind == Kind::NR || kind == Kind::RE) {
        // One reaction may run in several reaction nodes: the node tells
        // their extents apart.
        name += QStringLiteral("<") + ValueAt(task.Nodes.Id, ValueAt(task.Reactors.Node, index)) + QStringLiteral(">");
    }
    // The true argument also cuts a longer code to 4 characters, so the name starts at the same
    // column in each label: "MF" is followed by two blanks.
    return code.leftJustified(4, QLatin1Char(' '), true) + name;
}

bool IsOwnMasterStream(int stream)
{
    const TaskModel& t = gTask;
    return stream > 0 && ValueAt(t.Master, stream) == stream && ValueAt(t.Energy, stream) != 1;
}

QString GetFlowQuantityCode(int number)
{
    if (gTask.Streams.Count <= 0)
        return QString();
    switch (number) {
    case 0:
    case 2:
        return KindCode(Kind::MF);
    case 1:
        return KindCode(Kind::HF);
    case 3:
        return QStringLiteral("M");
    default:
        return QString();
    }
}

void ParseTokenIndices(const QString& token, int& first, int& second)
{
    // Cleared first, so a token without a complete "<...>" gives 0 and 0, which callers treat as
    // no stream.
    first = second = 0;
    const int open = token.indexOf(QLatin1Char('<'));
    const int close = token.indexOf(QLatin1Char('>'), open + 1);
    if (open < 0 || close < 0)
        return;
    const QString inner = token.mid(open + 1, close - open - 1);
    const int colon = inner.indexOf(QLatin1Char(':'));
    // Item numbers are written as plain digits; anything else is read as a
    // number and rounded.
    auto number = [](const QString& text) {
        // Compared with '0' to '9' directly because QChar::isDigit also accepts digits of other
        // scripts, for which the subtraction below would give wrong numbers.
        const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        // Nine digits at most, since 999999999 still fits a 32-bit int; for "12" the loop gives 1,
        // then 10 * 1 + 2 = 12.
        if (text.size() > 0 && text.size() <= 9 && std::all_of(text.cbegin(), text.cend(), digit)) {
            int n = 0;
            for (const QChar c : text)
                n = 10 * n + (c.unicode() - '0');
            return n;
        }
        return static_cast<int>(std::lround(text.trimmed().toDouble()));
    };
    if (colon < 0) {
        first = number(inner);
        return;
    }
    first = number(inner.left(colon));
    second = number(inner.mid(colon + 1));
}

int ParseTokenIndex(const QString& token)
{
    const int bracket = token.indexOf(QLatin1Char('['));
    const int open = token.indexOf(QLatin1Char('<'));
    // At least one character must stand between the brackets: "[V<5>]" gives 5, "[<5>]" gives 0. A
    // missing "<" has position -1 and fails the same test.
    if (bracket < 0 || open <= bracket + 1)
        return 0;
    int first = 0, second = 0;
    ParseTokenIndices(token, first, second);
    return first;
}

void SyncVirtualAuxiliaries()
{
    TaskModel& t = gTask;
    VariableList& a = t.Auxiliaries;
    ComponentList& c = t.Components;
    // Generated variables lie directly behind the counted ones: with Count 5 and two generated, n
    // runs over 6 and 7. Count itself does not include them.
    for (int n = a.Count + 1; n <= a.Count + t.GeneratedEquationCount && n < a.Name.size(); ++n) {
        int s = 0, j = 0;
        ParseTokenIndices(a.Name[n], s, j);
        if (s <= 0)
            continue;
        if (j != 0) {
            // A concentration is kept in the row of the stream's master, so the token's stream
            // number must be mapped before the swap.
            const int m = ValueAt(t.Master, s);
            // These are swaps and not copies, so that a second call undoes the first; a field
            // added here must be swapped as well. The bases are not exchanged.
            swapAt(a.Type, n, c.ConcType, m, j);
            swapAt(a.MeasuredValue, n, c.ConcMeasured, m, j);
            swapAt(a.CalculatedValue, n, c.ConcCalculated, m, j);
            swapAt(a.MaxError, n, c.ConcMaxError, m, j);
            swapAt(a.CalculatedError, n, c.ConcCalculatedError, m, j);
        } else {
            VariableList& st = t.Streams;
            swapAt(a.Type, n, st.Type, s);
            swapAt(a.MeasuredValue, n, st.MeasuredValue, s);
            swapAt(a.CalculatedValue, n, st.CalculatedValue, s);
            swapAt(a.MaxError, n, st.MaxError, s);
            swapAt(a.CalculatedError, n, st.CalculatedError, s);
        }
    }
}

VirtualCopyResult CopyVirtualConcentrations(bool convert)
{
    // Names, values and masters are read from the solved record, and results are written to gTask.
    // Each generated variable ends either in the copied count or in one skipped line.
    const TaskModel& solved = gTaskSolved;
    TaskModel& t = gTask;
    const VariableList& a = solved.Auxiliaries;
    VirtualCopyResult result;
    const int last = a.Count + solved.GeneratedEquationCount;
    for (int n = a.Count + 1; n <= last; ++n) {
        if (n >= a.Name.size() || n >= a.CalculatedValue.size()) {
            result.skipped << skippedLine(n, QString(), "beyond the auxiliary list");
            continue;
        }
        const QString& name = a.Name[n];
        int s = 0, c = 0;
        if (!parseGeneratedName(name, s, c)) {
            result.skipped << skippedLine(n, name, "not a stream or concentration token");
            continue;
        }
        double value = a.CalculatedValue[n];
        if (c != 0) {
            const int m = ValueAt(solved.Master, s);
            // The stream must exist in both records, as its master is read from the solved one and
            // its basis is set in gTask. All indices used by the writes below are checked here.
            if (s > solved.Streams.Count || m < 1 || m > t.Streams.Count || s > t.Streams.Count ||
                s >= t.ConcBasis.size() || c > t.Components.Count || !t.Components.ConcCalculated.Contains(m, c)) {
                result.skipped << skippedLine(n, name, "no such stream or component");
                continue;
            }
            if (convert) {
                const UnitValue v = ConvertConcentration(GetDefaultUnit(solved, QuantityCode::C),
                                                         solved.Units.Concentration, value);
                // A failed conversion leaves before anything is written, so value and basis in
                // gTask stay consistent with each other.
                if (!v) {
                    result.skipped << skippedLine(n, name, "no conversion into the task's unit");
                    continue;
                }
                value = v.value();
            }
            // The value goes to the master's row but the basis to the stream named in the token:
            // "[C<12:3>]" with master 4 sets ConcCalculated(4, 3) and ConcBasis[12].
            t.Components.ConcCalculated(m, c) = value;
            t.ConcBasis[s] = t.BalanceBasis;
        } else {
            if (s > t.Streams.Count || s >= t.Streams.CalculatedValue.size() || s >= t.FlowBasis.size()) {
                result.skipped << skippedLine(n, name, "no such stream");
                continue;
            }
            if (convert) {
                QString start;
                const double seconds =
                    IntervalSeconds(solved.BalancingPeriod, solved.StockCount, solved.BalanceEnd, start);
                // The solved flow is a total over the balance interval, so dividing by its length
                // gives a rate per second: 7200 over 3600 seconds is converted as 2.
                const UnitValue v =
                    ConvertToTaskUnit(QuantityCode::MF, GetDefaultUnit(t, QuantityCode::MF), value / seconds, s);
                if (!v) {
                    result.skipped << skippedLine(n, name, "no conversion into the task's unit");
                    continue;
                }
                value = v.value();
            }
            t.Streams.CalculatedValue[s] = value;
            t.FlowBasis[s] = t.BalanceBasis;
        }
        ++result.copied;
    }
    return result;
}

void CopyResultStatuses(const TaskModel& record, bool restoreMeasured)
{
    TaskModel& t = gTask;
    for (int i = 1; i <= record.Streams.Count; ++i) {
        copyAt(t.FlowBasis, record.FlowBasis, i);
        copyAt(t.ConcBasis, record.ConcBasis, i);
        // The type has to be copied before the start value test below, which reads the type now in
        // gTask.
        copyAt(t.Streams.Type, record.Streams.Type, i);
        copyAt(t.Streams.MaxError, record.Streams.MaxError, i);
        if (restoreMeasured && restoresMeasured(ValueAt(record.Streams.Type, i))) {
            copyAt(t.Streams.MeasuredValue, record.Streams.MeasuredValue, i);
            if (ValueAt(t.Streams.Type, i) == gTypeN && IsNearZero(ValueAt(t.Streams.MeasuredValue, i)) &&
                ValueAt(t.Streams.Source, i).isEmpty() && i < t.Streams.MeasuredValue.size())
                t.Streams.MeasuredValue[i] = 1;
        }
        // Concentrations are touched only when components are balanced and the stream has a
        // composition of several components; otherwise gTask keeps its own.
        if (gSolver.ComponentBalance == 0 || !IsMultiComponentStream(i))
            continue;
        ComponentList& c = t.Components;
        for (int j = 1; j <= c.Count; ++j) {
            copyAt(c.ConcType, record.Components.ConcType, i, j);
            copyAt(c.ConcMaxError, record.Components.ConcMaxError, i, j);
            if (restoreMeasured && restoresMeasured(record.Components.ConcType.At(i, j))) {
                copyAt(c.ConcMeasured, record.Components.ConcMeasured, i, j);
                // Concentrations follow the same rule as flows: unmeasured, near zero and without
                // a source, they start at 1.
                if (c.ConcType.At(i, j) == gTypeN && IsNearZero(c.ConcMeasured.At(i, j)) &&
                    c.ConcSource.At(i, j).isEmpty() && c.ConcMeasured.Contains(i, j))
                    c.ConcMeasured(i, j) = 1;
            }
        }
    }
    // The single-value lists restore the measured value as it is; a zero is not replaced by 1
    // here.
    copyListStatuses(t.Temperatures, record.Temperatures, restoreMeasured);
    copyListStatuses(t.Pressures, record.Pressures, restoreMeasured);
    copyListStatuses(t.Wetnesses, record.Wetnesses, restoreMeasured);
    copyListStatuses(t.Roughnesses, record.Roughnesses, restoreMeasured);
    copyListStatuses(t.Auxiliaries, record.Auxiliaries, restoreMeasured);
}

void CopyPreprocessedValues(const TaskModel& record)
{
    TaskModel& t = gTask;
    // Functions are looked up in gTask's equations, so without equations no variable can qualify.
    if (t.Equations.Count <= 0)
        return;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        // A stock companion is recognised by the marker in its name; its flow and concentrations
        // both keep the values in gTask.
        if (isStockCompanion(i))
            continue;
        if (isPreprocessingFunction(ValueAt(t.FlowPreproc, i).Equation))
            copyAt(t.Streams.MeasuredValue, record.Streams.MeasuredValue, i);
        if (!IsMultiComponentStream(i))
            continue;
        // The function number is read for the stream itself, not for its master, and the value is
        // copied within the same row.
        for (int j = 1; j <= t.Components.Count; ++j)
            if (isPreprocessingFunction(t.ConcPreproc.At(i, j)))
                copyAt(t.Components.ConcMeasured, record.Components.ConcMeasured, i, j);
    }
    copyPreprocessedList(t.Temperatures, record.Temperatures, t.TemperaturePreproc);
    copyPreprocessedList(t.Pressures, record.Pressures, t.PressurePreproc);
    copyPreprocessedList(t.Wetnesses, record.Wetnesses, t.WetnessPreproc);
    copyPreprocessedList(t.Roughnesses, record.Roughnesses, t.RoughnessPreproc);
    copyPreprocessedList(t.Auxiliaries, record.Auxiliaries, t.AuxiliaryPreproc);
}

void CopyTolerancesFrom(const TaskModel& record)
{
    TaskModel& t = gTask;
    copyNegativeTolerances(t.Streams, record.Streams);
    if (gSolver.ComponentBalance != 0)
        for (int i = 1; i <= std::min(t.Streams.Count, record.Streams.Count); ++i) {
            // Streams that take their composition from another stream are passed over; their
            // master's row brings the tolerances.
            if (!IsOwnMasterStream(i) || !IsMultiComponentStream(i))
                continue;
            for (int j = 1; j <= t.Components.Count; ++j)
                if (IsPositive(record.Components.ConcMaxError.At(i, j)))
                    copyAt(t.Components.ConcMaxError, record.Components.ConcMaxError, i, j);
        }
    copyNegativeTolerances(t.Temperatures, record.Temperatures);
    copyNegativeTolerances(t.Pressures, record.Pressures);
    copyNegativeTolerances(t.Wetnesses, record.Wetnesses);
    copyNegativeTolerances(t.Roughnesses, record.Roughnesses);
    copyNegativeTolerances(t.Auxiliaries, record.Auxiliaries);
}

}  // namespace voran
