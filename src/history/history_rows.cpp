#include "history/history_rows.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/node_imbalance.h"
#include "solver/solver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace voran {

namespace {

constexpr double kQminCap = 999;

// A number that is Null.
const QVariant& NullNumber()
{
    static const QVariant null {QMetaType::fromType<double>()};
    return null;
}

// The fields of a row are set over what the row held: an equal text stays
// (null and empty texts are told apart), a number replaces the one in place.
void PutText(QString& field, const QString& text)
{
    if (field.isNull() != text.isNull() || field != text)
        field = text;
}

void PutNull(QVariant& field)
{
    if (!field.isNull() || field.typeId() != QMetaType::Double)
        field = NullNumber();
}

void PutNumber(QVariant& field, double x)
{
    if (!field.isNull() && field.typeId() == QMetaType::Double)
        *static_cast<double*>(field.data()) = x;
    else
        field = x;
}

// A stored number: Null for the missing-value marker and for what is no number.
void PutStored(QVariant& field, double x)
{
    if (!std::isfinite(x) || IsMissingValue(x))
        PutNull(field);
    else
        PutNumber(field, x);
}

bool IsCompanionName(const QString& name)
{
    return name.contains(QLatin1String(kStockCompanionMarker), Qt::CaseInsensitive);
}

// The tag of a measurement definition; old definitions without a unit
// bracket count too.
QString TagOf(const QString& definition)
{
    return ParseMeasurementSpec(definition, QString(), UnitBracket::Optional).Tag.trimmed();
}

thread_local FixedHistoryTexts* tFixedTexts = nullptr;

// The tag of a stream's flow definition.
QString FlowTagOf(int stream)
{
    const QString& definition = RefAt(gTask.Streams.Source, stream);
    return tFixedTexts ? tFixedTexts->FlowTag(stream, definition) : TagOf(definition);
}

// The tag of a concentration definition of stream `master`.
QString ConcentrationTagOf(int master, int component)
{
    const QString& definition = gTask.Components.ConcSource.RefAt(master, component);
    return tFixedTexts ? tFixedTexts->ConcentrationTag(master, component, definition) : TagOf(definition);
}

// The type letter stored: the first letter of the item's type ("MC" after a
// run is "M"). Mostly the row holds that letter already.
void PutTypeLetter(QString& field, const QString& type)
{
    const QString::const_iterator first =
        std::find_if(type.begin(), type.end(), [](QChar c) { return !c.isSpace(); });
    if (first != type.end() && first->unicode() < 128 && field.size() == 1 &&
        field.at(0).unicode() == std::toupper(first->unicode()))
        return;
    field = type.trimmed().left(1).toUpper();
}

// A reconciled value that the last run left undetermined ("NN"). Rows of
// measured values only store no result, so the solved record, which may not
// hold the task's items yet, is not asked for them.
bool IsUndetermined(bool measuredOnly, const QString& kind, double reconciled, int index, int component)
{
    return !measuredOnly &&
           IsMissingValue(GetResultValueForExport(QStringLiteral("C"), kind, reconciled, index, component)) &&
           !IsMissingValue(reconciled);
}

// The texts and numbers that name a row; its type and its three numbers are
// set by the caller.
void PutNames(HistValueRow& row, const QString& kind, int item, const QString& itemName, int subItem,
              const QString& subItemName, const QString& unit, const QString& tag)
{
    PutText(row.Kind, kind);
    row.Item = item;
    PutText(row.ItemName, itemName);
    row.SubItem = subItem;
    PutText(row.SubItemName, subItemName);
    PutText(row.Unit, unit);
    PutText(row.Tag, tag);
}

// A result row without a measurement (HTC, Q, RE, QMIN).
void AddResultRow(HistRowFiller& rows, const QString& kind, int item, const QString& itemName, int subItem,
                  const QString& subItemName, const QString& unit, double value)
{
    HistValueRow& row = rows.Next();
    PutNames(row, kind, item, itemName, subItem, subItemName, unit, QString());
    PutText(row.Type, QStringLiteral("N"));
    PutNull(row.Measured);
    PutStored(row.Reconciled, value);
    PutNull(row.Error);
}

QString UnitOfListKind(const QString& kind)
{
    // An auxiliary variable is stored without a unit.
    return kind == QLatin1String("V") ? QString() : GetKindUnit(ParseQuantityCode(kind));
}

// 100 % in the task's concentration unit.
double WholeInConcentrationUnit()
{
    const double factor = concentrationFractionFactor(gTask.Units.Concentration);
    return factor > 0 ? 1.0 / factor : 100.0;
}

void SaveExchangerRows(HistRowFiller& rows, const QString& energyFlowUnit)
{
    const ExchangerList& e = gTask.Exchangers;
    for (int x = 1; x <= e.Count; ++x)
        AddResultRow(rows, KindCode(Kind::HTC), x, ValueAt(e.Id, x), 0, QString(), GetDefaultHtcUnit(),
                     ValueAt(e.Htc, x));
    for (int x = 1; x <= e.Count; ++x)
        AddResultRow(rows, QStringLiteral("Q"), x, ValueAt(e.Id, x), 0, QString(), energyFlowUnit,
                     ValueAt(e.HeatDuty, x));
}

void SaveReactionRows(HistRowFiller& rows)
{
    const TaskModel& t = gTask;
    const ReactorList& r = t.Reactors;
    for (int reactor = 1; reactor <= r.Count; ++reactor) {
        if (ValueAt(r.InvariantBalance, reactor) == 1)
            continue;
        const int node = ValueAt(r.Node, reactor);
        for (int k = 1; k <= ValueAt(r.ReactionCount, reactor); ++k) {
            const int reaction = r.Reactions.At(reactor, k);
            AddResultRow(rows, KindCode(Kind::RE), node, ValueAt(t.Nodes.Id, node), reaction,
                         ValueAt(t.Reactions.Name, reaction), t.Units.FlowRate, r.Extent.At(reactor, k));
        }
    }
}

void SaveRunStatistics(HistRowFiller& rows)
{
    const QString unit = GetKindUnit(QuantityCode::QMIN);
    for (int n = 1; n <= GetResultCodeCount(); ++n) {
        int position = 0;
        const QString code = GetResultCode(n, position);
        double value = GetRunStatistic(n);
        if (n == 1)
            value = std::min(value, kQminCap);
        AddResultRow(rows, KindCode(Kind::QMIN), n, code, 0, QString(), unit, value);
    }
}

// The imbalances of every node with a stream that is not an energy stream:
// the absolute one always (its reconciled value Null when the run may not be
// stored), the relative one only when it may.
void SaveNodeImbalances(HistRowFiller& rows, bool notStorable)
{
    const TaskModel& t = gTask;
    for (int node = 1; node <= t.Nodes.Count; ++node) {
        int stream = 0;
        if (FirstNonHeatStreamOfNode(node, stream) <= 0 || stream <= 0)
            continue;
        NodeImbalance measured;
        if (!NodeImbalanceForHistory(node, true, measured))
            continue;
        NodeImbalance reconciled;
        const bool withReconciled = !notStorable && NodeImbalanceForHistory(node, false, reconciled);
        const QString name = ValueAt(t.Nodes.Id, node);
        const auto put = [&](int form, const QString& unit, double measuredValue, double reconciledValue) {
            HistValueRow& row = rows.Next();
            PutNames(row, KindCode(Kind::IMB), node, name, form, QString(), unit, QString());
            PutText(row.Type, QStringLiteral("M"));
            PutStored(row.Measured, measuredValue);
            if (withReconciled)
                PutStored(row.Reconciled, reconciledValue);
            else
                PutNull(row.Reconciled);
            PutNull(row.Error);
        };
        put(1, t.Units.FlowRate, measured.absolute, reconciled.absolute);
        if (!notStorable)
            put(2, QStringLiteral("%"), measured.relative, reconciled.relative);
    }
}

}  // namespace

