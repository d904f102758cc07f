// Stand-ins of the flowsheet's values and equipment symbols until they are
// built: no values, no symbol.
#include "ui/main/flowsheet/node_extras.h"

namespace voran {

QList<QStringList> BuildNodeValueLines(int)
{
    return {};
}

void DrawNodeValueTexts(FlowsheetPainter&, int, const QList<QStringList>&) {}

void DrawNodeValueTable(FlowsheetPainter&, int, const QList<QStringList>&) {}

QList<QStringList> BuildStreamValueLines(int, bool)
{
    return {};
}

PixelRect DrawStreamValueBox(FlowsheetPainter&, int, const QList<QStringList>&)
{
    return {};
}

void DrawEquipmentSymbol(FlowsheetCanvas&, int, const PixelRect&, WinColor, bool) {}

}  // namespace voran
