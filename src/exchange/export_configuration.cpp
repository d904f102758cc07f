#include "exchange/export_configuration.h"

#include "core/appinfo/fixed_words.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/number_formats.h"
#include "core/task/kind_captions.h"
#include "core/task/kind_codes.h"
#include "core/task/kind_units.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/number_parse.h"
#include "core/util/text_basics.h"
#include "exchange/export_tags.h"
#include "exchange/listing_scope.h"
#include "exchange/variable_listings.h"
#include "properties/components/component_cache.h"
#include "properties/units/basis_captions.h"
#include "sources/source_register.h"

#include <cmath>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The relative error of a text ending in "%" is negative; a number is
// taken as its size. nullopt for a text that is no number.
std::optional<double> readMaxError(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    const bool relative = t.endsWith(u'%');
    if (relative)
        t.chop(1);
    double number = 0;
    if (!TryParseNumber(t.trimmed(), number))
        return std::nullopt;
    return relative ? -std::abs(number) : std::abs(number);
}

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

// Row messages of OK: the grid's name column, the row's name, the column's
// caption and the texts of the fault.
QString rowHead(const QString& caption, const QString& name)
{
    return caption + QStringLiteral(" '") + name + QStringLiteral("':");
}

QString valueFault(int column, const QString& caption)
{
    if (column == 2)
        return GetText(5) + caption + QStringLiteral("' !") + kCrLf + kCrLf + GetText(7) + u' ' + GetText(8) + u'.';
    return GetText(3) + caption + QStringLiteral("' !") + kCrLf + kCrLf + GetText(7) + u' ' + GetText(6) + u'.';
}

QString duplicateFault(const QString& caption)
{
    return GetText(1637) + caption + QStringLiteral("' !") + kCrLf + kCrLf + GetText(1638);
}

}  // namespace

bool IsVariableListKind(const QString& kind)
{
    return IsOneOf(kind, {"S", "T", "P", "X", "EPS", "V"});
}

// ---- Loading and tabs ------------------------------------------------------

void ExportConfiguration::Load(int mode, int item)
{
    mode_ = mode;
    item_ = mode == kScopeTask ? 0 : item;
    hasTarget_ = !gTask.Target.trimmed().isEmpty() && ReadExportTarget(gTask.Target.trimmed(), target_);
    if (!hasTarget_)
        target_ = ExportTargetRow {};
    RestoreOuts();
    addTabs();
}

bool ExportConfiguration::kindHasItems(const QString& kind) const
{
    const TaskModel& t = gTask;
    if (ParseKind(kind) == Kind::QMIN)
        return true;
    if (IsVariableListKind(kind))
        return GetVariableCount(kind) > 0;
    if (ParseKind(kind) == Kind::RE)
        return t.Reactions.Count > 0 && t.Reactors.Count > 0 && t.Nodes.Count > 0;
    if (ParseKind(kind) == Kind::Q || ParseKind(kind) == Kind::HTC)
        return t.Exchangers.Count > 0;
    if (ParseKind(kind) == Kind::IMB)
        return t.Nodes.Count > 0;
    return false;
}

void ExportConfiguration::addTabs()
{
    tabs_.clear();
    const auto objectHas = [this](const QString& kind) {
        QStringList names;
        if (mode_ == kScopeStream)
            names = ListStreamVariables(item_, kind, false);
        else if (mode_ == kScopeNode)
            names = ListNodeVariables(item_, kind, false);
        else
            names = ListExchangerVariables(item_, kind, false);
        return names.size() > 1;
    };
    switch (mode_) {
    case kScopeTask: {
        const QString first = GetFirstVariableKind();
        if (!first.isEmpty())
            tabs_.append(first);
        for (const char* code : {"T", "P", "X", "EPS", "V", "RE", "Q", "HTC"}) {
            const QString kind = QLatin1String(code);
            if (kind != first && kindHasItems(kind))
                tabs_.append(kind);
        }
        tabs_.append(KindCode(Kind::QMIN));
        break;
    }
    case kScopeStream:
        tabs_.append(QStringLiteral("S"));
        for (const char* code : {"T", "EPS"})
            if (objectHas(QLatin1String(code)))
                tabs_.append(QLatin1String(code));
        break;
    case kScopeNode:
        tabs_.append(QStringLiteral("S"));
        for (const char* code : {"T", "P", "X", "RE"})
            if (objectHas(QLatin1String(code)))
                tabs_.append(QLatin1String(code));
        break;
    default:
        tabs_.append(QStringLiteral("S"));
        for (const char* code : {"T", "P", "X", "Q", "HTC"})
            if (objectHas(QLatin1String(code)))
                tabs_.append(QLatin1String(code));
        break;
    }
}

bool ExportConfiguration::HasStreamsOf(const QString& quantity)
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