bool IsRunNotStorable()
{
    const double qmin = GetQmin();
    return qmin > kQminCap || (gSolver.STATUSMAX > 0 && std::min(qmin, kQminCap) >= gSolver.STATUSMAX);
}

void SetHistResultValues(bool measuredOnly, double reconciled, double error, QVariant& storedReconciled,
                         QVariant& storedError, bool undetermined)
{
    if (measuredOnly || IsRunNotStorable()) {
        PutNull(storedReconciled);
        PutNull(storedError);
    } else if (IsNearZero(error + 1) || undetermined) {
        PutNull(storedReconciled);
        PutNumber(storedError, -1.0);
    } else {
        PutStored(storedReconciled, reconciled);
        PutStored(storedError, error);
    }
}

void SaveHistStreamFlow(HistRowFiller& rows, bool measuredOnly, int stream, const QString& energyFlowUnit)
{
    const TaskModel& t = gTask;
    const VariableList& s = t.Streams;
    const QString& name = RefAt(s.Name, stream);
    const bool energy = ValueAt(t.Energy, stream) == 1;
    const bool stock = !energy && ValueAt(t.Stock, stream) == 1;
    if (stock && IsCompanionName(name))
        return;
    const QString tag = FlowTagOf(stream);
    if (measuredOnly && tag.isEmpty())
        return;
    const QString kind = energy ? KindCode(Kind::HF) : stock ? QStringLiteral("M") : KindCode(Kind::MF);
    const QString unit = energy        ? energyFlowUnit
                         : tFixedTexts ? tFixedTexts->FlowUnit(stream)
                                       : GetVariableUnit(Kind::S, stream);
    HistValueRow& row = rows.Next();
    PutNames(row, kind, stream, name, 0, QString(), unit, tag);
    PutTypeLetter(row.Type, ValueAt(s.Type, stream));
    PutStored(row.Measured, ValueAt(s.MeasuredValue, stream));
    const double reconciled = ValueAt(s.CalculatedValue, stream);
    SetHistResultValues(measuredOnly, reconciled, ValueAt(s.CalculatedError, stream), row.Reconciled, row.Error,
                        IsUndetermined(measuredOnly, kind, reconciled, stream, 0));
}

