/*
 * Moves the method and variable choices of a node's streams between the task and a text table, and
 * finds the first missing choice. Rows are matched to streams by name, not by position, so the
 * sorted table can be written back correctly. Variable names become list indexes on the way, with
 * 0 for none. Which variables a row must have depends on flags in the catalogue of built-in
 * methods.
 */
#include "editing/node/node_stream_table.h"

#include "core/task/task.h"
#include "core/util/util.h"

#include <algorithm>

namespace voran {

namespace {

// Index of the named variable in its list; 0 for an empty name or one not found.
int VariableIndex(const QString& name, const VariableList& list)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const int index = FindInArray(1, trimmed, list.Name);
    // A hit beyond the list's count is treated as not found, so unused places at the end are not
    // stored.
    return index >= 1 && index <= list.Count ? index : 0;
}

// The item of a stream row's column as the task stores it.
int ItemOfColumn(const StringTable& table, int row, int column)
{
    const QString text = table.At(row, column);
    switch (column) {
    case 1:
        return EndFunctionCode(text);
    case 2:
        return VariableIndex(text, gTask.Temperatures);
    case 3:
        return VariableIndex(text, gTask.Pressures);
    case 4:
        return VariableIndex(text, gTask.Wetnesses);
    default:
        return 0;
    }
}

// The stream's position at the heat node's node; 0 when it is not there.
int PositionOfRow(int heatNode, const StringTable& table, int row)
{
    const int node = ValueAt(gTask.HeatNodes.Node, heatNode);
    return FindStreamOfNode(StreamOfRow(table, row), node);
}

// Flag column of the catalogue row (0 for a heat function): 1 or not.
bool MethodFlag(int method, int column)
{
    if (method < 1 || method >= gMethodsF2.Parameters.size())
        return false;
    return IsNearZero(gMethodsF2.Parameters.at(method)[column] - 1);
}

// The catalogue position of a built-in method's name, 0 for a heat function.
int CatalogueIndex(const QString& method)
{
    if (!IsBuiltInMethodName(method))
        return 0;
    // The catalogue must be ready before its names are searched; MethodFlag relies on this call
    // having been made for any method above 0.
    EnsurePropertyMethods();
    // A name that is not found may come back negative and is raised to 0.
    return std::max(FindInArray(1, method.trimmed(), gMethodsF2.Names), 0);
}

}  // namespace

StringTable FillNodeStreamTable(int node)
{
    StringTable table = GetNodeStreamTable(node);
    if (!IsEmptyTable(table))
        SortArray2DByColumn(0, table, 0);
    return table;
}

StringTable NodeStreamRowsInStreamOrder(int node)
{
    return GetNodeStreamTable(node);
}

// "iS1" gives "S1".
QString StreamOfRow(const StringTable& table, int row)
{
    return table.At(row, 0).mid(1).trimmed();
}

int FindStreamRow(const StringTable& table, const QString& endName)
{
    const int row = FindInArrayColumn(0, endName, table, 0);
    return row >= 0 && row <= table.Upper1() ? row : -1;
}

void WriteNodeStreamTable(int heatNode, const StringTable& table)
{
    if (heatNode < 1 || heatNode > gTask.HeatNodes.Count)
        return;
    // Column 0 names the stream and is not an item, so writing starts at 1. The needs are updated
    // after all cells are stored, when methods and variables are both final.
    for (int row = 0; row < ItemRowCount(table); ++row)
        for (int column = 1; column < kNodeStreamColumns; ++column)
            WriteNodeStreamCell(heatNode, table, row, column);
    UpdateHeatNodeNeeds(heatNode);
}

// A caller that writes a single cell does not get the UpdateHeatNodeNeeds step that
// WriteNodeStreamTable adds.
void WriteNodeStreamCell(int heatNode, const StringTable& table, int row, int column)
{
    Table3D<int>& vars = gTask.HeatNodes.StreamVars;
    const int position = PositionOfRow(heatNode, table, row);
    if (position < 1 || column < 1 || column >= kNodeStreamColumns || !vars.Contains(heatNode, position, column - 1))
        return;
    // The stored items start at 0, so table column 2, the temperature, goes to item 1.
    vars(heatNode, position, column - 1) = ItemOfColumn(table, row, column);
}

// Rows are taken in order, and within a row the method is tested before the variables. A heat
// function with blank temperature and pressure fails at column 2 with text 256; once the
// temperature is given it passes, since m = 0 has no pressure or wetness flag.
bool FindStreamAssignmentFailure(const StringTable& rows, StreamAssignmentFailure& failure)
{
    failure = {};
    for (int row = 0; row < ItemRowCount(rows); ++row) {
        auto empty = [&](int column) { return rows.At(row, column).trimmed().isEmpty(); };
        const int m = CatalogueIndex(rows.At(row, 1));
        int column = 0, text = 0;
        if (empty(1))
            column = 1, text = 255;
        else if (empty(2) && (m == 0 || MethodFlag(m, kNeedsTemperature)))
            column = 2, text = 256;
        else if (empty(3) && MethodFlag(m, kNeedsPressure))
            column = 3, text = 257;
        else if (empty(4) && MethodFlag(m, kNeedsWetness))
            column = 4, text = 254;
        if (text != 0) {
            failure = {row, column, text};
            return true;
        }
    }
    return false;
}

}  // namespace voran
