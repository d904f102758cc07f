/*
 * Writes the stream tables of the flow layout and the energy table, and holds the tests that
 * choose between the layouts. WriteStreamFlowTable leads the way: material flows, property notes,
 * then the stocks at the end, at the start and their change. Each table writes its heading first
 * and fits its rows to the length of that heading, so that units and descriptions line up behind
 * it. Rows are built inside functions passed to WriteInBothBases, which may ask for the same
 * stream twice. The caller must have sorted gStreamOrder.
 */
#include "analysis/listing/stream_tables.h"

#include "analysis/listing/stream_rows.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <algorithm>
#include <vector>

namespace voran {

namespace {

const QString kTwo = QStringLiteral("  ");

QString columnHeading(bool single)
{
    if (single)
        return BuildNameColumnHeading(Kind::S, GetText(1870), GetText(1074));
    return BuildStreamComponentHeading(GetText(132), GetText(126), GetText(1074));
}

// Writes the underlined column heading and returns its length.
int writeColumnHeading(ListingFile& file, bool single)
{
    const QString heading = columnHeading(single);
    file.underlined(heading, QStringLiteral("-"));
    return int(heading.size());
}

// The columns' widths of a table's rows of concentrations (unused for rows
// of streams alone).
ConcentrationRowWidths rowWidths(bool single)
{
    // The widths are worked out once per table and passed to each row.
    return single ? ConcentrationRowWidths {} : TaskConcentrationRowWidths();
}

// The row of a stream in the table's variant.
QString variantRow(int s, const ScaledValues& v, bool single, const ConcentrationRowWidths& widths)
{
    const QString name = ValueAt(gTask.Streams.Name, s);
    if (single)
        return FormatVariableRow(Kind::S, v.status, name, v.measured, v.reconciled, v.error);
    const int master = ValueAt(gTask.Master, s);
    int first = 0, last = 0;
    // The components are looked up under the stream's master, not the stream itself. Only the
    // first of the range is shown; last is there because the call returns both ends.
    GetListedComponentRange(master, first, last);
    return FormatConcentrationRow(widths, v.status, name, ValueAt(gTask.Components.Name, first), v.measured,
                                  v.reconciled, v.error);
}

QString description(int s)
{
    return ValueAt(gTask.Streams.Description, s);
}

}  // namespace

bool HasMultiComponentStreams()
{
    const TaskModel& t = gTask;
    if (t.Components.Count <= 1)
        return false;
    // Streams are numbered from 1, hence the extra slot; slot 0 is in use too, because a master of
    // 0 passes the range check below.
    std::vector<int> counter(std::size_t(t.Streams.Count) + 1, 0);
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (IsEnergyStream(s))
            continue;
        const int m = ValueAt(t.Master, s);
        if (m < 0 || m > t.Streams.Count)
            continue;
        for (int c = 1; c <= t.Components.Count; ++c) {
            if (IsNearZero(t.Components.ConcCalculated.At(m, c)))
                continue;
            if (++counter[std::size_t(m)] > 1)
                return true;
        }
    }
    return false;
}

bool HasMultiComponentVirtuals()
{
    const TaskModel& t = gTask;
    if (t.Components.Count <= 1)
        return false;
    std::vector<int> counter(std::size_t(t.Streams.Count) + 1, 0);
    const VariableList& aux = t.Auxiliaries;
    // The generated auxiliaries lie directly behind the task's own: with Count 4 and three
    // generated equations the loop visits 5, 6 and 7.
    for (int n = aux.Count + 1; n <= aux.Count + t.GeneratedEquationCount; ++n) {
        int s = 0, c = 0;
        ParseTokenIndices(ValueAt(aux.Name, n), s, c);
        // An entry counts only when its name yields a component and an existing stream, and its
        // calculated value is not near zero. The range check also guards the lookup of the master.
        if (c <= 0 || s < 1 || s > t.Streams.Count || IsNearZero(ValueAt(aux.CalculatedValue, n)))
            continue;
        const int m = ValueAt(t.Master, s);
        if (m < 0 || m > t.Streams.Count)
            continue;
        if (++counter[std::size_t(m)] > 1)
            return true;
    }
    return false;
}

void WriteStreamFlowTable(ListingFile& file, bool single)
{
    const ListedStreamCounts counts = CountListedStreams();
    // The width stays 0 only when there is no material stream, and then the loop below writes no
    // row that would use it.
    int width = 0;
    if (counts.hasMaterial()) {
        QString title = QLatin1Char(' ') + SpaceOutText(GetText(1575).toUpper());
        if (!single)
            title += QStringLiteral("  (") + GetText(2153) + QLatin1Char(')');
        file.empty();
        file.line(title);
        file.empty();
        width = writeColumnHeading(file, single);
    }
    FlowBasisFactors bases(Kind::MF);
    const ConcentrationRowWidths widths = rowWidths(single);
    for (int s : StreamNameOrder()) {
        if (!IsMaterialStream(s))
            continue;
        // The values are fetched inside the function because the second call, for the balance
        // basis, runs while the generated auxiliaries are exchanged. Fetching them once outside
        // would print the first state in both lines.
        WriteInBothBases(file, s, bases, [&](double factor, const QString& unit) {
            QString row = FitToWidth(variantRow(s, StreamValues(s, factor), single, widths), width);
            const QString text = description(s);
            // Reserves room for both separators, the unit and the description, so that the appends
            // below need not reallocate.
            row.reserve(row.size() + 2 * kTwo.size() + unit.size() + text.size());
            row += kTwo;
            row += unit;
            row += kTwo;
            row += text;
            return row;
        });
    }
    WriteStreamPropertyTable(file, StreamNameOrder());
    if (counts.stock > 0) {
        WriteStockTable(file, false, gTask.BalanceEnd, single);
        WriteStockTable(file, true, gTask.BalanceStart, single);
        file.sectionHeading(GetText(86));
        WriteStockChangeTable(file, single);
    }
}

