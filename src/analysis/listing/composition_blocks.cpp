/*
 * Writes the material flow table and the composition blocks of streams, stocks and stock changes
 * to the listing, reading the task from the global gTask. A block is a title line, an optional
 * note, an underlined heading and then the rows. The heading is written before the rows because
 * its length sets the width they are fitted to. The rows come in the stream's own bases first and,
 * where these differ from the balance basis, once more in that basis. WriteStreamCompositionBlocks
 * also starts the stock and stock change sections, so one call to it covers all the blocks.
 */
#include "analysis/listing/composition_blocks.h"

#include "analysis/listing/stream_rows.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/solver.h"

namespace voran {

namespace {

const QString kTwo = QStringLiteral("  ");

// Selects the quantity, the scaling factors and the text of the first row. Only Stream can drop
// the component rows of a fixed empty stream, and only StockChange leaves out descriptions and
// component labels.
enum class BlockKind { Stream, Stock, StockChange };

QString nodeName(int node)
{
    return ValueAt(gTask.Nodes.Id, node);
}

// Concentrations and their basis are looked up under the master's index, while flows, names and
// descriptions are looked up under the stream's own. Mixing the two indexes would pair a stream
// with the wrong composition.
int masterOf(int s)
{
    return ValueAt(gTask.Master, s);
}

// The block heading: text 38 in 4 characters and the trimmed component heading.
int writeBlockHeading(ListingFile& file)
{
    const QString heading = QLatin1Char(' ') + PadTextField(GetText(38), 4, true)
        + TrimBlanks(BuildNameColumnHeading(Kind::C, GetText(1870), GetText(1074)));
    // Callers pass this length on as the row width, so that the units start in one column behind
    // the heading.
    file.underlined(heading, QStringLiteral("-"));
    return int(heading.size());
}

void writeNote(ListingFile& file, int s)
{
    const StreamResultProperties p = StreamPropertiesOf(s);
    QString note = FormatStreamPropertyText(p.MolarMassResult, p.DensityResult, p.DensityTemperature);
    const int m = masterOf(s);
    // The master is named only when the composition comes from another stream and the task has
    // more than one component.
    if (m != s && gTask.Components.Count > 1) {
        if (!note.isEmpty())
            note += QStringLiteral("; ");
        note += GetText(907) + QStringLiteral(" = ") + ValueAt(gTask.Streams.Name, m);
    }
    if (!note.isEmpty())
        file.line(QString(5, QLatin1Char(' ')) + note);
}

QString componentLabel(int c)
{
    return FirstNonEmpty({ValueAt(gTask.Components.DatabaseName, c), ValueAt(gTask.Components.Description, c)});
}

// Component rows of a pass; skipDry leaves out the component a dry gas basis hides.
void writeComponentRows(ListingFile& file, int s, int width, int basis, bool skipDry, bool withLabel,
                        bool skipFixedEmpty)
{
    const TaskModel& t = gTask;
    const ComponentList& k = t.Components;
    const int m = masterOf(s);
    // A stream of type F with a calculated value near zero gets no component rows. Its flow row
    // has already been written by writePasses, so the stream still appears.
    if (skipFixedEmpty && TrimBlanks(ValueAt(t.Streams.Type, s)).toUpper() == QLatin1String("F")
        && IsNearZero(ValueAt(t.Streams.CalculatedValue, s)))
        return;
    const int dry = skipDry ? GetDryBasisComponent(s, ValueAt(t.ConcBasis, m)) : 0;
    const QString unit = GetKindUnit(QuantityCode::C, false) + GetBasisCaption(basis);
    int first = 0, last = 0;
    GetListedComponentRange(m, first, last);
    for (int c = first; c <= last; ++c) {
        if (c == dry)
            continue;
        const QString status = k.ConcType.At(m, c);
        const double measured = Scaled(k.ConcMeasured.At(m, c), gFactorConcentration);
        const double reconciled = Scaled(k.ConcCalculated.At(m, c), gFactorConcentration);
        const double error = Scaled(k.ConcCalculatedError.At(m, c), gFactorConcentration);
        // The values are tested after scaling, so the tolerance applies to the figures as listed.
        // A row with three zeros is dropped unless its status is M in either case: a measured
        // concentration of 0 stays visible.
        if (IsNearZero(measured) && IsNearZero(reconciled) && IsNearZero(error)
            && TrimBlanks(status).toUpper() != QLatin1String("M"))
            continue;
        // The component number fills the same 4 characters that the block heading gives to text 38
        // and firstRow leaves blank, which keeps the name columns aligned.
        const QString row = PadTextField(QString::number(c), 4, false)
            + FormatVariableRow(Kind::C, status, ValueAt(k.Name, c), measured, reconciled, error);
        QString line = FitToWidth(row, width) + kTwo + unit;
        if (withLabel)
            line += kTwo + componentLabel(c);
        file.line(line);
    }
}

// The first row of a block: flow, amount or change of a stream.
QString firstRow(BlockKind kind, int s, double factor, int width)
{
    const ScaledValues own = StreamValues(s, factor);
    ScaledValues v = own;
    int text = 1153;
    if (kind == BlockKind::Stock) {
        text = 1805;
    } else if (kind == BlockKind::StockChange) {
        // A change is the stock's own value less that of its companion, both scaled by the same
        // factor: 120 at the end and 100 at the start give 20, and a falling stock gives a
        // negative figure. The companion must exist; WriteStockChangeBlocks skips stocks for which
        // the lookup returns 0.
        const ScaledValues start = StreamValues(FindStockCompanion(s), factor);
        v.measured = own.measured - start.measured;
        v.reconciled = own.reconciled - start.reconciled;
    }
    const QString row = QString(4, QLatin1Char(' '))
        + FormatVariableRow(Kind::C, v.status, GetText(text), v.measured, v.reconciled, v.error);
    return FitToWidth(row, width);
}

// Both passes of a block.
void writePasses(ListingFile& file, BlockKind kind, int s, int width)
{
    const TaskModel& t = gTask;
    const bool stock = kind != BlockKind::Stream;
    const Kind quantity = stock ? Kind::M : Kind::MF;
    const int flowBasis = ValueAt(t.FlowBasis, s);
    const int concBasis = ValueAt(t.ConcBasis, masterOf(s));
    const bool change = kind == BlockKind::StockChange;
    // The gap is part of the returned text, so a stock change row ends right after its unit
    // without trailing blanks.
    const auto description = [&](int stream) { return change ? QString() : kTwo + ValueAt(t.Streams.Description, stream); };

    const double ownFactor = stock ? OwnStockFactor(s) : OwnFlowFactor(s);
    file.line(firstRow(kind, s, ownFactor, width) + kTwo + FlowBasisUnit(quantity, flowBasis, true) + description(s));
    writeComponentRows(file, s, width, concBasis, true, !change, kind == BlockKind::Stream);
    file.empty();

    // Only the part whose basis differs is repeated. With flow basis 1, concentration basis 2 and
    // balance basis 1, the second pass writes the component rows but no second flow row.
    const bool flowDiffers = flowBasis != t.BalanceBasis;
    const bool concDiffers = concBasis != t.BalanceBasis;
    if (!flowDiffers && !concDiffers)
        return;
    // Called before and after the second pass; the return above leaves ahead of both calls, so
    // they stay paired.
    SyncVirtualAuxiliaries();
    if (flowDiffers)
        file.line(firstRow(kind, s, stock ? gFactorMass : gFactorMassFlow, width) + kTwo
                  + FlowBasisUnit(quantity, t.BalanceBasis, false) + description(s));
    // Here skipDry is false, so a component hidden by a dry basis in the first pass can appear in
    // this one.
    if (concDiffers)
        writeComponentRows(file, s, width, t.BalanceBasis, false, !change, kind == BlockKind::Stream);
    file.empty();
    SyncVirtualAuxiliaries();
}

}  // namespace

// Writes one row per material stream in name order, each in its own flow basis, so figures in
// neighbouring rows may have different units. Without material streams not even the title is
// written.
void WriteMaterialFlowTable(ListingFile& file)
{
    if (!CountListedStreams().hasMaterial())
        return;
    file.empty();
    file.line(QLatin1Char(' ') + SpaceOutText(GetText(1575).toUpper()) + QStringLiteral("  (") + GetText(2038)
              + QLatin1Char(')'));
    file.empty();
    const QString heading = BuildNameColumnHeading(Kind::S, GetText(1870), GetText(1074));
    file.underlined(heading, QStringLiteral("-"));
    const int width = int(heading.size());
    for (int s : StreamNameOrder()) {
        if (!IsMaterialStream(s))
            continue;
        const ScaledValues v = StreamValues(s, OwnFlowFactor(s));
        file.line(FitToWidth(FormatVariableRow(Kind::S, v.status, ValueAt(gTask.Streams.Name, s),
                                               v.measured, v.reconciled, v.error),
                             width)
                  + kTwo + FlowBasisUnit(Kind::MF, ValueAt(gTask.FlowBasis, s), true) + kTwo
                  + ValueAt(gTask.Streams.Description, s));
    }
    file.empty();
}

void WriteStreamCompositionBlocks(ListingFile& file)
{
    const ListedStreamCounts counts = CountListedStreams();
    if (counts.hasMaterial())
        file.sectionHeading((GetText(163) + QStringLiteral(" & ") + GetText(824)).toUpper());
    for (int s : StreamNameOrder()) {
        if (!IsMaterialStream(s))
            continue;
        file.line(QLatin1Char(' ') + GetText(132) + QStringLiteral(": ") + ValueAt(gTask.Streams.Name, s)
                  + QStringLiteral("  (") + GetText(116) + QLatin1Char(' ') + nodeName(ValueAt(gTask.FromNode, s))
                  + QStringLiteral(" -> ") + GetText(117) + QLatin1Char(' ') + nodeName(ValueAt(gTask.ToNode, s))
                  + QLatin1Char(')'));
        writeNote(file, s);
        file.empty();
        const int width = writeBlockHeading(file);
        writePasses(file, BlockKind::Stream, s, width);
    }
    if (counts.stock >= 1) {
        // The closing stocks come first, then the opening ones, then the changes between them. The
        // flag picks the streams as well as the texts: false takes the stocks themselves, true
        // their companions.
        WriteStockCompositionBlocks(file, false, gTask.BalanceEnd);
        WriteStockCompositionBlocks(file, true, gTask.BalanceStart);
        file.sectionHeading(GetText(86));
        WriteStockChangeBlocks(file);
    }
}

void WriteStockCompositionBlocks(ListingFile& file, bool atStart, const QString& dateText)
{
    if (CountListedStreams().stock <= 0)
        return;
    file.empty();
    file.line(QLatin1Char(' ') + SpaceOutText(GetText(atStart ? 87 : 89)));
    file.line(QLatin1Char(' ') + dateText);
    file.empty();
    for (int s : StreamNameOrder()) {
        if (!IsStockStream(s) || IsStockCompanion(s) != atStart)
            continue;
        QString name = ValueAt(gTask.Streams.Name, s);
        // Cuts the companion marker and what follows it, so the opening stock is listed under the
        // plain stock name. If the marker is absent, indexOf gives -1 and QString::left then
        // returns the whole name.
        if (atStart)
            name = name.left(name.indexOf(QLatin1String(kStockCompanionMarker)));
        file.line(QLatin1Char(' ') + GetText(atStart ? 88 : 90) + QLatin1Char(' ') + name + QStringLiteral("  (")
                  + GetText(50) + QLatin1Char(' ') + nodeName(ValueAt(gTask.FromNode, s)) + QLatin1Char(')'));
        writeNote(file, s);
        file.empty();
        const int width = writeBlockHeading(file);
        writePasses(file, BlockKind::Stock, s, width);
    }
}

void WriteStockChangeBlocks(ListingFile& file)
{
    if (CountListedStreams().stock <= 0)
        return;
    for (int s : StreamNameOrder()) {
        // Companions are skipped so that a pair yields one block, and a stock without a companion
        // has no opening value to subtract.
        if (!IsStockStream(s) || IsStockCompanion(s) || FindStockCompanion(s) == 0)
            continue;
        file.line(QLatin1Char(' ') + GetText(1076) + kTwo + ValueAt(gTask.Streams.Name, s));
        writeNote(file, s);
        file.empty();
        const int width = writeBlockHeading(file);
        // Only the first row of each pass is a difference; the component rows show the
        // concentrations found for the closing stock.
        writePasses(file, BlockKind::StockChange, s, width);
    }
}

}  // namespace voran
