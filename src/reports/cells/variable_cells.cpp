#include "reports/cells/variable_cells.h"

#include "core/config/config.h"
#include "core/folders/folders.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"
#include "taskfile/taskfile.h"

#include <algorithm>
#include <functional>

namespace voran {

namespace {

const QString kMeasured = QStringLiteral("MVAL");
const QString kReconciled = QStringLiteral("RVAL");

// How the history knows one variable: its kind code and item numbers, or
// the tag it carries.
struct HistoryVariable {
    QString Kind;
    int Item = 0;
    int SubItem = 0;
    QString Tag;  // set: the variable is read by its tag
    bool Found() const { return !Tag.isEmpty() || (Item > 0 && SubItem >= 0); }
};

// One value stored for the period that ends at t, or the newest before it.
bool StoredValueAt(const HistoryVariable& v, double t, const QString& column, HistValue& found)
{
    const QString time = FormatDateTime16(t);
    if (!v.Tag.isEmpty())
        return QueryHistoryTagValue(v.Tag, time, true, column, found);
    return QueryHistoryVariableValue(ParseKind(v.Kind.trimmed().toUpper()), v.Item, v.SubItem, time, true, column, found);
}

// The stored values of the code period: aggregates per day or hour, or for
// raw readings the value of each period end (the newest before it).
MaybeSeries ReadStoredSeries(const HistoryVariable& v, const CodePeriod& p, const QString& column)
{
    if (p.DayCount <= 0 || !v.Found() || !IsHistOpen())
        return std::nullopt;
    const double from = ReportDayNumber(p.FirstDay);
    const double to = from + p.DayCount;
    Series series;
    if (!p.Raw) {
        const SqlStatement sql = v.Tag.isEmpty()
            ? SqlAggregateVariableValues(ParseKind(v.Kind.trimmed().toUpper()), v.Item, v.SubItem, from, to, p.Method, column, p.Hourly)
            : SqlAggregateTagValues(v.Tag, from, to, p.Method, column, p.Hourly);
        const ColumnTable rows = RetrieveHistoryColumnValues(sql, false);
        if (rows.size() >= 3)
            for (qsizetype r = 0; r < rows[0].size(); ++r)
                series.push_back({ QDate::fromString(rows[0][r].left(10), QStringLiteral("yyyy-MM-dd")),
                    rows[1][r].trimmed(), rows[2][r] });
    } else {
        const int steps = p.Hourly ? 24 * p.DayCount : p.DayCount;
        for (int i = 1; i <= steps; ++i) {
            const double t = p.Hourly ? from + i / 24.0 : from + i;
            HistValue found;
            series.push_back({});
            if (!StoredValueAt(v, t, column, found) || found.Value.trimmed().isEmpty())
                continue;
            // The point of the period before t.
            const int k = p.Hourly ? i - 1 : 24 * (i - 1);
            series.back() = {p.FirstDay.addDays(k / 24), QString::number(p.Hourly ? k % 24 : 0), found.Value};
        }
    }
    const bool any = std::any_of(series.begin(), series.end(), [](const SeriesPoint& s) { return s.Day.isValid(); });
    if (!any)
        return std::nullopt;
    if (p.Sum) {
        // Rates summed over days become amounts per day, in the unit stored
        // with the last value.
        HistValue last;
        if (StoredValueAt(v, to, column, last)) {
            const QString kind = v.Tag.isEmpty() ? v.Kind : last.Type.trimmed().toUpper();
            if (ParseKind(kind) == Kind::MF || ParseKind(kind) == Kind::HF || ParseKind(kind) == Kind::Q) {
                MaybeSeries converted = std::move(series);
                ConvertSumToDailyAmount(last.Unit, converted);
                return converted;
            }
        }
    }
    return series;
}

bool IsReactionKind(const QString& kind)
{
    return ParseKind(kind) == Kind::N || ParseKind(kind) == Kind::NR || ParseKind(kind) == Kind::RE;
}

// The history's name of a variable of the loaded task. A concentration is
// kept as kind C with the stream and the component, a reaction extent as RE
// with the node and the reaction; a name that the task does not hold finds
// nothing.
HistoryVariable ResolveVariable(const QString& kind, const QString& name, const QString& component, QString& column)
{
    HistoryVariable v;
    if (IsReactionKind(kind)) {
        v.Kind = KindCode(Kind::RE);
        v.Item = FindVariableIndex(Kind::N, name);
        v.SubItem = component.isEmpty() ? -1 : FindVariableIndex(Kind::R, component);
        column = kReconciled;
    } else {
        v.Kind = kind;
        v.Item = FindVariableIndex(ParseKind(kind), name);
        if (!component.isEmpty()) {
            v.Kind = QStringLiteral("C");
            v.SubItem = FindVariableIndex(Kind::C, name, component);
        }
    }
    if (v.SubItem == 0 && (ParseKind(v.Kind) == Kind::C || ParseKind(v.Kind) == Kind::RE))
        v.SubItem = -1;  // a component or reaction that is not there
    return v;
}

// The part of a pair for one side: the side's own when the text is a pair,
// else the text itself for both.
QString SideOf(const ConditionPair& pair, bool second)
{
    if (pair.First.isEmpty())
        return pair.Text.trimmed();
    return second ? pair.Second : pair.First;
}

// The slots of a single series, or of the two series of a pair combined;
// `read` gives the series of the first (false) or the second side (true).
Slots PairSlots(const ConditionPair& pair, const CodePeriod& p, const std::function<MaybeSeries(bool)>& read)
{
    const MaybeSeries series
        = pair.First.isEmpty() ? read(false) : CombineSeries(read(false), read(true), pair.Operator, pair.Number);
    return SeriesToSlots(p.FirstDay, p.DayCount, p.Hourly, series);
}

Slots ReadHistoryForVariable(const ReportCodeCell& cell, const CodePeriod& p, QString column)
{
    const ConditionPair names = SplitConditionPair(cell.Item);
    const ConditionPair kinds = SplitConditionPair(cell.Qualifier);
    const ConditionPair components = SplitConditionPair(cell.Component);
    auto read = [&](bool second) {
        QString sideColumn = column;
        const HistoryVariable v
            = ResolveVariable(SideOf(kinds, second), SideOf(names, second), SideOf(components, second), sideColumn);
        return ReadStoredSeries(v, p, sideColumn);
    };
    return PairSlots(names, p, read);
}

Slots ReadHistoryForTag(const QString& tagText, const CodePeriod& p, const QString& column)
{
    const ConditionPair tags = SplitConditionPair(tagText);
    auto read = [&](bool second) {
        HistoryVariable v;
        v.Tag = SideOf(tags, second);
        return ReadStoredSeries(v, p, column);
    };
    return PairSlots(tags, p, read);
}

bool OpenCellTask()
{
    if (const auto& open = variableCellServices().OpenTask)
        return open();
    return OpenTask();
}

QString TaskKey(QString folder, const QString& name)
{
    folder.replace(u'\\', u'/');
    return (folder + name).toCaseFolded();
}

// Which task the R cells read, switched as the cells name other tasks.
class CellTaskSwitch {
public:
    CellTaskSwitch()
        : userKey_(TaskKey(gTaskFile.Folder, gTaskFile.Name))
    {
    }

