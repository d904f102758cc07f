#include "exchange/export_configuration.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/export_tags.h"
#include "exchange/listing_scope.h"
#include "exchange/variable_listings.h"
#include "properties/properties.h"
#include "sources/sources.h"

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// tag[UNIT], or the empty text for a blank tag.
QString composeTag(const QString& tag, const QString& unit)
{
    if (tag.trimmed().isEmpty())
        return QString();
    return tag.trimmed() + u'[' + ToJoulePerSecondUnit(unit.trimmed()).toUpper() + u']';
}

// The cells of a row after its tag was set or cleared.
void showTagCells(StringTable& table, int row, bool tagged)
{
    table(row, 4) = tagged ? gTask.Target : QString();
    if (!tagged)
        table(row, 6).clear();
}

QString duplicateFault(const QString& caption)
{
    return GetText(1637) + caption + QStringLiteral("' !") + kCrLf + kCrLf + GetText(1638);
}

}  // namespace

ExportConfiguration::ExportConfiguration()
    : DefinitionTabs({.import = false,
                      .firstKind = GetFirstVariableKind,
                      .taskKinds = {Kind::T, Kind::P, Kind::X, Kind::EPS, Kind::V, Kind::RE, Kind::Q, Kind::HTC},
                      .lastTaskKind = Kind::QMIN,
                      .streamKinds = {Kind::T, Kind::EPS},
                      .nodeKinds = {Kind::T, Kind::P, Kind::X, Kind::RE},
                      .exchangerKinds = {Kind::T, Kind::P, Kind::X, Kind::Q, Kind::HTC},
                      .alternativeToolTips = true})
{
}

// ---- Loading and tabs ------------------------------------------------------

void ExportConfiguration::Load(int mode, int item)
{
    LoadTabs(mode, item);
    hasTarget_ = !gTask.Target.trimmed().isEmpty() && ReadExportTarget(gTask.Target.trimmed(), target_);
    if (!hasTarget_)
        target_ = ExportTargetRow {};
    RestoreOuts();
}

bool ExportConfiguration::HasSecondGrid(Kind kind) const
{
    const TaskModel& t = gTask;
    if (kind == Kind::S)
        return HasConcentrationGrid();
    if (kind == Kind::RE)
        return t.Reactions.Count > 0 && t.Reactors.Count > 0;
    if (kind == Kind::IMB)
        return t.Nodes.Count > 0;
    return false;
}

// ---- Captions ----------------------------------------------------------------

QString ExportConfiguration::MainColumnCaption(Kind kind, int column)
{
    if (column == 0)
        return NameCaption(kind);
    return column == DefCol::Place ? GetText(1509) : SharedColumnCaption(column);
}

QString ExportConfiguration::SecondColumnCaption(Kind kind, int column)
{
    if (column != 0)
        return MainColumnCaption(kind, column);
    if (kind == Kind::S)
        return gTask.Components.Count >= 2 ? GetText(126) : QString();
    if (kind == Kind::RE)
        return GetText(105);
    if (kind == Kind::IMB)
        return GetText(2081);
    return QString();
}

// ---- Tables ------------------------------------------------------------------

void ExportConfiguration::FillSecondTable(Kind kind, int item, StringTable& table) const
{
    const ScopeOfListing scope(mode());
    if (kind == Kind::S)
        ListComponentMeasurements(false, item, table);
    else if (kind == Kind::RE)
        ListReactionGridRows(false, item, table);
    else
        table = EmptyStringTable(kExportGridColumns);
}

int ExportConfiguration::SecondRowItem(Kind kind, int item, const StringTable& table, int row)
{
    const QString name = table.At(row, 0).trimmed();
    if (kind == Kind::S)
        return FindVariableIndex(Kind::C, QString(), name);
    if (kind == Kind::RE)
        return FindVariableIndex(Kind::RE, ValueAt(gTask.Nodes.Id, item), name);
    return name.toInt();
}

bool ExportConfiguration::IsSecondGridEditable(Kind kind, int item)
{
    if (kind == Kind::S)
        return IsOwnMaster(item) && !IsEnergyStream(item);
    return kind == Kind::RE;
}

// ---- Edits -------------------------------------------------------------------

bool ExportConfiguration::CommitMainCell(Kind kind, StringTable& table, int row, int column) const
{
    if (!table.Contains(row, column))
        return true;
    if (column == DefCol::Tag) {
        ComposeMainTag(kind, table, row);
        return true;
    }
    return WriteMeasuredCell(HoldMainCell(kind, table, row, column), table(row, column));
}

bool ExportConfiguration::CommitSecondCell(Kind kind, int item, StringTable& table, int row, int column) const
{
    if (!table.Contains(row, column))
        return true;
    if (column == DefCol::Tag) {
        ComposeSecondTag(kind, item, table, row);
        return true;
    }
    return WriteMeasuredCell(HoldSecondCell(kind, item, table, row, column), table(row, column));
}

