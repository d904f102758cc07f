#include "history/trend_starts.h"

#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/balance_intervals.h"
#include "core/task/kind_codes.h"
#include "core/task/kind_units.h"
#include "core/task/result_codes.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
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
    ~TrendRecordsReset() { ResetTrendRequest(); }
};

bool UsesSecondIndex(const QString& kind)
{
    return ParseKind(kind) == Kind::C || ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::IMB;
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
void SetUpDialogSeries(const HistTrendDialog& dialog, int kind, int slot, int entry, const QString& text)
{
    const QString chosenItem = dialog.items.value(gHistRequest.ItemIndex - 1);
    switch (kind) {
    case 2:
        SetUpTrendSeries(QStringLiteral("C"), slot, FindVariableIndex(QStringLiteral("S"), chosenItem),
                         FindVariableIndex(QStringLiteral("C"), QString(), text));
        return;
    case 11: {
        int code = 0;
        GetResultCodeTextAndGroup(FindResultCodeByText(text), code);
        SetUpTrendSeries(KindCode(Kind::QMIN), slot, code, 0);
        return;
    }
    case 14: {
        const int node = FindVariableIndex(QStringLiteral("N"), chosenItem);
        SetUpTrendSeries(KindCode(Kind::RE), slot, node, FindVariableIndex(QStringLiteral("R"), text));
        return;
    }
    case 15: {
        const int node = FindVariableIndex(QStringLiteral("N"), text);
        const int unit = gHistRequest.SubItemIndex;
        SetUpTrendSeries(KindCode(Kind::IMB), slot, node, unit);
        TrendSeries& s = gTrendSeries[slot];
        s.Name = text;
        s.Description = GetVariableText(QStringLiteral("N"), node, unit);
        s.Unit = dialog.seconds.value(unit - 1);
        return;
    }
    case 16: {
        SetUpTrendSeries(KindCode(Kind::IMB), slot, entry, 0);
        TrendSeries& s = gTrendSeries[slot];
        s.Name = text;
        s.Description = GetText(51);
        s.Unit = gTask.Units.FlowRate;
        return;
    }
    default:
        break;
    }
    const QString code = HistKindShortCode(kind - 1);
    const QString itemKind = ParseKind(code) == Kind::MF || ParseKind(code) == Kind::HF || ParseKind(code) == Kind::M
                                 ? QStringLiteral("S")
                                 : code;
    SetUpTrendSeries(code, slot, FindVariableIndex(itemKind, text), 0);
    if (kind == 3)
        gTrendSeries[slot].Unit = GetKindUnit(KindCode(Kind::HF));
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

bool BeginStoredTrend(double& last)
{
    double first = 0;
    if (!GetHistoryDateRange(first, last))
        return false;
    // The stored span runs to the end of the last stored period, where its
    // point stands on the time axis: a window chosen to the period's start
    // alone leaves a period that ends after midnight out of its reading.
    ChooseTrendPeriod(first, NextIntervalTime(last));
    ResetTrendRequest();
    gTrend.ChartLimit = GetTrendChartLimit();
    return true;
}

void BuildGroupSeries(int group, int memberCount)
{
    if (memberCount <= 0)
        return;
    const GroupList& g = gTask.Groups;
    gTrendSeries.resize(memberCount);
    for (int row = 1; row <= memberCount; ++row) {
        const QString kind = g.Members.At(group, row, kGroupKind).trimmed();
        const int index = g.Members.At(group, row, kGroupIndex).trimmed().toInt();
        const int second = UsesSecondIndex(kind) ? g.Members.At(group, row, kGroupSubIndex).trimmed().toInt() : 0;
        SetUpTrendSeries(kind, row - 1, index, second);
    }
}

void Trend_StartG(int group)
{
    const TrendRecordsReset reset;
    try {
        double last = 0;
        if (!BeginStoredTrend(last))
            return;
        // The group's number, as the window has always opened a group's trend.
        gTrend.Position = group;
        gTrend.Title = ValueAt(gTask.Groups.Name, group);
        gTrend.SeriesCount = GetGroupRowCount(gTask.Groups, group);
        gTrend.LastPeriodStart = std::floor(last);
        const double newest = NewestStoredDate();
        CloseHistoryDb(false);
        if (newest > 0 && newest < NowDateTime())
            gTrend.LastPeriodStart = newest;
        gTrend.AxisEnd = GetTrendDateRange(gTrendAxis.Period, gTrend.LastPeriodStart, 0).End;
        BuildGroupSeries(group, gTrend.SeriesCount);
        if (newest > 0 && !gTrendSeries.isEmpty() && !gTrendSeries.front().Name.isEmpty())
            messages().showModal(QStringLiteral("frmTrend"));
        else
            ShowInfo(GetText(1023) + QLatin1Char('\n') + GetText(1507), GetText(563) + QLatin1Char(' ') + gTrend.Title);
    } catch (const std::exception& e) {
        messages().setBusy(false);
        ReportError(QStringLiteral("Trend_StartG"), QString(), ErrorInfo {0, QString::fromLocal8Bit(e.what())});
    }
}

int FillHistTrendSeries(const HistTrendDialog& dialog)
{
    const int kind = gHistRequest.QuantityKind;
    const bool second = gHistRequest.SubItemIndex > 0 && kind != 15 && kind != 16;
    const QStringList& entries = second ? dialog.seconds : dialog.items;
    gTrendSeries.clear();
    gTrendSeries.resize(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        SetUpDialogSeries(dialog, kind, i, i + 1, entries.at(i));
    return int(gTrendSeries.size());
}

void StartHistTrend(const HistTrendDialog& dialog)
{
    const TrendRecordsReset reset;
    HistSetupRequest& r = gHistRequest;
    ChooseTrendPeriod(r.Since, r.Till);
    ResetTrendRequest();
    gTrend.LastPeriodStart = PrevIntervalTime(r.Till + 1);
    gTrend.QminLimit = r.StatusLimit;
    gTrend.ChartLimit = GetTrendChartLimit();
    const int kind = r.QuantityKind;
    const bool group = kind == 12 && r.GroupIndex > 0;
    const bool secondChosen = r.SubItemIndex > 0 && kind != 15;
    if (group) {
        gTrend.Position = r.SubItemIndex > 0 ? r.SubItemIndex : r.ItemIndex;
        gTrend.Title = ValueAt(gTask.Groups.Name, r.GroupIndex);
        gTrend.SeriesCount = GetGroupRowCount(gTask.Groups, r.GroupIndex);
        BuildGroupSeries(r.GroupIndex, gTrend.SeriesCount);
    } else {
        gTrend.Position = secondChosen ? r.SubItemIndex : r.ItemIndex;
        gTrend.Title = DialogTrendTitle(dialog, kind);
        gTrend.SeriesCount = FillHistTrendSeries(dialog);
    }
    gTrend.AxisEnd = GetTrendDateRange(gTrendAxis.Period, gTrend.LastPeriodStart, 0).End;
    if (gTrend.SeriesCount == 0 || gTrendSeries.isEmpty() || gTrendSeries.front().Name.isEmpty()) {
        Beep();
        return;
    }
    messages().showModal(QStringLiteral("frmTrend"));
    const int viewed = std::abs(gTrend.Position);
    if (group) {
        r.ItemIndex = dialog.groupListPosition + 1;
        r.SubItemIndex = viewed;
    } else if (secondChosen) {
        r.SubItemIndex = viewed;
    } else {
        r.ItemIndex = viewed;
    }
    r.Since = AddTrendPeriods(gTrendAxis.Period, gTrend.AxisEnd, -gTrendAxis.PointCount);
    r.Till = AddTrendPeriods(gTrendAxis.Period, r.Since, gTrendAxis.PointCount) - 1;
    gTrendAxis = TrendAxisTable {};
}

}  // namespace voran