void SaveHistConcentration(HistRowFiller& rows, bool measuredOnly, int stream, int component)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    const QString& name = RefAt(t.Streams.Name, stream);
    int master = ValueAt(t.Master, stream);
    if (master <= 0)
        master = stream;
    if (ValueAt(t.Energy, master) == 1 || (ValueAt(t.Stock, stream) == 1 && IsCompanionName(name)))
        return;
    const QString tag = ConcentrationTagOf(master, component);
    if (measuredOnly && tag.isEmpty())
        return;
    const QString& componentName = RefAt(c.Name, component);
    HistValueRow& row = rows.Next();
    PutNames(row, QStringLiteral("C"), stream, name, component, componentName, t.Units.Concentration, tag);
    if (c.Count == 1) {
        // A single component is the whole stream: fixed at 100 %.
        PutText(row.Type, QStringLiteral("F"));
        const double whole = WholeInConcentrationUnit();
        PutNumber(row.Measured, whole);
        if (!measuredOnly && !IsRunNotStorable()) {
            PutNumber(row.Reconciled, whole);
            PutNumber(row.Error, 0.0);
        } else {
            PutNull(row.Reconciled);
            PutNull(row.Error);
        }
        return;
    }
    PutTypeLetter(row.Type, c.ConcType.At(master, component));
    PutStored(row.Measured, c.ConcMeasured.At(master, component));
    const double reconciled = c.ConcCalculated.At(master, component);
    SetHistResultValues(measuredOnly, reconciled, c.ConcCalculatedError.At(master, component), row.Reconciled,
                        row.Error, IsUndetermined(measuredOnly, QStringLiteral("C"), reconciled, master, component));
}

void SaveHistListVariable(HistRowFiller& rows, bool measuredOnly, Kind kind, int index)
{
    const VariableList* list = VariableListOfKind(gTask, kind);
    if (!list)
        return;
    const QString& code = KindCode(kind);
    const QString name = ValueAt(list->Name, index);
    // Roughness and auxiliary variables are never companions.
    const bool alwaysStored = kind == Kind::EPS || kind == Kind::V;
    if (!alwaysStored && IsCompanionName(name))
        return;
    const QString tag = TagOf(ValueAt(list->Source, index));
    if (measuredOnly && tag.isEmpty())
        return;
    HistValueRow& row = rows.Next();
    PutNames(row, code, index, name, 0, QString(), UnitOfListKind(code), tag);
    PutTypeLetter(row.Type, ValueAt(list->Type, index));
    const double reconciled = ValueAt(list->CalculatedValue, index);
    double measured = ValueAt(list->MeasuredValue, index);
    // A fixed auxiliary that a post-processing function defines holds its
    // value as calculated.
    if (kind == Kind::V && row.Type == QLatin1String("F") && IsUdfDefinedAuxiliary(index))
        measured = reconciled;
    PutStored(row.Measured, measured);
    SetHistResultValues(measuredOnly, reconciled, ValueAt(list->CalculatedError, index), row.Reconciled, row.Error,
                        IsUndetermined(measuredOnly, code, reconciled, index, 0));
}

