/*
 * Turns the stored data of a stream into the rows and lists the editor shows, and rescales flow,
 * tolerance and pump curve when the flow basis changes. The GridInto_ functions copy from the
 * 1-based task lists into 0-based string tables, which the zero handling and the sums then work
 * on. The flow row also takes its type, value and tolerance from gEdit, so gEdit must already hold
 * the same stream. WritePumpCurve is the one function here that assigns to gTask; the others
 * change at most the table passed in.
 */
#include "editing/stream/stream_rows.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

#include <QLocale>

#include <cmath>

namespace voran {

namespace {

constexpr int kRateColumns = 6;
constexpr int kConcColumns = 6;
constexpr int kPipeColumns = 5;
constexpr int kPumpColumns = 5;

// Takes the text by value because the normalizing works in place; the caller's string stays as it
// was.
QString Normalized(QString text)
{
    NormalizeDecimalPoint(text);
    return text;
}

QString Trimmed(double v)
{
    return StrNumber(v).trimmed();
}

// The balance basis entry that a task without every component in the
// database offers (none for normal volume).
QList<CodedEntry> BalanceBasisEntry()
{
    switch (gTask.BalanceBasis) {
    case 0: return {{GetText(2111), 0}};
    case 1: return {{GetText(2112), 1}};
    case 2: return {{GetText(2113), 2}};
    default: return {};
    }
}

}  // namespace

// The parse result is dropped, so a caller that must tell a blank from a real 0 has to look at the
// text itself, as AddZeroConc does.
double NumberOrZero(const QString& text)
{
    double v = 0;
    TryParseNumber(text.trimmed(), v);
    return v;
}

QString TaskListName(const QList<QString>& names, int count, int index)
{
    // The limit is count, not the length of the list, so names stored beyond count are not shown.
    // Index 0 gives the empty name.
    return index >= 1 && index <= count ? ValueAt(names, index) : QString();
}

int StoredStreamSort(int stream)
{
    // The first flag set wins: a stream flagged both energy and stock counts as energy, and one
    // without flags as material.
    if (ValueAt(gTask.Energy, stream) == 1)
        return kSortEnergy;
    if (ValueAt(gTask.Hydraulic, stream) == 1)
        return kSortHydraulic;
    if (ValueAt(gTask.Stock, stream) == 1)
        return kSortStock;
    return kSortMaterial;
}

QList<CodedEntry> StreamSortEntries()
{
    QList<CodedEntry> entries {{GetText(834), kSortMaterial}};
    if (gTask.BalanceBasis != kBasisCount) {
        entries.append({GetText(835), kSortEnergy});
        entries.append({GetText(836), kSortHydraulic});
    }
    entries.append({GetText(1500), kSortStock});
    return entries;
}

QList<CodedEntry> FlowBasisEntries(bool componentsInDatabase)
{
    // Tested first, so on a count balance it makes no difference whether the components are in the
    // database.
    if (gTask.BalanceBasis == kBasisCount)
        return {{GetText(2089), kBasisCount}};
    if (!componentsInDatabase)
        return BalanceBasisEntry();
    return {{GetText(2111), 0},
            {GetText(2112), 1},
            {GetText(2113), 2},
            {GetText(2113) + QStringLiteral("(") + GetText(2110) + QStringLiteral(")"), 3}};
}

QList<CodedEntry> ConcBasisEntries(bool componentsInDatabase)
{
    // A basis without a caption (normal volume) is not offered.
    const StringTable bases = ListConcentrationBases(componentsInDatabase);
    QList<CodedEntry> entries;
    for (int r = 0; r <= bases.Upper1(); ++r)
        if (!bases(r, 1).isEmpty())
            entries.append({bases(r, 1), bases(r, 0).toInt()});
    return entries;
}

// Returns a position, not a code: in a list with codes 0 and 3, code 3 gives 1, while code 2 falls
// back to 0.
int CodedEntryIndex(const QList<CodedEntry>& entries, int code)
{
    for (int k = 0; k < entries.size(); ++k)
        if (entries[k].code == code)
            return k;
    return entries.isEmpty() ? -1 : 0;
}

StringTable GridInto_Rate(int stream)
{
    const TaskModel& t = gTask;
    StringTable row = EmptyStringTable(kRateColumns);
    const QString type = gEdit.Status.trimmed().toUpper();
    row(0, 0) = ValueAt(t.Streams.Name, stream);
    row(0, 1) = ValueAt(t.Streams.Description, stream);
    row(0, 2) = type.isEmpty() || type == QLatin1String("F") ? QStringLiteral("F") : type;
    // A blank type is shown as F. Z keeps its letter here, unlike in GridInto_Conc, and its value
    // is shown as 0 whatever gEdit.Measurement holds.
    row(0, 3) = type == QLatin1String("Z") ? QStringLiteral("0") : Normalized(gEdit.Measurement);
    const bool fixed = type.isEmpty() || type == QLatin1String("F") || type == QLatin1String("Z");
    row(0, 4) = fixed ? QString() : Normalized(gEdit.Tolerance);
    row(0, 5) = TaskListName(t.Equations.Name, t.Equations.Count, ValueAt(t.FlowPreproc, stream).Equation);
    return row;
}

StringTable GridInto_Conc(int stream)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    if (c.Count < 1)
        return EmptyStringTable(kConcColumns);
    StringTable rows;
    // Resize takes the last indexes, not sizes: three components give rows 0 to 2 and columns 0 to
    // 5.
    rows.Resize(c.Count - 1, kConcColumns - 1);
    for (int k = 1; k <= c.Count; ++k) {
        const int r = k - 1;
        QString type = c.ConcType.At(stream, k).trimmed().toUpper();
        const bool shownFixed = type.isEmpty() || type == QLatin1String("F") || type == QLatin1String("Z");
        if (shownFixed)
            type = QStringLiteral("F");
        rows(r, 0) = ValueAt(c.Name, k);
        rows(r, 1) = ValueAt(c.Description, k);
        rows(r, 2) = type;
        // The value passes through single precision, so digits beyond a float do not reach the
        // cell.
        rows(r, 3) = Normalized(StrSingle(float(c.ConcMeasured.At(stream, k))).trimmed());
        rows(r, 4) = shownFixed ? QString() : Normalized(FormatTolerance(type, c.ConcMaxError.At(stream, k)));
        rows(r, 5) = TaskListName(t.Equations.Name, t.Equations.Count, t.ConcPreproc.At(stream, k));
    }
    if (c.Count == 1) {
        // The one component is the whole stream.
        double factor = 0;
        ConcentrationToFraction(t.Units.Concentration, 1.0, factor);
        // The factor is the fraction that one unit stands for: 0.01 for percent gives 100, and 1
        // for a plain fraction gives 1. Rounding removes the floating-point residue of the
        // division. This replaces the stored value in the row only, not in the task.
        rows(0, 3) = factor > 0 ? QString::number(std::llround(1.0 / factor)) : QStringLiteral("100");
    }
    return rows;
}

