/*
 * Lists the user equations of one editor kind as a text table, an equation taking one or more
 * rows, and saves that table as an Excel sheet. Names, descriptions and code are read from gTask
 * at the time of the call, so the result does not follow later changes.
 */
#include "ui/equations/ude/ude_export.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "equations/equations.h"
#include "ui/equations/ude/ude_lists.h"

namespace voran {

namespace {

constexpr int kWrapWidth = 75;
constexpr int kCellLimit = 256;
constexpr int kEditorTitleRows = 7;

}  // namespace

QString GetEquationUser2(int index)
{
    FunctionUser user;
    if (!FindFunctionUser(index, user))
        return QString();
    const TaskModel& t = gTask;
    // This kind needs two names, the component first: "C<S>:  H2O <FEED>".
    if (user.kind == Kind::C)
        return QStringLiteral("C<S>:  ") + t.Components.Name.value(user.component) + QStringLiteral(" <")
               + t.Streams.Name.value(user.position) + u'>';
    return KindCode(user.kind) + QStringLiteral(":  ") + GetVariableName(user.kind, user.position);
}

StringTable GetUEquatArray(int editorKind, int columns)
{
    const QList<int> equations = EquationsOfEditorKind(editorKind);
    if (columns <= 0 || equations.isEmpty())
        return EmptyStringTable(std::max(columns, 1));
    QList<QStringList> rows;
    const bool model = editorKind == kUdeModel;
    const QString tail = model ? QStringLiteral(" = 0") : QStringLiteral(" -> ") + GetText(1626);
    for (int e : equations) {
        // The tail is added before wrapping, so it is wrapped along with the formula.
        const QString text = RemoveControlChars(ConvertExpression(gTask.Equations.Code.value(e), false)) + tail;
        QString state;
        if (model)
            state = GetText(gTask.Equations.Kind.value(e) == kEquationBalance ? 1686 : 1687);
        else
            state = GetEquationUser2(e);
        QStringList lines = WrapFormulaText(text, kWrapWidth);
        if (lines.size() > 1)
            lines.removeFirst();
        QStringList row = {gTask.Equations.Name.value(e), gTask.Equations.Description.value(e), lines.value(0), state};
        for (int l = 1; l < lines.size(); ++l) {
            const QString& line = lines.at(l);
            // The 1 stands for the line break: a cell of 180 characters still takes a line of 74,
            // 255 in all, while a line of 75 starts a new row.
            if (row[2].size() + 1 + line.size() < kCellLimit) {
                row[2] += u'\n' + line;
                continue;
            }
            rows.append(row);
            row = {QString(), QString(), line, QString()};
        }
        rows.append(row);
    }
    // The table is sized by its highest indices: 3 rows and 4 columns are passed as 2 and 3.
    StringTable table(int(rows.size()) - 1, columns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            table(r, c) = rows.at(r).value(c);
    return table;
}

QString ReportTemplateCell(const QString& displayText)
{
    const QString text = displayText.trimmed();
    // A text with a colon is quoted: "[S<FEED>]" gives #U:[S<FEED>], but "[C<FEED:H2O>]" gives
    // #U:"[C<FEED:H2O>]".
    return QStringLiteral("#U:") + (text.contains(u':') ? u'"' + text + u'"' : text);
}

QString ExportUserEquations(int editorKind, const QString& title)
{
    ExcelSheet sheet;
    sheet.name = KindCode(Kind::UDE);
    sheet.title = title;
    const QString use = editorKind == kUdeModel ? QStringLiteral("Use")
                        : GetText(editorKind == kUdePreprocessing ? 2088 : 2107);
    sheet.columnTitles = {GetText(229), GetText(124), GetText(593), use};
    // The text format keeps Excel from reading an entry as a number; there must be one for each
    // column title.
    sheet.columnFormats = QStringList(4, QStringLiteral("@"));
    sheet.table = ColumnMajorTable(GetUEquatArray(editorKind, 4));
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({sheet}, kEditorTitleRows);
}

}  // namespace voran
