#include "core/task/kind_codes.h"
#include "ui/editors/grid_routines.h"

#include "core/appinfo/fixed_words.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/number_formats.h"
#include "core/task/grid_data.h"
#include "core/task/kind_captions.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/units/task_units.h"
#include "core/units/unit_factors.h"
#include "core/util/number_parse.h"
#include "core/util/number_text.h"
#include "core/util/zero_tolerance.h"
#include "equations/checks/delete_confirmations.h"
#include "equations/checks/task_lookups.h"

#include <QHash>
#include <QSet>

namespace voran {

namespace {

const QString kNl = QStringLiteral("\n");

int ColumnsOf(const EditorGrid* grid, const StringTable& table, int columnCount)
{
    if (columnCount > 0)
        return columnCount;
    if (grid && grid->gridModel()->columnCount() > 0)
        return grid->gridModel()->columnCount();
    return table.Upper2() + 1;
}

QString Caption(const EditorGrid* grid, int column)
{
    if (!grid || column < 0 || column >= grid->gridModel()->columnCount())
        return QString();
    return grid->gridModel()->column(column).caption;
}

// Makes the failing cell current and focuses the grid, when it is shown.
void FocusFailingCell(EditorGrid* grid, const StringTable& table, int row, int column)
{
    if (!grid || !grid->isVisible())
        return;
    ShowGridRow(grid, row, table.Upper1());
    grid->setCurrentCell(row, column);
    grid->paneOf(column)->setFocus();
}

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
        return TemperatureToKelvin(gTask.Units.Temperature, value, offset, scale) >= 1;
    }
    if (k == QLatin1String("P")) {
        double offset = 0, factor = 1;
        zeroText = QStringLiteral("  =  0 Pa");
        return PressureToPascal(gTask.Units.Pressure, value, pressureReferenceOf(gTask), offset, factor) >= 1;
    }
    if (k == QLatin1String("S"))
        return !ValueAt(gTask.Streams.Source, index).trimmed().isEmpty() || !IsNearZero(value);
    return !IsNearZero(value);
}

}  // namespace

bool IsGridNamesOK(EditorGrid* grid, const StringTable& table, int column)
{
    if (IsEmptyTable(table))
        return true;
    QSet<QString> seen;
    seen.reserve(table.Upper1() + 1);
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString name = table.At(r, column).trimmed();
        QString message;
        if (name.isEmpty()) {
            message = GetText(729);
        } else {
            const QString key = name.toUpper();
            if (seen.contains(key))
                message = Caption(grid, column) + QStringLiteral(" '") + name + QStringLiteral("':") + kNl
                    + GetText(864);
            seen.insert(key);
        }
        if (message.isEmpty())
            continue;
        ShowError(message);
        FocusFailingCell(grid, table, r, column);
        return false;
    }
    return true;
}

bool IsGridDataOK(EditorGrid* grid, StringTable& table, int columnCount, int rowKindColumn)
{
    if (IsEmptyTable(table))
        return true;
    const QString gridKind = grid ? grid->kind() : QString();
    const int n = ColumnsOf(grid, table, columnCount);
    const int typeColumn = n - 3, valueColumn = n - 2, errorColumn = n - 1;
    const bool rowKinds = rowKindColumn >= 0;
    // The task's items by name, looked up once for all rows.
    QHash<QString, int> indexOfName;
    if (!rowKinds && IsVariableKind(gridKind)) {
        const QStringList names = ItemNamesOfKind(gridKind);
        for (int i = int(names.size()) - 1; i >= 1; --i)
            indexOfName.insert(names[i], i);
    }
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString name = table.At(r, 0).trimmed();
        const QString k = rowKinds ? table.At(r, rowKindColumn).trimmed().toUpper() : gridKind;
        const bool variable = IsVariableKind(k);
        const int index = !variable ? 0
            : rowKinds              ? table.At(r, rowKindColumn + 1).trimmed().toInt()
                                    : indexOfName.value(name, 0);
        auto label = [&] {
            return variable ? DescribeVariable(k, index)
                            : Caption(grid, 0) + QStringLiteral(" '") + name + QStringLiteral("':");
        };
        auto fail = [&](const QString& message, int column) {
            ShowError(label() + kNl + message);
            FocusFailingCell(grid, table, r, column);
            return false;
        };
        const QString type = table.At(r, typeColumn).trimmed().toUpper();
        if (!IsVariableTypeCode(type))
            return fail(GetText(3) + Caption(grid, typeColumn) + QStringLiteral("' !") + kNl + kNl + GetText(4),
                        typeColumn);
        const QString valueText = table.At(r, valueColumn).trimmed();
        double value = 0;
        if (!TryParseNumber(valueText, value))
            return fail(GetText(3) + Caption(grid, valueColumn) + QStringLiteral("' !") + kNl + kNl + GetText(7)
                            + u'.',
                        valueColumn);
        if (type.left(1) == gTypeN) {
            QString zeroText;
            if (!IsUsableStartValue(k, index, value, zeroText)) {
                const QString unit = GetVariableUnit(k, index);
                return fail(GetText(5) + Caption(grid, valueColumn) + QStringLiteral("' !") + kNl + kNl
                                + GetText(1626) + QStringLiteral(":  ") + valueText + u' ' + unit + zeroText + kNl
                                + GetText(7) + u' ' + GetText(8) + u'.',
                            valueColumn);
            }
            if (k == QLatin1String("S") && IsNearZero(value)) {
                // Zero with a measurement definition: the definition will give
                // the value, but the user may have meant the measured one.
                Beep();
                const QString question = label() + kNl + GetText(952) + QStringLiteral(": \"")
                    + ValueAt(gTask.Streams.Source, index) + QStringLiteral("\"") + kNl + kNl
                    + Caption(grid, typeColumn) + QStringLiteral(": \"") + table.At(r, typeColumn)
                    + QStringLiteral("\"") + kNl + Caption(grid, valueColumn) + QStringLiteral(":  ") + valueText
                    + u' ' + GetVariableUnit(k, index) + kNl + kNl + WithoutAmpersand(GetText(1623))
                    + QStringLiteral(" ?");
                if (MsgBox(question, MsgButtons::YesNo, MsgIcon::None, QString()) != MsgAnswer::Yes) {
                    table(r, valueColumn) = CStrNumber(GetMeasuredValue(k, index));
                    if (grid)
                        grid->refreshRows();
                    return false;
                }
            }
        }
        if (type == gTypeM) {
            QString error = table.At(r, errorColumn).trimmed();
            if (error.endsWith(u'%'))
                error.chop(1);
            double tolerance = 0;
            if (!TryParseNumber(error, tolerance) || !IsPositive(tolerance))
                return fail(GetText(3) + Caption(grid, errorColumn) + QStringLiteral("' !") + kNl + kNl + GetText(7)
                                + u' ' + GetText(6) + u'.',
                            errorColumn);
        }
    }
    return true;
}