StringTable GridInto_Pipe(int stream)
{
    const TaskModel& t = gTask;
    StringTable row = EmptyStringTable(kPipeColumns);
    row(0, 0) = Trimmed(ValueAt(t.PipeLength, stream));
    row(0, 1) = Trimmed(ValueAt(t.PipeDiameter, stream));
    row(0, 2) = TaskListName(t.Roughnesses.Name, t.Roughnesses.Count, ValueAt(t.PipeRoughness, stream));
    row(0, 3) = TaskListName(t.Temperatures.Name, t.Temperatures.Count, ValueAt(t.PipeTemperature1, stream));
    row(0, 4) = TaskListName(t.Temperatures.Name, t.Temperatures.Count, ValueAt(t.PipeTemperature2, stream));
    return row;
}

StringTable GridInto_Pump(int stream)
{
    const TaskModel& t = gTask;
    StringTable row = EmptyStringTable(kPumpColumns);
    row(0, 0) = Trimmed(ValueAt(t.PumpCount, stream));
    // Coefficients 0 to 3 go to cells 1 to 4, since cell 0 holds the number of pumps.
    // WritePumpCurve relies on the same shift.
    for (int k = 0; k < 4; ++k)
        row(0, k + 1) = Trimmed(t.PumpCoef.At(stream, k));
    return row;
}

namespace {

bool FixedOrUnmeasured(const StringTable& rows, int r)
{
    const QString type = rows.At(r, 2).trimmed().toUpper();
    return type == QLatin1String("F") || type == QLatin1String("N");
}

}  // namespace

