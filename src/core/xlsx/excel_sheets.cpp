#include "core/xlsx/excel_sheets.h"

#include "core/xlsx/excel_session.h"
#include "core/xlsx/export_common.h"

#include "core/config/app_state.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/status_line.h"
#include "core/platform/paths.h"
#include "core/util/number_parse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace voran {

ExcelPrintJob gPrintJob;

namespace {

constexpr int kMinimumColumns = 3;
// Widths in characters of the default font, and what a character takes in
// points, as the spreadsheet measures a column.
constexpr double kDefaultWidth = 8.43;
constexpr double kMaximumWidth = 100.0;
constexpr double kPointsPerCharacter = 5.25;
constexpr double kColumnPaddingPoints = 3.75;
// The user text goes right of the first columns that stay below this width.
constexpr double kUserColumnPoints = 300.0;

ExcelSheetsWriter& customWriter()
{
    static ExcelSheetsWriter writer;
    return writer;
}

ExportBookWriter& bookWriter()
{
    static ExportBookWriter writer;
    return writer;
}

QVariant Cell(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A leading apostrophe keeps a value as text, as the spreadsheet program
// reads it; in a column without the text format a number is written as one.
QVariant DataCell(const QString& text, bool textColumn)
{
    if (text.startsWith(QLatin1Char('\'')))
        return Cell(WithoutTextMark(text));
    double number = 0;
    if (!textColumn && !text.trimmed().isEmpty() && TryParseNumber(text, number))
        return number;
    return Cell(text);
}

bool IsTextFormat(const QString& format)
{
    return format.contains(QLatin1Char('@'));
}

// A cell of a typed table: numbers as numbers, a text with a leading
// apostrophe as the text after it, an empty text as an empty cell.
QVariant ValueCell(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? Cell(WithoutTextMark(value.toString())) : value;
}

// A sheet name the spreadsheet accepts: 1..31 characters, none of []:*?/\,
// no apostrophe at either end, not used yet (compared without case).
bool IsAcceptedSheetName(const QString& name, const QSet<QString>& used)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    for (const QChar c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    return !used.contains(name.toLower());
}

QString DefaultSheetName(const QSet<QString>& used)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (!used.contains(name.toLower()))
            return name;
    }
}

double TextWidth(const QVariant& value)
{
    if (value.isNull())
        return 0;
    const QString text = IsNumberValue(value) ? QString::number(value.toDouble(), 'g', 15) : value.toString();
    // The longest line, measured in place.
    qsizetype longest = 0;
    for (qsizetype from = 0;;) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), from);
        longest = std::max(longest, (feed < 0 ? text.size() : feed) - from);
        if (feed < 0)
            return double(longest);
        from = feed + 1;
    }
}

double WidthPoints(double characters)
{
    return characters * kPointsPerCharacter + kColumnPaddingPoints;
}

// The sheet's block: the empty heading rows, the column titles in the title
// row (the part after a line feed in the row below), the table's cells below
// them. Columns whose title is empty are left out; numbers are written as
// numbers unless the column's format holds "@".
struct SheetBlock {
    XlsxSheet sheet;
    XlsxSheetLayout layout;
    int columns = 0;
};

