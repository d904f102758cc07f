#include "ui/editors/components/component_entries.h"

#include "core/core.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include <cstdlib>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool HasHeats(int id)
{
    double formation = 0, lower = 0, higher = 0;
    CombustionCode code = CombustionCode::Ok;
    return GetCombustionHeats(id, formation, lower, higher, code);
}

// The display form of a stored formula, cleaned as the editor reads it.
QString DisplayFormula(const QString& stored)
{
    return ConvertExpression(RemoveControlChars(stored).trimmed().toUpper(), false);
}

}  // namespace

bool TakesNoMemberVariables(const QString& typeCode)
{
    return typeCode.isEmpty() || typeCode == QLatin1String("0");
}

int FindComponentIndex(const QString& name)
{
    return FindVariableIndex(Kind::C, QString(), name);
}

StringTable GetComponentTable()
{
    const ComponentList& c = gTask.Components;
    if (c.Count <= 0)
        return EmptyStringTable(kCompColumns);
    StringTable table(c.Count - 1, kCompColumns - 1);
    for (int i = 1; i <= c.Count; ++i) {
        table(i - 1, kCompName) = ValueAt(c.Name, i);
        table(i - 1, kCompDescription) = ValueAt(c.Description, i);
        table(i - 1, kCompDatabase) = ValueAt(c.DatabaseName, i);
    }
    return table;
}

StringTable QueryEntryComposition(int id)
{
    StringTable table = ReadTableReadOnly(paths::join(gFolders.Data, QStringLiteral("VFCH.MDB")),
                                          SqlSelectEntryComposition(QString::number(id)), kMemberColumns);
    for (int r = 0; r <= table.Upper1(); ++r)
        NormalizeDecimalPoint(table(r, kMemberFraction));
    return table;
}

QString AuxiliaryReference(const QString& variable)
{
    return ConvertExpression(QStringLiteral("[V<") + variable.trimmed() + QStringLiteral(">]"), true);
}

QString FormulaVariable(const QString& storedFormula)
{
    const QString shown = DisplayFormula(storedFormula);
    const qsizetype open = shown.indexOf(QLatin1Char('<'));
    if (open < 0)
        return QString();
    const qsizetype close = shown.indexOf(QLatin1Char('>'), open + 1);
    return close < 0 ? QString() : shown.mid(open + 1, close - open - 1);
}

EntryComposition LoadEntryComposition(int component, const QString& databaseName)
{
    EntryComposition entry;
    if (component == 0 || databaseName.trimmed().isEmpty())
        return entry;
    int type = 0;
    entry.id = FindComponentByName(databaseName.trimmed(), type);
    if (entry.id == 0)
        return entry;
    entry.table = QueryEntryComposition(entry.id);
    entry.typeCode = entry.table.At(0, kMemberVariable).trimmed();
    if (!entry.typeCode.isEmpty())
        AppendCompFormula(entry.typeCode, component, entry.table);
    else
        entry.table = EmptyStringTable(kMemberColumns);
    return entry;
}

void AppendCompFormula(const QString& typeCode, int component, StringTable& table)
{
    for (int r = 0; r <= table.Upper1(); ++r)
        if (table.Upper2() >= kMemberVariable)
            table(r, kMemberVariable).clear();
    table.Resize(std::max(table.Upper1(), 0), kMemberColumns - 1);
    if (TakesNoMemberVariables(typeCode))
        return;
    const ComponentList& c = gTask.Components;
    const int count = std::abs(ValueAt(c.CompositionCount, component));
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString member = table(r, kMemberName).trimmed();
        if (member.isEmpty())
            continue;
        for (int k = 1; k <= count; ++k)
            if (c.CompositionName.At(component, k).trimmed().compare(member, Qt::CaseInsensitive) == 0) {
                table(r, kMemberVariable) = FormulaVariable(c.CompositionAmount.At(component, k));
                break;
            }
    }
}

HeatingValueNames AppendCHeatFormula(const QString& typeCode, int component)
{
    HeatingValueNames names;
    if (TakesNoMemberVariables(typeCode))
        return names;
    const QString formula = DisplayFormula(ValueAt(gTask.Components.HeatingValue, component));
    (formula.startsWith(QLatin1Char('+')) ? names.higher : names.lower) = FormulaVariable(formula);
    return names;
}

void AcceptComposition(const QString& typeCode, int component, StringTable& table)
{
    table.Resize(std::max(table.Upper1(), 0), kMemberColumns - 1);
    ComponentList& c = gTask.Components;
    if (TakesNoMemberVariables(typeCode) || table.At(0, kMemberName).trimmed().isEmpty() || component < 1
        || component > c.Count)
        return;
    int n = 0;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (!table(r, kMemberVariable).trimmed().isEmpty())
            ++n;
    c.CompositionCount[component] = typeCode == QLatin1String("-1") ? -n : n;
    ResizeModelArrays();
    int k = 0;
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString variable = table(r, kMemberVariable).trimmed();
        if (variable.isEmpty())
            continue;
        ++k;
        c.CompositionName(component, k) = table(r, kMemberName).trimmed();
        c.CompositionAmount(component, k) = AuxiliaryReference(variable);
    }
    for (int j = k + 1; j <= c.CompositionName.Upper2(); ++j) {
        c.CompositionName(component, j).clear();
        c.CompositionAmount(component, j).clear();
    }
}

