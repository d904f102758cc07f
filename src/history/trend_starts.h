#pragma once
// Starting a trend from the variable groups editor (one group) and from the
// history set-up dialog (a quantity kind, an item's components or reactions,
// a group, the macronodes): each start fills the trend records it is handed,
// shows the trend window modally and empties the records again when the
// window returns, also after an error. The window shows its own records
// (gTrend, gTrendSeries, gTrendAxis, gHistRequest): its callers hand those.

#include "history/trend_request.h"

#include <QString>
#include <QStringList>

namespace voran {

// The common beginning of a trend of stored results: the first and last
// stored dates (`last` set), the period and step chosen for the span from
// the first stored day to the end of the last stored period, the trend
// records emptied and the chart limit set. False, after a beep, when the
// history cannot be read.
bool BeginStoredTrend(TrendRecords& trend, double& last);

// One series per member row of group `group` (rows 1..memberCount): the
// row's kind, its index and, for C, RE and IMB, its second index.
void BuildGroupSeries(QList<TrendSeries>& series, int group, int memberCount);

// The trend of a group (the groups editor's Trends button): opens at the
// member whose number is the group's number (or the last member). Beeps and
// shows nothing when the history cannot be read; tells the user when no
// period is stored or the group's series have no name.
void Trend_StartG(TrendRecords& trend, int group);

// What the trend start reads of the history set-up dialog: the caption of
// its quantity label and of its second label, the entries of its item list
// and of its second list, and where the request's group stands in the item
// list (0-based; -1 none).
struct HistTrendDialog {
    QString quantityLabel;
    QString secondLabel;
    QStringList items;
    QStringList seconds;
    int groupListPosition = -1;
};

// The series of the request's kind from the dialog's lists (the second list
// when a second position is chosen, but for the kinds 15 and 16); their count.
int FillHistTrendSeries(TrendRecords& trend, const HistTrendDialog& dialog);
// The trend of the history set-up dialog's request (the trend's Request).
// After the window the request holds the position and the dates last viewed.
void StartHistTrend(TrendRecords& trend, const HistTrendDialog& dialog);

}  // namespace voran
