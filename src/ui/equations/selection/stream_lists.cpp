// Stream lists of the item picker.
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

#include <functional>

namespace voran {

namespace {

bool isHeat(int s) { return ValueAt(gTask.Energy, s) != 0; }
bool isStock(int s) { return ValueAt(gTask.Stock, s) != 0; }
bool isOwnMaster(int s) { return ValueAt(gTask.Master, s) == s; }
int concBasisOfMaster(int s) { return ValueAt(gTask.ConcBasis, ValueAt(gTask.Master, s)); }

QStringList streamRow(int s)
{
    return {ValueAt(gTask.Streams.Name, s), ValueAt(gTask.Streams.Description, s)};
}

// The streams that pass the test, in name order.
StringTable streamsByName(const std::function<bool(int)>& keep)
{
    QList<QStringList> rows;
    for (int s : ItemsByName(gTask.Streams.Name, gTask.Streams.Count))
        if (keep(s))
            rows.append(streamRow(s));
    return TableFromRows(rows, 2);
}

// A measured concentration of the master stream as a fraction.
double fractionOf(int master, int component)
{
    if (component <= 0)
        return 0;
    double factor = 0;
    return ConcentrationToFraction(gTask.Units.Concentration, gTask.Components.ConcMeasured.At(master, component),
                                   factor);
}

}  // namespace

StringTable ListStreams()
{
    return streamsByName([](int) { return true; });
}

StringTable ListMaterialStreams(bool withStock)
{
    return streamsByName([withStock](int s) { return !isHeat(s) && (withStock || !isStock(s)); });
}

StringTable ListHeatStreams()
{
    return streamsByName(isHeat);
}

StringTable ListBrineStreams()
{
    return streamsByName([](int s) {
        double salinity = 0;
        return GetStreamSalinity(s, salinity, true);
    });
}

StringTable ListMassConcentrationStreams()
{
    return streamsByName([](int s) { return !isHeat(s) && !isStock(s) && isOwnMaster(s) && concBasisOfMaster(s) == 0; });
}

StringTable ListSteamWaterStreams()
{
    const int steam = GetSteamComponentIndex();
    const int water = GetWaterComponentIndex();
    if (steam + water <= 0)
        return EmptyStringTable(2);
    return streamsByName([steam, water](int s) {
        if (isHeat(s) || isStock(s) || !isOwnMaster(s) || concBasisOfMaster(s) >= 2)
            return false;
        const int master = ValueAt(gTask.Master, s);
        const double x = fractionOf(master, steam);
        const double w = fractionOf(master, water);
        // Neither steam alone nor water alone, and not free of both.
        if (IsNearZero(1 - x) || IsNearZero(1 - w))
            return false;
        return !(IsNearZero(x) && IsNearZero(w));
    });
}

StringTable ListExchangeHeatStreams()
{
    auto heatTransferEnd = [](int node) {
        return node > 0 && FindHeatNodeByNode(ValueAt(gTask.Nodes.Id, node)) > 0 && CountNonHeatStreamsOfNode(node) > 1;
    };
    return streamsByName([&heatTransferEnd](int s) {
        return ValueAt(gTask.Energy, s) > 0 && heatTransferEnd(ValueAt(gTask.FromNode, s)) &&
               heatTransferEnd(ValueAt(gTask.ToNode, s));
    });
}

StringTable ListStreamsWithComponents(int exclude)
{
    if (gTask.Components.Count == 1 || gTask.Streams.Count <= 0)
        return EmptyStringTable(2);
    QList<QStringList> rows;
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        if (isOwnMaster(s) && s != exclude && !isHeat(s))
            rows.append(streamRow(s));
    return TableFromRows(rows, 2);
}

}  // namespace voran
