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

bool IsVariableListKind(const QString& kind)
{
    return IsOneOf(kind, {"S", "T", "P", "X", "EPS", "V"});
}

DefinitionTabs::DefinitionTabs(DefinitionTabPlan plan) : plan_(std::move(plan)) {}

// ---- Tabs ----------------------------------------------------------------------

void DefinitionTabs::LoadTabs(int mode, int item)
{
    mode_ = std::clamp(mode, 0, 3);
    item_ = mode_ == kScopeTask ? 0 : item;
    tabs_.clear();
    if (mode_ == kScopeTask) {
        const QString first = plan_.firstKind();
        if (!first.isEmpty())
            tabs_.append(first);
        for (const QString& kind : std::as_const(plan_.taskKinds))
            if (kind != first && kindHasItems(kind))
                tabs_.append(kind);
        if (!plan_.lastTaskKind.isEmpty())
            tabs_.append(plan_.lastTaskKind);
        return;
    }
    tabs_.append(QStringLiteral("S"));
    const QStringList& further = mode_ == kScopeStream ? plan_.streamKinds
                                 : mode_ == kScopeNode ? plan_.nodeKinds
                                                       : plan_.exchangerKinds;
    for (const QString& kind : further) {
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

bool DefinitionTabs::kindHasItems(const QString& kind) const
{
    const TaskModel& t = gTask;
    if (ParseKind(kind) == Kind::QMIN)
        return true;
    if (IsVariableListKind(kind))
        return GetVariableCount(ParseKind(kind)) > 0;
    if (ParseKind(kind) == Kind::RE)
        return t.Reactions.Count > 0 && t.Reactors.Count > 0 && t.Nodes.Count > 0;
    if (ParseKind(kind) == Kind::Q || ParseKind(kind) == Kind::HTC)
        return t.Exchangers.Count > 0;
    if (ParseKind(kind) == Kind::IMB)
        return t.Nodes.Count > 0;
    return false;
}

QString DefinitionTabs::TabCaption(int tab) const
{
    const QString kind = tabs_.value(tab);
    const QString caption = u'&' + QString::number(tab + 1) + QStringLiteral(": ");
    if (kind == QLatin1String("S")) {
        QStringList present;
        for (const char* q : {"MF", "M", "HF"})
            if (HasStreamsOf(QLatin1String(q)))
                present.append(QLatin1String(q));
        return caption + present.join(u',');
    }
    if (ParseKind(kind) == Kind::QMIN) {
        const QString unit = GetKindUnit(kind);
        return caption + GetText(555) + (unit.isEmpty() ? QString() : u' ' + unit);
    }
    if (ParseKind(kind) == Kind::IMB)
        return caption + kind;
    return caption + kind + GetKindUnit(kind, true);
}

QString DefinitionTabs::TabToolTip(int tab) const
{
    return GetKindCaption(ParseKind(tabs_.value(tab)), plan_.alternativeToolTips);
}

int DefinitionTabs::InitialTab(const QString& requested) const
{
    const QString kind = requested.trimmed().toUpper();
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

bool DefinitionTabs::HasStreamsOf(const QString& quantity)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const bool energy = ValueAt(t.Energy, s) == 1;
        const bool stock = ValueAt(t.Stock, s) == 1;
        if ((ParseKind(quantity) == Kind::HF && energy) || (ParseKind(quantity) == Kind::M && stock && !energy) ||
            (ParseKind(quantity) == Kind::MF && !energy && !stock))
            return true;
    }
    return false;
}

bool DefinitionTabs::HasConcentrationGrid()
{
    return gTask.Components.Count > 1 && (HasStreamsOf(KindCode(Kind::MF)) || HasStreamsOf(QStringLiteral("M")));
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

QString DefinitionTabs::NameCaption(const QString& kind)
{
    static const std::pair<const char*, int> kFirst[] = {{"S", 132},   {"T", 134},    {"P", 135},  {"X", 136},
                                                          {"EPS", 191}, {"V", 223},    {"RE", 2022}, {"IMB", 50},
                                                          {"Q", 542},   {"HTC", 542},  {"QMIN", 555}};
    for (const auto& [code, text] : kFirst)
        if (kind == QLatin1String(code))
            return GetText(text);
    return QString();
}

QString DefinitionTabs::SharedColumnCaption(int column)
{
    static const int kColumns[] = {0, 121, 1626, 1303, 0, 1634, 721};
    return column >= 1 && column <= DefCol::Unit && kColumns[column] != 0 ? GetText(kColumns[column]) : QString();
}

void DefinitionTabs::FillRates(const QString& kind, StringTable& table) const
{
    const ScopeOfListing scope(mode_);
    const TaskModel& t = gTask;
    if (ParseKind(kind) == Kind::QMIN) {
        ListQminGridRow(plan_.import, table);
        return;
    }
    QStringList names;
    if (const VariableList* list = IsVariableListKind(kind) ? GetUserVariableList(ParseKind(kind)) : nullptr)
        names = ListNamesFromOne(list->Name, list->Count);
    else if (ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::IMB)
        names = ListNamesFromOne(t.Nodes.Id, t.Nodes.Count);
    else if (ParseKind(kind) == Kind::Q || ParseKind(kind) == Kind::HTC)
        names = ListNamesFromOne(t.Exchangers.Id, t.Exchangers.Count);
    BuildVariableGridRows(plan_.import, kind, item_, names, table);
}

int DefinitionTabs::RowItem(const QString& kind, const StringTable& table, int row)
{
    const QString name = table.At(row, DefCol::Name).trimmed();
    if (name.isEmpty())
        return 0;
    if (ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::IMB)
        return FindVariableIndex(Kind::N, name);
    if (ParseKind(kind) == Kind::QMIN)
        return 1;
    return FindVariableIndex(ParseKind(kind), name);
}

int DefinitionTabs::RowComponent(const StringTable& table, int row)
{
    const QString name = table.At(row, DefCol::Name).trimmed();
    return name.isEmpty() ? 0 : FindVariableIndex(Kind::C, QString(), name);
}

void DefinitionTabs::WriteMeasuredCell(const QString& kind, int index, int second, int column, const QString& text)
{
    const QString t = text.trimmed();
    double number = 0;
    switch (column) {
    case DefCol::Type:
        // A cleared type cell leaves the stored type until a new one is typed.
        if (!t.isEmpty())
            SetMeasurementText(ParseKind(kind), index, second, t.toUpper());
        break;
    case DefCol::Value:
        if (TryParseNumber(t, number) && (kind != QLatin1String("C") || number >= 0))
            SetMeasuredValue(ParseKind(kind), index, second, number);
        break;
    case DefCol::Error:
        if (const std::optional<double> error = cellMaxError(t))
            SetMeasurementError(ParseKind(kind), index, second, *error);
        break;
    default:
        break;
    }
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
    const std::function<void(const QString&)>& enterTab) const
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
