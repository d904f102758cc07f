#include "analysis/listing/variable_sections.h"

#include "analysis/listing/stream_rows.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

#include <algorithm>

namespace voran {

namespace {

const QChar kBlank = QLatin1Char(' ');
const QString kTwo = QStringLiteral("  ");

int nameWidth(NameField field)
{
    return std::max(10, GetNameMaxLength(field));
}

// Items 1..count in the order of their names.
QList<int> nameOrder(const QList<QString>& names, int count)
{
    QList<int> order;
    for (int i = 1; i <= count; ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(),
                     [&names](int a, int b) { return ValueAt(names, a) < ValueAt(names, b); });
    return order;
}

QString bracketed(const QString& unit)
{
    return unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + QLatin1Char(']');
}

QString statusOf(const QString& type)
{
    return TrimBlanks(type).toUpper();
}

// The heading line and the underline of a table whose heading line is
// written after one blank; returns nothing, the underline is H dashes.
void writeTableHeading(ListingFile& file, const QString& heading, const QString& units)
{
    file.line(kBlank + heading);
    file.line(kBlank + units);
    file.line(kBlank + QString(heading.size(), QLatin1Char('-')));
}

double pressureOfNode(int node)
{
    const int var = ValueAt(gTask.Nodes.PressureVar, node);
    const double p = Scaled(ValueAt(gTask.Pressures.CalculatedValue, var), gFactorPressure) - gFactorPressureOffset;
    return IsNearZero(p) ? 0 : p;
}

struct ListSection {
    const VariableList* list;
    Kind kind;
    int heading;
    bool skipCompanions;
    double scale;   // value / scale - offset
    double offset;
};

void writeVariableSection(ListingFile& file, const ListSection& sec)
{
    const VariableList& list = *sec.list;
    file.sectionHeading(GetText(sec.heading));
    file.underlined(BuildNameColumnHeading(sec.kind, GetText(1870), GetText(1074)), QStringLiteral("-"));
    const bool aux = sec.kind == Kind::V;
    const QString unit = GetKindUnit(QuantityCodeOf(sec.kind), false);
    for (int i : nameOrder(list.Name, list.Count)) {
        const QString name = ValueAt(list.Name, i);
        if (sec.skipCompanions && name.contains(QLatin1String(kStockCompanionMarker)))
            continue;
        const QString row = FormatVariableRow(sec.kind, ValueAt(list.Type, i), name,
                                              Scaled(ValueAt(list.MeasuredValue, i), sec.scale) - sec.offset,
                                              Scaled(ValueAt(list.CalculatedValue, i), sec.scale) - sec.offset,
                                              Scaled(ValueAt(list.CalculatedError, i), sec.scale));
        const QString tail = aux ? kTwo + ValueAt(list.Description, i)
                                 : kTwo + unit + kTwo + ValueAt(list.Description, i);
        file.line(row + tail);
    }
    file.empty();
}

// A wetness variable that an equation uses or that is not fixed.
bool wetnessSectionWanted()
{
    const VariableList& x = gTask.Wetnesses;
    for (int i = 1; i <= x.Count; ++i) {
        if (statusOf(ValueAt(x.Type, i)) != QLatin1String("F"))
            return true;
        QString message, firstRow;
        if (!ConfirmNotUsed(Kind::X, i, message, firstRow, false))
            return true;
    }
    return false;
}

}  // namespace

bool IsObservableUnmeasured(int serial)
{
    if (serial <= 0)
        return false;
    const std::vector<int>& columnY = gSolver.Eliminated.columnY;
    const int n = std::min(gSolver.ObservableCount, int(columnY.size()));
    for (int k = 0; k < n; ++k)
        if (columnY[std::size_t(k)] + 1 == serial)
            return true;
    return false;
}

void WriteHydraulicTable(ListingFile& file)
{
    if (gSolver.HydraulicCalculation == 0)
        return;
    const int w = nameWidth(NameField::S);
    file.sectionHeading(GetText(78));
    const QString heading = PadTextField(GetText(132), w + 1, true) + PadTextField(GetText(1227), 10, false)
        + PadTextField(GetText(1228), 16, false) + PadTextField(GetText(1229), 16, false)
        + PadTextField(QStringLiteral("f"), 9, false) + PadTextField(QStringLiteral("Re"), 10, false);
    const QString units = QString(w + 1, kBlank) + PadTextField(GetKindUnit(QuantityCode::D, true), 10, false)
        + PadTextField(GetKindUnit(QuantityCode::DV, true), 16, false)
        + PadTextField(GetKindUnit(QuantityCode::P, true), 16, false);
    writeTableHeading(file, heading, units);
    for (int s : StreamNameOrder()) {
        if (ValueAt(gTask.Hydraulic, s) != 1)
            continue;
        const StreamResultProperties p = StreamPropertiesOf(s);
        file.line(kBlank + PadTextField(ValueAt(gTask.Streams.Name, s), w + 1, true)
                  + FormatNumberField(p.DensityResult, 6, 3) + FormatNumberField(p.ViscosityResult, 10, 5)
                  + FormatNumberField(p.PressureDrop, 12, 3) + FormatNumberField(p.FrictionFactor, 4, 4) + kBlank
                  + BuildNumberFormat(double(p.Reynolds), 1, 3, 2));
    }
}

void WriteNodePressureTable(ListingFile& file)
{
    const NodeList& nodes = gTask.Nodes;
    if (gSolver.HydraulicCalculation == 0 || nodes.HydraulicCount <= 0)
        return;
    const int w = nameWidth(NameField::N);
    file.sectionHeading(GetText(787).toUpper());
    const QString heading = PadTextField(GetText(50), w + 1, true) + PadTextField(GetText(135), 16, false)
        + PadTextField(GetText(848), 20, false);
    const QString units = QString(w + 1, kBlank) + PadTextField(GetKindUnit(QuantityCode::P, true), 16, false)
        + PadTextField(GetKindUnit(QuantityCode::L, true), 20, false);
    writeTableHeading(file, heading, units);
    for (int n : nameOrder(nodes.Id, nodes.Count)) {
        if (ValueAt(nodes.Hydraulic, n) != 1)
            continue;
        const QString elevation = FormatNumberField(Scaled(ValueAt(nodes.Elevation, n), gFactorLength), 17, 2);
        const QString head = kBlank + PadTextField(ValueAt(nodes.Id, n), w + 1, true);
        const int var = ValueAt(nodes.PressureVar, n);
        if (statusOf(ValueAt(gTask.Pressures.Type, var)) == QLatin1String("NN"))
            file.line(head + PadTextField(GetText(1073).toUpper(), 16, false) + elevation);
        else
            file.line(head + FormatNumberField(pressureOfNode(n), 12, 3) + elevation);
    }
}

void WriteReactionExtentTable(ListingFile& file)
{
    const TaskModel& t = gTask;
    if (gSolver.ComponentBalance == 0 || t.Reactions.Count <= 0)
        return;
    bool any = false;
    for (int r = 1; r <= t.Reactors.Count; ++r)
        any = any || ValueAt(t.Reactors.ReactionCount, r) > 0;
    if (any) {
        file.sectionHeading(GetText(1093));
        file.underlined(BuildNameColumnHeading(Kind::N, GetText(50), GetText(1094)), QStringLiteral("-"));
    }
    const int w = nameWidth(NameField::N);
    QString internalUnit;
    double offset = 0;
    const double factor = GetVariableTypeFactor(t, QuantityCode::RE, 0, internalUnit, offset);
    const QString unit = GetKindUnit(QuantityCode::RE, false);
    for (int r = 1; r <= t.Reactors.Count; ++r) {
        const int node = ValueAt(t.Reactors.Node, r);
        for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, r); ++k) {
            const QString nodeField = k == 1 ? PadTextField(kBlank + ValueAt(t.Nodes.Id, node), w, true)
                                             : QString(w, kBlank);
            const QString reaction = ValueAt(t.Reactions.Name, t.Reactors.Reactions.At(r, k));
            const auto& indices = gSolver.ExtentIndex;
            const int serial = r < int(indices.size()) && k < int(indices[std::size_t(r)].size())
                ? indices[std::size_t(r)][std::size_t(k)]
                : 0;
            if (IsObservableUnmeasured(serial)) {
                const auto& extents = gSolver.ReactionExtent;
                const double extent = r < int(extents.size()) && k < int(extents[std::size_t(r)].size())
                    ? extents[std::size_t(r)][std::size_t(k)]
                    : 0;
                file.line(nodeField + kTwo + PadTextField(reaction, 10, true)
                          + FormatNumberField(Scaled(extent, factor), 8, 3) + kTwo + unit);
            } else {
                file.line(nodeField + kBlank + PadTextField(reaction, 10, true) + QString(6, kBlank)
                          + GetText(1073).toUpper());
            }
        }
    }
    if (any)
        file.empty();
}

