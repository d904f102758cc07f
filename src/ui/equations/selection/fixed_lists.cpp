// Fixed choice lists of the item picker: literal IDs with language texts.
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

// The ID goes into the row unchanged; the number is looked up through GetText when the list is
// built.
struct Choice {
    const char* id;
    int text;
};

// Rows keep the order of the initializer list, and two callers below address rows by position, so
// reordering their lists changes what they edit.
StringTable choices(std::initializer_list<Choice> list)
{
    QList<QStringList> rows;
    for (const Choice& c : list)
        rows.append({QString::fromLatin1(c.id), GetText(c.text)});
    return TableFromRows(rows, 2);
}

}  // namespace

// A kind gets a row only if the task holds at least one item of it, so the table can come out
// empty.
StringTable ListTaskVariableKinds(bool withConcentrations)
{
    const TaskModel& t = gTask;
    QList<QStringList> rows;
    auto add = [&rows](const char* id, int text, bool present) {
        if (present)
            rows.append({QString::fromLatin1(id), GetText(text)});
    };
    // Energy and stock streams are taken off the stream count, and what is left decides on MF: 10
    // streams with 7 energy and 3 stock leave 0, so no row.
    add("MF", 1575, t.Streams.Count - t.EnergyCount - t.StockCount > 0);
    add("HF", 71, t.EnergyCount > 0);
    add("C", 824, withConcentrations && t.Components.Count > 0);
    add("T", 243, t.Temperatures.Count > 0);
    add("P", 866, t.Pressures.Count > 0);
    add("X", 872, t.Wetnesses.Count > 0);
    add("EPS", 868, t.Roughnesses.Count > 0);
    add("V", 261, t.Auxiliaries.Count > 0);
    return TableFromRows(rows, 2);
}

StringTable ListStrapVariableKinds(bool withEps)
{
    // Both lists are fixed and do not look at the task; they differ in the EPS row alone, so a
    // change to one needs the same change in the other.
    if (withEps)
        return choices({{"MF", 1575}, {"HF", 71}, {"T", 243}, {"P", 866}, {"X", 872}, {"EPS", 868}, {"V", 261}});
    return choices({{"MF", 1575}, {"HF", 71}, {"T", 243}, {"P", 866}, {"X", 872}, {"V", 261}});
}

StringTable ListImportVariableKinds()
{
    const QString first = GetFirstVariableKindCode();
    if (first.isEmpty())
        return EmptyStringTable(2);
    const TaskModel& t = gTask;
    QList<QStringList> rows;
    auto add = [&rows, &first](const char* id, int text, bool present) {
        // The kind equal to the first code gets no row here: with "T" as first code the list can
        // start at P.
        if (present && first != QLatin1String(id))
            rows.append({QString::fromLatin1(id), GetText(text)});
    };
    if (first == QLatin1String("S"))
        rows.append({QStringLiteral("S"), GetText(132)});
    add("T", 134, t.Temperatures.Count > 0);
    add("P", 135, t.Pressures.Count > 0);
    add("X", 136, t.Wetnesses.Count > 0);
    add("EPS", 191, t.Roughnesses.Count > 0);
    add("V", 223, t.Auxiliaries.Count > 0);
    return TableFromRows(rows, 2);
}

StringTable ListUnitQuantities(bool withU)
{
    StringTable table = choices({{"M", 1780}, {"ML", 1715}, {"VL", 1781}, {"CT", 1858}, {"L", 1782}, {"D", 1785},
                                 {"DV", 1786}, {"H", 1787}, {"SE", 1105}, {"HTC", 1104}, {"U", 1788}});
    // The U row must stay last in the list above, because lowering the upper row bound from 10 to
    // 9 cuts off whichever row stands there.
    if (!withU)
        table.Resize(table.Upper1() - 1, 1);
    return table;
}

StringTable ListMeasurementTypes()
{
    return choices({{"F", 131}, {"M", 129}, {"N", 130}});
}

StringTable ListMeasurementTypesWithZero()
{
    return choices({{"F", 131}, {"M", 129}, {"N", 130}, {"Z", 123}});
}

StringTable ListHeatFunctionForms()
{
    // The text number 0 of the first form only fills the cell, which is overwritten before the
    // table is returned.
    StringTable table = choices({{"1", 0}, {"2", 203}, {"3", 113}});
    // The formula of the first form reads the same in every language.
    table(0, 1) = GetText(119, 0) + QLatin1Char(' ') + GetText(120, 0);
    return table;
}

StringTable ListFlowBases()
{
    // Rows 2 and 3 start from the same text 2113; the bracketed addition to row 3 is what tells
    // them apart.
    StringTable table = choices({{"0", 2111}, {"1", 2112}, {"2", 2113}, {"3", 2113}});
    table(3, 1) += QLatin1Char('(') + GetText(2110) + QLatin1Char(')');
    return table;
}

StringTable ListGrossErrorLevels()
{
    return choices({{"0.001", 1727}, {"0.1", 1728}});
}

StringTable ListWaterKinds()
{
    return choices({{"H2O", 2294}, {"BRINE", 2293}});
}

}  // namespace voran
