#include "exchange/import_definitions.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/number_formats.h"
#include "core/task/kind_captions.h"
#include "core/task/kind_codes.h"
#include "core/task/kind_units.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_queries.h"
#include "core/task/variable_access.h"
#include "core/util/number_parse.h"
#include "core/util/text_basics.h"
#include "equations/language/equation_forms.h"
#include "equations/language/token_builders.h"
#include "equations/measurements/measurement_definitions.h"
#include "equations/measurements/variable_measurement.h"
#include "exchange/listing_scope.h"
#include "exchange/variable_listings.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QString kNl = QStringLiteral("\n");

bool isListKind(const QString& kind)
{
    return IsOneOf(kind, {"S", "T", "P", "X", "EPS", "V"});
}

// A relative error (text ending in "%") is stored negative; nullopt for a
// text that is no number.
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

// The definition of a row from columns 4 to 9; an empty unit becomes
// `defaultUnit` (written into the table) and a threshold that is no number
// is emptied.
QString buildRowDefinition(StringTable& table, int row, const QString& defaultUnit)
{
    if (table(row, ImpCol::Unit).trimmed().isEmpty())
        table(row, ImpCol::Unit) = defaultUnit;
    double number = 0;
    const QString threshold = table(row, ImpCol::Threshold).trimmed();
    if (!threshold.isEmpty() && !TryParseNumber(threshold, number))
        table(row, ImpCol::Threshold).clear();
    if (!table(row, ImpCol::Flag).trimmed().isEmpty())
        table(row, ImpCol::Flag) = QStringLiteral("L");
    return BuildMeasurementSpec(table(row, ImpCol::Source), table(row, ImpCol::Tag),
                                table(row, ImpCol::Unit).trimmed().toUpper(), table(row, ImpCol::Threshold),
                                table(row, ImpCol::Flag), table(row, ImpCol::Reference));
}

QString rowHead(const QString& caption, const QString& name)
{
    return caption + QStringLiteral(" '") + name + QStringLiteral("':");
}

}  // namespace

// ---- Tabs ----------------------------------------------------------------------

void ImportDefinitions::Load(int mode, int item)
{
    mode_ = std::clamp(mode, 0, 3);
    item_ = mode_ == kScopeTask ? 0 : item;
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
    if (mode_ == kScopeTask) {
        const QString first = GetFirstVariableKindCode();
        if (!first.isEmpty())
            tabs_.append(first);
        for (const char* code : {"T", "P", "X", "EPS", "V"}) {
            const QString kind = QLatin1String(code);
            if (kind != first && kindHasItems(kind))
                tabs_.append(kind);
        }
        return;
    }
    tabs_.append(QStringLiteral("S"));
    const QList<const char*> further =
        mode_ == kScopeStream ? QList<const char*> {"T", "EPS"} : QList<const char*> {"T", "P", "X"};
    for (const char* code : further)
        if (objectHas(QLatin1String(code)))
            tabs_.append(QLatin1String(code));
}

bool ImportDefinitions::kindHasItems(const QString& kind) const
{
    return isListKind(kind) && GetVariableCount(kind) > 0;
}

QString ImportDefinitions::TabCaption(int tab) const
{
    const QString kind = tabs_.value(tab);
    const QString caption = u'&' + QString::number(tab + 1) + QStringLiteral(": ");
    if (kind != QLatin1String("S"))
        return caption + kind + GetKindUnit(kind, true);
    bool material = false, stock = false, energy = false;
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        if (ValueAt(gTask.Energy, s) == 1)
            energy = true;
        else if (ValueAt(gTask.Stock, s) == 1)
            stock = true;
        else
            material = true;
    }
    QStringList present;
    if (material)
        present.append(KindCode(Kind::MF));
    if (stock)
        present.append(QStringLiteral("M"));
    if (energy)
        present.append(KindCode(Kind::HF));
    return caption + present.join(u',');
}

