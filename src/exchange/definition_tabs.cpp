#include "exchange/definition_tabs.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/listing_scope.h"
#include "exchange/variable_listings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace voran {

namespace {

// The maximum error of a typed cell: the size of its number, negative for a
// percentage; 0 for an empty cell, nullopt for a text that is no tolerance.
std::optional<double> cellMaxError(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    const std::optional<TypedTolerance> typed = TryParseTolerance(t);
    if (!typed)
        return std::nullopt;
    return typed->relative ? -std::abs(typed->number) : std::abs(typed->number);
}

}  // namespace

bool IsVariableListKind(Kind kind)
{
    // The stream list and the kinds T to V of the measured variables.
    return kind == Kind::S || (kind >= Kind::T && kind <= Kind::V);
}

DefinitionTabs::DefinitionTabs(DefinitionTabPlan plan) : plan_(std::move(plan)) {}

// ---- Tabs ----------------------------------------------------------------------

void DefinitionTabs::LoadTabs(int mode, int item)
{
    mode_ = std::clamp(mode, 0, 3);
    item_ = mode_ == kScopeTask ? 0 : item;
    tabs_.clear();
    if (mode_ == kScopeTask) {
        const Kind first = ParseKind(plan_.firstKind());
        if (first != Kind::None)
            tabs_.append(first);
        for (const Kind kind : std::as_const(plan_.taskKinds))
            if (kind != first && kindHasItems(kind))
                tabs_.append(kind);
        if (plan_.lastTaskKind != Kind::None)
            tabs_.append(plan_.lastTaskKind);
        return;
    }
    tabs_.append(Kind::S);
    const QList<Kind>& further = mode_ == kScopeStream ? plan_.streamKinds
                                 : mode_ == kScopeNode ? plan_.nodeKinds
                                                       : plan_.exchangerKinds;
    for (const Kind kind : further) {
        QStringList names;
        if (mode_ == kScopeStream)
            names = ListStreamVariables(item_, kind, false);
        else if (mode_ == kScopeNode)
            names = ListNodeVariables(item_, kind, false);
        else
            names = ListExchangerVariables(item_, kind, false);
        if (names.size() > 1)
            tabs_.append(kind);
    }
}

bool DefinitionTabs::kindHasItems(Kind kind) const
{
    const TaskModel& t = gTask;
    if (kind == Kind::QMIN)
        return true;
    if (IsVariableListKind(kind))
        return GetVariableCount(kind) > 0;
    if (kind == Kind::RE)
        return t.Reactions.Count > 0 && t.Reactors.Count > 0 && t.Nodes.Count > 0;
    if (kind == Kind::Q || kind == Kind::HTC)
        return t.Exchangers.Count > 0;
    if (kind == Kind::IMB)
        return t.Nodes.Count > 0;
    return false;
}

QString DefinitionTabs::TabCaption(int tab) const
{
    const Kind kind = tabs_.value(tab);
    const QString caption = u'&' + QString::number(tab + 1) + QStringLiteral(": ");
    if (kind == Kind::S) {
        QStringList present;
        for (const Kind q : {Kind::MF, Kind::M, Kind::HF})
            if (HasStreamsOf(q))
                present.append(KindCode(q));
        return caption + present.join(u',');
    }
    const QString& code = KindCode(kind);
    if (kind == Kind::QMIN) {
        const QString unit = GetKindUnit(QuantityCode::QMIN);
        return caption + GetText(555) + (unit.isEmpty() ? QString() : u' ' + unit);
    }
    if (kind == Kind::IMB)
        return caption + code;
    return caption + code + GetKindUnit(QuantityCodeOf(kind), true);
}

QString DefinitionTabs::TabToolTip(int tab) const
{
    return GetKindCaption(tabs_.value(tab), plan_.alternativeToolTips);
}

int DefinitionTabs::InitialTab(const QString& requested) const
{
    const Kind kind = ParseKind(requested.trimmed().toUpper());
    const int tab = int(tabs_.indexOf(kind));
    if (tab < 0)
        return 0;
    return kindHasItems(kind) ? tab : 0;
}

