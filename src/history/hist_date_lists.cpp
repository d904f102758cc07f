/*
 * Fills gHistDates, the one shared date list, and links it to the list box of a dialog page. A
 * load function resets the list and appends either days or stored periods; the dialog's box has to
 * show the same entries one place lower, since element 0 is a blank. The selection functions work
 * on the box and the page captions, while SetRequestDatesFromList and RemoveSelectedPeriods go
 * from box index i to list entry i + 1. Box and list must therefore change together.
 */
#include "history/hist_date_lists.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/hist_setup_request.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_maintenance.h"
#include "history/history_queries.h"
#include "history/history_selects.h"
#include "history/history_variables.h"

#include <algorithm>
#include <cmath>

namespace voran {

HistDateList gHistDates;

namespace {

bool HistoryReady()
{
    // A handle that is already open is enough; IsHistOpen is asked only when it is not.
    return HistoryHandle().isOpen() || IsHistOpen();
}

// A date of a list entry or label: its first ten characters "dd.mm.yyyy".
double DayOfText(const QString& text, bool& ok)
{
    return ParseDateText(text.trimmed().left(10), ok);
}

// The single value of a date selection; a null value when there is none.
QVariant HistDate(const SqlStatement& statement)
{
    int count = 0;
    const Recordset rs = OpenHistRecordset(statement, count);
    return rs.valid && count > 0 && rs.fieldCount() > 0 ? rs.rows[0].value(0) : QVariant();
}

// Adds to the three lists together, so that one index serves text, date and status.
void Append(const QString& text, double date, const QString& status)
{
    gHistDates.Texts.append(text);
    gHistDates.Dates.append(date);
    gHistDates.Statuses.append(status);
}

// The mark of a stored period from its QMIN (-1: no QMIN row).
QString StatusMark(const QVariant& stored)
{
    double qmin = 0;
    // A null or unreadable value counts as 0 and so gets the blank mark. A QMIN of 1.3 gets text
    // 543, while exactly 1 still gets the blank.
    if (!stored.isNull() && !TryParseNumber(stored, qmin))
        qmin = 0;
    if (qmin == -1)
        return QStringLiteral(" ") + GetText(2125);
    if (qmin > 1)
        return QStringLiteral(" ") + GetText(543);
    return QStringLiteral(" ");
}

// The list emptied and the stored periods of the task opened; no rows when
// the history cannot be read.
Recordset OpenStoredPeriods()
{
    // The reset comes before the check, so a history that cannot be read leaves an empty list and
    // not the entries of an earlier load.
    ResetHistDateList();
    if (!HistoryReady())
        return {};
    int count = 0;
    return OpenHistRecordset(SqlSelectStoredPeriods(), count);
}

}  // namespace

void MemoryDateListBox::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    list.entries.erase(list.entries.begin() + index);
    // Keeps the current entry inside the shortened list: with three entries and the last one
    // current, removing it makes index 1 current. Removing the only entry gives -1, no current
    // entry.
    if (list.current >= count())
        list.current = count() - 1;
}

void ResetHistDateList()
{
    gHistDates = HistDateList {};
    Append(QString(), 0, QString());
}

void BuildDayList(double first, double last)
{
    ResetHistDateList();
    // Both ends count, and the time of day is dropped: from 10.0 to 12.75 gives 12 - 10 + 1 = 3
    // days. If last lies a day or more before first, the loop does not run and only element 0
    // remains.
    const int days = int(std::floor(last) - std::floor(first)) + 1;
    for (int i = 1; i <= days; ++i) {
        const double day = first + (i - 1);
        Append(FormatDateDMY(day), day, QString());
    }
}

void LoadHistDateList()
{
    ResetHistDateList();
    // This branch returns before the history is needed, so the list is filled even when the
    // history is not available.
    if (gEdit.Mode == 8) {
        // The report manager's view mode: the last month and the days of this one.
        const double yesterday = std::floor(NowDateTime()) - 1;
        const DateParts p = DatePartsOf(yesterday);
        BuildDayList(DateSerial(p.year, p.month - 1, 1), yesterday);
        return;
    }
    if (!HistoryReady())
        return;
    bool ok = false;
    const QVariant newest = HistDate(SqlLastHistDate());
    // With no stored date ok stays false, and the check below leaves the list empty.
    const double last = newest.isNull() ? 0 : HistDateOf(newest, ok);
    if (!ok || last == 0)
        return;
    const double first = HistDateOf(HistDate(SqlFirstHistDate()), ok);
    if (ok)
        BuildDayList(std::floor(first), last);
}

void LoadStoredDayList()
{
    const Recordset rs = OpenStoredPeriods();
    // The periods come in date order: a day is added at its first period.
    for (const QVariant& stored : RecordsetColumnToArray(rs, QStringLiteral("DTM"))) {
        bool ok = false;
        const double day = std::floor(HistDateOf(stored, ok));
        // A size below 2 means that only the blank element 0 is there, whose date must not be
        // compared. Starts at 5.0, 5.25 and 6.0 give the days 5 and 6; comparing with the last
        // entry alone is enough because of the date order.
        if (ok && (gHistDates.Dates.size() < 2 || gHistDates.Dates.last() != day))
            Append(FormatDateDMY(day), day, QString());
    }
}

