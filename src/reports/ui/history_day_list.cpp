/*
 * Lists the stored days and turns an entry back into its day; entry 0 of gHistDates is skipped, so
 * row r of the list is entry r + 1.
 */
#include "reports/ui/history_day_list.h"

#include "core/util/util.h"
#include "history/history.h"

#include <QLabel>
#include <QListWidget>

namespace voran {

void FillHistoryDays(QListWidget* dates, QLabel* opening, QLabel* closing)
{
    dates->clear();
    for (int i = 1; i < gHistDates.Texts.size(); ++i)
        dates->addItem(gHistDates.Texts[i]);
    opening->clear();
    closing->clear();
}

QDate HistoryDayOfEntry(int entry)
{
    if (entry < 1 || entry >= gHistDates.Dates.size())
        return {};
    const DateParts p = DatePartsOf(gHistDates.Dates[entry]);
    return QDate(p.year, p.month, p.day);
}

} // namespace voran