SheetBlock BuildSheetBlock(const ExcelSheet& in, int titleRow)
{
    SheetBlock block;
    const StringTable& t = in.table;
    // A typed table, where a sheet has one, takes the place of the texts.
    const bool typed = in.values.IsCreated();
    const int tableColumns = typed ? in.values.Upper1() + 1 : IsEmptyTable(t) ? 0 : t.Upper1() + 1;
    const int tableRows = typed ? in.values.Upper2() + 1 : IsEmptyTable(t) ? 0 : t.Upper2() + 1;
    block.columns = std::max(tableColumns, kMinimumColumns);
    bool lineFeed = false;
    QList<int> kept;
    for (int k = 0; k < in.columnTitles.size(); ++k) {
        if (in.columnTitles[k].trimmed().isEmpty())
            continue;
        kept.append(k);
        lineFeed = lineFeed || in.columnTitles[k].contains(QLatin1Char('\n'));
    }
    const int headRows = lineFeed ? 2 : 1;
    block.columns = std::max(block.columns, int(kept.size()));
    const int rowCount = titleRow - 1 + headRows + tableRows;
    block.sheet.rows.fill(QVariantList(block.columns), rowCount);
    const int head = titleRow - 1;
    for (int j = 0; j < kept.size(); ++j) {
        const QString title = in.columnTitles[kept[j]];
        const qsizetype feed = title.indexOf(QLatin1Char('\n'));
        if (feed < 0) {
            block.sheet.rows[head][j] = Cell(title);
        } else {
            block.sheet.rows[head][j] = Cell(title.left(feed).remove(QLatin1Char('\r')));
            block.sheet.rows[head + 1][j] = Cell(title.mid(feed + 1));
        }
        // The format goes with its column, also when columns before it are
        // left out.
        while (block.layout.columnFormats.size() < j)
            block.layout.columnFormats.append(QString());
        block.layout.columnFormats.append(in.columnFormats.value(kept[j]));
    }
    for (int r = 0; r < tableRows; ++r) {
        QVariantList& cells = block.sheet.rows[head + headRows + r];
        for (int j = 0; j < kept.size(); ++j) {
            if (kept[j] >= tableColumns)
                continue;
            cells[j] = typed ? ValueCell(in.values(kept[j], r))
                             : DataCell(t(kept[j], r).trimmed(), IsTextFormat(in.columnFormats.value(kept[j])));
        }
    }
    block.layout.headRow = head;
    block.layout.freezeRow = titleRow;
    block.layout.formatFromRow = titleRow;
    // The widths fit the longest text of each column, as the spreadsheet's
    // automatic fit would; the heading texts are placed afterwards and left out.
    for (int c = 0; c < block.columns; ++c) {
        double width = 0;
        for (const QVariantList& row : block.sheet.rows)
            width = std::max(width, TextWidth(row.value(c)));
        block.layout.columnWidths.append(width > 0 ? std::min(width + 2.0, kMaximumWidth) : kDefaultWidth);
    }
    for (int c = 0; c < block.columns; ++c)
        block.layout.cellStyles.append({head, c, true, 0});
    // The table's columns are centred vertically, so that a cell of a taller
    // row (a two-line title) keeps its text in the middle.
    block.layout.centredColumns = block.columns;
    return block;
}

// The first u from 10 down to 2 whose columns 1..u stay below 300 points; 2
// when none does.
int UserColumn(const QList<double>& widths)
{
    for (int u = 10; u >= 2; --u) {
        double points = 0;
        for (int c = 0; c < u; ++c)
            points += WidthPoints(widths.value(c, kDefaultWidth));
        if (points < kUserColumnPoints)
            return u;
    }
    return 2;
}

void PlaceHeading(SheetBlock& block, const ExportHeading& heading, const QString& title)
{
    auto put = [&block](int row, int column, const QString& text) {
        QVariantList& cells = block.sheet.rows[row];
        while (cells.size() <= column)
            cells.append(QVariant());
        cells[column] = Cell(text);
    };
    const int u = UserColumn(block.layout.columnWidths);
    put(0, 0, heading.program);
    put(1, 0, heading.date);
    put(1, u, heading.user);
    put(3, 0, heading.task);
    put(4, 0, title);
    block.layout.cellStyles.append({0, 0, true, 12});
    block.layout.cellStyles.append({3, 0, true, 11});
    block.layout.cellStyles.append({4, 0, true, 11});
}

bool WriteBook(const QString& path, const QList<XlsxSheet>& sheets, const QList<XlsxSheetLayout>& layouts,
               QString* error)
{
    if (bookWriter())
        return bookWriter()(path, sheets, layouts, error);
    return WriteXlsxWorkbook(path, sheets, layouts, error);
}

// The page picks its own name from the base the caller set.
QString WriteHtmlInstead(const QList<ExcelSheet>& sheets, const QString& base)
{
    const QString kept = gPrintJob.BaseName;
    gPrintJob.BaseName = base;
    const QString page = SaveHTMLPages(sheets);
    gPrintJob.BaseName = kept;
    if (!page.isEmpty())
        OpenExportedFile(page);
    return page;
}

// How a workbook is written: the generic export shows its sheets in reverse
// order and opens the workbook; the pinch workbook keeps the order given and
// is finished by its caller.
struct BookOptions {
    bool reverse = true;
    bool open = true;
};