void LoadStoredPeriodList()
{
    const Recordset rs = OpenStoredPeriods();
    const QVariantList dates = RecordsetColumnToArray(rs, QStringLiteral("DTM"));
    const QVariantList statuses = RecordsetColumnToArray(rs, QStringLiteral("RVAL"));
    for (qsizetype i = 0; i < dates.size(); ++i) {
        bool ok = false;
        const double start = HistDateOf(dates.at(i), ok);
        if (!ok)
            continue;
        // With a balancing period of 1440 the text is the date with a fixed 00:00, while Dates
        // keeps the start as stored.
        const QString text = gTask.BalancingPeriod == 1440 ? FormatDateDMY(start) + QStringLiteral(" 00:00")
                                                           : FormatDateTime16(start);
        // A missing status reads as a null value and gives the blank mark. Unreadable dates were
        // skipped above, so entry numbers can lag behind i.
        Append(text, start, StatusMark(statuses.value(i)));
    }
}

void SelectDatesInRange(DatePage& page)
{
    if (!page.list || page.opening.trimmed().isEmpty() || page.closing.trimmed().isEmpty() ||
        page.list->count() == 0)
        return;
    DateListBox& list = *page.list;
    bool ok = false;
    double opening = DayOfText(page.opening, ok);
    double closing = DayOfText(page.closing, ok);
    if (closing < opening)
        std::swap(opening, closing);
    const double first = DayOfText(list.itemText(0), ok);
    const double last = DayOfText(list.itemText(list.count() - 1), ok);
    // The old selection is cleared before the range test, so a range outside the list ends with
    // nothing selected.
    for (int i = 0; i < list.count(); ++i)
        list.setSelected(i, false);
    if (first > closing || last < opening)
        return;
    // For a list from the 3rd to the 10th and labels 8th and 1st, the swap gives 1 to 8 and the
    // clipping 3 to 8; in a list of every day these are the indexes 0 to 5.
    opening = std::max(opening, first);
    closing = std::min(closing, last);
    const int from = std::max(FindListItem(FormatDateDMY(opening), list), 0);
    const int to = std::max(FindListItem(FormatDateDMY(closing), list), 0);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        list.setSelected(i, true);
    list.setCurrentIndex(to);
}

void OrderOpeningClosing(DatePage& page)
{
    if (page.opening.trimmed().isEmpty() || page.closing.trimmed().isEmpty())
        return;
    bool ok = false;
    // Compares dates, not texts: as text 02.03.2024 sorts before 15.02.2024, though it is the
    // later day.
    if (DayOfText(page.opening, ok) > DayOfText(page.closing, ok))
        std::swap(page.opening, page.closing);
}

void SetRequestDatesFromList(HistSetupRequest& request, DatePage& page)
{
    if (request.Mode != 2 && request.Mode != 3)
        return;
    if (!page.list || page.list->count() == 0)
        return;
    int first = 0;
    int count = 0;
    if (!GetListSelection(page.list, first, count)) {
        first = 0;
        count = page.list->count();
    }
    // Entry i of the box is entry i + 1 of the list.
    const int a = first + 1;
    // A selection starting at box index 2 with 3 entries gives the list entries 3 to 5. If the box
    // reaches beyond gHistDates, request and captions stay as they were.
    const int b = first + count;
    if (a < 1 || b >= gHistDates.Dates.size() || b < a)
        return;
    request.Since = gHistDates.Dates.at(a);
    request.Till = gHistDates.Dates.at(b);
    page.opening = gHistDates.Texts.at(a);
    page.closing = gHistDates.Texts.at(b);
}

bool RemoveSelectedPeriods(DateListBox& list)
{
    BusyPointer busy;
    bool all = true;
    // Runs backwards so that removing an entry does not shift the ones still to be visited.
    for (int i = list.count() - 1; i >= 0; --i) {
        if (!list.isSelected(i))
            continue;
        const int entry = i + 1;
        bool deleted = false;
        // The history is checked again for each period, because CloseHistoryDb is called at the
        // end of each pass.
        if (entry < gHistDates.Dates.size() && IsHistOpen())
            deleted = DeleteHistDate(gHistDates.Dates.at(entry));
        if (deleted) {
            gHistDates.Texts.removeAt(entry);
            gHistDates.Dates.removeAt(entry);
            if (entry < gHistDates.Statuses.size())
                gHistDates.Statuses.removeAt(entry);
            list.removeItem(i);
        } else {
            all = false;
        }
        CloseHistoryDb(false);
    }
    // Also true when nothing was selected.
    return all;
}

}  // namespace voran
