#include "analysis/listing/result_warnings.h"

#include "analysis/listing/listing_services.h"
#include "analysis/listing/stream_rows.h"
#include "core/core.h"
#include "properties/properties.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString statusOf(const QString& type)
{
    return TrimBlanks(type).toUpper();
}

// The status NN in any case between blanks, read in place.
bool isStatusNN(const QString& type)
{
    const QStringView status = TrimBlanksView(type);
    const auto n = [](QChar c) { return c == u'N' || c == u'n'; };
    return status.size() == 2 && n(status[0]) && n(status[1]);
}

QString nodeName(int node)
{
    return ValueAt(gTask.Nodes.Id, node);
}

double flowLimit()
{
    double limit = 0;
    if (!TryParseNumber(gCfg.FLimit, limit))
        return 0;
    return limit;
}

// 0 for a flow whose magnitude is below the limit.
double zeroSmallFlow(double limit, double value)
{
    return limit > std::fabs(value) ? 0 : value;
}

// The stream's reconciled flow in display units; nullopt when the stream has no
// display factor (an energy flag other than 0 and 1).
std::optional<double> displayedFlow(int s, FlowBasisFactors& flows)
{
    const double factor = GetStreamFlowFactor(s, flows);
    if (factor == 0 || !std::isfinite(factor))
        return std::nullopt;
    return ValueAt(gTask.Streams.CalculatedValue, s) / factor;
}

bool hasNegativeFlow(int s, double limit, FlowBasisFactors& flows)
{
    if (ValueAt(gTask.Stock, s) != 0 || isStatusNN(ValueAt(gTask.Streams.Type, s)))
        return false;
    const std::optional<double> flow = displayedFlow(s, flows);
    return flow && IsNegative(zeroSmallFlow(limit, *flow));
}

// Streams 1..bound leave out the opening-stock companions appended by the run.
int companionBound()
{
    return gTask.Streams.Count - CountStockStreams(false);
}

double fractionOf(double concentration)
{
    if (gTask.InternalUnits != 0)
        return concentration;
    double factor = 0;
    return ConcentrationToFraction(gTask.Units.Concentration, concentration, factor);
}

// `bound` is companionBound(), which counts the task's stocks: a table's
// rows take it once.
bool streamChecksConcentrations(int s, int bound)
{
    const TaskModel& t = gTask;
    if (t.Components.Count <= 1 || s > bound || ValueAt(t.Master, s) != s || ValueAt(t.Energy, s) != 0)
        return false;
    if (ValueAt(t.Streams.Name, s).contains(QLatin1String(kStockCompanionMarker)))
        return false;
    const QString status = statusOf(ValueAt(t.Streams.Type, s));
    if (status == QLatin1String("F") && IsNearZero(ValueAt(t.Streams.CalculatedValue, s)))
        return false;
    return status != QLatin1String("NN");
}

bool concentrationOutOfRange(int s, int c)
{
    if (isStatusNN(gTask.Components.ConcType.At(s, c)))
        return false;
    const double x = fractionOf(gTask.Components.ConcCalculated.At(s, c));
    return IsNegative(x) || IsPositive(x - 1.0);
}

QString itemIndent(int item)
{
    return QString(PadTextField(QString::number(item), 2, false).size() + 2, QLatin1Char(' '));
}

QString describedStream(int s)
{
    const QString description = ValueAt(gTask.Streams.Description, s);
    if (!description.isEmpty())
        return description;
    return QLatin1Char('(') + GetText(50) + QLatin1Char(' ') + nodeName(ValueAt(gTask.FromNode, s))
        + QStringLiteral(" -> ") + GetText(50) + QLatin1Char(' ') + nodeName(ValueAt(gTask.ToNode, s))
        + QLatin1Char(')');
}

QString flowUnit(int s)
{
    if (ValueAt(gTask.Energy, s) != 0)
        return ToWattUnit(GetVariableUnitText(gTask.Units, Kind::HF, ValueAt(gTask.FlowBasis, s)));
    return GetVariableUnitText(gTask.Units, Kind::MF, ValueAt(gTask.FlowBasis, s));
}

