#pragma once
// The list of stored days that the report manager and the yields dialog
// offer for a period, and the labels of its opening and closing.

#include <QDate>

class QLabel;
class QListWidget;

namespace voran {

// Fills the list from the day list gHistDates (entries 1..n) and empties the
// two labels.
void FillHistoryDays(QListWidget* dates, QLabel* opening, QLabel* closing);
// The day of entry `entry` of gHistDates; invalid outside the list.
QDate HistoryDayOfEntry(int entry);

} // namespace voran