void WriteVariableSections(ListingFile& file)
{
    const TaskModel& t = gTask;
    const ListSection sections[] = {
        {&t.Temperatures, Kind::T, 66, true, gFactorTempScale, gFactorTempOffset},
        {&t.Pressures, Kind::P, 903, true, gFactorPressure, gFactorPressureOffset},
        {&t.Wetnesses, Kind::X, 901, true, gFactorWetness, 0},
        {&t.Roughnesses, Kind::EPS, 904, false, gFactorLength, 0},
        {&t.Auxiliaries, Kind::V, 1088, false, 1, 0},
    };
    for (const ListSection& sec : sections) {
        if (sec.list->Count <= 0)
            continue;
        if (sec.kind == Kind::X && !wetnessSectionWanted())
            continue;
        writeVariableSection(file, sec);
    }
}

void WriteExchangerTable(ListingFile& file)
{
    const ExchangerList& x = gTask.Exchangers;
    if (x.Count <= 0 || gSolver.HeatBalance == 0)
        return;
    file.sectionHeading(GetText(68));
    int a = 10;
    for (int i = 1; i <= x.Count; ++i)
        a = std::max(a, int(ValueAt(x.Id, i).size()));
    const QString columns = GetText(1082);
    const int blank = int(columns.indexOf(kBlank));
    const int b = blank < 0 ? -1 : blank;
    QString heading = QString(std::max(0, a + 14 - b), kBlank) + columns;
    const QString name = GetText(1870);
    heading.replace(0, std::min(heading.size(), name.size()), name.left(heading.size()));
    const QString heatFlow = bracketed(ToWattUnit(GetKindUnit(QuantityCode::HF, false)));
    const QString units = QString(a, kBlank) + PadTextField(heatFlow, 14, false) + PadTextField(heatFlow, 14, false)
        + PadTextField(heatFlow, 15, false) + PadTextField(GetKindUnit(QuantityCode::T, true), 11, false)
        + PadTextField(bracketed(ToWattUnit(GetKindUnit(QuantityCode::HTC, false))), 11, false);
    writeTableHeading(file, heading, units);
    const int idWidth = ExchangerIdWidth();
    for (int e : nameOrder(x.Id, x.Count))
        file.line(kBlank + GetExchangerResultText(e, idWidth));
    file.empty();
    file.empty();
}

}  // namespace voran