QString ImportDefinitions::TabToolTip(int tab) const
{
    return GetKindCaption(tabs_.value(tab));
}

int ImportDefinitions::InitialTab(const QString& requested) const
{
    const int tab = int(tabs_.indexOf(requested.trimmed().toUpper()));
    return tab < 0 ? 0 : tab;
}

bool ImportDefinitions::HasTooFewItems()
{
    const TaskModel& t = gTask;
    return t.Streams.Count + t.Components.Count + t.Temperatures.Count + t.Pressures.Count + t.Wetnesses.Count +
               t.Roughnesses.Count + t.Auxiliaries.Count <=
           1;
}

// ---- Captions --------------------------------------------------------------------

QString ImportDefinitions::ColumnCaption(const QString& kind, int column)
{
    // The tag column is titled "Tag"; the heading over the definition's
    // columns names the measurement definition.
    static const int kColumns[] = {0, 121, 1626, 1303, 953, 1634, 721, 1449, 1969, 2127};
    if (column >= 1 && column < kImportGridColumns)
        return GetText(kColumns[column]);
    static const std::pair<const char*, int> kFirst[] = {{"S", 132},   {"T", 134}, {"P", 135},
                                                          {"X", 136},   {"EPS", 191}, {"V", 223}};
    for (const auto& [code, text] : kFirst)
        if (kind == QLatin1String(code))
            return GetText(text);
    return QString();
}

QString ImportDefinitions::ConcColumnCaption(int column)
{
    return column == 0 ? GetText(126) : ColumnCaption(QStringLiteral("S"), column);
}

// ---- Tables --------------------------------------------------------------------------

bool ImportDefinitions::ConcentrationsUsed(const QString& kind)
{
    if (kind != QLatin1String("S") || gTask.Components.Count <= 1)
        return false;
    int energy = 0;
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        if (ValueAt(gTask.Energy, s) == 1)
            ++energy;
    return energy < gTask.Streams.Count;
}

void ImportDefinitions::FillRates(const QString& kind, StringTable& table) const
{
    const ScopeOfListing scope(mode_);
    QStringList names;
    if (const VariableList* list = isListKind(kind) ? GetUserVariableList(kind) : nullptr)
        names = ListNamesFromOne(list->Name, list->Count);
    BuildVariableGridRows(true, kind, item_, names, table);
}

void ImportDefinitions::FillConcentrations(int stream, StringTable& table)
{
    ListComponentMeasurements(true, stream, table);
}

int ImportDefinitions::RowVariable(const QString& kind, const StringTable& table, int row)
{
    const QString name = table.At(row, 0).trimmed();
    return name.isEmpty() ? 0 : FindVariableIndex(kind, name);
}

int ImportDefinitions::RowComponent(const StringTable& table, int row)
{
    const QString name = table.At(row, 0).trimmed();
    return name.isEmpty() ? 0 : FindVariableIndex(QStringLiteral("C"), QString(), name);
}

