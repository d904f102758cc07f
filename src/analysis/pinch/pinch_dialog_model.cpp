#include "analysis/pinch/pinch_dialog_model.h"

#include "analysis/pinch/pinch_workbook.h"

#include "core/messages/messages.h"
#include "core/util/util.h"

namespace voran {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString smallestText(double x) { return FormatPattern(x, QStringLiteral("0.0")); }
QString sumText(double x) { return FormatPattern(x, QStringLiteral("#,###0")); }

}  // namespace

std::function<void(const pinch::PinchResult&)>& PinchWorkbookService()
{
    static std::function<void(const pinch::PinchResult&)> service;
    return service;
}

void DeliverPinchResults(const pinch::PinchResult& result)
{
    if (PinchWorkbookService())
        PinchWorkbookService()(result);
    else
        WritePinchWorkbook(result);
}

void PinchDialogModel::Load() { Load(BuildExchangerStreamTable(), BuildHeatNodeStreamTable()); }

void PinchDialogModel::Load(std::vector<pinch::StreamRow> exchangers, std::vector<pinch::StreamRow> nodes)
{
    exchangers_ = std::move(exchangers);
    nodes_ = std::move(nodes);
    state_ = PinchDialogState {};
    state_.exchangersEnabled = !exchangers_.empty();
    state_.nodesEnabled = !nodes_.empty();
    const double eps = ZeroTolerance();
    if (state_.exchangersEnabled) {
        const pinch::NetworkFigures f = pinch::networkFigures(exchangers_, eps);
        if (f.complete) {
            state_.exchangersChecked = true;
            state_.minDtExchangers = smallestText(f.smallestDifference);
            state_.sumQExchangers = sumText(f.sumQ);
        }
    }
    if (state_.nodesEnabled) {
        const pinch::NetworkFigures f = pinch::networkFigures(nodes_, eps);
        const double sum = IsNearZero(f.sumQ, eps) ? 0.0 : f.sumQ;
        if (f.complete) {
            state_.nodesChecked = true;
            state_.minDtNodes = smallestText(f.smallestDifference);
        } else if (sum >= 0) {
            state_.nodesEnabled = false;
        }
        if (f.complete || sum >= 0)
            state_.sumQNodes = sumText(f.sumQ);
    }
    state_.startEnabled = state_.exchangersEnabled || state_.nodesEnabled;
}

QString PinchDialogModel::nothingToChooseText()
{
    QString text = GetText(752) + QStringLiteral("/") + GetText(682) + QStringLiteral(":") + kLineBreak + GetText(1174);
    text.remove(QLatin1Char('&'));
    return text;
}

std::optional<double> PinchDialogModel::approachTemperature(const QString& text)
{
    const QString trimmed = text.trimmed();
    double value = 0;
    if (trimmed.isEmpty() || !TryParseNumber(trimmed, value))
        return std::nullopt;
    if (value <= 0 || IsNearZero(value, ZeroTolerance()))
        return std::nullopt;
    return value;
}

std::optional<pinch::PinchResult> PinchDialogModel::start(bool exchangers, bool nodes, const QString& dTminText,
                                                          PinchResultWriter& writer) const
{
    if (!exchangers && !nodes)
        return std::nullopt;
    std::optional<double> dTmin = approachTemperature(dTminText);
    if (!dTmin)
        return std::nullopt;
    std::vector<pinch::StreamRow> table;
    if (exchangers)
        table = exchangers_;
    if (nodes)
        table.insert(table.end(), nodes_.begin(), nodes_.end());
    return PinchAnalysis(*dTmin, table, writer);
}

QString PinchDialogModel::resultMessage(const pinch::PinchResult& result)
{
    if (result.status == pinch::PinchStatus::NeedsHotAndCold)
        return GetText(9680);
    if (result.status == pinch::PinchStatus::Ok && !result.leftOut.empty()) {
        QStringList names;
        for (const std::string& unit : result.leftOut)
            names.append(QString::fromStdString(unit));
        return GetText(9681) + kLineBreak + names.join(QStringLiteral(", "));
    }
    return {};
}

}  // namespace voran
