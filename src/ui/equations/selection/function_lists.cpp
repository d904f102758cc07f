// User-function and property-method lists of the item picker.
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include "core/task/task.h"
#include "core/util/util.h"

namespace voran {

namespace {

// The word of an equation kind in the function lists.
QString kindWord(int kind)
{
    // Anything but preprocessing reads POST, so the kinds handed to functionsOfKinds should be
    // these two.
    return kind == kEquationPreprocessing ? QStringLiteral("PRE") : QStringLiteral("POST");
}

// Scans the equations from 1 to Count and keeps those of the wanted kinds in task order, with the
// name in column 0.
StringTable functionsOfKinds(std::initializer_list<int> kinds)
{
    const EquationList& e = gTask.Equations;
    QList<QStringList> rows;
    for (int i = 1; i <= e.Count; ++i) {
        const int kind = ValueAt(e.Kind, i);
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            continue;
        // A preprocessing function described as "Mean" shows "PRE ;   Mean"; without a description
        // it shows just "PRE".
        QString description = kindWord(kind);
        const QString text = ValueAt(e.Description, i);
        if (!text.isEmpty())
            description += QStringLiteral(" ;   ") + text;
        rows.append({ValueAt(e.Name, i), description});
    }
    // Tested before the blank row goes in, since afterwards the list could no longer be empty.
    if (rows.isEmpty())
        return EmptyStringTable(2);
    // The first row lets the caller choose no function.
    rows.prepend({QString(), QString()});
    return TableFromRows(rows, 2);
}

// The start index also picks the rule for nameless entries: from 1 they are kept, from any later
// start they are skipped.
void appendMethods(QList<QStringList>& rows, const PropertyMethodCatalogue& methods, int from)
{
    for (int i = from; i <= methods.Count; ++i)
        if (from == 1 || !methods.Names.value(i).isEmpty())
            rows.append({methods.Names.value(i), methods.Descriptions.value(i)});
}

StringTable functionsThenMethods(const PropertyMethodCatalogue& methods)
{
    // The catalogue arrives by reference and is first read further down, so this call can still
    // come before the reading.
    EnsurePropertyMethods();
    StringTable functions = ListVariablesOfKind(Kind::F);
    // Only the functions are sorted; the methods are appended afterwards and keep their catalogue
    // order.
    SortArray2DByColumn(0, functions, 0);
    QList<QStringList> rows;
    for (int r = 0; r <= functions.Upper1(); ++r)
        rows.append(TableRow(functions, r));
    appendMethods(rows, methods, 1);
    return TableFromRows(rows, 2);
}

}  // namespace

StringTable ListPreprocessingFunctions()
{
    return functionsOfKinds({kEquationPreprocessing});
}

StringTable ListPostprocessingFunctions()
{
    return functionsOfKinds({kEquationPostprocessing});
}

StringTable ListUserFunctions()
{
    return functionsOfKinds({kEquationPreprocessing, kEquationPostprocessing});
}

StringTable ListFunctionsAndWaterMethods()
{
    return functionsThenMethods(gWaterMethods);
}

StringTable ListFunctionsAndMethodsF2()
{
    EnsurePropertyMethods();
    return functionsThenMethods(gMethodsF2);
}

StringTable ListMethodsF4()
{
    EnsurePropertyMethods();
    QList<QStringList> rows;
    appendMethods(rows, gWaterMethods, 1);
    // Reading starts behind the index range of the water methods: with 5 of them, entry 6 of the
    // F4 catalogue is the first one looked at.
    appendMethods(rows, gMethodsF4, gWaterMethods.Count + 1);
    return TableFromRows(rows, 2);
}

}  // namespace voran