void AddZeroConc(StringTable& rows)
{
    // Rows of other types are skipped, so an empty measured value stays empty and can still be
    // noticed.
    for (int r = 0; r <= rows.Upper1(); ++r)
        if (FixedOrUnmeasured(rows, r) && rows.At(r, 3).trimmed().isEmpty())
            rows(r, 3) = QStringLiteral("0");
}

void RemoveZeroConc(StringTable& rows)
{
    for (int r = 0; r <= rows.Upper1(); ++r) {
        if (!FixedOrUnmeasured(rows, r))
            continue;
        const QString value = rows.At(r, 3).trimmed();
        // The numeric test also clears texts such as "0.0" or "-1", which the comparison with "0"
        // does not catch.
        if (value == QLatin1String("0") || !IsPositive(NumberOrZero(value)))
            rows(r, 3).clear();
    }
}

double GetSumConc(const StringTable& rows)
{
    double sum = 0;
    for (int r = 0; r <= rows.Upper1(); ++r)
        sum += NumberOrZero(rows.At(r, 3));
    return sum;
}

double GetInputConcSum(const StringTable& rows)
{
    double sum = 0;
    for (int r = 0; r <= rows.Upper1(); ++r) {
        const double v = NumberOrZero(rows.At(r, 3));
        if (IsNotNearZero(v))
            sum += v;
    }
    return sum;
}

double PumpPressure(int pumps, const double coefficients[4], double flow)
{
    if (pumps <= 0)
        return 0;
    // The flow is split evenly over the pumps, and the polynomial is evaluated from the highest
    // power inward. Two pumps, a flow of 10 and coefficients 100, 0, -1, 0 give q = 5 and a
    // pressure of 100 - 25 = 75.
    const double q = flow / pumps;
    return coefficients[0] + (coefficients[1] + (coefficients[2] + coefficients[3] * q) * q) * q;
}

QString PumpHeadText(int stream, const QString& flowText)
{
    double coefficients[4];
    for (int k = 0; k < 4; ++k)
        coefficients[k] = gTask.PumpCoef.At(stream, k);
    const double p = PumpPressure(ValueAt(gTask.PumpCount, stream), coefficients, NumberOrZero(flowText));
    // Checked before rounding, so an overflowed or undefined pressure leaves the label empty. Zero
    // pumps end here too, since their pressure is 0.
    if (!std::isfinite(p) || !IsPositive(p))
        return QString();
    return QStringLiteral("P = ") + StrNumber(RoundToDecimals(p, 6)) + u' ';
}

QString FullPrecisionText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void WritePumpCurve(int stream, double oldFlow, double newFlow, StringTable& pumpRow)
{
    // Without a flow on either side there is no ratio: the characteristic stays.
    if (IsNearZero(oldFlow) || IsNearZero(newFlow) || stream < 0 || stream > gTask.PumpCoef.Upper1())
        return;
    // From flow 10 to 20, r is 0.5 and the coefficients are multiplied by 0.5, 0.25 and 0.125. The
    // flow per pump doubles, so each term of the pressure keeps its value; the constant term needs
    // no scaling. The scaling builds on the stored coefficients, so run it once per change: a
    // second call would scale them again.
    const double r = oldFlow / newFlow;
    double scale = 1;
    for (int k = 1; k < 4; ++k) {
        scale *= r;
        gTask.PumpCoef(stream, k) *= scale;
    }
    // The row is refilled from the task, constant term included, so that both hold the same curve.
    // After the early return above, neither has changed.
    for (int k = 1; k <= 4; ++k)
        pumpRow(0, k) = FullPrecisionText(gTask.PumpCoef.At(stream, k - 1));
}

void WriteStreamRate(double oldFlow, double newFlow, StringTable& rateRow)
{
    // The new flow is written for every type; the conditions below concern the tolerance alone.
    rateRow(0, 3) = FullPrecisionText(newFlow);
    const QString type = rateRow.At(0, 2).trimmed().toUpper();
    const QString tolerance = rateRow.At(0, 4).trimmed();
    if (type != QLatin1String("M") || tolerance.isEmpty() || tolerance.endsWith(u'%') || IsNearZero(oldFlow))
        return;
    // From flow 10 to 20, a tolerance of 0.5 becomes 1 and keeps its share of the flow, which a
    // "5%" does without any change. An old flow near zero has returned above, as it cannot serve
    // as divisor.
    rateRow(0, 4) = FullPrecisionText(NumberOrZero(tolerance) * newFlow / oldFlow);
}

}  // namespace voran