SavedSheets WriteWorkbook(const QList<ExcelSheet>& sheets, int titleRow, const BookOptions& options)
{
    const QString folder = ExportFolder();
    if (folder.isEmpty()) {
        ShowError(QStringLiteral("No print folder is set."));
        return {};
    }
    QDir().mkpath(folder);
    gPrintJob.Folder = folder;
    if (gPrintJob.BaseName.trimmed().isEmpty())
        gPrintJob.BaseName = QStringLiteral("PRINT");
    const QString base = gPrintJob.BaseName;
    if (!PickExportFileName(QStringLiteral(".xlsx")))
        return {SavedSheets::Kind::AllNamesInUse, {}};
    const QString path = folder + gPrintJob.BaseName + QStringLiteral(".xlsx");
    const ExportHeading heading = BuildExportHeading();
    titleRow = std::max(titleRow, 6);
    QList<XlsxSheet> out;
    QList<XlsxSheetLayout> layouts;
    QSet<QString> used;
    for (qsizetype k = 0; k < sheets.size(); ++k) {
        const ExcelSheet& in = sheets[options.reverse ? sheets.size() - 1 - k : k];
        SheetBlock block = BuildSheetBlock(in, titleRow);
        PlaceHeading(block, heading, in.title);
        const QString name = in.name.trimmed();
        block.sheet.name = IsAcceptedSheetName(name, used) ? name : DefaultSheetName(used);
        used.insert(block.sheet.name.toLower());
        if (in.finish)
            in.finish(block.sheet, block.layout);
        out.append(block.sheet);
        layouts.append(block.layout);
    }
    if (out.isEmpty())
        return {};
    QString error;
    if (!WriteBook(path, out, layouts, &error)) {
        gLastErrorTitle = QStringLiteral("[IsExcelCreated]    ") + gErrorCaption;
        gLastErrorText = GetText(1440) + QStringLiteral(": ") + error;
        ShowError(gLastErrorText, gLastErrorTitle);
        const QString page = WriteHtmlInstead(sheets, base);
        return {page.isEmpty() ? SavedSheets::Kind::Nothing : SavedSheets::Kind::HtmlPage, page};
    }
    gPrintJob.FileName = paths::fileName(path);
    if (options.open)
        OpenExportedFile(path);
    return {SavedSheets::Kind::Workbook, path};
}

bool IsOpenElsewhere(const QString& path)
{
    const QFileInfo info(path);
    return QFileInfo::exists(info.path() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#'));
}

}  // namespace

QString SaveExcelSheets(const QList<ExcelSheet>& sheets, int layout, StatusPanels* statusForm)
{
    if (customWriter())
        return customWriter()(sheets, layout);
    messages().setBusy(true);
    if (statusForm)
        ShowStatusText(statusForm, GetText(1519), 1);
    const QString path = WriteWorkbook(sheets, layout, BookOptions {}).path;
    if (statusForm)
        ShowStatusText(statusForm, QString(), 1);
    messages().setBusy(false);
    return path;
}

SavedSheets SavePinchSheets(const QList<ExcelSheet>& sheets, int layout)
{
    messages().setBusy(true);
    const SavedSheets saved = WriteWorkbook(sheets, layout, BookOptions {false, false});
    messages().setBusy(false);
    return saved;
}

void SetExportFileName(const QString& base)
{
    gPrintJob.Folder = gFolders.UserPrint.isEmpty() ? gFolders.UserRoot : gFolders.UserPrint;
    gPrintJob.BaseName = base;
    gPrintJob.FileName = base + QStringLiteral(".XLS");
}

bool PickExportFileName(const QString& extension)
{
    const QString folder = ExportFolder();
    const QString ext = extension.isEmpty() ? QStringLiteral(".xlsx") : extension;
    QStringList candidates;
    for (int n = 0; n <= 9; ++n)
        candidates.append(folder + gPrintJob.BaseName + (n == 0 ? QString() : QString::number(n)) + ext);
    // A file still open in a spreadsheet program would be deleted from under
    // it here (the system allows that), so its lock file keeps it.
    for (const QString& candidate : candidates) {
        if (!IsOpenElsewhere(candidate))
            QFile::remove(candidate);
    }
    for (int n = 0; n <= 9; ++n) {
        if (!QFileInfo::exists(candidates[n]) && !IsOpenElsewhere(candidates[n])) {
            if (n > 0)
                gPrintJob.BaseName += QString::number(n);
            return true;
        }
    }
    messages().setBusy(false);
    Beep();
    return false;
}

QString ExcelColumnLetters(int column)
{
    if (column < 1 || column > 702)
        return {};
    const int first = (column - 1) / 26;
    const QChar last = QChar(u'A' + (column - 1) % 26);
    return first == 0 ? QString(last) : QString(QChar(u'A' + first - 1)) + last;
}

void ResetPrintJob()
{
    gPrintJob = ExcelPrintJob {};
}

ExcelSheetsWriter SetExcelSheetsWriter(ExcelSheetsWriter writer)
{
    ExcelSheetsWriter previous = std::move(customWriter());
    customWriter() = std::move(writer);
    return previous;
}

ExportBookWriter SetExportBookWriter(ExportBookWriter writer)
{
    ExportBookWriter previous = std::move(bookWriter());
    bookWriter() = std::move(writer);
    return previous;
}

}  // namespace voran