ExportConfiguration::HeldCell ExportConfiguration::HoldSecondCell(Kind kind, int item, const StringTable& table, int row,
                                                                  int column)
{
    if (kind != Kind::S || !IsSecondGridEditable(kind, item))
        return {};
    return HoldComponentCell(item, table, row, column);
}

QString ExportConfiguration::DefaultUnit(Kind kind, int item, bool second)
{
    if (second)
        return kind == Kind::RE ? gTask.Units.FlowRate : gTask.Units.Concentration;
    if (kind == Kind::QMIN)
        return GetKindUnit(QuantityCodeOf(kind));
    return GetVariableUnit(kind, item);
}

void ExportConfiguration::ComposeMainTag(Kind kind, StringTable& table, int row) const
{
    if (kind == Kind::RE || kind == Kind::IMB)
        return;
    const int index = RowItem(kind, table, row);
    if (index < 1)
        return;
    const QString tag = table(row, 5).trimmed();
    if (tag.isEmpty()) {
        showTagCells(table, row, false);
        StoreExportTag(kind, index, 0, QString());
        return;
    }
    if (table(row, 6).trimmed().isEmpty())
        table(row, 6) = DefaultUnit(kind, index, false);
    showTagCells(table, row, true);
    StoreExportTag(kind, index, 0, composeTag(tag, table(row, 6)));
}

void ExportConfiguration::ComposeSecondTag(Kind kind, int item, StringTable& table, int row) const
{
    if (kind == Kind::IMB) {
        Beep();
        return;
    }
    if (kind == Kind::S && !IsSecondGridEditable(kind, item))
        return;
    const int sub = SecondRowItem(kind, item, table, row);
    if (sub < 1)
        return;
    const QString tag = table(row, 5).trimmed();
    if (!tag.isEmpty() && table(row, 6).trimmed().isEmpty())
        table(row, 6) = DefaultUnit(kind, item, true);
    showTagCells(table, row, !tag.isEmpty());
    const QString exportTag = composeTag(tag, table(row, 6));
    if (kind == Kind::RE)
        StoreExportTag(kind, FindReactorOfNode(item), sub, exportTag);
    else
        StoreExportTag(Kind::C, item, sub, exportTag);
}

void ExportConfiguration::WriteBackSecondRows(Kind kind, int item, StringTable& table) const
{
    if (kind == Kind::IMB) {
        Beep();
        return;
    }
    if (IsEmptyTable(table) || !IsSecondGridEditable(kind, item))
        return;
    for (int row = 0; row <= table.Upper1(); ++row) {
        if (kind == Kind::S) {
            const int component = SecondRowItem(kind, item, table, row);
            if (component < 1)
                continue;
            // A row's type and value follow the rules of their typed cells, so
            // a text the cell refused (an empty type, a negative concentration)
            // stays out here too; the maximum error follows the type the task
            // now holds.
            WriteMeasuredCell(Kind::C, item, component, DefCol::Type, table(row, DefCol::Type));
            WriteMeasuredCell(Kind::C, item, component, DefCol::Value, table(row, DefCol::Value));
            const QString type = GetMeasurementText(Kind::C, item, component);
            SetMeasurementError(Kind::C, item, component, ParseTolerance(type, table(row, DefCol::Error).trimmed()));
        }
        ComposeSecondTag(kind, item, table, row);
    }
}

// ---- Exclusions --------------------------------------------------------------

void ExportConfiguration::RestoreOuts()
{
    outs = gTask.OutOfExport;
    outValues = gTask.OutOfExportValues;
    while (outs.size() < kOutOfExportCount)
        outs.append(0);
    while (outValues.size() < kOutOfExportValuesCount)
        outValues.append(0);
}

void ExportConfiguration::AcceptOuts()
{
    TaskModel& t = gTask;
    while (t.OutOfExport.size() < kOutOfExportCount)
        t.OutOfExport.append(0);
    while (t.OutOfExportValues.size() < kOutOfExportValuesCount)
        t.OutOfExportValues.append(0);
    for (int i = 0; i < kOutOfExportBasis; ++i)
        t.OutOfExport[i] = outs.value(i);
    for (int i = 0; i < kOutOfExportValuesCount; ++i)
        t.OutOfExportValues[i] = outValues.value(i);
}

int ExportConfiguration::KindPosition(Kind kind)
{
    return kind == Kind::None ? -1 : int(gKindList.indexOf(KindCode(kind)));
}

bool ExportConfiguration::IsOut(Kind kind) const
{
    const int p = KindPosition(kind);
    return p >= 0 && outs.value(p) != 0;
}

void ExportConfiguration::SetOut(Kind kind, bool out)
{
    const int p = KindPosition(kind);
    if (p >= 0 && p < outs.size())
        outs[p] = out ? 1 : 0;
}

