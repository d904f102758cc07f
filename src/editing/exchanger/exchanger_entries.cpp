/*
 * Carries one exchanger between the task and the editor's texts. Reading turns stored indexes into
 * names, and accepting turns the names back into indexes, with 0 for unassigned in both
 * directions. Each side's inlet and outlet are rows 0 and 1 of a terminal table, which the search
 * for missing cells and the export table rely on. Accepting does not check the entries, so the
 * editor's checks have to come first.
 */
#include "editing/exchanger/exchanger_entries.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"

namespace voran {

namespace {

constexpr int kTextInlet = 443;
constexpr int kTextOutlet = 444;

// One terminal (function and T, P, X indexes) as a table row.
void FillTerminalRow(StringTable& table, int row, const Table2D<int>& end, int exchanger)
{
    const TaskModel& t = gTask;
    // An exchanger outside the array reads as 0 in all four columns, the same as one with nothing
    // assigned.
    auto item = [&](int column) { return end.Contains(exchanger, column) ? end.At(exchanger, column) : 0; };
    table(row, 1) = EndFunctionName(item(kEndFunction));
    table(row, 2) = ValueAt(t.Temperatures.Name, item(kEndTemperature));
    table(row, 3) = ValueAt(t.Pressures.Name, item(kEndPressure));
    table(row, 4) = ValueAt(t.Wetnesses.Name, item(kEndWetness));
}

StringTable TerminalTable()
{
    // The constructor takes the highest indexes, not the sizes: 1 and 4 give two rows of five
    // columns.
    StringTable table(1, kTerminalColumns - 1);
    table(0, 0) = GetText(kTextInlet);
    table(1, 0) = GetText(kTextOutlet);
    return table;
}

// The search starts at 1 because index 0 means unassigned. A hit above Count is dropped, so an
// entry lying beyond the end of the list is not stored as a variable.
int VariableIndex(const QString& name, const VariableList& list)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const int index = FindInArray(1, trimmed, list.Name);
    return index <= list.Count ? index : 0;
}

void WriteTerminal(Table2D<int>& end, int exchanger, const StringTable& table, int row)
{
    // An exchanger without a place in the array is left alone instead of being written out of
    // range.
    if (!end.Contains(exchanger, kEndWetness))
        return;
    const TaskModel& t = gTask;
    end(exchanger, kEndFunction) = EndFunctionCode(table.At(row, 1));
    end(exchanger, kEndTemperature) = VariableIndex(table.At(row, 2), t.Temperatures);
    end(exchanger, kEndPressure) = VariableIndex(table.At(row, 3), t.Pressures);
    end(exchanger, kEndWetness) = VariableIndex(table.At(row, 4), t.Wetnesses);
}

int StreamIndex(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const int index = FindInArray(1, trimmed, gTask.Streams.Name);
    return index <= gTask.Streams.Count ? index : 0;
}

}  // namespace

// Copies from the task into the tables, not the other way round; whatever hot and cold held before
// is replaced.
void Grid_Into_Exch(int exchanger, StringTable& hot, StringTable& cold)
{
    const ExchangerList& e = gTask.Exchangers;
    hot = TerminalTable();
    cold = TerminalTable();
    FillTerminalRow(hot, 0, e.HotIn, exchanger);
    FillTerminalRow(hot, 1, e.HotOut, exchanger);
    FillTerminalRow(cold, 0, e.ColdIn, exchanger);
    FillTerminalRow(cold, 1, e.ColdOut, exchanger);
}

ExchangerEntries ReadExchangerEntries(int exchanger)
{
    const ExchangerList& e = gTask.Exchangers;
    ExchangerEntries entries;
    entries.id = ValueAt(e.Id, exchanger);
    entries.description = ValueAt(e.Description, exchanger);
    entries.area = StrNumber(ValueAt(e.Area, exchanger)).trimmed();
    entries.passes = ValueAt(e.TubePasses, exchanger);
    entries.balancing = ValueAt(e.Balancing, exchanger) == 1;
    entries.hotStream = ValueAt(gTask.Streams.Name, ValueAt(e.HotStream, exchanger));
    entries.coldStream = ValueAt(gTask.Streams.Name, ValueAt(e.ColdStream, exchanger));
    Grid_Into_Exch(exchanger, entries.hot, entries.cold);
    return entries;
}

// The output parameters are also the loop counters, so they already hold the position when a gap
// is found. The inlet is searched before the outlet, each from left to right: if only the outlet's
// pressure is missing, the result is row 1, column 3.
bool FindMissingTerminalCell(const StringTable& table, int& row, int& column)
{
    for (row = 0; row <= 1; ++row) {
        const QString function = table.At(row, 1).trimmed();
        const EndNeeds needs = NeedsOfEndFunction(function);
        // Indexed by table column: the label is not required and the function is, so an empty
        // function is reported before any gap in T, P or X of its row.
        const bool required[kTerminalColumns] = {false, true, needs.temperature, needs.pressure, needs.wetness};
        for (column = 1; column < kTerminalColumns; ++column)
            if (required[column] && table.At(row, column).trimmed().isEmpty())
                return true;
    }
    // The loops leave the counters past the table's end; -1 keeps them from being taken for a
    // cell.
    row = column = -1;
    return false;
}

void AcceptExchangerEntries(const ExchangerEntries& entries, int exchanger)
{
    ExchangerList& e = gTask.Exchangers;
    // Exchangers count from 1, so 0 is refused along with indexes past the array.
    if (exchanger < 1 || exchanger >= e.Id.size())
        return;
    e.Id[exchanger] = entries.id.trimmed().toUpper();
    e.Description[exchanger] = entries.description;
    double area = 0;
    // The parse result is not looked at, so the area must have passed CheckExchangerEntries
    // before.
    TryParseNumber(entries.area, area);
    e.Area[exchanger] = area;
    e.TubePasses[exchanger] = entries.passes;
    e.Balancing[exchanger] = entries.balancing ? 1 : 0;

    e.ColdStream[exchanger] = StreamIndex(entries.coldStream);
    WriteTerminal(e.ColdIn, exchanger, entries.cold, 0);
    WriteTerminal(e.ColdOut, exchanger, entries.cold, 1);
    e.HotStream[exchanger] = StreamIndex(entries.hotStream);
    WriteTerminal(e.HotIn, exchanger, entries.hot, 0);
    WriteTerminal(e.HotOut, exchanger, entries.hot, 1);

    // Has to follow the terminal writes, since it clears assignments according to the functions
    // just stored.
    UpdateExchangerNeeds(exchanger);
}

StringTable GetEParamsArray(const QString& hotHeading, const QString& coldHeading, const StringTable& hot,
                            const StringTable& cold)
{
    StringTable table(7, kTerminalColumns - 1);
    table(1, 0) = hotHeading;
    table(5, 0) = coldHeading;
    for (int row = 0; row <= 1; ++row)
        for (int column = 0; column < kTerminalColumns; ++column) {
            // Both sides are copied in one pass at a fixed offset: the outlet, row 1, goes to row
            // 3 for the hot side and row 7 for the cold side.
            table(2 + row, column) = hot.At(row, column);
            table(6 + row, column) = cold.At(row, column);
        }
    return table;
}

}  // namespace voran