bool ImportDefinitions::IsEnergyStream(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

bool ImportDefinitions::IsConcEditable(int stream)
{
    return stream >= 1 && stream <= gTask.Streams.Count && ValueAt(gTask.Master, stream) == stream &&
           !IsEnergyStream(stream);
}

// ---- Row writers ------------------------------------------------------------------------

void ImportDefinitions::CommitRateCell(const QString& kind, StringTable& table, int row, int column)
{
    if (!table.Contains(row, column))
        return;
    switch (column) {
    case ImpCol::Type:
        WriteRateType(kind, table, row);
        break;
    case ImpCol::Value:
        WriteRateValue(kind, table, row);
        break;
    case ImpCol::Error:
        WriteRateError(kind, table, row);
        break;
    case ImpCol::Tag:
    case ImpCol::Unit:
    case ImpCol::Threshold:
        // A typed tag or unit of a row with a source reaches the task as
        // well, so that OK keeps it.
        if (column == ImpCol::Threshold || !table(row, ImpCol::Source).trimmed().isEmpty())
            WriteRateImport(kind, table, row);
        break;
    default:
        break;
    }
}

void ImportDefinitions::CommitConcCell(int stream, StringTable& table, int row, int column)
{
    if (!table.Contains(row, column))
        return;
    switch (column) {
    case ImpCol::Type:
        WriteConcType(stream, table, row);
        break;
    case ImpCol::Value:
        WriteConcValue(stream, table, row);
        break;
    case ImpCol::Error:
        WriteConcError(stream, table, row);
        break;
    case ImpCol::Tag:
    case ImpCol::Unit:
    case ImpCol::Threshold:
        if (column == ImpCol::Threshold || !table(row, ImpCol::Source).trimmed().isEmpty())
            WriteConcImport(stream, table, row);
        break;
    default:
        break;
    }
}

void ImportDefinitions::WriteRateType(const QString& kind, const StringTable& table, int row)
{
    const int index = RowVariable(kind, table, row);
    const QString type = table.At(row, ImpCol::Type).trimmed().toUpper();
    if (index >= 1 && !type.isEmpty())
        SetMeasurementText(kind, index, 0, type);
}

void ImportDefinitions::WriteRateValue(const QString& kind, const StringTable& table, int row)
{
    const int index = RowVariable(kind, table, row);
    double number = 0;
    if (index >= 1 && TryParseNumber(table.At(row, ImpCol::Value).trimmed(), number))
        SetMeasuredValue(kind, index, 0, number);
}

void ImportDefinitions::WriteRateError(const QString& kind, const StringTable& table, int row)
{
    const int index = RowVariable(kind, table, row);
    if (index < 1)
        return;
    if (const std::optional<double> error = readMaxError(table.At(row, ImpCol::Error)))
        SetMeasurementError(kind, index, 0, *error);
}

void ImportDefinitions::WriteRateImport(const QString& kind, StringTable& table, int row)
{
    const int index = RowVariable(kind, table, row);
    if (index < 1)
        return;
    SetMeasurementTextByKind(kind, index, 0, buildRowDefinition(table, row, GetVariableUnit(kind, index)));
}

void ImportDefinitions::ClearRateImport(const QString& kind, const StringTable& table, int row)
{
    const int index = RowVariable(kind, table, row);
    if (index >= 1)
        SetMeasurementTextByKind(kind, index, 0, QString());
}

void ImportDefinitions::WriteConcType(int stream, const StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    const QString type = table.At(row, ImpCol::Type).trimmed().toUpper();
    if (IsConcEditable(stream) && component >= 1 && !type.isEmpty())
        SetMeasurementText(QStringLiteral("C"), stream, component, type);
}

void ImportDefinitions::WriteConcValue(int stream, const StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    double number = 0;
    if (IsConcEditable(stream) && component >= 1 && TryParseNumber(table.At(row, ImpCol::Value).trimmed(), number) &&
        number >= 0)
        SetMeasuredValue(QStringLiteral("C"), stream, component, number);
}

void ImportDefinitions::WriteConcError(int stream, const StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    if (!IsConcEditable(stream) || component < 1)
        return;
    if (const std::optional<double> error = readMaxError(table.At(row, ImpCol::Error)))
        SetMeasurementError(QStringLiteral("C"), stream, component, *error);
}

void ImportDefinitions::WriteConcImport(int stream, StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    if (!IsConcEditable(stream) || component < 1)
        return;
    SetMeasurementTextByKind(QStringLiteral("C"), stream, component,
                             buildRowDefinition(table, row, gTask.Units.Concentration));
}

void ImportDefinitions::ClearConcImport(int stream, const StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    if (IsConcEditable(stream) && component >= 1)
        SetMeasurementTextByKind(QStringLiteral("C"), stream, component, QString());
}

void ImportDefinitions::WriteConcArray(int stream, StringTable& table)
{
    if (!IsConcEditable(stream) || IsEmptyTable(table))
        return;
    const QString c = QStringLiteral("C");
    for (int row = 0; row <= table.Upper1(); ++row) {
        const int component = RowComponent(table, row);
        if (component < 1)
            continue;
        const QString type = table(row, ImpCol::Type).trimmed().toUpper();
        if (!type.isEmpty())
            SetMeasurementText(c, stream, component, type);
        double number = 0;
        if (TryParseNumber(table(row, ImpCol::Value).trimmed(), number) && number >= 0)
            SetMeasuredValue(c, stream, component, number);
        SetMeasurementError(c, stream, component, ParseTolerance(type, table(row, ImpCol::Error)));
        QString definition;
        if (!table(row, ImpCol::Source).trimmed().isEmpty() && !table(row, ImpCol::Tag).trimmed().isEmpty()) {
            if (table(row, ImpCol::Unit).trimmed().isEmpty())
                table(row, ImpCol::Unit) = gTask.Units.Concentration;
            definition = BuildMeasurementSpec(table(row, ImpCol::Source), table(row, ImpCol::Tag),
                                              table(row, ImpCol::Unit), table(row, ImpCol::Threshold),
                                              table(row, ImpCol::Flag), table(row, ImpCol::Reference));
        } else {
            for (int col = ImpCol::Source; col <= ImpCol::Reference; ++col)
                table(row, col).clear();
        }
        SetMeasurementTextByKind(c, stream, component, definition);
    }
}

// ---- Tag drop-down and reference ---------------------------------------------------------

QStringList ImportDefinitions::TagEntries(const StringTable& table, int row, const QString& selectedTag)
{
    QStringList entries {table.At(row, ImpCol::Tag)};
    if (table.At(row, ImpCol::Source).trimmed().isEmpty())
        entries.append(selectedTag);
    else
        entries.append(QString());
    return entries;
}

bool ImportDefinitions::ChooseRateTag(const QString& kind, StringTable& table, int row, const QString& entry,
                                      const QString& source)
{
    if (!table.Contains(row, ImpCol::Tag) || entry == table(row, ImpCol::Tag))
        return false;
    table(row, ImpCol::Source) = source;
    table(row, ImpCol::Tag) = entry;
    if (!entry.trimmed().isEmpty()) {
        WriteRateImport(kind, table, row);
        return true;
    }
    table(row, ImpCol::Source).clear();
    table(row, ImpCol::Unit).clear();
    ClearRateImport(kind, table, row);
    return true;
}

bool ImportDefinitions::ChooseConcTag(int stream, StringTable& table, int row, const QString& entry,
                                      const QString& source)
{
    if (!table.Contains(row, ImpCol::Tag) || entry == table(row, ImpCol::Tag))
        return false;
    table(row, ImpCol::Source) = source;
    table(row, ImpCol::Tag) = entry;
    if (!entry.trimmed().isEmpty()) {
        WriteConcImport(stream, table, row);
        return true;
    }
    table(row, ImpCol::Source).clear();
    table(row, ImpCol::Unit).clear();
    table(row, ImpCol::Reference).clear();
    ClearConcImport(stream, table, row);
    return true;
}

void ImportDefinitions::SetRateReference(const QString& kind, StringTable& table, int row, const QString& reference)
{
    if (!table.Contains(row, ImpCol::Reference))
        return;
    table(row, ImpCol::Reference) = reference.trimmed();
    if (!table(row, ImpCol::Source).trimmed().isEmpty()) {
        WriteRateImport(kind, table, row);
        return;
    }
    const int index = RowVariable(kind, table, row);
    if (index < 1)
        return;
    const QString r = reference.trimmed();
    SetMeasurementTextByKind(kind, index, 0,
                             r.isEmpty() ? QString() : QStringLiteral("?:?[?]") + ConvertExpression(r, true).trimmed());
}

// ---- OK ----------------------------------------------------------------------------------

QStringList ImportDefinitions::ReferencedTokens()
{
    QStringList tokens;
    ForEachMeasurementDefinition(gTask, [&tokens](const DefinedVariable&, const QString& definition) {
        const QString reference = StoredDefinitionReference(definition).trimmed();
        if (reference.isEmpty())
            return;
        const QString token = ConvertStreamToken(reference, false).trimmed().toUpper();
        if (!tokens.contains(token))
            tokens.append(token);
    });
    return tokens;
}

QString ImportDefinitions::GetErrMess(const QString& nameCaption, const QString& columnCaption, int column,
                                      const QString& name)
{
    if (column == ImpCol::Value)
        return rowHead(nameCaption, name) + kNl + GetText(5) + columnCaption + QStringLiteral("' !") + kNl + kNl +
               GetText(7) + u' ' + GetText(8) + u'.';
    if (column == ImpCol::Error)
        return rowHead(nameCaption, name) + kNl + GetText(3) + columnCaption + QStringLiteral("' !") + kNl + kNl +
               GetText(7) + u' ' + GetText(6) + u'.';
    return QString();
}

std::optional<ImportDefinitionFault> ImportDefinitions::Validate() const
{
    const QStringList referenced = ReferencedTokens();
    for (int tab = 0; tab < tabs_.size(); ++tab) {
        const QString kind = tabs_.at(tab);
        StringTable table;
        FillRates(kind, table);
        if (IsEmptyTable(table))
            continue;
        const QString c0 = ColumnCaption(kind, 0);
        const bool conc = ConcentrationsUsed(kind);
        for (int row = 0; row <= table.Upper1(); ++row) {
            const int index = RowVariable(kind, table, row);
            if (index < 1)
                continue;
            const QString name = table(row, 0).trimmed();
            int column = -1;
            if (!IsVariableRowComplete(kind, index, column))
                return ImportDefinitionFault {tab, row, -1, column,
                                              GetErrMess(c0, ColumnCaption(kind, column), column, name)};
            if (conc && !IsEnergyStream(index)) {
                StringTable second;
                FillConcentrations(index, second);
                for (int sub = 0; !IsEmptyTable(second) && sub <= second.Upper1(); ++sub) {
                    const int component = RowComponent(second, sub);
                    if (component < 1 || IsComponentRowComplete(kind, index, component, column))
                        continue;
                    return ImportDefinitionFault {
                        tab, row, sub, column,
                        c0 + QStringLiteral(" '") + name + QStringLiteral("':") + kNl +
                            GetErrMess(ConcColumnCaption(0), ConcColumnCaption(column), column,
                                       second(sub, 0).trimmed())};
                }
            }
            const QString code = kind == QLatin1String("S") ? GetStreamQuantityCode(index) : kind;
            const QString token = u'[' + code + u'<' + QString::number(index) + QStringLiteral(">]");
            if (!referenced.contains(token.toUpper()))
                continue;
            const MeasurementSpec spec = GetVariableMeasurement(kind, index);
            int text = 0;
            int failing = -1;
            if (!spec.Reference.trimmed().isEmpty()) {
                text = 1616;
                failing = ImpCol::Reference;
            }
            if (spec.Threshold.trimmed().isEmpty()) {
                text = 3;
                failing = ImpCol::Threshold;
            }
            if (spec.Tag.trimmed().isEmpty() || spec.Source == QLatin1String("?")) {
                text = 3;
                failing = ImpCol::Tag;
            }
            if (failing < 0)
                continue;
            return ImportDefinitionFault {tab, row, -1, failing,
                                          c0 + QStringLiteral(" '") + name + QStringLiteral("': ") + GetText(1617) +
                                              kNl + GetText(text) + ColumnCaption(kind, failing) +
                                              QStringLiteral("' !")};
        }
    }
    return std::nullopt;
}

}  // namespace voran