bool DefinitionTabs::HasTooFewItems()
{
    const TaskModel& t = gTask;
    return t.Streams.Count + t.Components.Count + t.Temperatures.Count + t.Pressures.Count + t.Wetnesses.Count +
               t.Roughnesses.Count + t.Auxiliaries.Count <=
           1;
}

// ---- Streams ---------------------------------------------------------------------

bool DefinitionTabs::HasStreamsOf(Kind quantity)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const bool energy = ValueAt(t.Energy, s) == 1;
        const bool stock = ValueAt(t.Stock, s) == 1;
        if ((quantity == Kind::HF && energy) || (quantity == Kind::M && stock && !energy) ||
            (quantity == Kind::MF && !energy && !stock))
            return true;
    }
    return false;
}

bool DefinitionTabs::HasConcentrationGrid()
{
    return gTask.Components.Count > 1 && (HasStreamsOf(Kind::MF) || HasStreamsOf(Kind::M));
}

bool DefinitionTabs::IsEnergyStream(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

bool DefinitionTabs::IsOwnMaster(int stream)
{
    return stream >= 1 && ValueAt(gTask.Master, stream) == stream;
}

// ---- Grids -------------------------------------------------------------------------

QString DefinitionTabs::NameCaption(Kind kind)
{
    static const std::pair<Kind, int> kFirst[] = {{Kind::S, 132},   {Kind::T, 134},   {Kind::P, 135},  {Kind::X, 136},
                                                  {Kind::EPS, 191}, {Kind::V, 223},   {Kind::RE, 2022}, {Kind::IMB, 50},
                                                  {Kind::Q, 542},   {Kind::HTC, 542}, {Kind::QMIN, 555}};
    for (const auto& [code, text] : kFirst)
        if (kind == code)
            return GetText(text);
    return QString();
}

QString DefinitionTabs::SharedColumnCaption(int column)
{
    static const int kColumns[] = {0, 121, 1626, 1303, 0, 1634, 721};
    return column >= 1 && column <= DefCol::Unit && kColumns[column] != 0 ? GetText(kColumns[column]) : QString();
}

void DefinitionTabs::FillRates(Kind kind, StringTable& table) const
{
    const ScopeOfListing scope(mode_);
    const TaskModel& t = gTask;
    if (kind == Kind::QMIN) {
        ListQminGridRow(plan_.import, table);
        return;
    }
    QStringList names;
    if (const VariableList* list = IsVariableListKind(kind) ? GetUserVariableList(kind) : nullptr)
        names = ListNamesFromOne(list->Name, list->Count);
    else if (kind == Kind::RE || kind == Kind::IMB)
        names = ListNamesFromOne(t.Nodes.Id, t.Nodes.Count);
    else if (kind == Kind::Q || kind == Kind::HTC)
        names = ListNamesFromOne(t.Exchangers.Id, t.Exchangers.Count);
    BuildVariableGridRows(plan_.import, kind, item_, names, table);
}

int DefinitionTabs::RowItem(Kind kind, const StringTable& table, int row)
{
    const QString name = table.At(row, DefCol::Name).trimmed();
    if (name.isEmpty())
        return 0;
    if (kind == Kind::RE || kind == Kind::IMB)
        return FindVariableIndex(Kind::N, name);
    if (kind == Kind::QMIN)
        return 1;
    return FindVariableIndex(kind, name);
}

int DefinitionTabs::RowComponent(const StringTable& table, int row)
{
    const QString name = table.At(row, DefCol::Name).trimmed();
    return name.isEmpty() ? 0 : FindVariableIndex(Kind::C, QString(), name);
}

bool DefinitionTabs::WriteMeasuredCell(Kind kind, int index, int second, int column, const QString& text)
{
    const QString t = text.trimmed();
    double number = 0;
    switch (column) {
    case DefCol::Type:
        // A cleared type cell leaves the stored type until a new one is typed.
        if (t.isEmpty())
            return false;
        SetMeasurementText(kind, index, second, t.toUpper());
        return true;
    case DefCol::Value:
        if (!TryParseNumber(t, number) || (kind == Kind::C && number < 0))
            return false;
        SetMeasuredValue(kind, index, second, number);
        return true;
    case DefCol::Error:
        if (const std::optional<double> error = cellMaxError(t)) {
            SetMeasurementError(kind, index, second, *error);
            return true;
        }
        return false;
    default:
        return true;
    }
}

DefinitionTabs::HeldCell DefinitionTabs::HoldMeasuredCell(Kind kind, int index, int second, int column)
{
    HeldCell held {kind, index, second, column, QString(), 0};
    if (column == DefCol::Type)
        held.type = GetMeasurementText(kind, index, second);
    else if (column == DefCol::Value)
        held.number = GetMeasuredValue(kind, index, second);
    else if (column == DefCol::Error)
        held.number = GetMeasurementError(kind, index, second);
    else
        return {};
    return held;
}

DefinitionTabs::HeldCell DefinitionTabs::HoldMainCell(Kind kind, const StringTable& table, int row, int column)
{
    if (!table.Contains(row, column) || !IsVariableListKind(kind))
        return {};
    const int index = RowItem(kind, table, row);
    return index >= 1 ? HoldMeasuredCell(kind, index, 0, column) : HeldCell {};
}

DefinitionTabs::HeldCell DefinitionTabs::HoldComponentCell(int stream, const StringTable& table, int row, int column)
{
    if (!table.Contains(row, column))
        return {};
    const int component = RowComponent(table, row);
    return component >= 1 ? HoldMeasuredCell(Kind::C, stream, component, column) : HeldCell {};
}

bool DefinitionTabs::WriteMeasuredCell(const HeldCell& cell, const QString& text)
{
    return cell.kind == Kind::None || WriteMeasuredCell(cell.kind, cell.index, cell.second, cell.column, text);
}

void DefinitionTabs::PutBack(const HeldCell& held)
{
    if (held.kind == Kind::None)
        return;
    if (held.column == DefCol::Type)
        SetMeasurementText(held.kind, held.index, held.second, held.type);
    else if (held.column == DefCol::Value)
        SetMeasuredValue(held.kind, held.index, held.second, held.number);
    else if (held.column == DefCol::Error)
        SetMeasurementError(held.kind, held.index, held.second, held.number);
}

// ---- OK ------------------------------------------------------------------------------

QString DefinitionTabs::RowHead(const QString& caption, const QString& name)
{
    return caption + QStringLiteral(" '") + name + QStringLiteral("':");
}

QString DefinitionTabs::CellFaultText(int column, const QString& caption, const QString& lineEnd)
{
    if (column == DefCol::Value)
        return GetText(5) + caption + QStringLiteral("' !") + lineEnd + lineEnd + GetText(7) + u' ' + GetText(8) + u'.';
    return GetText(3) + caption + QStringLiteral("' !") + lineEnd + lineEnd + GetText(7) + u' ' + GetText(6) + u'.';
}

std::optional<DefinitionTabFault> DefinitionTabs::FirstRowFault(
    const std::function<std::optional<DefinitionTabFault>(const DefinitionRow&)>& check,
    const std::function<void(Kind)>& enterTab) const
{
    for (int tab = 0; tab < tabs_.size(); ++tab) {
        DefinitionRow row;
        row.tab = tab;
        row.kind = tabs_.at(tab);
        if (enterTab)
            enterTab(row.kind);
        StringTable table;
        FillRates(row.kind, table);
        if (IsEmptyTable(table))
            continue;
        row.nameCaption = NameCaption(row.kind);
        for (row.row = 0; row.row <= table.Upper1(); ++row.row) {
            row.item = RowItem(row.kind, table, row.row);
            if (row.item < 1)
                continue;
            row.name = table(row.row, DefCol::Name).trimmed();
            if (std::optional<DefinitionTabFault> fault = check(row))
                return fault;
        }
    }
    return std::nullopt;
}

}  // namespace voran
