#pragma once
// What the heat exchanger editor shows and takes, without its window: the
// entries of one exchanger as texts, the two terminal tables (row 0 the
// inlet, row 1 the outlet; column 0 the row label, column 1 the enthalpy
// function, columns 2 to 4 the T, P and X variables), where their checks
// fail, the write-back into the task and the table of the workbook export.

#include "core/task/task.h"

#include <QString>

namespace voran {

struct ExchangerEntries {
    QString id;
    QString description;
    QString area;           // the area as text
    int passes = 0;         // position in the pass arrangements
    bool balancing = false;
    QString hotStream;      // stream names; empty for none
    QString coldStream;
    StringTable hot;        // 2 x 5 terminal tables
    StringTable cold;
};

inline constexpr int kTerminalColumns = 5;

// The two terminal tables of an exchanger (row labels texts 443 and 444).
void Grid_Into_Exch(int exchanger, StringTable& hot, StringTable& cold);
// Every entry of the exchanger as the editor fills it.
ExchangerEntries ReadExchangerEntries(int exchanger);

// The first cell of a terminal table that must not stay empty: a built-in
// method leaves T, P and X free that it does not need; a heat function (or no
// function) needs the function and T only. False when none is missing.
bool FindMissingTerminalCell(const StringTable& table, int& row, int& column);

// Writes the entries into the exchanger: identifier trimmed and upper case,
// the area's number, streams and terminal variables by name (a name not
// found is stored as unassigned), then the assignments that the functions do
// not need are cleared.
void AcceptExchangerEntries(const ExchangerEntries& entries, int exchanger);

// The export table, indexed (row, column), 8 rows of 5 columns: row 0 empty,
// row 1 the hot side's heading, rows 2 and 3 the hot table, row 4 empty,
// row 5 the cold side's heading, rows 6 and 7 the cold table.
StringTable GetEParamsArray(const QString& hotHeading, const QString& coldHeading, const StringTable& hot,
                            const StringTable& cold);

}  // namespace voran
