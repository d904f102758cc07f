#include "history/hist_setup_actions.h"

#include "core/messages/captions.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/balance_intervals.h"
#include "core/task/node_entries.h"
#include "core/task/result_codes.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/group_lists.h"
#include "history/hist_date_lists.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_store.h"
#include "history/history_variables.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"

#include <algorithm>
#include <cmath>

namespace voran {

std::array<bool, kHistKindCount> EnabledHistKinds()
{
    std::array<bool, kHistKindCount> enabled {};
    for (int kind = 0; kind < kHistKindCount; ++kind)
        enabled[size_t(kind)] = kind == 15 ? gTask.Nodes.Count > 0 : CountHistItems(kind) > 0;
    enabled[1] = enabled[1] && gTask.Components.Count > 1;
    return enabled;
}

void ClampHistRequestDates(HistSetupRequest& request)
{
    if (gHistDates.Dates.size() < 2)
        return;
    const double first = gHistDates.Dates.at(1);
    const double last = gHistDates.Dates.last();
    if (request.Since <= 0 || request.Since < first)
        request.Since = first;
    if (request.Till <= 0 || request.Till > last)
        request.Till = last;
}

HistStoreOutcome StoreSolutionForPeriod(const QString& periodStart, StatusPanels* form)
{
    bool ok = false;
    const double start = ParseDateTimeText(periodStart, ok);
    if (!ok || periodStart.trimmed().size() != 16) {
        ShowError(GetText(495) + QStringLiteral("\r\n") + GetText(494));
        return HistStoreOutcome::InvalidPeriod;
    }
    const QString startText = FormatDateTime16(start);
    const QString endText = FormatNextIntervalTime(startText);
    if (gTask.BalanceEnd.trimmed().isEmpty()) {
        gTask.BalanceEnd = endText;
        gTask.BalanceStart = startText;
    }
    bool found = false;
    const int stored = IsHistOpen() ? RetrieveHistoryValue(SqlCountPeriodRows(start), false, &found).toInt() : 0;
    CloseHistoryDb(false);
    const QString question = GetText(482) + QStringLiteral(": ") + FormatBalanceInterval(endText) +
                             QStringLiteral("\r\n\r\n") + GetText(1796) + QStringLiteral(": ") + GetHistoryDbName() +
                             QStringLiteral("\r\n") + GetText(stored > 0 ? 608 : 606);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) != MsgAnswer::Yes)
        return HistStoreOutcome::Declined;

    // The task's own period comes back however the store ends.
    struct PeriodEndBack {
        QString end = gTask.BalanceEnd;
        ~PeriodEndBack() { gTask.BalanceEnd = end; }
    } back;
    gTask.BalanceEnd = endText;
    if (!SaveTaskToHistory(form, false, stored > 0 ? StoredPeriod::Replace : StoredPeriod::Update)) {
        ShowError(GetText(405));
        return HistStoreOutcome::Failed;
    }
    return HistStoreOutcome::Stored;
}

bool ConfirmPeriodRemoval()
{
    return MsgBox(GetText(594) + QStringLiteral("\r\n") + GetText(598), MsgButtons::YesNo, MsgIcon::Question,
                  GetFormCaption(false, true) + QStringLiteral(" [") + GetText(1796) + QLatin1Char(']')) ==
           MsgAnswer::Yes;
}

