/*
 * Checks one variable row of an editor grid before it is accepted. A VariableRowItems is built
 * once for a grid and tells for each row which task variable it shows; CheckVariableRow then uses
 * that item to choose the rule for the start value and to word the message. The result is a failed
 * column with its message, a question for the user, or neither.
 */
#include "editing/grid/variable_row_checks.h"

#include "core/core.h"
#include "equations/equations.h"

namespace voran {

namespace {

const QString kNl = QStringLiteral("\n");

// The names of a variable kind's task list, index 0 unused.
QStringList ItemNamesOfKind(const QString& k)
{
    const TaskModel& t = gTask;
    const VariableList* list = k == QLatin1String("S") ? &t.Streams
        : k == QLatin1String("T")                      ? &t.Temperatures
        : k == QLatin1String("P")                      ? &t.Pressures
        : k == QLatin1String("X")                      ? &t.Wetnesses
        : ParseKind(k) == Kind::EPS                    ? &t.Roughnesses
                                                       : &t.Auxiliaries;
    // Cut to Count + 1 entries, slot 0 included, so names beyond the list's end cannot be found. A
    // kind that matches none of the tests above ends up with the auxiliaries, so callers test
    // IsVariableKind first.
    return list->Name.mid(0, std::min<qsizetype>(list->Name.size(), list->Count + 1));
}

bool IsVariableKind(const QString& k)
{
    static const QStringList kinds {"S", "T", "P", "X", "EPS", "V"};
    return kinds.contains(k);
}

QString WithoutAmpersand(QString text)
{
    return text.remove(u'&');
}

// Whether a value is usable as the start value of a variable that is not
// measured; the unit's zero text for T and P.
bool IsUsableStartValue(const QString& k, int index, double value, QString& zeroText)
{
    if (k == QLatin1String("T")) {
        double offset = 0, scale = 1;
        zeroText = QStringLiteral("  =  0 K");
        // The limit is 1 K after conversion, not a typed zero: 0 degrees Celsius is fine, while
        // -273 comes to 0.15 K and is refused.
        return TemperatureToKelvin(gTask.Units.Temperature, value, offset, scale) >= 1;
    }
    if (k == QLatin1String("P")) {
        double offset = 0, factor = 1;
        zeroText = QStringLiteral("  =  0 Pa");
        // As for temperatures, the converted value decides, here with 1 Pa as the limit.
        return PressureToPascal(gTask.Units.Pressure, value, pressureReferenceOf(gTask), offset, factor) >= 1;
    }
    // A stream with a source text may start from zero; CheckVariableRow then asks the user about
    // it.
    if (k == QLatin1String("S"))
        return !ValueAt(gTask.Streams.Source, index).trimmed().isEmpty() || !IsNearZero(value);
    // Other kinds only have to differ from zero, so negative values pass.
    return !IsNearZero(value);
}

}  // namespace

// A rowKindColumn of 0 or more means that each row states its own kind and index; the name lookup
// is then not needed and stays empty. A negative one means that the whole grid holds gridKind.
VariableRowItems::VariableRowItems(GridKind gridKind, int rowKindColumn)
    : gridKind_(GridKindCode(gridKind)), rowKindColumn_(rowKindColumn)
{
    if (rowKindColumn_ >= 0 || !IsVariableKind(gridKind_))
        return;
    const QStringList names = ItemNamesOfKind(gridKind_);
    // Runs backwards because a later insert replaces an earlier one: if a name stands at 2 and 5,
    // index 2 remains.
    for (int i = int(names.size()) - 1; i >= 1; --i)
        indexOfName_.insert(names[i], i);
}

VariableRowItem VariableRowItems::of(const StringTable& table, int row) const
{
    const bool rowKinds = rowKindColumn_ >= 0;
    VariableRowItem item;
    item.kind = rowKinds ? table.At(row, rowKindColumn_).trimmed().toUpper() : gridKind_;
    item.variable = IsVariableKind(item.kind);
    // With kinds by row, the column after the kind holds the index, and text that is no number
    // gives 0. Otherwise the name is looked up with its exact letter case among those the task had
    // at construction; an unknown name also gives 0.
    item.index = !item.variable ? 0
        : rowKinds              ? table.At(row, rowKindColumn_ + 1).trimmed().toInt()
                                : indexOfName_.value(table.At(row, 0).trimmed(), 0);
    return item;
}

// Tests the type first, then the value, then what the type demands, and returns at the first
// failure. The captions must be indexed like the table's columns, since the messages pick them by
// column number.
VariableRowCheck CheckVariableRow(const StringTable& table, int row, int columnCount, const VariableRowItem& item,
                                  const QStringList& captions)
{
    const int n = columnCount;
    const int typeColumn = n - 3, valueColumn = n - 2, errorColumn = n - 1;
    const QString& k = item.kind;
    const int index = item.index;
    // Built only when a message or question needs it. A row that is no task variable is named by
    // the first column's caption and its own text.
    const auto label = [&] {
        return item.variable ? DescribeVariable(ParseKind(k.trimmed().toUpper()), index)
                             : captions.value(0) + QStringLiteral(" '") + table.At(row, 0).trimmed()
                + QStringLiteral("':");
    };
    VariableRowCheck check;
    const auto fail = [&](const QString& message, int column) {
        check.failedColumn = column;
        check.message = label() + kNl + message;
        return check;
    };
    const QString type = table.At(row, typeColumn).trimmed().toUpper();
    if (!IsVariableTypeCode(type))
        return fail(GetText(3) + captions.value(typeColumn) + QStringLiteral("' !") + kNl + kNl + GetText(4),
                    typeColumn);
    const QString valueText = table.At(row, valueColumn).trimmed();
    double value = 0;
    if (!TryParseNumber(valueText, value))
        return fail(GetText(3) + captions.value(valueColumn) + QStringLiteral("' !") + kNl + kNl + GetText(7) + u'.',
                    valueColumn);
    // Compares the first letter alone, so longer type codes that begin with it follow the same
    // rule.
    if (type.left(1) == gTypeN) {
        QString zeroText;
        if (!IsUsableStartValue(k, index, value, zeroText)) {
            const QString unit = GetVariableUnit(ParseKind(k), index);
            return fail(GetText(5) + captions.value(valueColumn) + QStringLiteral("' !") + kNl + kNl + GetText(1626)
                            + QStringLiteral(":  ") + valueText + u' ' + unit + zeroText + kNl + GetText(7) + u' '
                            + GetText(8) + u'.',
                        valueColumn);
        }
        // A zero gets this far only for a stream with a source text, as IsUsableStartValue has
        // refused the others. The row does not fail; the caller has to put the question.
        if (k == QLatin1String("S") && IsNearZero(value)) {
            // Zero with a measurement definition: the definition will give
            // the value, but the user may have meant the measured one.
            check.askZero = true;
            check.question = label() + kNl + GetText(952) + QStringLiteral(": \"")
                + ValueAt(gTask.Streams.Source, index) + QStringLiteral("\"") + kNl + kNl
                + captions.value(typeColumn) + QStringLiteral(": \"") + table.At(row, typeColumn)
                + QStringLiteral("\"") + kNl + captions.value(valueColumn) + QStringLiteral(":  ") + valueText + u' '
                + GetVariableUnit(ParseKind(k), index) + kNl + kNl + WithoutAmpersand(GetText(1623)) + QStringLiteral(" ?");
        }
    }
    // The maximum error is checked for this type alone; it must be readable and above zero, so "0"
    // fails.
    if (type == gTypeM) {
        const std::optional<TypedTolerance> tolerance = TryParseTolerance(table.At(row, errorColumn).trimmed());
        if (!tolerance || !IsPositive(tolerance->number))
            return fail(GetText(3) + captions.value(errorColumn) + QStringLiteral("' !") + kNl + kNl + GetText(7)
                            + u' ' + GetText(6) + u'.',
                        errorColumn);
    }
    return check;
}

}  // namespace voran
