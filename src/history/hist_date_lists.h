#pragma once
// The date lists of the dialogs that work on stored periods (the history
// set-up dialog, the report manager, the yields dialog): every day between
// the first and the last stored date, or every stored period with a mark of
// its status; selecting a range of dates in such a list, taking the range the
// user selected, and removing stored periods. The list boxes are reached
// through DateListBox, so that this works without widgets.

#include "core/util/util.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

struct HistSetupRequest;

// Entries 1..n; element 0 is left empty.
struct HistDateList {
    QStringList Texts;    // display text of each entry
    QList<double> Dates;  // the day (day list) or the period start (stored-period list)
    QStringList Statuses; // the status mark of a stored period; empty in the day list
};

extern HistDateList gHistDates;

// Empties the list (element 0 only).
void ResetHistDateList();
// The day list from the first to the last day: dates first, first + 1 ...,
// texts "dd.mm.yyyy".
void BuildDayList(double first, double last);
// The day list of reports and trends: from the first to the last stored day
// of the task's history; in the view mode of the report manager from the
// first day of the month before yesterday's month to yesterday.
void LoadHistDateList();
// The day list of trends: the days that hold a stored period of the task, in
// date order, so that a history of a week and one period long before it
// offers eight days, not every day between them.
void LoadStoredDayList();
// The stored periods of the task in date order with their marks: language
// text 2125 for a period stored with measured values only, text 543 for one
// whose QMIN exceeds 1, else a blank. Texts "dd.mm.yyyy hh:nn".
void LoadStoredPeriodList();

// A date list box of a dialog: entry i of the box shows entry i + 1 of
// gHistDates.
class DateListBox : public ListControl {
public:
    virtual void setSelected(int index, bool selected) = 0;
    virtual void setCurrentIndex(int index) = 0;
    virtual void removeItem(int index) = 0;
};

class MemoryDateListBox : public DateListBox {
public:
    MemoryListControl list;

    int count() const override { return list.count(); }
    QString itemText(int index) const override { return list.itemText(index); }
    qint32 itemData(int index) const override { return list.itemData(index); }
    void setItemData(int index, qint32 data) override { list.setItemData(index, data); }
    int addItem(const QString& text) override { return list.addItem(text); }
    void clear() override { list.clear(); }
    int currentIndex() const override { return list.currentIndex(); }
    bool isSelected(int index) const override { return list.isSelected(index); }
    int multiSelectStyle() const override { return 2; }
    void setSelected(int index, bool selected) override { list.entries.at(size_t(index)).selected = selected; }
    void setCurrentIndex(int index) override { list.current = index; }
    void removeItem(int index) override;
};

// A page of a dialog: its date list and the captions of its opening and
// closing labels ("dd.mm.yyyy").
struct DatePage {
    DateListBox* list = nullptr;
    QString opening;
    QString closing;
};

// Selects the entries between the opening and the closing date (taken in
// order, clipped to the list) and makes the closing entry current; nothing is
// selected when the range lies outside the list, nothing changes when a label
// or the list is empty.
void SelectDatesInRange(DatePage& page);
// Exchanges the two captions when the opening date is after the closing date.
void OrderOpeningClosing(DatePage& page);
// Report and trend modes (request mode 2 or 3): the request's range and the
// page's captions from the selected block of the list (from its first
// selected entry over as many entries as are selected), or from the whole
// list when nothing is selected.
void SetRequestDatesFromList(HistSetupRequest& request, DatePage& page);
// Deletes every selected stored period from the history, last first, and
// takes each one that was deleted out of the list box and gHistDates; an
// entry whose period was not deleted stays in both. True when every selected
// period was deleted.
bool RemoveSelectedPeriods(DateListBox& list);

}  // namespace voran