void WriteStockTable(ListingFile& file, bool atStart, const QString& dateText, bool single)
{
    if (CountListedStreams().stock <= 0)
        return;
    file.empty();
    file.line(QLatin1Char(' ') + SpaceOutText(GetText(atStart ? 87 : 89)));
    file.line(QLatin1Char(' ') + dateText);
    file.empty();
    const int width = writeColumnHeading(file, single);
    const ConcentrationRowWidths widths = rowWidths(single);
    for (int s : StreamNameOrder()) {
        // The companions hold the amounts at the start. With the stock streams TANK and TANK&PZ,
        // the end table lists TANK and the start table TANK&PZ.
        if (!IsStockStream(s) || IsStockCompanion(s) != atStart)
            continue;
        WriteInBothBases(file, s, Kind::M, [&](double factor, const QString& unit) {
            const ScaledValues v = StreamValues(s, factor);
            // Rows of the start table name no component, whatever the value of single.
            const QString row = atStart ? FormatVariableRow(Kind::S, v.status,
                                                            ValueAt(gTask.Streams.Name, s), v.measured,
                                                            v.reconciled, v.error)
                                        : variantRow(s, v, single, widths);
            return FitToWidth(row, width) + kTwo + unit;
        });
    }
    file.empty();
}

void WriteStockChangeTable(ListingFile& file, bool single)
{
    if (CountListedStreams().stock <= 0)
        return;
    const int width = writeColumnHeading(file, single);
    const ConcentrationRowWidths widths = rowWidths(single);
    for (int s : StreamNameOrder()) {
        if (!IsStockStream(s) || IsStockCompanion(s))
            continue;
        // The change is a difference of two streams, so a stock without a companion gets no row.
        const int companion = FindStockCompanion(s);
        if (companion == 0)
            continue;
        WriteInBothBases(file, s, Kind::M, [&](double factor, const QString& unit) {
            const ScaledValues own = StreamValues(s, factor);
            const ScaledValues start = StreamValues(companion, factor);
            // Both amounts were divided by the same factor and can be subtracted: 120 at the end
            // and 100 at the start give 20. Status and error are those of the end stock.
            const ScaledValues change {own.status, own.measured - start.measured, own.reconciled - start.reconciled,
                                       own.error};
            return FitToWidth(variantRow(s, change, single, widths), width) + kTwo + unit + kTwo + description(s);
        });
    }
    file.empty();
}

void WriteStreamPropertyTable(ListingFile& file, const QList<int>& order)
{
    if (!CountListedStreams().hasMaterial())
        return;
    file.empty();
    bool anyDensity = false;
    // One material stream with a density that is not near zero is enough to open the section, and
    // the search stops there. Without one, no heading or note is written, only the empty line at
    // the end.
    for (int s = 1; s <= gTask.Streams.Count && !anyDensity; ++s)
        anyDensity = IsMaterialStream(s) && !IsNearZero(StreamPropertiesOf(s).DensityResult);
    if (anyDensity) {
        file.sectionHeading(GetText(84).toUpper());
        file.underlined(BuildNameColumnHeading(Kind::S, GetText(132), GetText(85)), QStringLiteral("-"));
        // The name column has at least 11 characters: a longest name of 6 gives max(10, 6) + 1 =
        // 11, one of 14 gives 15.
        const int w = std::max(10, GetNameMaxLength(NameField::S));
        for (int s : order) {
            if (!IsMaterialStream(s))
                continue;
            const StreamResultProperties p = StreamPropertiesOf(s);
            const QString note = FormatStreamPropertyText(p.MolarMassResult, p.DensityResult, p.DensityTemperature);
            if (!note.isEmpty())
                file.line(QLatin1Char(' ') + PadTextField(ValueAt(gTask.Streams.Name, s), w + 1, true) + note);
        }
    }
    file.empty();
}

void WriteEnergyStreamTable(ListingFile& file)
{
    const ListedStreamCounts counts = CountListedStreams();
    if (counts.energy <= 0)
        return;
    file.sectionHeading(GetText(71).toUpper());
    const QString heading = BuildNameColumnHeading(Kind::S, GetText(1870), GetText(1074));
    file.underlined(heading, QStringLiteral("-"));
    const int width = int(heading.size());
    const QString unit = HeatFlowUnit();
    for (int s : StreamNameOrder()) {
        // Only streams with energy flag 1 are listed, while the count above includes every nonzero
        // flag.
        if (ValueAt(gTask.Energy, s) != 1)
            continue;
        const ScaledValues v = StreamValues(s, gFactorHeatFlow);
        file.line(FitToWidth(FormatVariableRow(Kind::S, v.status, ValueAt(gTask.Streams.Name, s),
                                               v.measured, v.reconciled, v.error),
                             width)
                  + kTwo + unit + kTwo + description(s));
    }
    file.empty();
}

}  // namespace voran