double largestResidual()
{
    const EquationSystem& s = gSolver;
    const int first = s.ReducedEquationCount + s.Redundancy;
    double r = 0;
    if (s.EquationCount - first <= 0)
        return r;
    const std::vector<double>& reserve = s.Eliminated.reserveRhs;
    for (int pos = first; pos < s.EquationCount && pos < int(reserve.size()); ++pos)
        if (std::fabs(reserve[std::size_t(pos)]) > std::fabs(r))
            r = reserve[std::size_t(pos)];
    return r;
}

int countNotObservable()
{
    const TaskModel& t = gTask;
    int n = 0;
    const auto countList = [&n](const VariableList& list) {
        for (int i = 1; i <= list.Count; ++i)
            if (isStatusNN(ValueAt(list.Type, i)))
                ++n;
    };
    countList(t.Streams);
    countList(t.Temperatures);
    countList(t.Pressures);
    countList(t.Wetnesses);
    countList(t.Roughnesses);
    countList(t.Auxiliaries);
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (ValueAt(t.Master, s) == s && ValueAt(t.Energy, s) == 0 && t.Components.Count > 1)
            for (int c = 1; c <= t.Components.Count; ++c)
                if (isStatusNN(t.Components.ConcType.At(s, c)))
                    ++n;
    return n;
}

int countUnobservable()
{
    if (listingServices().countUnobservable) {
        const std::optional<int> n = listingServices().countUnobservable();
        return n ? *n : 0;
    }
    return countNotObservable();
}

class WarningItems {
public:
    WarningItems(ListingFile& file, QString& text) : file_(file), text_(text) {}

    int next() const { return items_ + 1; }
    int written() const { return items_; }

    void explained(const QString& title, const QString& explanation, bool colon = false)
    {
        const QString line = titleLine(title);
        file_.line(colon ? line + QLatin1Char(':') : line);
        const QString second = QStringLiteral("    ") + explanation;
        file_.line(second);
        file_.empty();
        text_ += line + kCrLf + second + kCrLf;
    }
    void listed(const QString& title)
    {
        const QString line = titleLine(title);
        file_.line(line + QLatin1Char(':'));
        file_.empty();
        text_ += line + kCrLf;
    }

private:
    QString titleLine(const QString& title)
    {
        ++items_;
        return PadTextField(QString::number(items_), 2, false) + QStringLiteral(". ") + title;
    }

    ListingFile& file_;
    QString& text_;
    int items_ = 0;
};

QString counted(int text, int n)
{
    return GetText(text) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
}

}  // namespace

double GetStreamFlowFactor(int stream)
{
    FlowBasisFactors flows(Kind::MF);
    return GetStreamFlowFactor(stream, flows);
}

double GetStreamFlowFactor(int stream, FlowBasisFactors& flows)
{
    if (ValueAt(gTask.Stock, stream) != 0)
        return gFactorMass;
    const int energy = ValueAt(gTask.Energy, stream);
    if (energy == 1)
        return gFactorHeatFlow;
    if (energy != 0)
        return 0;
    return flows.factor(stream);
}

void WriteNegativeFlowStreams(ListingFile& file, int item, int& count)
{
    count = 0;
    const double limit = flowLimit();
    const int a = std::max(5, LongestStreamName());
    int b = 10;
    // Each stream's flow is looked at once, for the width and for the lines.
    std::vector<char> negative(size_t(std::max(gTask.Streams.Count, 0)) + 1, 0);
    FlowBasisFactors flows(Kind::MF);
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        negative[size_t(s)] = hasNegativeFlow(s, limit, flows);
        if (negative[size_t(s)])
            b = std::max(b, int(describedStream(s).size()));
    }
    SortStreamsByName();
    const QString indent = itemIndent(item);
    for (int s : StreamNameOrder()) {
        if (s < 1 || s >= int(negative.size()) || !negative[size_t(s)])
            continue;
        QString field(a + b + 5, QLatin1Char(' '));
        field.replace(0, std::min(int(field.size()), int(ValueAt(gTask.Streams.Name, s).size())),
                      ValueAt(gTask.Streams.Name, s).left(field.size()));
        const QString description = describedStream(s).left(field.size() - a - 5);
        field.replace(a + 5, description.size(), description);
        if (file.isOpen())
            file.line(indent + field + FormatNumberField(*displayedFlow(s, flows), 9, 3) + QStringLiteral("  ")
                      + flowUnit(s));
        ++count;
    }
    if (file.isOpen())
        file.empty();
}

