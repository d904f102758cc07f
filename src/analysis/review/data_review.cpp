/*
 * Gathers review data of the current task and writes it to Excel workbooks, one kind of review for
 * each call. WriteDataReview picks the writer; each writer collects tables, wraps them with titles
 * and column formats, and passes them to a common save step that drops sheets without a table. The
 * comparison with a second task temporarily changes the globals gTaskFile and gTask, and both must
 * be restored before the remaining steps read them. The answer is true only when the save step
 * reports a result.
 */
#include "analysis/listing/data_review.h"

#include "analysis/review/other_task.h"
#include "analysis/review/review_sheets.h"
#include "analysis/review/review_tables.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "exchange/exchange.h"
#include "sources/sources.h"

namespace voran {

namespace {

// Shared by all the workbooks written here, through the common save step.
constexpr int kHeaderRow = 7;

// Works on a copy, so the text passed in keeps its ampersands.
QString NoAmpersand(const QString& text)
{
    return QString(text).remove(QLatin1Char('&'));
}

// Without formats each heading gets "@", Excel's text format, so that a name such as "007" is not
// turned into a number. Formats that are given must follow the order of the headings.
ExcelSheet Sheet(const QString& name, const QString& title, const QStringList& headers, const ReviewTable& table,
                 const QStringList& formats = {})
{
    ExcelSheet s;
    s.name = name;
    s.title = title;
    s.columnTitles = headers;
    s.columnFormats = formats;
    if (s.columnFormats.isEmpty())
        for (int i = 0; i < headers.size(); ++i)
            s.columnFormats.append(QStringLiteral("@"));
    s.values = table;
    return s;
}

QStringList Texts(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out.append(GetText(n));
    return out;
}

// Lets callers pass every sheet they might need and leaves out those whose table was not created.
// The file name is set before the save, and an empty result from SaveExcelSheets is reported as
// false.
bool Save(StatusPanels* form, const QList<ExcelSheet>& sheets, const QString& base)
{
    QList<ExcelSheet> written;
    for (const ExcelSheet& s : sheets)
        if (s.values.IsCreated())
            written.append(s);
    SetExportFileName(base);
    return !SaveExcelSheets(written, kHeaderRow, form).isEmpty();
}

ReviewTable ExportTable(const ExportValueTable& values)
{
    QList<QVariantList> rows;
    for (const QStringList& row : values.Rows) {
        // Each cell stays a string inside its QVariant, in keeping with the text format the sheet
        // gets by default.
        QVariantList cells;
        for (const QString& cell : row)
            cells.append(cell);
        rows.append(cells);
    }
    // The 5 columns agree with the 5 asked of GetExportValues and with the 5 headings; all three
    // have to change together.
    return MakeReviewTable(5, rows);
}

// The two sheets show the same five headings with the first and last exchanged, so each heading
// list belongs to its own ExportValuesMode and cannot be swapped alone.
bool WriteExportVariables(StatusPanels* form)
{
    const QString title1 = GetText(1337) + QStringLiteral(": ") + GetText(1666);
    const QString title2 = GetText(1622) + QLatin1Char(' ') + gTask.Target;
    return Save(form, {Sheet(GetText(1666, 0).toUpper(), title1, Texts({952, 1084, 205, 1973, 1634}),
                       ExportTable(GetExportValues(5, ExportValuesMode::Import))),
                 Sheet(GetText(1667, 0).toUpper(), title2, Texts({1634, 1084, 205, 1973, 952}),
                       ExportTable(GetExportValues(5, ExportValuesMode::Listing)))},
                QStringLiteral("PRINT"));
}

// The pipes, the compositions, the exchangers and the nodes; sheets that do
// not apply are left out.
bool WriteDetailedReview(StatusPanels* form)
{
    const ReviewSheet pipes = GetHydraulicReviewSheet();
    const ReviewSheet compositions = GetCompositionReviewSheet();
    const ReviewSheet exchangers = GetExchangerReviewSheet();
    const ReviewSheet nodes = GetNodeReviewSheet();
    const QList<ExcelSheet> sheets {
        Sheet(GetText(1808, 0), GetText(1807), pipes.headers, pipes.table, pipes.formats),
        Sheet(GetText(877, 0), GetText(1691), compositions.headers, compositions.table, compositions.formats),
        Sheet(GetText(153, 0), GetText(1679), exchangers.headers, exchangers.table, exchangers.formats),
        Sheet(GetText(100, 0), GetText(1661), nodes.headers, nodes.table, nodes.formats)};
    // One created table is enough to go ahead, as Save filters out the others. With none, the
    // function returns false before an export name is set or a file is written.
    for (const ExcelSheet& s : sheets)
        if (s.values.IsCreated())
            return Save(form, sheets, QStringLiteral("PRINT"));
    return false;
}

// A blank target never counts as registered. Otherwise the trimmed target is compared with each Id
// without regard to case.
bool IsRegisteredTarget(const QString& target)
{
    if (target.trimmed().isEmpty())
        return false;
    for (const RegisteredSource& t : ListRegisteredTargets())
        if (t.Id.compare(target.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ReviewTable CompareLists(const VariableList& a, const VariableList& b)
{
    // The lists count from 1, so element 0 is skipped: a Count of 3 takes elements 1 to 3.
    const auto part = [](const QList<QString>& l, int count) { return QStringList(l.mid(1, count)); };
    return CompareNameLists(part(a.Name, a.Count), part(a.Description, a.Count), part(b.Name, b.Count),
                            part(b.Description, b.Count));
}

bool WriteComparisonWithTask(StatusPanels* form)
{
    // AskFileName puts the user's choice into gTaskFile, so the description of the current task's
    // file is kept here and restored later.
    const TaskFileSpec keptFile = gTaskFile;
    const QString firstName = gTaskFile.Name;
    QString secondName;
    TaskModel other;
    bool opened = false;
    if (AskFileName(2, GetText(31), GetText(626), QString(), QStringLiteral(".BDT")) &&
        !gTaskFile.Name.trimmed().isEmpty()) {
        // Name and path have to be read out before gTaskFile is restored, since that overwrites
        // the choice.
        secondName = gTaskFile.Name;
        const QString path = gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension;
        gTaskFile = keptFile;
        opened = ReadOtherTask(path, other);
    }
    // Restores the file once more, for the path where the dialog was cancelled and for any change
    // made while the other task was read.
    gTaskFile = keptFile;

    QList<ExcelSheet> sheets;
    if (opened) {
        const QString title = GetText(12) + QStringLiteral("2: ") + secondName + QStringLiteral("  -  ") +
                              GetText(1749).toUpper();
        const QStringList heads {GetText(781), GetText(124), GetText(781) + QLatin1Char('2'),
                                 GetText(124) + QLatin1Char('2')};
        ReviewTable exports;
        // Exports are compared only when both tasks have a registered target. Otherwise the table
        // stays uncreated and its sheet is dropped on saving.
        if (IsRegisteredTarget(gTask.Target) && IsRegisteredTarget(other.Target)) {
            const ExportValueTable first = GetExportValues(5, ExportValuesMode::Listing);
            const TaskModel kept = gTask;
            // GetExportValues takes no task as an argument, so the other task stands in for gTask
            // during the second call. The first list must be fetched before the swap, and gTask
            // must be back before the lists below are compared, or they would compare the other
            // task with itself.
            gTask = other;
            const ExportValueTable second = GetExportValues(5, ExportValuesMode::Listing);
            gTask = kept;
            exports = CompareExportLists(first, second);
        }
        sheets.append(Sheet(NoAmpersand(GetText(1643, 0)), title,
                            {GetText(781), GetText(205), GetText(781) + QLatin1Char('2'), GetText(205) + QLatin1Char('2')},
                            exports));
        // Each entry pairs the text number of a sheet name with its finished table, and the order
        // here is the order of the sheets after the exports.
        const std::pair<int, ReviewTable> lists[] = {
            {1049, CompareLists(gTask.Auxiliaries, other.Auxiliaries)},
            {853, CompareLists(gTask.Roughnesses, other.Roughnesses)},
            {850, CompareLists(gTask.Wetnesses, other.Wetnesses)},
            {852, CompareLists(gTask.Pressures, other.Pressures)},
            {679, CompareLists(gTask.Temperatures, other.Temperatures)},
            {746, CompareLists(gTask.Streams, other.Streams)},
        };
        for (const auto& [text, table] : lists)
            sheets.append(Sheet(NoAmpersand(GetText(text, 0)), title, heads, table));
    }
    bool any = false;
    for (const ExcelSheet& s : sheets)
        any = any || s.values.IsCreated();
    if (!any) {
        ShowInfo(GetText(12) + QStringLiteral("2: ") + secondName + QStringLiteral("\n\n") + GetText(1749) +
                     QStringLiteral(": ") + GetText(2074),
                 GetText(12) + QStringLiteral(": ") + firstName);
        return false;
    }
    return Save(form, sheets, QStringLiteral("EXPORT"));
}

// Sets the task's variables against the standard data, with one sheet for each kind. Of the 11
// columns, 7 to 10 repeat the headings of 3 to 6 with the prefix "S-".
bool WriteComparisonWithStandardData(StatusPanels* form)
{
    const QString title = NoAmpersand(GetText(2327)) + QStringLiteral("  (S)");
    const QString s = QStringLiteral("S-");
    const QStringList heads {GetText(781),      GetText(124),      GetText(121),      GetText(1626),
                             GetText(1303),     GetText(721),      s + GetText(121),  s + GetText(1626),
                             s + GetText(1303), s + GetText(721),  GetText(447)};
    QStringList formats;
    for (int c = 1; c <= 11; ++c)
        formats.append(c == 4 || c == 5 || c == 8 || c == 9 ? QString() : QStringLiteral("@"));
    // The entries refer to the lists inside gTask and do not copy them, so gTask may not be
    // replaced while they are in use.
    const struct {
        int name;
        Kind kind;
        const VariableList& list;
    } lists[] = {
        {261, Kind::V, gTask.Auxiliaries}, {868, Kind::EPS, gTask.Roughnesses}, {872, Kind::X, gTask.Wetnesses},
        {866, Kind::P, gTask.Pressures},   {243, Kind::T, gTask.Temperatures},  {877, Kind::S, gTask.Streams},
    };
    QList<ExcelSheet> sheets;
    // A sheet is added for every kind, even without a table; Save sorts those out.
    for (const auto& l : lists)
        sheets.append(Sheet(GetText(l.name, 0), title, heads,
                            CompareWithStandardData(l.kind, l.list), formats));
    return Save(form, sheets, QStringLiteral("EXPORT"));
}

}  // namespace

bool WriteDataReview(StatusPanels* form, int kind)
{
    switch (kind) {
    case 1:
        return WriteExportVariables(form);
    case 2:
        return WriteDetailedReview(form);
    case 3:
        return WriteComparisonWithTask(form);
    case 4:
        return WriteComparisonWithStandardData(form);
    // An unknown kind writes nothing and gives the same false as a review that was not saved.
    default:
        return false;
    }
}

}  // namespace voran