void LockErrorCellByStatus(EditorGrid* grid, const StringTable& table, int columnCount)
{
    if (!grid || gGridRow < 0 || gGridRow > table.Upper1() || grid->kind() == QLatin1String("PUMP"))
        return;
    const int n = ColumnsOf(grid, table, columnCount);
    if (gGridCol != n - 1)
        return;
    grid->setColumnLocked(n - 1, table.At(gGridRow, n - 3) != gTypeM);
}

void ReadGridVariableRow(const EditorGrid* grid, const StringTable& table, int row, QString& name,
                         QString& description, QString& type, double& value, double& tolerance, int columnCount)
{
    const int n = ColumnsOf(grid, table, columnCount);
    name = table.At(row, 0);
    description = table.At(row, n - 4);
    type = table.At(row, n - 3);
    value = 0;
    if (!TryParseNumber(table.At(row, n - 2), value))
        Beep();
    tolerance = ParseTolerance(type, table.At(row, n - 1));
}

void ConfirmGridItemDelete(const QString& title, EditorGrid* grid, const StringTable& table, const QString& kind,
                           bool askWithName, int& itemToDelete, int& cancel)
{
    const QString k = kind.trimmed().toUpper();
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column) || row > table.Upper1()) {
        ++cancel;
        Beep();
        return;
    }
    if (k == QLatin1String("NSTRM")) {
        Beep();
        ++cancel;
        return;
    }
    const int item = row + 1;
    const QString name = table.At(row, 0).trimmed();
    QString message, firstRow;
    if (!ConfirmNotUsed(k, item, message, firstRow, true)) {
        if (message.isEmpty())
            ShowUsedInMessage(k, name, QString());
        ++cancel;
        return;
    }
    QString question;
    if (askWithName) {
        static const std::pair<const char*, int> texts[] = {
            {"C", 981}, {"R", 851}, {"F", 581}, {"T", 582}, {"P", 860}, {"X", 871}, {"EPS", 863},
            {"V", 1100}, {"SRC", 982}, {"HNODE", 588}, {"RNODE", 566}, {"NREAC", 851},
        };
        int text = 1106;
        for (const auto& [code, number] : texts)
            if (k == QLatin1String(code))
                text = number;
        question = GetText(text) + name + QStringLiteral("' ?");
    } else {
        static const std::pair<const char*, int> texts[] = {
            {"R", 146}, {"F", 148}, {"T", 147}, {"P", 147}, {"X", 147}, {"EPS", 147}, {"V", 147},
            {"SRC", 149}, {"HNODE", 150}, {"RNODE", 151}, {"NREAC", 145},
        };
        int text = 939;
        for (const auto& [code, number] : texts)
            if (k == QLatin1String(code))
                text = number;
        if (table.Upper1() > 0) {
            itemToDelete = item;
            return;
        }
        if (IsEmptyTable(table)) {
            Beep();
            ++cancel;
            return;
        }
        question = GetText(text);
    }
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, title) == MsgAnswer::Yes)
        itemToDelete = item;
    else
        ++cancel;
}

}  // namespace voran