void BindComponent(int component, const QString& databaseName)
{
    ComponentList& c = gTask.Components;
    if (component < 1 || component > c.Count)
        return;
    if (databaseName != ValueAt(c.DatabaseName, component)) {
        for (int k = 0; k <= c.CompositionName.Upper2(); ++k) {
            c.CompositionName(component, k).clear();
            c.CompositionAmount(component, k).clear();
        }
        c.HeatingValue[component].clear();
        // A count left behind would announce entries that are gone.
        c.CompositionCount[component] = 0;
        ResizeModelArrays();
    }
    c.DatabaseName[component] = databaseName;
}

void SetHeatingValue(int component, const QString& variable, bool higher)
{
    ComponentList& c = gTask.Components;
    if (component < 1 || component > c.Count)
        return;
    if (variable.trimmed().isEmpty()) {
        c.HeatingValue[component].clear();
        return;
    }
    c.HeatingValue[component] = (higher ? QStringLiteral("+") : QString()) + AuxiliaryReference(variable);
}

DatabaseNamesCheck CheckDtbNames(const StringTable& table, const QString& nameCaption, const QString& databaseCaption)
{
    DatabaseNamesCheck check;
    const StringTable known = ListCompoundNames();
    bool anyBound = false;
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString name = table.At(r, kCompDatabase).trimmed();
        if (name.isEmpty())
            continue;
        anyBound = true;
        if (FindInArrayColumn(0, name, known, 0) < 0) {
            check = {false, r,
                     nameCaption + QStringLiteral(" '") + table.At(r, kCompName) + QStringLiteral("':") + kCrLf
                         + GetText(984)};
            return check;
        }
    }
    if (!anyBound)
        return check;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (table.At(r, kCompDatabase).trimmed().isEmpty()) {
            check = {false, r,
                     nameCaption + QStringLiteral(" '") + table.At(r, kCompName) + QStringLiteral("' - ")
                         + databaseCaption + QStringLiteral(": ") + kCrLf + GetText(1611)};
            return check;
        }
    return check;
}

StringTable GetCompArray(int columns, const StringTable& table)
{
    if (IsEmptyTable(table))
        return EmptyStringTable(columns);
    StringTable sheet(table.Upper1(), columns - 1);
    for (int r = 0; r <= table.Upper1(); ++r)
        for (int c = 0; c < columns; ++c)
            sheet(r, c) = table.At(r, c).trimmed();
    return sheet;
}

StringTable GetCompArray2(const StringTable& table)
{
    if (IsEmptyTable(table))
        return StringTable();
    constexpr int kSheetColumns = 7;
    QList<QStringList> rows;
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString name = table.At(r, kCompName);
        const QString description = table.At(r, kCompDescription);
        int type = 0;
        const int id = FindComponentByName(table.At(r, kCompDatabase).trimmed(), type);
        if (id == 0)
            continue;
        rows.append(QStringList(kSheetColumns));
        StringTable members = QueryEntryComposition(id);
        QStringList types;
        for (int m = 0; m <= members.Upper1(); ++m)
            types.append(members.At(m, kMemberVariable).trimmed());
        const int component = FindComponentIndex(name);
        AppendCompFormula(types.value(0), component, members);
        QStringList summary(kSheetColumns);
        double sum = 0;
        const bool heats = HasHeats(id);
        for (int m = 0; m <= members.Upper1(); ++m) {
            if (types.value(m).isEmpty() || !heats)
                continue;
            rows.append({name, description, members.At(m, kMemberName), members.At(m, kMemberFraction),
                         members.At(m, kMemberVariable), QString(), QString()});
            if (types.value(m) == QLatin1String("0"))
                continue;
            double fraction = 0;
            if (TryParseNumber(members.At(m, kMemberFraction), fraction))
                sum += fraction;
            const QString formula = DisplayFormula(ValueAt(gTask.Components.HeatingValue, component));
            const QString variable = FormulaVariable(formula);
            summary[formula.startsWith(QLatin1Char('+')) ? 6 : 5] = variable;
            if (!variable.isEmpty() || sum > 0) {
                summary[0] = name;
                summary[1] = description;
                summary[2] = GetText(446);
                summary[3] = CStrNumber(RoundToDecimals(sum, 1));
            }
        }
        if (!summary[0].isEmpty())
            rows.append(summary);
    }
    if (rows.isEmpty())
        return EmptyStringTable(kSheetColumns);
    StringTable sheet(int(rows.size()) - 1, kSheetColumns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kSheetColumns; ++c)
            sheet(r, c) = rows[r].value(c).trimmed();
    return sheet;
}

}  // namespace voran
