// The tables of the system data listing that show what the task measures:
// measured flows with compositions, pipes, pumps, energy streams and the five
// variable lists.

#include "analysis/listing/data_listing_layout.h"
#include "analysis/listing/stream_rows.h"
#include "core/task/task.h"
#include "solver/solver.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

namespace voran::dta {

namespace {

const QString kTwo = QStringLiteral("  ");

// The kind, measured value and maximum error columns under right-aligned
// headings: the value and error columns widened to their headings, the value
// and error fields of a row shifted by as many blanks.
struct ValueColumns {
    // 13 and 12 are the widths that the row fields are laid out for, and the shifts below subtract
    // the same numbers. A value heading of 15 characters makes the column 16 wide, and each value
    // moves right by 3 blanks.
    int value = HeadingWidth(1626, 13);
    int error = HeadingWidth(998, 12);
    QString heading() const { return L(121, 7) + R(1626, value) + R(998, error); }
    QString valueShift() const { return Blanks(value - 13); }
    // The error field shifted as its column; nothing where there is none.
    QString errorField(const QString& field) const { return field.isEmpty() ? field : Blanks(error - 12) + field; }
};

// A stock is shown in the unit of an amount, other streams in the unit of a flow, both for the
// stream's own flow basis. Basis 3 gets an additional text in parentheses behind the unit.
QString flowUnit(int s)
{
    const TaskModel& t = gTask;
    const int basis = t.FlowBasis.value(s);
    QString unit = GetVariableUnitText(t.Units, t.Stock.value(s) == 1 ? Kind::M : Kind::MF, basis);
    if (basis == 3)
        unit += QLatin1Char('(') + GetText(2110) + QLatin1Char(')');
    return unit;
}

// Writes the measured flows in one of two forms. With one component each stream is a single row.
// With several, each stream is a block: its flow row, then a row per component with the
// concentrations of the stream's master. Energy streams are left out of both.
void writeMaterialStreams(ListingFile& file, int streamWidth)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    const bool one = c.Count == 1;
    const ValueColumns columns;
    // With several components the headings stand left-aligned, the error
    // fields shifted as their column.
    const int valueWidth = HeadingWidth(1626, 10);
    const QString errorShift = Blanks(valueWidth - 10);
    const QString heading = one ? L(781, streamWidth + 1) + columns.heading()
                                : L(781, streamWidth + 1) + L(126, 12) + L(121, 12) + L(1626, valueWidth) +
                                      L(998, HeadingWidth(998, 9));
    // The rows start with the blank of the heading line; the unit column
    // starts one character after the full error field ("%" included).
    const int width = RowWidth(heading);
    WriteSectionTitle(file, GetText(122));
    file.empty();
    WriteUnderlinedHeading(file, heading);
    // With no components the section ends after its heading.
    if (c.Count == 0)
        return;
    for (int s : StreamNameOrder()) {
        if (t.Energy.value(s) != 0)
            continue;
        const QString type = t.Streams.Type.value(s);
        const double measured = t.Streams.MeasuredValue.value(s);
        const double maxError = t.Streams.MaxError.value(s);
        const QString name = L(t.Streams.Name.value(s), streamWidth + 1);
        if (one) {
            const QString row = kBlank + name + L(type, 6) + columns.valueShift() + FormatNumberFieldAuto(measured, 9, 4) +
                                columns.errorField(MaxErrorField(type, maxError, 7, 4));
            // Streams without a measured value have no error field, so their rows are shorter.
            // Padding to the common width first puts the unit at the same column in each row.
            file.line(FitToWidth(row, width) + kTwo + flowUnit(s));
            continue;
        }
        const int master = t.Master.value(s);
        // The master is used below as the row index of the concentration tables, so it is checked
        // before the first access. Here 0 is a fault too, unlike in ItemName.
        if (master < 1 || master > t.Streams.Count)
            throw ListingFault("Stream " + std::to_string(master) + " does not exist");
        file.empty();
        const QString row = kBlank + name + L(t.Stock.value(s) == 1 ? 1805 : 60, 12) + L(type, 3) +
                            FormatNumberFieldAuto(measured, 9, 4) + kTwo + errorShift + MaxErrorField(type, maxError, 5, 4);
        file.line(FitToWidth(row, width) + kTwo + flowUnit(s));
        // The concentrations belong to the master, so their unit takes the master's basis and not
        // that of the stream itself.
        const QString concUnit = GetKindUnit(QuantityCode::C) + GetBasisCaption(t.ConcBasis.value(master));
        for (int k = 1; k <= c.Count; ++k) {
            const QString concType = c.ConcType.At(master, k);
            const QString comp = kBlank + Blanks(streamWidth + 1) + L(c.Name.value(k), 12) + L(concType, 4) +
                                 FormatNumberFieldAuto(c.ConcMeasured.At(master, k), 8, 6) + errorShift +
                                 MaxErrorField(concType, c.ConcMaxError.At(master, k), 5, 6);
            file.line(FitToWidth(comp, width) + kTwo + concUnit);
        }
        // Tells the reader that the concentrations above were taken from another stream, and names
        // it.
        if (master != s) {
            file.empty();
            file.line(kBlank + Blanks(streamWidth + 1) + QLatin1Char('(') + GetText(44) + QStringLiteral(" = ") +
                      t.Streams.Name.value(master) + QLatin1Char(')'));
        }
        file.empty();
    }
}

// One value is enough to list the pipe, be it a dimension or a reference to a roughness or
// temperature. References of 0 mean that none is set.
bool hasPipeData(int s)
{
    const TaskModel& t = gTask;
    return t.PipeLength.value(s) > 0 || t.PipeDiameter.value(s) > 0 || t.PipeRoughness.value(s) > 0 ||
           t.PipeTemperature1.value(s) > 0 || t.PipeTemperature2.value(s) > 0;
}

// The length column widened to its heading: the columns after it, and the
// length field of a row, shift by `lengthShift` blanks.
int lengthShift()
{
    return HeadingWidth(763, 11) - 11;
}

// Every caption stands at its column; the line grows where long names push a
// caption past its hundred characters.
QString pipeHeading(int sw, int rw, int tw)
{
    // Positions count from 1 and leave out the leading blank that the heading writer adds. They
    // follow the fields of the rows in writePipes: with all names 10 wide and no shift, the
    // captions start at 1, 12, 24, 36, 47 and 58. A change to a field there needs a change here.
    const int shift = lengthShift();
    const struct {
        QString text;
        int pos;
    } parts[] = {{GetText(132), 1},
                 {R(763, 11 + shift), sw + 2},
                 {R(831, 10), sw + 14 + shift},
                 {L(191, rw + 1), sw + 26 + shift},
                 {L(1707, tw + 1), sw + rw + 27 + shift},
                 {L(1708, tw + 1), sw + rw + tw + 28 + shift}};
    // The line must be long enough before the captions are put into it. With widths of 40, 20 and
    // 20 and no shift, the last caption starts at 108 and is 21 long, so the line grows from 100
    // to 107 + 21 = 128.
    int length = 100;
    for (const auto& p : parts)
        length = std::max(length, p.pos - 1 + int(p.text.size()));
    QString line = Blanks(length);
    for (const auto& p : parts)
        PutAt(line, p.pos, p.text);
    return TrimBlanks(line);
}

// Title and heading are written whenever the task has hydraulic streams, even if none of them has
// pipe data. The title names two units, for the lengths and for the temperatures.
void writePipes(ListingFile& file, int sw)
{
    const TaskModel& t = gTask;
    const int rw = NameWidth(t.Roughnesses.Name, t.Roughnesses.Count);
    const int tw = NameWidth(t.Temperatures.Name, t.Temperatures.Count);
    file.empty();
    file.empty();
    file.line(kBlank + SpaceOutText(GetText(78)) + QStringLiteral("   ") + GetKindUnit(QuantityCode::L, true) +
              QStringLiteral("   ") + GetKindUnit(QuantityCode::T, true));
    file.empty();
    WriteUnderlinedHeading(file, pipeHeading(sw, rw, tw));
    for (int s : StreamNameOrder()) {
        if (t.Hydraulic.value(s) != 1 || !hasPipeData(s))
            continue;
        // The pipe's temperatures are item numbers of the temperature list, not values. A 0 leaves
        // the field blank and a number outside the list ends the listing.
        const auto temperature = [&](int v) { return ItemName(t.Temperatures.Name, t.Temperatures.Count, v, "Temperature"); };
        // The shift stands before the length field and so moves all columns after the name
        // together, just as pipeHeading moves its captions.
        file.line(kBlank + L(t.Streams.Name.value(s), sw + 1) + Blanks(lengthShift()) +
                  FormatNumberFieldAuto(t.PipeLength.value(s), 9, 1) +
                  FormatNumberFieldAuto(t.PipeDiameter.value(s), 7, 3) + kTwo +
                  L(ItemName(t.Roughnesses.Name, t.Roughnesses.Count, t.PipeRoughness.value(s), "Roughness"), rw + 1) +
                  L(temperature(t.PipeTemperature1.value(s)), tw + 1) + L(temperature(t.PipeTemperature2.value(s)), tw));
    }
}

// A stream counts as a pump with a positive pump count or with at least one of its four
// coefficients other than 0; negative coefficients count as well. Streams that are not hydraulic
// are ruled out first.
bool hasPumpData(int s)
{
    const TaskModel& t = gTask;
    if (t.Hydraulic.value(s) != 1)
        return false;
    bool coef = false;
    for (int k = 0; k <= 3; ++k)
        coef = coef || t.PumpCoef.At(s, k) != 0;
    return t.PumpCount.value(s) > 0 || coef;
}

void writePumps(ListingFile& file, int sw)
{
    const TaskModel& t = gTask;
    const QList<int> order = StreamNameOrder();
    // Unlike the pipes, the pump section is dropped completely when no stream has pump data, so
    // this test must come before the title.
    if (std::none_of(order.begin(), order.end(), hasPumpData))
        return;
    file.empty();
    file.empty();
    file.line(kBlank + SpaceOutText(GetText(79)) + kBlank + GetKindUnit(QuantityCode::PC, true) + Blanks(10) +
              GetText(841, 0));
    file.empty();
    WriteUnderlinedHeading(file, GetText(83));
    for (int s : order) {
        if (!hasPumpData(s))
            continue;
        file.line(kBlank + L(t.Streams.Name.value(s), sw + 1) + FormatNumberFieldAuto(t.PumpCount.value(s), 6, 0) +
                  FormatNumberFieldAuto(t.PumpCoef.At(s, 0), 9, 3) + FormatNumberFieldAuto(t.PumpCoef.At(s, 1), 9, 3) +
                  FormatNumberFieldAuto(t.PumpCoef.At(s, 2), 7, 6) + FormatNumberFieldAuto(t.PumpCoef.At(s, 3), 9, 6));
    }
}

void writeEnergyStreams(ListingFile& file, int sw)
{
    const TaskModel& t = gTask;
    file.empty();
    file.empty();
    // The title shows the heat flow unit after its conversion by ToWattUnit; when that leaves no
    // text, the brackets are left out too.
    const QString unit = ToWattUnit(GetKindUnit(QuantityCode::HF));
    file.line(kBlank + SpaceOutText(GetText(71).toUpper()) +
              (unit.isEmpty() ? QString() : QStringLiteral("    [") + unit + QLatin1Char(']')));
    file.empty();
    const ValueColumns columns;
    WriteUnderlinedHeading(file, RTrimBlanks(L(781, sw + 1) + columns.heading()));
    for (int s : StreamNameOrder()) {
        // The counterpart of the test in writeMaterialStreams, which takes the streams whose
        // Energy is 0.
        if (t.Energy.value(s) != 1)
            continue;
        const QString type = t.Streams.Type.value(s);
        file.line(kBlank + L(t.Streams.Name.value(s), sw + 1) + L(type, 6) + columns.valueShift() +
                  FormatNumberFieldAuto(t.Streams.MeasuredValue.value(s), 9, 4) +
                  columns.errorField(MaxErrorField(type, t.Streams.MaxError.value(s), 8, 4)));
    }
}

}  // namespace