    // Makes the cell's task the loaded one; false when it cannot be opened.
    bool Use(const ReportCodeCell& cell)
    {
        QString name = cell.Name.trimmed();
        int variant = 0;
        SplitVariantSuffix(name, variant);
        const QString key = TaskKey(cell.Location, name);
        if (key == loadedKey_)
            return loadedOk_;
        loadedKey_ = key;
        user_.Restore();
        if (key == userKey_) {
            loadedOk_ = true;
            return true;
        }
        gTaskFile.Folder = cell.Location;
        gTaskFile.Name = name;
        loadedOk_ = OpenCellTask();
        if (!loadedOk_) {
            user_.Restore();
            if (!gAppState.unattended() && !gAppState.UnattendedReport)
                Beep();
        }
        return loadedOk_;
    }

private:
    UserTaskRestore user_;
    QString userKey_;
    QString loadedKey_;
    bool loadedOk_ = false;
};

QString ColumnOfCode(const QString& cellCode)
{
    const QString code = cellCode.trimmed().toUpper();
    return code.endsWith(u'V') || code.endsWith(QStringLiteral("V24")) ? kReconciled : kMeasured;
}

}  // namespace

VariableCellServices& variableCellServices()
{
    static VariableCellServices services;
    return services;
}

Slots ReadVariableCellValues(const ReportCodeCell& cell, const QString& column, const ReportCellRun& run)
{
    const QString valueColumn = column.isEmpty() ? ColumnOfCode(cell.Code) : column;
    const CodePeriod period = GetCodePeriod(cell, run.Period);
    ShowCellReading(run, cell.Item, period.FirstDay, period.DayCount);
    const Slots slotList = cell.Qualifier.isEmpty() && cell.Component.isEmpty()
        ? ReadHistoryForTag(cell.Item, period, valueColumn)
        : ReadHistoryForVariable(cell, period, valueColumn);
    ShowCellReading(run, QString(), period.FirstDay, 0);
    return ReduceHourlySlots(cell, cell.Item, period.DayCount, period.Hourly, slotList, run.UserId);
}

QString ReadVariableCellUnit(const ReportCodeCell& cell, const ReportCellRun& run)
{
    QString column = ColumnOfCode(cell.Code);
    HistoryVariable v;
    if (cell.Qualifier.isEmpty() && cell.Component.isEmpty())
        v.Tag = cell.Item.trimmed();
    else
        v = ResolveVariable(cell.Qualifier.trimmed(), cell.Item.trimmed(), cell.Component.trimmed(), column);
    const CodePeriod p = GetCodePeriod(cell, run.Period);
    HistValue found;
    if (!v.Found() || !IsHistOpen() || !StoredValueAt(v, ReportDayNumber(p.FirstDay) + p.DayCount, column, found))
        return QString();
    return found.Unit.trimmed();
}

void EvaluateVariableCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run)
{
    if (gVariableCount == 0 || !gHasVariableCells)
        return;
    const CellEvaluationStatus status(run);
    CellTaskSwitch tasks;
    for (ReportCodeCell& cell : cells) {
        if (cell.Kind != u'R')
            continue;
        // A tag written one field late ("#R:RSO::::TANK#": no kind, no name)
        // names the tag all the same.
        if (cell.Item.trimmed().isEmpty() && cell.Qualifier.trimmed().isEmpty()) {
            cell.Item = cell.Component;
            cell.Component.clear();
        }
        if (!cell.Item.trimmed().isEmpty()) {
            Slots slotList;
            if (tasks.Use(cell)) {
                // Water and steam: a property computed from two stored inputs.
                if (!cell.Qualifier.contains(QStringLiteral("H2O"), Qt::CaseInsensitive))
                    slotList = ReadVariableCellValues(cell, QString(), run);
                else if (const int model = WaterPropertyModel(cell))
                    slotList = EvaluateWaterPropertyCell(cell, model, run);
            }
            if (slotList.empty())
                slotList.push_back(QVariant());
            WriteCellValues(cell, slotList, run.Period, run.UserId);
        }
        cell.Kind = u' ';
    }
}

}  // namespace voran