QString ExportConfiguration::TabCaption(int tab) const
{
    const QString kind = tabs_.value(tab);
    QString caption = u'&' + QString::number(tab + 1) + QStringLiteral(": ");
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

QString ExportConfiguration::TabToolTip(int tab) const
{
    return GetKindCaption(tabs_.value(tab), true);
}

int ExportConfiguration::InitialTab(const QString& requested) const
{
    const QString kind = requested.trimmed().toUpper();
    const int tab = int(tabs_.indexOf(kind));
    if (tab < 0)
        return 0;
    return kindHasItems(kind) ? tab : 0;
}

bool ExportConfiguration::HasSecondGrid(const QString& kind) const
{
    const TaskModel& t = gTask;
    if (kind == QLatin1String("S"))
        return t.Components.Count > 1 && (HasStreamsOf(KindCode(Kind::MF)) || HasStreamsOf(QStringLiteral("M")));
    if (ParseKind(kind) == Kind::RE)
        return t.Reactions.Count > 0 && t.Reactors.Count > 0;
    if (ParseKind(kind) == Kind::IMB)
        return t.Nodes.Count > 0;
    return false;
}

bool ExportConfiguration::HasTooFewVariables()
{
    const TaskModel& t = gTask;
    return t.Streams.Count + t.Components.Count + t.Temperatures.Count + t.Pressures.Count + t.Wetnesses.Count +
               t.Roughnesses.Count + t.Auxiliaries.Count <=
           1;
}

// ---- Captions ----------------------------------------------------------------

QString ExportConfiguration::MainColumnCaption(const QString& kind, int column)
{
    static const int kColumns[] = {0, 121, 1626, 1303, 1509, 1634, 721};
    if (column >= 1 && column <= 6)
        return GetText(kColumns[column]);
    static const std::pair<const char*, int> kFirst[] = {{"S", 132},   {"T", 134},    {"P", 135},  {"X", 136},
                                                          {"EPS", 191}, {"V", 223},    {"RE", 2022}, {"IMB", 50},
                                                          {"Q", 542},   {"HTC", 542},  {"QMIN", 555}};
    for (const auto& [code, text] : kFirst)
        if (kind == QLatin1String(code))
            return GetText(text);
    return QString();
}

QString ExportConfiguration::SecondColumnCaption(const QString& kind, int column)
{
    if (column != 0)
        return MainColumnCaption(kind, column);
    if (kind == QLatin1String("S"))
        return gTask.Components.Count >= 2 ? GetText(126) : QString();
    if (ParseKind(kind) == Kind::RE)
        return GetText(105);
    if (ParseKind(kind) == Kind::IMB)
        return GetText(2081);
    return QString();
}

// ---- Tables ------------------------------------------------------------------

void ExportConfiguration::FillRates(const QString& kind, StringTable& table) const
{
    const ScopeOfListing scope(mode_);
    const TaskModel& t = gTask;
    if (ParseKind(kind) == Kind::QMIN) {
        ListQminGridRow(false, table);
        return;
    }
    QStringList names;
    if (IsVariableListKind(kind)) {
        const VariableList* list = GetUserVariableList(kind);
        names = ListNamesFromOne(list->Name, list->Count);
    } else if (ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::IMB) {
        names = ListNamesFromOne(t.Nodes.Id, t.Nodes.Count);
    } else if (ParseKind(kind) == Kind::Q || ParseKind(kind) == Kind::HTC) {
        names = ListNamesFromOne(t.Exchangers.Id, t.Exchangers.Count);
    }
    BuildVariableGridRows(false, kind, item_, names, table);
}

void ExportConfiguration::FillSecondTable(const QString& kind, int item, StringTable& table) const
{
    const ScopeOfListing scope(mode_);
    if (kind == QLatin1String("S"))
        ListComponentMeasurements(false, item, table);
    else if (ParseKind(kind) == Kind::RE)
        ListReactionGridRows(false, item, table);
    else
        table = EmptyStringTable(kExportGridColumns);
}

int ExportConfiguration::RowItem(const QString& kind, const StringTable& table, int row)
{
    const QString name = table.At(row, 0).trimmed();
    if (name.isEmpty())
        return 0;
    if (ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::IMB)
        return FindVariableIndex(QStringLiteral("N"), name);
    if (ParseKind(kind) == Kind::QMIN)
        return 1;
    return FindVariableIndex(kind, name);
}

int ExportConfiguration::SecondRowItem(const QString& kind, int item, const StringTable& table, int row)
{
    const QString name = table.At(row, 0).trimmed();
    if (kind == QLatin1String("S"))
        return FindVariableIndex(QStringLiteral("C"), QString(), name);
    if (ParseKind(kind) == Kind::RE)
        return FindVariableIndex(KindCode(Kind::RE), ValueAt(gTask.Nodes.Id, item), name);
    return name.toInt();
}

bool ExportConfiguration::IsEnergyStream(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

bool ExportConfiguration::IsOwnMaster(int stream)
{
    return stream >= 1 && ValueAt(gTask.Master, stream) == stream;
}

bool ExportConfiguration::IsSecondGridEditable(const QString& kind, int item)
{
    if (kind == QLatin1String("S"))
        return IsOwnMaster(item) && !IsEnergyStream(item);
    return ParseKind(kind) == Kind::RE;
}

// ---- Edits -------------------------------------------------------------------

void ExportConfiguration::CommitMainCell(const QString& kind, StringTable& table, int row, int column) const
{
    if (!table.Contains(row, column))
        return;
    const QString text = table(row, column).trimmed();
    if (column == 5) {
        ComposeMainTag(kind, table, row);
        return;
    }
    if (!IsVariableListKind(kind))
        return;
    const int index = RowItem(kind, table, row);
    if (index < 1)
        return;
    double number = 0;
    switch (column) {
    case 1:
        // A cleared type cell leaves the stored type until a new one is typed.
        if (!text.isEmpty())
            SetMeasurementText(kind, index, 0, text.toUpper());
        break;
    case 2:
        if (TryParseNumber(text, number))
            SetMeasuredValue(kind, index, 0, number);
        break;
    case 3:
        if (const std::optional<double> error = readMaxError(text))
            SetMeasurementError(kind, index, 0, *error);
        break;
    default:
        break;
    }
}

void ExportConfiguration::CommitSecondCell(const QString& kind, int item, StringTable& table, int row,
                                           int column) const
{
    if (!table.Contains(row, column))
        return;
    if (column == 5) {
        ComposeSecondTag(kind, item, table, row);
        return;
    }
    if (kind != QLatin1String("S") || !IsSecondGridEditable(kind, item))
        return;
    const int component = SecondRowItem(kind, item, table, row);
    if (component < 1)
        return;
    const QString c = QStringLiteral("C");
    const QString text = table(row, column).trimmed();
    double number = 0;
    switch (column) {
    case 1:
        if (!text.isEmpty())
            SetMeasurementText(c, item, component, text.toUpper());
        break;
    case 2:
        if (TryParseNumber(text, number) && number >= 0)
            SetMeasuredValue(c, item, component, number);
        break;
    case 3:
        if (const std::optional<double> error = readMaxError(text))
            SetMeasurementError(c, item, component, *error);
        break;
    default:
        break;
    }
}

QString ExportConfiguration::DefaultUnit(const QString& kind, int item, bool second)
{
    if (second)
        return ParseKind(kind) == Kind::RE ? gTask.Units.FlowRate : gTask.Units.Concentration;
    if (ParseKind(kind) == Kind::QMIN)
        return GetKindUnit(kind);
    return GetVariableUnit(kind, item);
}

void ExportConfiguration::ComposeMainTag(const QString& kind, StringTable& table, int row) const
{
    if (ParseKind(kind) == Kind::RE || ParseKind(kind) == Kind::IMB)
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

void ExportConfiguration::ComposeSecondTag(const QString& kind, int item, StringTable& table, int row) const
{
    if (ParseKind(kind) == Kind::IMB) {
        Beep();
        return;
    }
    if (kind == QLatin1String("S") && !IsSecondGridEditable(kind, item))
        return;
    const int sub = SecondRowItem(kind, item, table, row);
    if (sub < 1)
        return;
    const QString tag = table(row, 5).trimmed();
    if (!tag.isEmpty() && table(row, 6).trimmed().isEmpty())
        table(row, 6) = DefaultUnit(kind, item, true);
    showTagCells(table, row, !tag.isEmpty());
    const QString exportTag = composeTag(tag, table(row, 6));
    if (ParseKind(kind) == Kind::RE)
        StoreExportTag(kind, FindReactorOfNode(item), sub, exportTag);
    else
        StoreExportTag(QStringLiteral("C"), item, sub, exportTag);
}

void ExportConfiguration::WriteBackSecondRows(const QString& kind, int item, StringTable& table) const
{
    if (ParseKind(kind) == Kind::IMB) {
        Beep();
        return;
    }
    if (IsEmptyTable(table) || !IsSecondGridEditable(kind, item))
        return;
    const QString c = QStringLiteral("C");
    for (int row = 0; row <= table.Upper1(); ++row) {
        if (kind == QLatin1String("S")) {
            const int component = SecondRowItem(kind, item, table, row);
            if (component < 1)
                continue;
            const QString type = table(row, 1).trimmed().toUpper();
            SetMeasurementText(c, item, component, type);
            double number = 0;
            if (TryParseNumber(table(row, 2).trimmed(), number))
                SetMeasuredValue(c, item, component, number);
            SetMeasurementError(c, item, component, ParseTolerance(type, table(row, 3).trimmed()));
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

int ExportConfiguration::KindPosition(const QString& kind)
{
    return int(gKindList.indexOf(kind));
}

bool ExportConfiguration::IsOut(const QString& kind) const
{
    const int p = KindPosition(kind);
    return p >= 0 && outs.value(p) != 0;
}

void ExportConfiguration::SetOut(const QString& kind, bool out)
{
    const int p = KindPosition(kind);
    if (p >= 0 && p < outs.size())
        outs[p] = out ? 1 : 0;
}

QStringList ExportConfiguration::ExclusionKinds(const QString& tabKind)
{
    if (tabKind == QLatin1String("S"))
        return {KindCode(Kind::MF), KindCode(Kind::HF), QStringLiteral("M")};
    if (ParseKind(tabKind) == Kind::RE)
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

bool ExportConfiguration::TargetRefusesKind(const QString& kind) const
{
    if (!hasTarget_)
        return false;
    const ExportTargetRow& r = target_;
    const std::pair<const char*, const QString*> codes[] = {
        {"MF", &r.MF}, {"HF", &r.HF}, {"M", &r.M},     {"C", &r.C},     {"T", &r.T},   {"P", &r.P},
        {"X", &r.X},   {"EPS", &r.EPS}, {"V", &r.A},   {"HTC", &r.HTC}, {"Q", &r.Q},   {"RE", &r.RE}};
    for (const auto& [code, value] : codes)
        if (kind == QLatin1String(code))
            return value->trimmed().isEmpty();
    return false;
}

// ---- Export basis of concentrations ------------------------------------------

bool ExportConfiguration::IsBasisListEnabled()
{
    const TaskModel& t = gTask;
    int missing = 0;
    const bool onlyEnergy = t.Streams.Count > 0 && !HasStreamsOf(KindCode(Kind::MF)) && !HasStreamsOf(QStringLiteral("M"));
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
    const int c = KindPosition(QStringLiteral("C"));
    if (!listEnabled || gTask.OutOfExport.value(c) != 0 || chosenData < -1)
        return 0;
    return chosenData + 1;
}

// ---- OK ----------------------------------------------------------------------

std::optional<ExportConfigFault> ExportConfiguration::Validate() const
{
    const QString keptKind = gEdit.GridKind;
    std::optional<ExportConfigFault> fault;
    for (int tab = 0; tab < tabs_.size() && !fault; ++tab) {
        const QString kind = tabs_.at(tab);
        gEdit.GridKind = kind;
        StringTable table;
        FillRates(kind, table);
        if (IsEmptyTable(table))
            continue;
        const QString c0 = MainColumnCaption(kind, 0);
        for (int row = 0; row <= table.Upper1() && !fault; ++row) {
            const QString name = table(row, 0).trimmed();
            const int index = RowItem(kind, table, row);
            if (index < 1)
                continue;
            int column = -1;
            QString holder;
            if (IsVariableListKind(kind) && !IsVariableRowComplete(kind, index, column)) {
                fault = ExportConfigFault {tab, row, -1, column,
                                           rowHead(c0, name) + kCrLf + valueFault(column, MainColumnCaption(kind, column))};
            } else if (!IsExportTagUnique(kind, index, column, holder)) {
                fault = ExportConfigFault {tab, row, -1, column,
                                           holder + rowHead(c0, name) + kCrLf + duplicateFault(MainColumnCaption(kind, 5))};
            }
            if (fault || !HasSecondGrid(kind))
                continue;
            // The second grid's rows of the row's item.
            if (kind == QLatin1String("S") && IsEnergyStream(index))
                continue;
            if (ParseKind(kind) != Kind::S && ParseKind(kind) != Kind::RE)
                continue;
            StringTable second;
            FillSecondTable(kind, index, second);
            if (IsEmptyTable(second))
                continue;
            const QString d0 = SecondColumnCaption(kind, 0);
            for (int sub = 0; sub <= second.Upper1() && !fault; ++sub) {
                const int subItem = SecondRowItem(kind, index, second, sub);
                if (subItem < 1)
                    continue;
                const QString head =
                    rowHead(c0, name) + kCrLf + rowHead(d0, second(sub, 0).trimmed()) + kCrLf + kCrLf;
                if (!IsComponentRowComplete(kind, index, subItem, column)) {
                    fault = ExportConfigFault {tab, row, sub, column,
                                               head + valueFault(column, SecondColumnCaption(kind, column))};
                } else if (!IsPairExportTagUnique(index, subItem, column, holder)) {
                    fault = ExportConfigFault {tab, row, sub, column,
                                               holder + head + duplicateFault(SecondColumnCaption(kind, 5))};
                }
            }
        }
    }
    gEdit.GridKind = keptKind;
    return fault;
}

}  // namespace voran
