#pragma once
// The history workbook: the stored values of a range of days put in front of
// the user as sheets, either every quantity of the task (a measured and a
// reconciled sheet per quantity kind, per component and per reaction) or the
// members of one variable group on one pair of sheets. A sheet has one row per
// stored balancing period and one column per item, then the statistics rows
// Avg, Min, Max and StDev. The request of the history set-up dialog
// (gHistRequest) chooses the days, the values, the group and the QMIN filter;
// the sheets go through the generic export (PRINT.xlsx .. PRINT9.xlsx, or the
// HTML page).

#include "core/xlsx/xlsx.h"
#include "history/history.h"

#include <QList>

namespace voran {

class StatusPanels;

// The size of a sheet: items that do not fit beside the period and unit
// columns continue on further sheets named "(1)", "(2)" ...; periods beyond
// the rows are left out, so that no table runs beyond its sheet.
struct HistSheetSize {
    int columns = 256;
    int rows = 65536;
};

// The sheets of a request in the order the workbook shows them, left to
// right: kind by kind from flows to imbalances, measured before reconciled,
// components and reactions ascending, the percent imbalances before those in
// flow units; for a group its measured and then its reconciled sheet. The
// range runs from Since (midnight) to the start of the last balancing period
// of the day Till. Empty when nothing was stored in the range or the group
// has no members.
QList<ExcelSheet> HistoryWorkbookSheets(const HistSetupRequest& request, const HistSheetSize& size = {});

// Writes the workbook of a history request (the set-up dialog's); panel 1 of
// `form` tells what it does meanwhile. Returns the path written; empty when
// there was nothing to write or nothing could be written (then said so).
QString HistoryToExcel(const HistSetupRequest& request, StatusPanels* form = nullptr);

}  // namespace voran