FixedHistoryTexts::FixedHistoryTexts() : outer_(std::exchange(tFixedTexts, this)) {}

FixedHistoryTexts::~FixedHistoryTexts()
{
    tFixedTexts = outer_;
}

const QString& FixedHistoryTexts::tagOf(std::vector<ReadTag>& tags, int slot, const QString& definition)
{
    const std::size_t i = static_cast<std::size_t>(std::max(slot, 0));
    if (i >= tags.size())
        tags.resize(i + 1);
    ReadTag& read = tags[i];
    // A definition held in place since it was read is that text.
    const bool same = read.read && IsSameTextInPlace(read.definition, definition);
    if (!same) {
        read.definition = definition;
        read.tag = TagOf(definition);
        read.read = true;
    }
    return read.tag;
}

const QString& FixedHistoryTexts::FlowTag(int stream, const QString& definition)
{
    return tagOf(flowTags_, stream, definition);
}

const QString& FixedHistoryTexts::ConcentrationTag(int master, int component, const QString& definition)
{
    const int components = std::max(gTask.Components.Count, component);
    return tagOf(concentrationTags_, master * (components + 1) + component, definition);
}

const QString& FixedHistoryTexts::FlowUnit(int stream)
{
    const std::size_t i = static_cast<std::size_t>(std::max(stream, 0));
    if (i >= flowUnits_.size())
        flowUnits_.resize(i + 1);
    if (!flowUnits_[i])
        flowUnits_[i] = GetVariableUnit(Kind::S, stream);
    return *flowUnits_[i];
}

HistRows CollectHistoryRows(bool measuredOnly)
{
    HistRows rows;
    CollectHistoryRows(measuredOnly, rows);
    return rows;
}

HistRowFiller::~HistRowFiller()
{
    if (filled_ < rows_.size())
        rows_.remove(filled_, rows_.size() - filled_);
}

HistValueRow& HistRowFiller::Next()
{
    if (filled_ == rows_.size())
        rows_.emplace_back();
    return rows_[filled_++];
}

void CollectHistoryRows(bool measuredOnly, HistRows& into)
{
    HistRowFiller rows(into);
    const TaskModel& t = gTask;
    if (!measuredOnly && t.Solved != -1)
        return;
    // About as many rows as the task has values to store, so that the list
    // is not moved again and again while it grows.
    into.reserve(qsizetype(t.Streams.Count) * (1 + t.Components.Count) + t.Temperatures.Count + t.Pressures.Count +
                 t.Wetnesses.Count + t.Roughnesses.Count + t.Auxiliaries.Count + 2 * t.Exchangers.Count +
                 GetResultCodeCount() + 2 * t.Nodes.Count);
    const QString energyFlowUnit = GetKindUnit(QuantityCode::HF);
    for (int s = 1; s <= t.Streams.Count; ++s)
        SaveHistStreamFlow(rows, measuredOnly, s, energyFlowUnit);
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (ValueAt(t.Energy, s) == 1)
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            SaveHistConcentration(rows, measuredOnly, s, c);
    }
    const struct {
        Kind kind;
        const VariableList* list;
    } lists[] = {{Kind::T, &t.Temperatures}, {Kind::P, &t.Pressures}, {Kind::X, &t.Wetnesses},
                 {Kind::EPS, &t.Roughnesses}, {Kind::V, &t.Auxiliaries}};
    for (const auto& l : lists) {
        for (int i = 1; i <= l.list->Count; ++i)
            SaveHistListVariable(rows, measuredOnly, l.kind, i);
    }
    if (measuredOnly)
        return;
    const bool notStorable = IsRunNotStorable();
    if (!notStorable) {
        SaveExchangerRows(rows, energyFlowUnit);
        SaveReactionRows(rows);
    }
    // The statistics tell also why a run's results were not stored.
    SaveRunStatistics(rows);
    SaveNodeImbalances(rows, notStorable);
}

}  // namespace voran
