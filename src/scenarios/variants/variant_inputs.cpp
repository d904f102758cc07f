/*
 * Fills column 4 of a variable table from the base run's results, for the rows that the variant's
 * kind selects, and measures column widths for text tables. Both table functions go through
 * takeBaseResults and differ only in whether the values taken also go into gTask.
 */
#include "scenarios/variants/variant_inputs.h"

#include "core/db/db.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <algorithm>

namespace voran {

namespace {

bool takesBaseResult(int kind, const QString& typeBefore, const QString& status)
{
    // The status NN marks a variable the run did not determine. Kind 1 also asks for type N before
    // the run, so measured inputs keep their values.
    const bool determined = status.trimmed().compare(QLatin1String("NN"), Qt::CaseInsensitive) != 0;
    if (kind == 1)
        return determined && typeBefore.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    return kind == 2 && determined;
}

// Copies column 6 into column 4 of every row taken; `store` then writes the
// value into gTask.
int takeBaseResults(int vid, Table2D<QString>& table, const TaskModel& before, const TaskModel& solved, bool store)
{
    QString description;
    QString param;
    if (!ReadVariantHeader(vid, description, param))
        return 0;
    const int kind = param.trimmed().toInt();
    if (kind != 1 && kind != 2)
        return 0;
    int taken = 0;
    for (int r = 1; r <= table.Upper1(); ++r) {
        const QString code = table.At(r, 0).trimmed().toUpper();
        int first = 0;
        int second = 0;
        if (!FindTableVariable(ParseKind(code), table.At(r, 1).trimmed(), first, second))
            continue;
        // C is kept as it is, while other codes are reduced to the kind of their list before the
        // record functions are called.
        const QString kindCode = code == QLatin1String("C") ? code : VariableListKind(code);
        if (!takesBaseResult(kind, GetRecordMeasType(before, ParseKind(kindCode), first, second),
                             GetRecordMeasType(solved, ParseKind(kindCode), first, second)))
            continue;
        // The row counts as taken even when its text does not read as a number; only the store
        // step needs one.
        table(r, 4) = table.At(r, 6);
        ++taken;
        double value = 0;
        if (store && TryParseNumber(table.At(r, 4).trimmed(), value))
            SetMeasuredValue(ParseKind(kindCode), first, second, value);
    }
    return taken;
}

}  // namespace

int ApplyVariantValueRule(int vid, Table2D<QString>& table, const TaskModel& before, const TaskModel& solved)
{
    return takeBaseResults(vid, table, before, solved, false);
}

int PrepareVariantInputs(int vid, Table2D<QString>& table, const TaskModel& before, const TaskModel& solved)
{
    return takeBaseResults(vid, table, before, solved, true);
}

QList<int> GetColumnWidths(const Table2D<QString>& table, bool minimum)
{
    QList<int> widths;
    for (int c = 0; c <= table.Upper2(); ++c) {
        int width = 0;
        for (int r = 0; r <= table.Upper1(); ++r)
            width = std::max(width, int(table.At(r, c).size()));
        // The lower limit comes first, then the cap: in column 1 a width of 3 becomes 8 and one of
        // 42 becomes 30.
        if (minimum)
            width = std::min(std::max(width, c == 0 ? 5 : 8), 30);
        widths.append(width);
    }
    return widths;
}

}  // namespace voran
