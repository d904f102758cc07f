/*
 * Fills the trend records for one showing of the trend window and, for the set-up dialog, takes
 * back where the user left it. Both starts choose the axis period first, then empty the records,
 * then set them, since the emptying would wipe whatever was set before. BuildGroupSeries serves
 * both for groups, while FillHistTrendSeries builds the other series from the dialog's lists. The
 * window is shown only when the first series has a name, so an empty first name marks a request
 * that cannot be drawn.
 */
#include "history/trend_starts.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/group_lists.h"
#include "history/hist_setup_request.h"
#include "history/history_db.h"
#include "history/history_dates.h"
#include "history/item_lists.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/trend_series_setup.h"

#include <cmath>
#include <exception>

namespace voran {

namespace {

// The trend records live only while their window is shown: whatever way the
// start ends, they are emptied.
struct TrendRecordsReset {
    TrendRecords& trend;
    ~TrendRecordsReset() { ResetTrendRequest(trend.Settings, trend.Series); }
};

bool UsesSecondIndex(Kind kind)
{
    return kind == Kind::C || kind == Kind::RE || kind == Kind::IMB;
}

QString WithoutAmpersands(int text)
{
    return GetText(text).remove(QLatin1Char('&'));
}

QString Enclosed(const QString& name, const QString& owner)
{
    return name + QLatin1Char('<') + owner + QLatin1Char('>');
}

// The series of one dialog entry (1-based `entry`, its text `text`).
void SetUpDialogSeries(TrendRecords& trend, const HistTrendDialog& dialog, int kind, int slot, int entry,
                       const QString& text)
{
    QList<TrendSeries>& series = trend.Series;
    // ItemIndex counts from 1; a position outside the list gives an empty text.
    const QString chosenItem = dialog.items.value(trend.Request.ItemIndex - 1);
    switch (kind) {
    case 2:
        SetUpTrendSeries(series, Kind::C, slot, FindVariableIndex(Kind::S, chosenItem),
                         FindVariableIndex(Kind::C, QString(), text));
        return;
    case 11: {
        int code = 0;
        GetResultCodeTextAndGroup(FindResultCodeByText(text), code);
        SetUpTrendSeries(series, Kind::QMIN, slot, code, 0);
        return;
    }
    case 14: {
        const int node = FindVariableIndex(Kind::N, chosenItem);
        SetUpTrendSeries(series, Kind::RE, slot, node, FindVariableIndex(Kind::R, text));
        return;
    }
    case 15: {
        const int node = FindVariableIndex(Kind::N, text);
        // For kind 15 the second position is the unit, 1 for the flow rate and 2 for percent, and
        // so goes in as the sub-item.
        const int unit = trend.Request.SubItemIndex;
        SetUpTrendSeries(series, Kind::IMB, slot, node, unit);
        TrendSeries& s = series[slot];
        s.Name = text;
        s.Description = GetVariableText(Kind::N, node, unit);
        s.Unit = dialog.seconds.value(unit - 1);
        return;
    }
    case 16: {
        // With sub-item 0 DescribeHistSeries sets no texts, so all three are written here; the
        // item is the entry's own position in the list.
        SetUpTrendSeries(series, Kind::IMB, slot, entry, 0);
        TrendSeries& s = series[slot];
        s.Name = text;
        s.Description = GetText(51);
        s.Unit = gTask.Units.FlowRate;
        return;
    }
    default:
        break;
    }
    const QString code = HistKindShortCode(kind - 1);
    const Kind quantity = ParseKind(code);
    // MF, HF and M are quantities of a stream, so the entry's text is looked up among the S names.
    const Kind itemKind = quantity == Kind::MF || quantity == Kind::HF || quantity == Kind::M ? Kind::S : quantity;
    SetUpTrendSeries(series, quantity, slot, FindVariableIndex(itemKind, text), 0);
    // DescribeHistSeries gives a stream kind other than M the unit of S, which kind 3 replaces
    // here.
    if (kind == 3)
        series[slot].Unit = GetKindUnit(QuantityCode::HF);
}

QString DialogTrendTitle(const HistTrendDialog& dialog, int kind)
{
    switch (kind) {
    case 2: return Enclosed(dialog.secondLabel, dialog.quantityLabel);
    case 14: return Enclosed(GetText(2019), dialog.quantityLabel);
    case 15: return WithoutAmpersands(2080);
    case 16: return WithoutAmpersands(2231);
    default: return dialog.quantityLabel;
    }
}

// The date of the newest stored period; 0 when none is stored or the
// history cannot be read.
double NewestStoredDate()
{
    bool ok = false;
    const double t = HistDateOf(LastStoredHistoryPeriod(), ok);
    return ok ? t : 0;
}

}  // namespace

bool BeginStoredTrend(TrendRecords& trend, double& last)
{
    double first = 0;
    if (!GetHistoryDateRange(first, last))
        return false;
    // The stored span runs to the end of the last stored period, where its
    // point stands on the time axis: a window chosen to the period's start
    // alone leaves a period that ends after midnight out of its reading.
    ChooseTrendPeriod(trend.Axis, first, NextIntervalTime(last));
    // Has to come before the chart limit is set, which it would wipe; the axis chosen above is not
    // touched by it.
    ResetTrendRequest(trend.Settings, trend.Series);
    trend.Settings.ChartLimit = GetTrendChartLimit();
    return true;
}

void BuildGroupSeries(QList<TrendSeries>& series, int group, int memberCount)
{
    if (memberCount <= 0)
        return;
    const GroupList& g = gTask.Groups;
    series.resize(memberCount);
    for (int row = 1; row <= memberCount; ++row) {
        const QString code = g.Members.At(group, row, kGroupKind).trimmed();
        const Kind exact = ParseKind(code);
        const int index = g.Members.At(group, row, kGroupIndex).trimmed().toInt();
        const int second = UsesSecondIndex(exact) ? g.Members.At(group, row, kGroupSubIndex).trimmed().toInt() : 0;
        // The history is read by the code in upper case; the texts of the
        // series are only those of a code written exactly.
        SetUpTrendSeries(series, ParseKind(code.toUpper()), row - 1, index, second);
        // Clearing the name in the first row keeps both starts from showing the window.
        if (exact == Kind::None) {
            TrendSeries& s = series[row - 1];
            s.Name.clear();
            s.Description.clear();
            s.Unit.clear();
        }
    }
}

void Trend_StartG(TrendRecords& trend, int group)
{
    // Stands outside the try block, so the records are emptied after an early return and, on an
    // error, only after the report.
    const TrendRecordsReset reset {trend};
    TrendSettings& settings = trend.Settings;
    try {
        double last = 0;
        if (!BeginStoredTrend(trend, last))
            return;
        // The group's number, as the window has always opened a group's trend.
        settings.Position = group;
        settings.Title = ValueAt(gTask.Groups.Name, group);
        settings.SeriesCount = GetGroupRowCount(gTask.Groups, group);
        // The start of the last stored day serves unless the newest period has a date of its own
        // that lies before now.
        settings.LastPeriodStart = std::floor(last);
        const double newest = NewestStoredDate();
        CloseHistoryDb(false);
        if (newest > 0 && newest < NowDateTime())
            settings.LastPeriodStart = newest;
        settings.AxisEnd = GetTrendDateRange(trend.Axis.Period, settings.LastPeriodStart, 0).End;
        BuildGroupSeries(trend.Series, group, settings.SeriesCount);
        if (newest > 0 && !trend.Series.isEmpty() && !trend.Series.front().Name.isEmpty())
            messages().showModal(QStringLiteral("frmTrend"));
        else
            ShowInfo(GetText(1023) + QLatin1Char('\n') + GetText(1507), GetText(563) + QLatin1Char(' ') + settings.Title);
    } catch (const std::exception& e) {
        // An error can strike while the busy state is set, so it is ended before the report.
        messages().setBusy(false);
        ReportError(QStringLiteral("Trend_StartG"), QString(), ErrorInfo {0, QString::fromLocal8Bit(e.what())});
    }
}

int FillHistTrendSeries(TrendRecords& trend, const HistTrendDialog& dialog)
{
    const int kind = trend.Request.QuantityKind;
    const bool second = trend.Request.SubItemIndex > 0 && kind != 15 && kind != 16;
    const QStringList& entries = second ? dialog.seconds : dialog.items;
    trend.Series.clear();
    trend.Series.resize(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        SetUpDialogSeries(trend, dialog, kind, i, i + 1, entries.at(i));
    return int(trend.Series.size());
}

void StartHistTrend(TrendRecords& trend, const HistTrendDialog& dialog)
{
    const TrendRecordsReset reset {trend};
    HistSetupRequest& r = trend.Request;
    TrendSettings& settings = trend.Settings;
    TrendAxisTable& axis = trend.Axis;
    ChooseTrendPeriod(axis, r.Since, r.Till);
    ResetTrendRequest(settings, trend.Series);
    // Till is the last day itself, so the step back begins at the day after it and can find a
    // period that starts within that day.
    settings.LastPeriodStart = PrevIntervalTime(r.Till + 1);
    settings.QminLimit = r.StatusLimit;
    settings.ChartLimit = GetTrendChartLimit();
    const int kind = r.QuantityKind;
    const bool group = kind == 12 && r.GroupIndex > 0;
    // For kind 15 the second position is the unit, so the series to open at comes from ItemIndex.
    const bool secondChosen = r.SubItemIndex > 0 && kind != 15;
    if (group) {
        settings.Position = r.SubItemIndex > 0 ? r.SubItemIndex : r.ItemIndex;
        settings.Title = ValueAt(gTask.Groups.Name, r.GroupIndex);
        settings.SeriesCount = GetGroupRowCount(gTask.Groups, r.GroupIndex);
        BuildGroupSeries(trend.Series, r.GroupIndex, settings.SeriesCount);
    } else {
        settings.Position = secondChosen ? r.SubItemIndex : r.ItemIndex;
        settings.Title = DialogTrendTitle(dialog, kind);
        settings.SeriesCount = FillHistTrendSeries(trend, dialog);
    }
    settings.AxisEnd = GetTrendDateRange(axis.Period, settings.LastPeriodStart, 0).End;
    // Nothing has been written back to the request yet, so a start refused here leaves its
    // positions as they were.
    if (settings.SeriesCount == 0 || trend.Series.isEmpty() || trend.Series.front().Name.isEmpty()) {
        Beep();
        return;
    }
    messages().showModal(QStringLiteral("frmTrend"));
    // Read while the settings are still filled, as the guard empties them only on return. The sign
    // is dropped because the request holds plain positions.
    const int viewed = std::abs(settings.Position);
    if (group) {
        // The group's place in the item list counted from 1, so a place of -1 (none) gives 0.
        r.ItemIndex = dialog.groupListPosition + 1;
        r.SubItemIndex = viewed;
    } else if (secondChosen) {
        r.SubItemIndex = viewed;
    } else {
        r.ItemIndex = viewed;
    }
    // The window's time axis becomes the dates of the request. With daily periods, an axis end of
    // 11 and 10 points give Since 1 and Till 10; Till is again the last day included, which
    // matches the + 1 at the beginning.
    r.Since = AddTrendPeriods(axis.Period, settings.AxisEnd, -axis.PointCount);
    r.Till = AddTrendPeriods(axis.Period, r.Since, axis.PointCount) - 1;
    // The guard empties only the settings and the series, so the axis is cleared here, after its
    // period and point count have been used.
    axis = TrendAxisTable {};
}

}  // namespace voran
