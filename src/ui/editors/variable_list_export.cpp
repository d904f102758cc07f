/*
 * Builds the two sheets of the variable list workbook and hands them to SaveExcelSheets, whose
 * result is returned. The users of the listed names come from GetUsersTable and pass through
 * FromRows; the variables are sorted in a copy that gets one more column for the unit. The
 * variable cells come from the caller's table rather than from the task, so they show what the
 * editor holds, while the units are looked up in the task by name.
 */
#include "ui/editors/variable_list_export.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "equations/equations.h"
#include "ui/editors/variable_list_rows.h"

namespace voran {

namespace {

constexpr int kEditorTitleRows = 7;

// The table is sized by upper bounds, not counts: 3 rows of 5 columns give StringTable(2, 4). A
// row with too few cells is filled with empty texts, as value(c) returns one past the end.
StringTable FromRows(const QList<QStringList>& rows, int columns)
{
    if (rows.isEmpty())
        return EmptyStringTable(columns);
    StringTable t(int(rows.size()) - 1, columns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            t(r, c) = rows.at(r).value(c);
    return t;
}

}  // namespace

QString ExportVariableList(Kind listKind, const StringTable& rows, const QString& title, const QStringList& captions)
{
    const QString& kind = KindCode(listKind);
    const QString text = QStringLiteral("@");
    QList<QStringList> items;
    for (int r = 0; r < ItemRowCount(rows); ++r)
        items.append({rows.At(r, kListName), rows.At(r, kListDescription)});

    ExcelSheet use;
    use.name = QStringLiteral("Use");
    use.title = title + QStringLiteral(" - ") + GetText(2277);
    use.columnTitles = {GetVariableKindText(listKind), captions.value(kListDescription), GetText(2277), GetText(781),
                        GetText(1141)};
    use.columnFormats = QStringList(5, text);
    use.table = ColumnMajorTable(FromRows(GetUsersTable(ParseKind(kind), items), 5));

    // The variables sorted by name, each with its unit; a relative maximum
    // error stays text.
    StringTable sorted = rows;
    // Only the copy is sorted; the caller's rows keep their order.
    if (!IsEmptyTable(sorted))
        SortArray2DByColumn(0, sorted, kListName);
    StringTable list = IsEmptyTable(sorted) ? EmptyStringTable(7) : StringTable(sorted.Upper1(), 6);
    for (int r = 0; !IsEmptyTable(sorted) && r <= sorted.Upper1(); ++r) {
        for (int c = 0; c < kListColumns; ++c)
            list(r, c) = sorted.At(r, c);
        // A text such as 5% becomes '5%, while an absolute error is passed on as it stands.
        if (list(r, kListMaxError).trimmed().endsWith(QLatin1Char('%')))
            list(r, kListMaxError) = QLatin1Char('\'') + list(r, kListMaxError);
        // A row number is no task index, least of all after sorting, so the index is found again
        // by name.
        list(r, 6) = GetListUnitCaption(listKind, FindVariableIndex(listKind, sorted.At(r, kListName)));
    }
    ExcelSheet variables;
    variables.name = GetKindCaption(ParseKind(kind), true, 0);
    variables.title = title;
    variables.columnTitles = {GetVariableKindText(listKind), captions.value(kListDescription),
                              captions.value(kListType), GetText(1626), captions.value(kListMaxError), GetText(133),
                              GetText(205)};
    variables.columnFormats = {QString(), text, text, QString(), QString(), text, text};
    variables.table = ColumnMajorTable(list);
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({use, variables}, kEditorTitleRows);
}

}  // namespace voran
