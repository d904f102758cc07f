#include "exchange/import_definitions.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/variable_listings.h"

namespace voran {

namespace {

const QString kNl = QStringLiteral("\n");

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

enum class ChosenTag { Unchanged, Set, Cleared };

// An entry chosen from a row's tag drop-down goes into its source and tag
// cells; an empty entry clears the source and the unit (and the reference).
ChosenTag placeChosenTag(StringTable& table, int row, const QString& entry, const QString& source,
                         bool clearsReference)
{
    if (!table.Contains(row, ImpCol::Tag) || entry == table(row, ImpCol::Tag))
        return ChosenTag::Unchanged;
    table(row, ImpCol::Source) = source;
    table(row, ImpCol::Tag) = entry;
    if (!entry.trimmed().isEmpty())
        return ChosenTag::Set;
    table(row, ImpCol::Source).clear();
    table(row, ImpCol::Unit).clear();
    if (clearsReference)
        table(row, ImpCol::Reference).clear();
    return ChosenTag::Cleared;
}

}  // namespace

ImportDefinitions::ImportDefinitions()
    : DefinitionTabs({.import = true,
                      .firstKind = GetFirstVariableKindCode,
                      .taskKinds = {Kind::T, Kind::P, Kind::X, Kind::EPS, Kind::V},
                      .lastTaskKind = Kind::None,
                      .streamKinds = {Kind::T, Kind::EPS},
                      .nodeKinds = {Kind::T, Kind::P, Kind::X},
                      .exchangerKinds = {Kind::T, Kind::P, Kind::X},
                      .alternativeToolTips = false})
{
}

// ---- Captions --------------------------------------------------------------------

QString ImportDefinitions::ColumnCaption(Kind kind, int column)
{
    // The tag column is titled "Tag"; the heading over the definition's
    // columns names the measurement definition.
    static const int kDefinitionColumns[] = {953, 0, 0, 1449, 1969, 2127};
    if (column == 0)
        return NameCaption(kind);
    if (column >= ImpCol::Source && column < kImportGridColumns && kDefinitionColumns[column - ImpCol::Source] != 0)
        return GetText(kDefinitionColumns[column - ImpCol::Source]);
    return SharedColumnCaption(column);
}

QString ImportDefinitions::ConcColumnCaption(int column)
{
    return column == 0 ? GetText(126) : ColumnCaption(Kind::S, column);
}

// ---- Tables --------------------------------------------------------------------------

bool ImportDefinitions::ConcentrationsUsed(Kind kind)
{
    return kind == Kind::S && HasConcentrationGrid();
}

void ImportDefinitions::FillConcentrations(int stream, StringTable& table)
{
    ListComponentMeasurements(true, stream, table);
}

bool ImportDefinitions::IsConcEditable(int stream)
{
    return stream >= 1 && stream <= gTask.Streams.Count && ValueAt(gTask.Master, stream) == stream &&
           !IsEnergyStream(stream);
}

// ---- Row writers ------------------------------------------------------------------------

bool ImportDefinitions::CommitRateCell(Kind kind, StringTable& table, int row, int column)
{
    if (!table.Contains(row, column))
        return true;
    switch (column) {
    case ImpCol::Type:
    case ImpCol::Value:
    case ImpCol::Error:
        return WriteMeasuredCell(HoldMainCell(kind, table, row, column), table(row, column));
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
    return true;
}

bool ImportDefinitions::CommitConcCell(int stream, StringTable& table, int row, int column)
{
    if (!table.Contains(row, column))
        return true;
    switch (column) {
    case ImpCol::Type:
    case ImpCol::Value:
    case ImpCol::Error:
        return WriteMeasuredCell(HoldConcCell(stream, table, row, column), table(row, column));
    case ImpCol::Tag:
    case ImpCol::Unit:
    case ImpCol::Threshold:
        if (column == ImpCol::Threshold || !table(row, ImpCol::Source).trimmed().isEmpty())
            WriteConcImport(stream, table, row);
        break;
    default:
        break;
    }
    return true;
}

ImportDefinitions::HeldCell ImportDefinitions::HoldConcCell(int stream, const StringTable& table, int row, int column)
{
    return IsConcEditable(stream) ? HoldComponentCell(stream, table, row, column) : HeldCell {};
}

void ImportDefinitions::WriteRateImport(Kind kind, StringTable& table, int row)
{
    const int index = RowItem(kind, table, row);
    if (index < 1)
        return;
    SetMeasurementTextByKind(kind, index, 0, buildRowDefinition(table, row, GetVariableUnit(kind, index)));
}

void ImportDefinitions::ClearRateImport(Kind kind, const StringTable& table, int row)
{
    const int index = RowItem(kind, table, row);
    if (index >= 1)
        SetMeasurementTextByKind(kind, index, 0, QString());
}

void ImportDefinitions::WriteConcImport(int stream, StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    if (!IsConcEditable(stream) || component < 1)
        return;
    SetMeasurementTextByKind(Kind::C, stream, component,
                             buildRowDefinition(table, row, gTask.Units.Concentration));
}

void ImportDefinitions::ClearConcImport(int stream, const StringTable& table, int row)
{
    const int component = RowComponent(table, row);
    if (IsConcEditable(stream) && component >= 1)
        SetMeasurementTextByKind(Kind::C, stream, component, QString());
}

void ImportDefinitions::WriteConcArray(int stream, StringTable& table)
{
    if (!IsConcEditable(stream) || IsEmptyTable(table))
        return;
    for (int row = 0; row <= table.Upper1(); ++row) {
        const int component = RowComponent(table, row);
        if (component < 1)
            continue;
        const QString typed = table(row, ImpCol::Type).trimmed().toUpper();
        if (!typed.isEmpty())
            SetMeasurementText(Kind::C, stream, component, typed);
        double number = 0;
        if (TryParseNumber(table(row, ImpCol::Value).trimmed(), number) && number >= 0)
            SetMeasuredValue(Kind::C, stream, component, number);
        // The maximum error follows the type the task now holds (a cleared
        // type cell left it as it was).
        const QString type = GetMeasurementText(Kind::C, stream, component);
        SetMeasurementError(Kind::C, stream, component, ParseTolerance(type, table(row, ImpCol::Error)));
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
        SetMeasurementTextByKind(Kind::C, stream, component, definition);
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

bool ImportDefinitions::ChooseRateTag(Kind kind, StringTable& table, int row, const QString& entry,
                                      const QString& source)
{
    const ChosenTag chosen = placeChosenTag(table, row, entry, source, false);
    if (chosen == ChosenTag::Set)
        WriteRateImport(kind, table, row);
    else if (chosen == ChosenTag::Cleared)
        ClearRateImport(kind, table, row);
    return chosen != ChosenTag::Unchanged;
}

bool ImportDefinitions::ChooseConcTag(int stream, StringTable& table, int row, const QString& entry,
                                      const QString& source)
{
    const ChosenTag chosen = placeChosenTag(table, row, entry, source, true);
    if (chosen == ChosenTag::Set)
        WriteConcImport(stream, table, row);
    else if (chosen == ChosenTag::Cleared)
        ClearConcImport(stream, table, row);
    return chosen != ChosenTag::Unchanged;
}

void ImportDefinitions::SetRateReference(Kind kind, StringTable& table, int row, const QString& reference)
{
    if (!table.Contains(row, ImpCol::Reference))
        return;
    table(row, ImpCol::Reference) = reference.trimmed();
    if (!table(row, ImpCol::Source).trimmed().isEmpty()) {
        WriteRateImport(kind, table, row);
        return;
    }
    const int index = RowItem(kind, table, row);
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
    if (column != ImpCol::Value && column != ImpCol::Error)
        return QString();
    return RowHead(nameCaption, name) + kNl + CellFaultText(column, columnCaption, kNl);
}

std::optional<ImportDefinitionFault> ImportDefinitions::Validate() const
{
    const QStringList referenced = ReferencedTokens();
    bool conc = false;
    const auto enterTab = [&conc](Kind kind) { conc = ConcentrationsUsed(kind); };
    return FirstRowFault(
        [&](const DefinitionRow& r) -> std::optional<ImportDefinitionFault> {
            const Kind kind = r.kind;
            const int index = r.item;
            int column = -1;
            if (!IsVariableRowComplete(kind, index, column))
                return ImportDefinitionFault {r.tab, r.row, -1, column,
                                              GetErrMess(r.nameCaption, ColumnCaption(kind, column), column, r.name)};
            if (conc && !IsEnergyStream(index)) {
                StringTable second;
                FillConcentrations(index, second);
                for (int sub = 0; !IsEmptyTable(second) && sub <= second.Upper1(); ++sub) {
                    const int component = RowComponent(second, sub);
                    if (component < 1 || IsComponentRowComplete(kind, index, component, column))
                        continue;
                    return ImportDefinitionFault {
                        r.tab, r.row, sub, column,
                        RowHead(r.nameCaption, r.name) + kNl +
                            GetErrMess(ConcColumnCaption(0), ConcColumnCaption(column), column,
                                       second(sub, 0).trimmed())};
                }
            }
            const QString code = kind == Kind::S ? GetStreamQuantityCode(index) : KindCode(kind);
            const QString token = u'[' + code + u'<' + QString::number(index) + QStringLiteral(">]");
            if (!referenced.contains(token.toUpper()))
                return std::nullopt;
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
                return std::nullopt;
            return ImportDefinitionFault {r.tab, r.row, -1, failing,
                                          RowHead(r.nameCaption, r.name) + u' ' + GetText(1617) + kNl + GetText(text) + ColumnCaption(kind, failing) +
                                              QStringLiteral("' !")};
        },
        enterTab);
}

}  // namespace voran
