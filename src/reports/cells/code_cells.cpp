/*
 * Turns the texts of code cells into ReportCodeCell records. ParseCodeCellsOfBook collects the
 * matching cells of each sheet; CodeCellFields splits each text into fields, and ParseCodeCellText
 * fills a record from them according to the kind. Beside the list it is handed, the parser keeps
 * global state: a registry with one entry per cell, flags for the kinds found, and running
 * numbers. All of this grows together over the books of a run, so ClearCodeCells has to come
 * before a new list is begun.
 */
#include "reports/cells/code_cells.h"

#include "core/util/util.h"
#include "reports/cells/report_codes.h"
#include "sources/sources.h"

#include <algorithm>

namespace voran {

std::vector<ReportCodeCell> gCodeCells;
// Entry p - 1 belongs to the cell whose Position is p.
std::vector<CellRegistryEntry> gCellRegistry;
bool gHasBookCells = false;
bool gHasTagCells = false;
bool gHasVariableCells = false;
bool gHasExpressionCells = false;
// The counts also give out the numbers: a registration takes the count after raising it, so
// numbers begin at 1.
int gBookCount = 0;
int gTagCount = 0;
int gVariableCount = 0;
int gExpressionCount = 0;

void ClearCodeCells(std::vector<ReportCodeCell>& cells)
{
    cells.clear();
    gCellRegistry.clear();
    gHasBookCells = gHasTagCells = gHasVariableCells = gHasExpressionCells = false;
    gBookCount = gTagCount = gVariableCount = gExpressionCount = 0;
}

namespace {

constexpr int kFieldCount = 7;
// Holds no colon, so it passes SplitAtColons in one piece and can be found again afterwards.
const QString kQuoteMark = QStringLiteral(";;;");

void AddField(QStringList& fields, QString field, QChar open, QChar close)
{
    // The marks are dropped only as a pair; a lone bracket stays part of the text.
    if (!open.isNull() && field.contains(open) && field.contains(close)) {
        field.remove(open);
        field.remove(close);
    }
    fields << field.trimmed();
}

// Splits at every ":"; with a protecting pair, a ":" after an opening
// character whose closing one follows does not split.
QStringList SplitAtColons(const QString& text, QChar open = QChar(), QChar close = QChar())
{
    QStringList fields;
    qsizetype start = 0;
    qsizetype pos = 0;
    // With square brackets as the pair, "A:[B:C]:D" gives A, B:C and D: at the colon after "[B",
    // pos moves behind the "]" while start stays. A colon at the very end adds no empty field.
    while (start < text.size()) {
        const qsizetype colon = text.indexOf(u':', pos);
        if (colon < 0) {
            AddField(fields, text.mid(start), open, close);
            break;
        }
        const QString candidate = text.mid(start, colon - start);
        if (!open.isNull() && candidate.contains(open) && !candidate.contains(close)) {
            const qsizetype closing = text.indexOf(close, colon + 1);
            if (closing >= 0) {
                pos = closing + 1;
                continue;
            }
        }
        AddField(fields, candidate, open, close);
        start = pos = colon + 1;
    }
    return fields;
}

// The quoted field: the first two double quotes enclosing a non-empty text.
bool SplitQuoted(const QString& text, QStringList& fields)
{
    const qsizetype q1 = text.indexOf(u'"');
    const qsizetype q2 = q1 < 0 ? -1 : text.indexOf(u'"', q1 + 1);
    // This also covers missing quotes: q2 is -1 when there are fewer than two, and an empty pair
    // gives q2 = q1 + 1.
    if (q2 <= q1 + 1)
        return false;
    const QString quoted = text.mid(q1 + 1, q2 - q1 - 1);
    // The text E:"A:B":C becomes E:;;;:C and splits into three fields; the marker is then
    // exchanged for A:B, whose colon the split never saw.
    fields = SplitAtColons(text.left(q1) + kQuoteMark + text.mid(q2 + 1));
    const qsizetype at = fields.indexOf(kQuoteMark);
    if (at >= 0)
        fields[at] = quoted;
    return true;
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString BaseNameOf(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString AsSlashPath(QString text)
{
    return text.replace(u'\\', u'/');
}

void RegisterCellBook(int position, const QString& folder, const QString& book, const QString& item)
{
    CellRegistryEntry& e = gCellRegistry[size_t(position - 1)];
    e.BookFolder = folder.trimmed().toUpper();
    e.BookName = book.trimmed().toUpper();
    e.BookItem = item.trimmed().toUpper();
    // Cells with equal folder, book and item share a number: items X, Y, X of one book get 1, 2,
    // 1. So gBookCount counts distinct combinations, not cells.
    for (int p = 1; p < position; ++p) {
        const CellRegistryEntry& earlier = gCellRegistry[size_t(p - 1)];
        if (earlier.BookNumber > 0 && earlier.BookFolder == e.BookFolder && earlier.BookName == e.BookName
            && earlier.BookItem == e.BookItem) {
            e.BookNumber = earlier.BookNumber;
            return;
        }
    }
    e.BookNumber = ++gBookCount;
}

void RegisterCellTag(int position, const QString& tag)
{
    CellRegistryEntry& e = gCellRegistry[size_t(position - 1)];
    e.Tag = tag.trimmed();
    // Unlike books, equal tags are not merged: each registered cell gets a number of its own.
    e.TagNumber = ++gTagCount;
}

void RegisterCellVariable(int position, const QString& code, const QString& folder, const QString& task,
                          const QString& item, int ordinal)
{
    const QString f = folder.trimmed().toUpper();
    const QString t = task.trimmed().toUpper();
    const QString i = item.trimmed().toUpper();
    // An incomplete address or an ordinal of 0 leaves the entry unnumbered and the count
    // unchanged.
    if (f.isEmpty() || t.isEmpty() || i.isEmpty() || ordinal <= 0)
        return;
    CellRegistryEntry& e = gCellRegistry[size_t(position - 1)];
    e.VariableCode = code;
    e.VariableFolder = f;
    e.VariableTask = t;
    e.VariableItem = i;
    e.VariableNumber = ++gVariableCount;
}

void RegisterCellExpression(int position, const QString& expression)
{
    CellRegistryEntry& e = gCellRegistry[size_t(position - 1)];
    e.Expression = expression.trimmed();
    e.ExpressionNumber = ++gExpressionCount;
}

void WriteDefaultTemplateHead(CellGrid& book, int sheet, const CodeCellContext& context)
{
    book.WriteCellValue({sheet, 1, 1}, context.HeadProgramCaption);
    book.WriteCellValue({sheet, 2, 1}, context.HeadTaskCaption);
    if (!context.HeadBalanceLabel.isEmpty())
        book.WriteCellValue({sheet, 3, 1}, context.HeadBalanceLabel + QStringLiteral(": "));
}

}  // namespace

int SourceIndexOf(const QString& id)
{
    // Sources count from 1, which leaves 0 to mean "not found". The AllocCount test keeps the
    // index within the allocated entries.
    for (int i = 1; i <= gSources.Count; ++i)
        if (i <= gSources.AllocCount && gSources[i].ID.compare(id, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// The path "C:\Data\Week.xlsx" gives the folder "C:/Data/" and the name "Week". The folder keeps
// its last slash, so GetTaskOrdinal can join the two directly.
void SplitPathField(const QString& field, QString& folder, QString& name)
{
    const QString path = AsSlashPath(field);
    folder = FolderOf(path);
    name = BaseNameOf(path);
}

QStringList CodeCellFields(const QString& cellText)
{
    QString text = cellText.trimmed();
    if (text.startsWith(u'#'))
        text = text.mid(1).trimmed();
    if (text.endsWith(u'#'))
        text = text.chopped(1).trimmed();
    QStringList fields = SplitCodeCellText(text);
    // The padding lets ParseCodeCellText read f[0] to f[6] without checking the size: "#D:BTS"
    // gives D, BTS and five empty fields.
    while (fields.size() < kFieldCount)
        fields << QString();
    return fields;
}

QStringList SplitCodeCellText(const QString& input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // The angle-bracket rule quotes a part of the text and starts again once.
    for (int pass = 0; pass < 2; ++pass) {
        QStringList fields;
        if (SplitQuoted(text, fields))
            return fields;
        if (pass > 0)
            break;
        const qsizetype b1 = text.indexOf(u'[');
        const qsizetype b2 = text.lastIndexOf(u']');
        const QString bracketed = (b1 >= 0 && b2 > b1) ? text.mid(b1 + 1, b2 - b1 - 1) : QString();
        if (bracketed.isEmpty())
            return SplitAtColons(text);
        const qsizetype a1 = bracketed.indexOf(u'<');
        const qsizetype a2 = bracketed.lastIndexOf(u'>');
        // Without a text in angle brackets, the square brackets merely protect their colons and
        // are removed by the split.
        if (a1 < 0 || a2 <= a1 + 1)
            return SplitAtColons(text, u'[', u']');
        if (!bracketed.contains(u':'))
            return SplitAtColons(text);
        const qsizetype end = text.lastIndexOf(QStringLiteral(">]"));
        // No fields at all: CodeCellFields pads them with empty ones, and ParseCodeCellText then
        // refuses the cell for want of a kind.
        if (end < 0)
            return {};
        const qsizetype p1 = text.indexOf(u':');
        if (p1 < 0 || p1 > b1)
            return SplitAtColons(text);
        qsizetype p2 = text.indexOf(u':', end + 2);
        if (p2 < 0)
            p2 = text.size();
        // Puts quotes around everything from the first colon to the one after ">]": E:[<A:B>]:C
        // becomes E:"[<A:B>]":C. The second pass takes the quoted part as one field, with its
        // brackets kept.
        text = text.left(p1 + 1) + u'"' + text.mid(p1 + 1, p2 - p1 - 1) + u'"' + text.mid(p2);
    }
    return SplitAtColons(text);
}

double ParseCellFactor(const QString& text)
{
    double value = 0;
    // An empty or unreadable factor leaves values unscaled; a written 0 is kept as 0.
    if (text.trimmed().isEmpty() || !TryParseNumber(text, value))
        return 1;
    return value;
}

// The ordinal is the place, among the R cells from `start` on, of the first one with this path. It
// counts cells, not tasks: for the tasks A, A, B the results are 1, 1 and 3. Letter case is
// ignored.
int GetTaskOrdinal(const std::vector<ReportCodeCell>& cells, int start, const QString& path)
{
    const QString key = AsSlashPath(path).toUpper();
    int count = 0;
    for (int p = std::max(start, 1); p <= int(cells.size()); ++p) {
        const ReportCodeCell& c = cells[size_t(p - 1)];
        if (c.Kind != u'R')
            continue;
        ++count;
        if ((c.Location + c.Name).toUpper() == key)
            return count;
    }
    // With start 1 this is 0, which RegisterCellVariable turns away.
    return start - 1;
}

bool ParseCodeCellText(std::vector<ReportCodeCell>& cells, const QString& cellText, CellGrid* book,
                       const CellAddress& cell, const CodeCellContext& context)
{
    // The fields are split from the cell's own spelling and upper-cased after:
    // splitting looks only at ":", quotes and brackets, and the task and book
    // paths keep their spelling.
    QStringList own = CodeCellFields(cellText);
    QStringList f;
    for (const QString& field : own)
        f << field.toUpper();
    // f[0] is field 1.
    const QChar kind = f[0].isEmpty() ? QChar() : f[0][0];
    // Refused before anything is appended, so a false result leaves the list and the registry as
    // they were.
    if (kind != u'D' && kind != u'E' && kind != u'S' && kind != u'R' && kind != u'U')
        return false;

    const int position = int(cells.size()) + 1;
    cells.emplace_back();
    // Keeps the registry exactly as long as the list. RegisterCellBook and its siblings index it
    // by position - 1 without a check, so this must come before them.
    gCellRegistry.resize(size_t(position));
    gCellRegistry[size_t(position - 1)] = CellRegistryEntry();
    // Refers into the vector: appending to the list while r is in use could leave it dangling.
    ReportCodeCell& r = cells.back();
    r.Book = book;
    r.Cell = cell;
    r.Kind = kind;
    r.Index = 1;
    r.Code = LookUpReportCode(f[1]).code;
    r.Position = position;

    switch (kind.unicode()) {
    case u'D':
        break;
    case u'E': {
        // An empty sixth field repeats the fifth, so a cell that names no second address has the
        // same Qualifier and Component.
        if (f[5].isEmpty()) {
            f[5] = f[4];
            own[5] = own[4];
        }
        if (own[2].contains(u'\\') || own[2].contains(u'/')) {
            SplitPathField(own[2], r.Location, r.Name);
        } else {
            r.Location = context.BooksFolder;
            r.Name = own[2];
        }
        r.Item = f[3];
        r.Qualifier = f[4];
        r.Component = f[5];
        r.Factor = ParseCellFactor(f[6]);
        r.State = QStringLiteral("E");
        gHasBookCells = true;
        RegisterCellBook(position, r.Location, r.Name, f[3]);
        break;
    }
    case u'S': {
        // The index is looked up in the loaded sources, so they are loaded at the first S cell
        // that finds none.
        if (gSources.Count == 0) {
            if (context.LoadSources)
                context.LoadSources();
            else
                LoadSources(QString());
        }
        r.Index = SourceIndexOf(f[2]);
        r.Location = f[3];
        r.Factor = ParseCellFactor(f[4]);
        r.State = QStringLiteral("E");
        // A cell whose source is unknown has index 0 and does not raise the flag.
        if (r.Index > 0)
            gHasTagCells = true;
        if (!r.Location.trimmed().isEmpty())
            RegisterCellTag(position, r.Location);
        break;
    }
    case u'R': {
        QString task = own[2];
        // An empty task field or "*" means the task of the context.
        if (task.isEmpty() || task == QLatin1String("*"))
            task = context.TaskName;
        if (f[3] == QLatin1String("*"))
            f[3].clear();
        if (task.contains(u'\\') || task.contains(u'/')) {
            SplitPathField(task, r.Location, r.Name);
        } else {
            r.Location = context.TaskFolder;
            r.Name = task;
        }
        // Location and Name must be set by now: the cell is already in the list, and the first use
        // of a task can only be found at the cell itself.
        r.Index = GetTaskOrdinal(cells, 1, r.Location + r.Name);
        r.Qualifier = f[3];
        r.Item = f[4];
        r.Component = f[5];
        r.Factor = ParseCellFactor(f[6]);
        r.State = QStringLiteral("E");
        gHasVariableCells = true;
        RegisterCellVariable(position, r.Code, r.Location, r.Name, r.Item, r.Index);
        break;
    }
    case u'U': {
        // B3 holding exactly this code marks the sheet whose head is filled into A1 to A3. The
        // test needs the code text still in place, so it belongs to parsing, before cells are
        // evaluated. A lone cell has no book and skips it.
        if (book && book->CellValue({cell.sheet, 3, 2}).toString() == QLatin1String("#D:BTS"))
            WriteDefaultTemplateHead(*book, cell.sheet, context);
        // Replaces the code looked up above: for a U cell the second field is the expression
        // itself, in upper case.
        r.Code = f[1];
        r.Location = context.TaskFolder;
        r.Name = context.TaskName;
        r.Factor = ParseCellFactor(f[2]);
        r.State = QStringLiteral("E");
        gHasExpressionCells = true;
        RegisterCellExpression(position, r.Code);
        break;
    }
    default:
        break;
    }
    return true;
}

bool ParseCodeCell(std::vector<ReportCodeCell>& cells, CellGrid& book, const CellAddress& cell,
                   const CodeCellContext& context)
{
    // The search matches formula texts, but the value is parsed here; a found cell whose value
    // begins with no known kind is dropped.
    return ParseCodeCellText(cells, book.CellValue(cell).toString(), &book, cell, context);
}

std::optional<ReportCodeCell> ParseLoneCodeCell(const QString& cellText, const CodeCellContext& context)
{
    // Borrows the global list and empties it before and after, so a call between the parsing and
    // the evaluation of a run would lose that run's cells. The result is a copy and has no book.
    ClearCodeCells(gCodeCells);
    std::optional<ReportCodeCell> parsed;
    if (ParseCodeCellText(gCodeCells, cellText, nullptr, CellAddress(), context) && !gCodeCells.empty())
        parsed = gCodeCells.back();
    ClearCodeCells(gCodeCells);
    return parsed;
}

int ParseCodeCellsOfBook(std::vector<ReportCodeCell>& cells, CellGrid& book, const CodeCellContext& context)
{
    int added = 0;
    for (int sheet = 0; sheet < book.SheetCount(); ++sheet)
        for (const CellAddress& cell : FindCodeCells(book, sheet))
            if (ParseCodeCell(cells, book, cell, context))
                ++added;
    return added;
}

}  // namespace voran