void WriteConcentrationsOutOfRange(ListingFile& file, int item, int& count)
{
    count = 0;
    const TaskModel& t = gTask;
    const int len = std::max(5, LongestStreamName());
    const auto ends = [&t](int s) {
        return QStringLiteral(" (") + nodeName(ValueAt(t.FromNode, s)) + QStringLiteral(" -> ")
            + nodeName(ValueAt(t.ToNode, s)) + QLatin1Char(')');
    };
    const int bound = companionBound();
    int c = 10;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (!streamChecksConcentrations(s, bound))
            continue;
        for (int k = 1; k <= t.Components.Count; ++k)
            if (concentrationOutOfRange(s, k))
                c = std::max(c, len + int(ends(s).size()));
    }
    const int d = std::max(10, LongestComponentName());
    const QString unit = GetKindUnit(QuantityCode::C, false) + GetBasisCaption(t.BalanceBasis);
    const QString indent = itemIndent(item);
    SortStreamsByName();
    for (int s : StreamNameOrder()) {
        if (!streamChecksConcentrations(s, bound))
            continue;
        for (int k = 1; k <= t.Components.Count; ++k) {
            if (!concentrationOutOfRange(s, k))
                continue;
            QString field(c + d + 7, QLatin1Char(' '));
            const QString streamText = PadTextField(ValueAt(t.Streams.Name, s), len, true) + ends(s);
            field.replace(0, std::min(field.size(), streamText.size()), streamText.left(field.size()));
            const QString component = ValueAt(t.Components.Name, k).left(field.size() - c - 6);
            field.replace(c + 6, component.size(), component);
            const double value = fractionOf(t.Components.ConcCalculated.At(s, k)) / gFactorConcentration;
            if (file.isOpen())
                file.line(indent + field + FormatNumberField(value, 9, 3) + QStringLiteral("  ") + unit);
            ++count;
        }
    }
    if (file.isOpen())
        file.empty();
}

void WriteWarningList(ListingFile& file, double largestResidual, int negativeFlows, int concentrations,
                      QString& text)
{
    text.clear();
    const EquationSystem& s = gSolver;
    file.empty();
    file.line(QStringLiteral(" ") + GetText(1118));
    file.empty();
    WarningItems items(file, text);
    if (s.SumSquares > s.QminCritical)
        items.explained(GetText(1119), GetText(1155));
    if (s.QEB < std::fabs(largestResidual))
        items.explained(GetText(1120), GetText(1121));
    if (s.ObservableCount < s.UnmeasuredCount) {
        const int n = countUnobservable();
        if (n > 0)
            items.explained(counted(1122, n), GetText(1123), true);
    }
    if (negativeFlows > 0) {
        const int item = items.next();
        items.listed(counted(189, negativeFlows));
        int n = 0;
        WriteNegativeFlowStreams(file, item, n);
    }
    if (concentrations > 0 && gTask.Components.Count > 1) {
        const int item = items.next();
        items.listed(counted(208, concentrations));
        int n = 0;
        WriteConcentrationsOutOfRange(file, item, n);
    }
    if (items.written() == 0)
        file.empty();
}

void WriteResultWarnings(ListingFile& file, QString& text)
{
    text.clear();
    const EquationSystem& s = gSolver;
    const double r = largestResidual();
    ListingFile none;
    int negativeFlows = 0;
    WriteNegativeFlowStreams(none, 0, negativeFlows);
    int concentrations = 0;
    if (gTask.Components.Count > 1)
        WriteConcentrationsOutOfRange(none, 0, concentrations);
    if (s.QEB < std::fabs(r) || s.UnmeasuredCount != s.ObservableCount || s.SumSquares > s.QminCritical
        || negativeFlows > 0 || concentrations > 0)
        WriteWarningList(file, r, negativeFlows, concentrations, text);
}

}  // namespace voran