// One name width, taken from all streams, serves all the tables, so their name columns are equally
// wide. Each section depends on a count of the task: the first needs at least one stream that is
// not an energy stream, pipes and pumps need hydraulic streams, the last needs energy streams.
void WriteMeasuredFlowTables(ListingFile& file)
{
    const TaskModel& t = gTask;
    const int sw = NameWidth(t.Streams.Name, t.Streams.Count);
    if (t.EnergyCount < t.Streams.Count)
        writeMaterialStreams(file, sw);
    if (t.HydraulicCount > 0) {
        writePipes(file, sw);
        writePumps(file, sw);
    }
    if (t.EnergyCount > 0)
        writeEnergyStreams(file, sw);
}

// Writes the five variable lists and returns the name order of each, so that
// WriteMeasurementDefinitions can list the same items in the same sequence without sorting again.
VariableNameOrders WriteVariableTables(ListingFile& file)
{
    const TaskModel& t = gTask;
    // The sequence of this table fixes the meaning of the index k in the returned orders. The
    // auxiliaries must stay last, since k == 4 marks them below. They have no common unit, so
    // their title shows none.
    const struct {
        const VariableList* list;
        int title;
        QuantityCode unitOf;
    } tables[] = {{&t.Temperatures, 66, QuantityCode::T},
                  {&t.Pressures, 903, QuantityCode::P},
                  {&t.Wetnesses, 901, QuantityCode::X},
                  {&t.Roughnesses, 904, QuantityCode::EPS},
                  {&t.Auxiliaries, 1088, QuantityCode::None}};
    VariableNameOrders orders;
    for (int k = 0; k < 5; ++k) {
        const VariableList& v = *tables[k].list;
        // The order is stored before the test for an empty list, so each entry of the result is
        // filled even when its table is not written.
        orders.Lists[k] = NameOrder(v.Name, v.Count);
        if (v.Count <= 0)
            continue;
        const int column = NameWidth(v.Name, v.Count) + 1;
        const bool auxiliary = k == 4;
        WriteSectionTitle(file, GetText(tables[k].title), tables[k].unitOf);
        file.empty();
        const ValueColumns columns;
        const QString heading = L(781, column) + columns.heading();
        WriteDashedHeading(file, heading);
        for (int i : orders.Lists[k]) {
            const QString type = v.Type.value(i);
            QString row = kBlank + L(v.Name.value(i), column) + L(type, 6) + columns.valueShift() +
                          FormatNumberFieldAuto(v.MeasuredValue.value(i), 9, 4) +
                          columns.errorField(MaxErrorField(type, v.MaxError.value(i), 7, 4));
            if (auxiliary) {
                // A copy, because the split takes a changeable text; the row uses just the unit it
                // delivers.
                QString description = v.Description.value(i);
                QString unit;
                SplitAuxiliaryTag(Kind::V, description, unit);
                unit = TrimBlanks(unit);
                // Each auxiliary shows its own unit behind the row, and "1" stands for one without
                // a unit. The row is padded first so that the units line up whether or not there
                // is an error field. The other lists have their unit in the title and need no
                // padding.
                row = FitToWidth(row, RowWidth(heading)) + kTwo + (unit.isEmpty() ? QStringLiteral("1") : unit);
            }
            file.line(row);
        }
    }
    return orders;
}

}  // namespace voran::dta