namespace {

// One series per member of a group.
void BuildGroupSeries(int group)
{
    const GroupList& g = gTask.Groups;
    const int rows = group >= 1 && group <= g.Count ? GetGroupRowCount(g, group) : 0;
    for (int row = 1; row <= rows; ++row) {
        const QString kind = g.Members.At(group, row, kGroupKind).trimmed().toUpper();
        const int index = g.Members.At(group, row, kGroupIndex).trimmed().toInt();
        const bool second =
            kind == QLatin1String("C") || kind == QLatin1String("RE") || kind == QLatin1String("IMB");
        AddTrendSeries(kind, index, second ? g.Members.At(group, row, kGroupSubIndex).trimmed().toInt() : 0);
    }
}

// One series per entry of the list the kind takes its series from.
void FillHistTrendSeries(const HistSetupRequest& request, const HistTrendLists& lists)
{
    const int kind = request.QuantityKind;
    const bool fromSecond = request.SubItemIndex > 0 && kind != 15 && kind != 16;
    const QStringList& entries = fromSecond ? lists.subItems : lists.items;
    const QString chosenItem = lists.items.value(request.ItemIndex - 1);
    static const char* const kCodes[] = {"", "MF", "C", "HF", "T", "P", "X", "EPS", "V", "HTC", "Q", "QMIN",
                                         "",  "M",  "RE", "IMB", "IMB"};
    const QString code = kind >= 1 && kind <= 16 ? QLatin1String(kCodes[kind]) : QString();
    for (int i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        switch (kind) {
        case 1:
        case 3:
        case 13:
            AddTrendSeries(code, FindVariableIndex(QStringLiteral("S"), entry), 0);
            break;
        case 2:
            AddTrendSeries(code, FindVariableIndex(QStringLiteral("S"), chosenItem), i + 1);
            break;
        case 11:
            AddTrendSeries(code, FindResultCodeByText(entry), 0);
            break;
        case 14: {
            const int node = FindVariableIndex(QStringLiteral("N"), chosenItem);
            int reactor = 0;
            FindReactionNodeWithReactions(node, reactor);
            AddTrendSeries(code, node, gTask.Reactors.Reactions.At(reactor, i + 1));
            break;
        }
        case 15:
            AddTrendSeries(code, FindVariableIndex(QStringLiteral("N"), entry), request.SubItemIndex);
            break;
        case 16: {
            AddTrendSeries(code, i + 1, 0);
            TrendSeries& s = gTrendSeries.last();
            s.Name = entry;
            s.Description = GetText(51);
            s.Unit = gTask.Units.FlowRate;
            break;
        }
        default:
            AddTrendSeries(code, FindVariableIndex(code, entry), 0);
            break;
        }
    }
}

QString WithoutAccelerators(QString text)
{
    return text.remove(QLatin1Char('&'));
}

}  // namespace

bool StartHistTrend(HistSetupRequest& request, const HistTrendLists& lists)
{
    struct Reset {
        ~Reset() { ResetTrendRequest(); }
    } reset;
    ChooseTrendPeriod(request.Since, request.Till);
    ResetTrendRequest();
    gTrend.LastPeriodStart = PrevIntervalTime(std::floor(request.Till) + 1);
    gTrend.QminLimit = request.StatusLimit;
    gTrend.ChartLimit = GetTrendChartLimit();
    gTrend.AxisEnd = GetTrendDateRange(gTrendAxis.Period, gTrend.LastPeriodStart, 0).End;
    const int kind = request.QuantityKind;
    const bool group = kind == 12;
    if (group) {
        gTrend.Position = request.SubItemIndex > 0 ? request.SubItemIndex : std::max(request.ItemIndex, 1);
        gTrend.Title = ValueAt(gTask.Groups.Name, request.GroupIndex);
        BuildGroupSeries(request.GroupIndex);
    } else {
        const bool second = request.SubItemIndex > 0 && kind != 16;
        gTrend.Position = second ? request.SubItemIndex : std::max(request.ItemIndex, 1);
        const QString item = WithoutAccelerators(lists.itemCaption);
        if (kind == 2)
            gTrend.Title = WithoutAccelerators(lists.subItemCaption) + QLatin1Char('<') + item + QLatin1Char('>');
        else if (kind == 14)
            gTrend.Title = GetText(2019) + QLatin1Char('<') + item + QLatin1Char('>');
        else if (kind == 15)
            gTrend.Title = WithoutAccelerators(GetText(2080));
        else if (kind == 16)
            gTrend.Title = WithoutAccelerators(GetText(2231));
        else
            gTrend.Title = item;
        FillHistTrendSeries(request, lists);
    }
    gTrend.SeriesCount = int(gTrendSeries.size());
    if (gTrend.SeriesCount == 0 || gTrendSeries.first().Name.isEmpty()) {
        Beep();
        return false;
    }
    gTrend.Position = std::clamp(gTrend.Position, 1, gTrend.SeriesCount);
    messages().showModal(QStringLiteral("frmTrend"));
    if (group) {
        request.ItemIndex = int(lists.items.indexOf(ValueAt(gTask.Groups.Name, request.GroupIndex))) + 1;
        request.SubItemIndex = gTrend.Position;
    } else if (request.SubItemIndex > 0 && kind != 16) {
        request.SubItemIndex = gTrend.Position;
    } else {
        request.ItemIndex = gTrend.Position;
    }
    const double from = AddTrendPeriods(gTrendAxis.Period, gTrend.AxisEnd, -gTrendAxis.PointCount);
    request.Since = std::floor(from);
    request.Till = std::floor(AddTrendPeriods(gTrendAxis.Period, from, gTrendAxis.PointCount) - 1);
    gTrendAxis = TrendAxisTable {};
    return true;
}

}  // namespace voran