QList<Kind> ExportConfiguration::ExclusionKinds(Kind tabKind)
{
    if (tabKind == Kind::S)
        return {Kind::MF, Kind::HF, Kind::M};
    if (tabKind == Kind::RE)
        return {};
    return {tabKind};
}

// ---- Export target -----------------------------------------------------------

bool ExportConfiguration::TargetRefusesValue(int box) const
{
    if (!hasTarget_)
        return false;
    const QString* codes[] = {&target_.MSRD, &target_.CALC, &target_.ERR};
    return box >= 0 && box < 3 && codes[box]->trimmed().isEmpty();
}

bool ExportConfiguration::TargetRefusesKind(Kind kind) const
{
    if (!hasTarget_)
        return false;
    const ExportTargetRow& r = target_;
    const std::pair<Kind, const QString*> codes[] = {
        {Kind::MF, &r.MF}, {Kind::HF, &r.HF},   {Kind::M, &r.M}, {Kind::C, &r.C},     {Kind::T, &r.T}, {Kind::P, &r.P},
        {Kind::X, &r.X},   {Kind::EPS, &r.EPS}, {Kind::V, &r.A}, {Kind::HTC, &r.HTC}, {Kind::Q, &r.Q}, {Kind::RE, &r.RE}};
    for (const auto& [code, value] : codes)
        if (kind == code)
            return value->trimmed().isEmpty();
    return false;
}

// ---- Export basis of concentrations ------------------------------------------

bool ExportConfiguration::IsBasisListEnabled()
{
    const TaskModel& t = gTask;
    int missing = 0;
    const bool onlyEnergy = t.Streams.Count > 0 && !HasStreamsOf(Kind::MF) && !HasStreamsOf(Kind::M);
    return t.BalanceBasis != 4 && t.Components.Count != 1 && !onlyEnergy && AreTaskComponentsInDatabase(missing);
}

QList<QPair<QString, int>> ExportConfiguration::BasisEntries()
{
    if (!IsBasisListEnabled())
        return {};
    return {{QString(), -1}, {GetBasisCaption(0), 0}, {GetBasisCaption(1), 1}};
}

int ExportConfiguration::BasisAfterOk(bool listEnabled, int chosenData) const
{
    const int c = KindPosition(Kind::C);
    if (!listEnabled || gTask.OutOfExport.value(c) != 0 || chosenData < -1)
        return 0;
    return chosenData + 1;
}

// ---- OK ----------------------------------------------------------------------

std::optional<ExportConfigFault> ExportConfiguration::Validate() const
{
    const QString keptKind = gEdit.GridKind;
    const std::optional<ExportConfigFault> fault = FirstRowFault(
        [this](const DefinitionRow& r) -> std::optional<ExportConfigFault> {
            const Kind kind = r.kind;
            const int index = r.item;
            const QString head = RowHead(r.nameCaption, r.name) + kCrLf;
            int column = -1;
            QString holder;
            if (IsVariableListKind(kind) && !IsVariableRowComplete(kind, index, column))
                return ExportConfigFault {r.tab, r.row, -1, column,
                                          head + CellFaultText(column, MainColumnCaption(kind, column), kCrLf)};
            if (!IsExportTagUnique(kind, index, column, holder))
                return ExportConfigFault {r.tab, r.row, -1, column,
                                          holder + head + duplicateFault(MainColumnCaption(kind, DefCol::Tag))};
            // The second grid's rows of the row's item.
            if (!HasSecondGrid(kind) || (kind == Kind::S && IsEnergyStream(index)))
                return std::nullopt;
            if (kind != Kind::S && kind != Kind::RE)
                return std::nullopt;
            StringTable second;
            FillSecondTable(kind, index, second);
            if (IsEmptyTable(second))
                return std::nullopt;
            const QString d0 = SecondColumnCaption(kind, 0);
            for (int sub = 0; sub <= second.Upper1(); ++sub) {
                const int subItem = SecondRowItem(kind, index, second, sub);
                if (subItem < 1)
                    continue;
                const QString heads = head + RowHead(d0, second(sub, 0).trimmed()) + kCrLf + kCrLf;
                if (!IsComponentRowComplete(kind, index, subItem, column))
                    return ExportConfigFault {r.tab, r.row, sub, column,
                                              heads + CellFaultText(column, SecondColumnCaption(kind, column), kCrLf)};
                if (!IsPairExportTagUnique(index, subItem, column, holder))
                    return ExportConfigFault {r.tab, r.row, sub, column,
                                              holder + heads + duplicateFault(SecondColumnCaption(kind, DefCol::Tag))};
            }
            return std::nullopt;
        },
        [](Kind kind) { gEdit.GridKind = KindCode(kind); });
    gEdit.GridKind = keptKind;
    return fault;
}

}  // namespace voran
