/*
 * Turns the requested templates into saved books in one pass: GenerateReports opens copies,
 * collects their code cells in one list, runs the evaluators over it, writes what is pending,
 * stars out leftovers, saves, and has the saved books calculated. The steps share two static
 * objects, the run context (period, user, parse context) and the run state (open books, day
 * values, reported refusals), so StoreDayValue and the writing functions need no handle to the
 * run. Code cells point into grids owned by the run state, so the cell list is emptied before that
 * state is replaced. Nothing is locked: one run must end before another starts.
 */
#include "reports/run/report_run.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "reports/cells/book_cells.h"
#include "reports/cells/cell_evaluators.h"
#include "reports/books/book_files.h"
#include "reports/books/sheet_protection.h"
#include "reports/books/xlsx_cell_grid.h"
#include "reports/report_log.h"
#include "reports/run/book_recalculation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <memory>

namespace voran {

namespace {

// Rebuilt from the context for each evaluator call. Today comes from the system clock, not from
// the period of the run.
ReportCellRun cellRun(const ReportRunContext& context)
{
    ReportCellRun run;
    run.Period = context.Period;
    run.UserId = context.UserId;
    run.Today = QDate::currentDate();
    return run;
}

// An evaluator of the report cells over the code cells the run parsed.
CodeCellEvaluator overRunCells(void (*evaluate)(std::vector<ReportCodeCell>&, const ReportCellRun&))
{
    // Only the function pointer is captured; the context arrives with the call, so an evaluator
    // stored before a run still works on that run's period.
    return [evaluate](std::vector<ReportCodeCell>& cells, const ReportRunContext& c) { evaluate(cells, cellRun(c)); };
}

// The evaluators of the code kinds, in the order they run.
std::map<QChar, CodeCellEvaluator>& evaluators()
{
    // Filled on first use and kept for the life of the process, so a replacement stays in force
    // for later runs until the previous evaluator is put back. The map sorts its keys by character
    // (D, E, R, S, U); the running order comes from the list in evaluateCodeCells.
    static std::map<QChar, CodeCellEvaluator> table = {
        {u'D', overRunCells(EvaluateDateCells)},
        {u'R', overRunCells(EvaluateVariableCells)},
        {u'S', overRunCells(EvaluateTagCells)},
        {u'U', overRunCells(EvaluateExpressionCells)},
        {u'E', overRunCells(EvaluateBookCells)},
    };
    return table;
}

// Replaced as a whole at the start of a run, before the templates are opened, because parsing and
// evaluation read it.
ReportRunContext& runContext()
{
    static ReportRunContext context;
    return context;
}

// One opened template of the run.
struct OpenBook {
    // Position in request.Names, and so in Opened and SavedBooks. It is stored because the list of
    // open books is shorter when a template failed to open.
    int templateIndex = 0;
    QString templateName;
    // saveReportBook deletes this file on each of its ways out.
    QString workingCopy;
    // Declared before the grid that is built over it, so the grid is destroyed first.
    std::unique_ptr<XlsxBook> book;
    // Null for a refused book, so filled is checked before the grid is used. Code cells hold its
    // address in Book.
    std::unique_ptr<XlsxCellGrid> grid;
    bool filled = true;  // false: refused (a password to open), saved as it was
};

// The run's cell and value state, from the scan to the saving.
struct RunState {
    bool unattended = false;
    std::vector<std::unique_ptr<OpenBook>> books;
    std::vector<std::vector<QVariant>> dayValues;  // per code cell and day position
    // Per code cell: set by a stored date or non-blank text; the cell then has no running sums.
    std::vector<bool> textFlags;
    QSet<QString> reportedRefusals;  // template and sheet of a refused write
};

// Assigning a new RunState destroys the open books and their grids, so code cells pointing into
// them must be dropped first.
RunState& state()
{
    static RunState s;
    return s;
}

// Finds the owner by comparing grid addresses, which works only while the books of the run are
// open.
const OpenBook* bookOf(const ReportCodeCell& cell)
{
    for (const auto& b : state().books)
        if (b->grid.get() == cell.Book)
            return b.get();
    return nullptr;
}

// Compares whole codes and minds the case, so a code ending in V has to be listed beside the one
// without it.
bool inCodes(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

QString ext(const QString& name)
{
    return name + kTemplateExtension;
}

// The working copy of template k, opened and trimmed to the kept sheets.
std::unique_ptr<OpenBook> copyAndOpenTemplate(const ReportRequest& request, int k)
{
    auto open = std::make_unique<OpenBook>();
    open->templateIndex = k;
    open->templateName = request.Names[k].trimmed();
    const QString templatePath = request.TemplatesFolder + ext(open->templateName);
    QString message;
    // An empty path means that no copy was made; message then holds the text for the user.
    open->workingCopy = MakeWorkingCopy(templatePath, request.TemplatesFolder, &message);
    if (open->workingCopy.isEmpty()) {
        ShowReportMessage(message, request.Unattended);
        WriteDebugLog({QStringLiteral("Copying file '") + templatePath + QStringLiteral("' failed")});
        return nullptr;
    }
    open->book = std::make_unique<XlsxBook>();
    QString error;
    if (!open->book->Open(open->workingCopy, &error)) {
        // Only an encrypted book is kept although it cannot be read: with filled off the later
        // steps pass over it and saveReportBook copies the file. Any other failure returns null,
        // which clears the template's Opened flag.
        if (open->book->Refusal() == XlsxOpenRefusal::Encrypted) {
            // A book with a password to open is saved as it was.
            ShowReportMessage(GetText(1917) + QLatin1Char(' ') + ext(open->templateName) + QLatin1Char(' ') +
                                  GetText(1931) + QLatin1Char('\n') + GetText(1932),
                              request.Unattended);
            WriteDebugLog({QStringLiteral("Can't unprotect sheets of file '") + ext(open->templateName) +
                           QLatin1Char('\'')});
            open->filled = false;
            return open;
        }
        WriteDebugLog({QStringLiteral("Opening file '") + open->workingCopy + QStringLiteral("' failed"),
                       QStringLiteral("Error: ") + error});
        // The log names the template, not its working copy.
        AddReportLogLines({QStringLiteral("The template '") + templatePath + QStringLiteral("' cannot be read: ") +
                               QString(error).replace(open->workingCopy, templatePath),
                           QString()});
        // This book never reaches saveReportBook, so its copy has to be deleted here.
        QFile::remove(open->workingCopy);
        return nullptr;
    }
    // Trimming comes before the grid and the parse, so the sheet indexes kept in the code cells
    // count the kept sheets.
    if (!request.Sheets.isEmpty())
        open->book->KeepOnlySheets(request.Sheets);
    open->grid = std::make_unique<XlsxCellGrid>(*open->book);
    return open;
}

// The head of the task's own template: a sheet whose B3 holds exactly
// "#D:BTS" gets A1 to A3 from the loaded task at every run.
void refreshDefaultTemplateHead(XlsxCellGrid& grid, const CodeCellContext& context)
{
    for (int sheet = 0; sheet < grid.SheetCount(); ++sheet) {
        // An address is sheet, row, column, with sheets counted from 0 and rows and columns from
        // 1: {sheet, 3, 2} is B3. The test runs before the evaluation, which may replace the code
        // that marks the sheet.
        if (grid.CellFormulaText({sheet, 3, 2}) != QLatin1String("#D:BTS"))
            continue;
        grid.WriteCellValue({sheet, 1, 1}, context.HeadProgramCaption);
        grid.WriteCellValue({sheet, 2, 1}, context.HeadTaskCaption);
        // Without a balance end the label is empty, and A3 keeps what the template holds.
        if (!context.HeadBalanceLabel.isEmpty())
            grid.WriteCellValue({sheet, 3, 1}, context.HeadBalanceLabel + QStringLiteral(": "));
    }
}

// Opens the templates in the order of the request. A template that fails clears its own Opened
// flag and the others go on.
void openReportTemplates(std::vector<ReportCodeCell>& cells, const ReportRequest& request, ReportRunResult& result)
{
    for (int k = 0; k < request.Names.size(); ++k) {
        if (!result.Opened[size_t(k)])
            continue;
        if (!QDir(request.TemplatesFolder).exists()) {
            ShowReportMessage(GetText(1923) + QStringLiteral(" '") + request.TemplatesFolder + QLatin1Char('\''),
                              request.Unattended);
            result.Opened[size_t(k)] = false;
            continue;
        }
        std::unique_ptr<OpenBook> open = copyAndOpenTemplate(request, k);
        if (!open) {
            result.Opened[size_t(k)] = false;
            continue;
        }
        if (open->filled) {
            // Protection is taken off before the head texts and, later, the values are written. A
            // refused book skips these steps but still joins the list, so that it gets saved.
            UnprotectWorkbookSheets(*open->book, GetReportPassword(0));
            ParseCodeCellsOfBook(cells, *open->grid, runContext().Cells);
            refreshDefaultTemplateHead(*open->grid, runContext().Cells);
        }
        // Moving the pointer leaves the grid where it is, so the addresses held by the parsed
        // cells stay valid.
        state().books.push_back(std::move(open));
    }
}

// Sizes the day store before the evaluators run, since StoreDayValue drops positions outside it: 5
// cells over 3 days give 5 rows of 3 invalid values. With no day in the period no evaluator runs.
void evaluateCodeCells(std::vector<ReportCodeCell>& cells, const ReportPeriod& period)
{
    if (period.DayCount <= 0)
        return;
    state().dayValues.assign(cells.size(), std::vector<QVariant>(size_t(period.DayCount)));
    state().textFlags.assign(cells.size(), false);
    // This list sets the running order. A kind without an entry, or with an empty function, is
    // passed over.
    for (QChar kind : {u'D', u'R', u'S', u'U', u'E'})
        if (auto it = evaluators().find(kind); it != evaluators().end() && it->second)
            it->second(cells, runContext());
}

// Cells of kinds E, S and R whose evaluator left the writing to the run.
void writeTypedCells(const std::vector<ReportCodeCell>& cells)
{
    // Evaluators blank the Kind of cells they wrote themselves, so those are not written twice.
    // The offsets of -1 keep codes that write by offset, such as "+>RDA", from writing here; plain
    // codes write into their own cell.
    for (const ReportCodeCell& cell : cells)
        if ((cell.Kind == u'E' || cell.Kind == u'S' || cell.Kind == u'R') && HasCodeCellEvaluator(cell.Kind))
            WriteCodeCellValue(cell, -1, -1);
}

// A code is a text with "#" first and ":" third: "#D:BTS" counts, "#N/A" and "#REF!" do not. The
// length is tested before the third character is read.
bool isLeftoverCode(const QVariant& value)
{
    const QString text = value.toString();
    return value.typeId() == QMetaType::QString && text.startsWith(u'#') && text.size() >= 3 && text[2] == u':';
}

// Every cell that still shows a code becomes "*": the codes of kinds not
// evaluated, unknown kinds and codes nothing was written into.
void markLeftoverCodes()
{
    // The sheets are searched again instead of going through the run's cell list, so codes that
    // never entered the list are found too. It must come after the last value is written.
    for (const auto& open : state().books) {
        if (!open->filled)
            continue;
        for (int sheet = 0; sheet < open->grid->SheetCount(); ++sheet)
            for (const CellAddress& cell : FindCodeCells(*open->grid, sheet))
                if (isLeftoverCode(open->grid->CellValue(cell)) &&
                    !open->grid->WriteCellValue(cell, QStringLiteral("*"))) {
                    // LogCellWriteError needs just the grid and the address to name the template
                    // and the sheet, so a bare record will do.
                    ReportCodeCell record;
                    record.Book = open->grid.get();
                    record.Cell = cell;
                    LogCellWriteError(record);
                }
    }
}

// Settles the name, writes the book and deletes the working copy. The path enters SavedBooks only
// after a successful save; a discarded or failed book leaves its entry empty, which EveryBookSaved
// looks for.
void saveReportBook(const ReportRequest& request, OpenBook& open, const QDate& closingDay, ReportRunResult& result)
{
    QString name = BookNameOfTemplate(open.templateName, request.AppendDate, closingDay);
    if (!request.Unattended && request.AskBookName) {
        const std::optional<QString> answer = request.AskBookName(name);
        // No answer and a blank answer both discard the book.
        if (!answer || answer->trimmed().isEmpty()) {
            AddReportLogLines({GetText(1433) + QStringLiteral(": ") + name + kBookExtension});
            QFile::remove(open.workingCopy);
            return;
        }
        // The answer may carry a folder and an extension; both are dropped, so "C:/x/May.xlsx"
        // gives "May" and the book still goes to BooksFolder.
        name = StripLeadingText(QFileInfo(answer->trimmed()).completeBaseName(), QStringLiteral("~"));
        // A typed name that already holds a valid date code is taken as it is; otherwise the
        // closing day could be added to it a second time.
        if (!SplitBookDateCode(name).date.isValid())
            name = FormatBookName(request.AppendDate, name, closingDay);
    }
    const QString path = request.BooksFolder + name + kBookExtension;
    bool saved = false;
    QString error;
    if (open.filled) {
        open.book->ClearFormulaResults();
        open.book->MarkFullCalculationOnLoad();
        // The file began as a template, so it gets the content type of a workbook before it is
        // saved under the book extension.
        open.book->SetWorkbookContentType();
        saved = open.book->Save(path, &error);
    } else {
        saved = CopyTemplateFile(open.workingCopy, path, &error);
    }
    // Deleted before the outcome is looked at, so a failed save leaves no working copy behind.
    QFile::remove(open.workingCopy);
    if (!saved) {
        ShowReportMessage(GetText(1433) + QStringLiteral(": ") + name + kBookExtension, request.Unattended);
        WriteDebugLog({QStringLiteral("Saving file '") + path + QStringLiteral("' failed")});
        return;
    }
    result.SavedBooks[open.templateIndex] = path;
}

}  // namespace

// One entry exists per requested name, so a template that never opened counts as unsaved. A run
// without names gives false too.
bool ReportRunResult::EveryBookSaved() const
{
    for (qsizetype k = 0; k < SavedBooks.size(); ++k)
        if (SavedBooks[k].isEmpty())
            return false;
    return !SavedBooks.isEmpty();
}

// Returns the replaced evaluator, empty if there was none; handing it in again restores the table.
// An empty evaluator switches its kind off. A kind outside D, R, S, U and E is stored but not run,
// as evaluateCodeCells goes through these five.
CodeCellEvaluator SetCodeCellEvaluator(QChar kind, CodeCellEvaluator evaluator)
{
    CodeCellEvaluator previous = std::move(evaluators()[kind]);
    evaluators()[kind] = std::move(evaluator);
    return previous;
}

// Uses find because operator[] would add an empty entry for an unknown kind.
bool HasCodeCellEvaluator(QChar kind)
{
    auto it = evaluators().find(kind);
    return it != evaluators().end() && it->second;
}

const ReportRunContext& CurrentReportRun()
{
    return runContext();
}

// The order of the steps is binding: the context is filled before the parse reads it, the
// evaluators get the cells of all books at once, pending values are written before leftovers
// become "*", and the calculation works on files already saved.
ReportRunResult GenerateReports(std::vector<ReportCodeCell>& cells, const ReportRequest& request,
                                const QDateTime& opening, const QDateTime& closing)
{
    ReportRunResult result;
    result.Opened.assign(size_t(request.Names.size()), true);
    // One empty path per name, so that saveReportBook can assign by template index.
    for (qsizetype k = 0; k < request.Names.size(); ++k)
        result.SavedBooks << QString();
    ClearCodeCells(cells);
    ResetReportPasswords();
    state() = RunState();
    state().unattended = request.Unattended;
    runContext() = ReportRunContext();
    runContext().Period = MakeReportPeriod(opening, closing);
    runContext().UserId = gUser.Id;
    runContext().Cells = TaskCodeCellContext();
    runContext().Cells.BooksFolder = request.BooksFolder;

    // The books that earlier days lack are one of the run's messages.
    const auto previousMessage = bookCellServices().ShowMessage;
    bookCellServices().ShowMessage = [&](const QString& text) { ShowReportMessage(text, request.Unattended); };
    openReportTemplates(cells, request, result);
    evaluateCodeCells(cells, runContext().Period);
    // The handler set above captures request by reference and must not outlive this call.
    bookCellServices().ShowMessage = previousMessage;
    writeTypedCells(cells);
    markLeftoverCodes();
    for (auto& open : state().books)
        saveReportBook(request, *open, runContext().Period.EndDay, result);
    // Includes refused books that were copied unfilled.
    QStringList saved;
    for (const QString& path : result.SavedBooks)
        if (!path.isEmpty())
            saved << path;
    // The result is not needed: filled books are already saved and marked for calculation on load.
    RecalculateBooks(saved);

    ClearCodeCells(cells);
    state() = RunState();
    result.Findings = gReportFindings;
    return result;
}

// A missing value and a null value differ: without a value Result3 is written, while a null or
// invalid one writes an empty text. A refusal is logged against the code cell, which lies in the
// same sheet as the target.
void WriteOffsetValue(const ReportCodeCell& cell, int rowOffset, int columnOffset, const std::optional<QVariant>& value)
{
    if (rowOffset < 0 || columnOffset < 0 || !cell.Book)
        return;
    QVariant written;
    if (!value) {
        written = cell.Result3;
    } else if (value->isNull() || !value->isValid()) {
        written = QString();
    } else if (value->typeId() == QMetaType::QDate || value->typeId() == QMetaType::QDateTime ||
               value->typeId() == QMetaType::Double || value->typeId() == QMetaType::Int) {
        written = *value;
    } else {
        double number = 0;
        // Other types go through their text: "12" is written as the number 12, "n/a" stays text.
        written = TryParseNumber(value->toString(), number) ? QVariant(number) : QVariant(value->toString());
    }
    // A code cell in row 5, column 3 with offsets 0 and 2 writes to row 5, column 5.
    const CellAddress target {cell.Cell.sheet, cell.Cell.row + rowOffset, cell.Cell.column + columnOffset};
    if (!cell.Book->WriteCellValue(target, written))
        LogCellWriteError(cell);
}

// The code picks the way of writing, and the first matching group wins. The first group goes right
// and ignores rowOffset, the second goes down and ignores columnOffset: with offsets 2 and 3,
// "SRK" writes three columns to the right and "RRK" two rows down.
void WriteCodeCellValue(const ReportCodeCell& cell, int rowOffset, int columnOffset)
{
    if (!cell.Book)
        return;
    const QString& code = cell.Code;
    const auto writeSelf = [&](const QVariant& value) {
        if (!cell.Book->WriteCellValue(cell.Cell, value))
            LogCellWriteError(cell);
    };
    if (inCodes(code, {"+>RDA", "+>RDAV", "->RDA", "->RDAV", "SRK", "SRKV", "-SRK", "-SRKV", "SR24", "SR24V", "-SR24",
                       "-SR24V"})) {
        WriteOffsetValue(cell, 0, columnOffset);
    } else if (inCodes(code, {"+^RDA", "+^RDAV", "-^RDA", "-^RDAV", "RRK", "RRKV", "-RRK", "-RRKV", "RR24", "RR24V",
                              "-RR24", "-RR24V"})) {
        WriteOffsetValue(cell, rowOffset, 0);
    } else if (inCodes(code, {"KSR", "KSRV", "-KSR", "-KSRV", "KRR", "KRRV", "-KRR", "-KRRV"})) {
        // Takes the values kept by StoreDayValue; Result3 and the offsets play no part.
        WriteCumulativeValues(cell);
    } else if (inCodes(code, {"RPS", "RPSV", "RSK", "RSKV", "RPA", "RPAV", "RPX", "RPXV", "RPN", "RPNV"})) {
        double number = 0;
        // Mark is the divisor below, so zero gives "N", as does a Result3 that is empty or no
        // number.
        if (cell.Result3.isEmpty() || cell.Mark == 0 || !TryParseNumber(cell.Result3, number)) {
            writeSelf(QStringLiteral("N"));
        } else {
            const bool perPeriod = inCodes(code, {"RPS", "RPSV", "RSK", "RSKV"});
            // With Result3 "120", Mark 4 and 30 days, the first four codes give 120 * 30 / 4 = 900
            // and the others 120 / 4 = 30.
            writeSelf(perPeriod ? number * runContext().Period.DayCount / cell.Mark : number / cell.Mark);
        }
    } else if (inCodes(code, {"ZL", "ZL1"})) {
        // With a State set nothing is written, and a code still showing is turned into "*" later.
        if (cell.State.isEmpty())
            writeSelf(cell.Item.trimmed());
    } else if (code == QLatin1String("USER")) {
        writeSelf(runContext().UserId);
    } else if (inCodes(code, {"VALL", "DALL", "VMON", "DMON", "VPER", "DPER", "VNEW", "DNEW", "NP", "NP1"})) {
        // Written during their evaluation.
    } else if (cell.State == QLatin1String("I") || cell.State == QLatin1String("E")) {
        // These states win over any Result3, but only for codes that no group above has matched.
        writeSelf(QStringLiteral("N"));
    } else {
        double number = 0;
        writeSelf(TryParseNumber(cell.Result3, number) ? QVariant(number) : QVariant(cell.Result3));
    }
}

// position counts code cells from 1 and dayPosition days from 0: position 3 on day 0 goes to
// dayValues[2][0]. Values outside the store are dropped without a message.
void StoreDayValue(int position, int dayPosition, const QVariant& value)
{
    if (dayPosition < 0 || position < 1 || size_t(position) > state().dayValues.size())
        return;
    std::vector<QVariant>& days = state().dayValues[size_t(position - 1)];
    if (size_t(dayPosition) >= days.size())
        return;
    const int type = value.typeId();
    if (!value.isValid() || value.isNull()) {
        // An empty text, unlike the invalid value of a day never stored; either one ends the
        // running sum.
        days[size_t(dayPosition)] = QString();
    } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        days[size_t(dayPosition)] = value;
        // The flag holds for the whole cell, so a date on one day leaves all its days without
        // sums.
        state().textFlags[size_t(position - 1)] = true;
    } else if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
        days[size_t(dayPosition)] = value.toDouble();
    } else {
        days[size_t(dayPosition)] = value.toString();
        // Text sets the flag even when it reads as a number, such as "12"; blank text clears it.
        state().textFlags[size_t(position - 1)] = !value.toString().trimmed().isEmpty();
    }
}

// Days of 5, 3, empty and 4 give 5, 8 and two invalid values: the sum does not resume after a gap,
// yet the result has one entry per day. A cell of texts gives invalid values only, an unknown
// position an empty list.
std::vector<QVariant> CumulativeDayValues(int position)
{
    if (position < 1 || size_t(position) > state().dayValues.size())
        return {};
    const std::vector<QVariant>& days = state().dayValues[size_t(position - 1)];
    std::vector<QVariant> sums(days.size());
    if (state().textFlags[size_t(position - 1)])
        return sums;
    double sum = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        double number = 0;
        if (!days[i].isValid() || days[i].toString().isEmpty() || !TryParseNumber(days[i], number))
            break;
        sum += number;
        sums[i] = sum;
    }
    return sums;
}

// Writes the sums from the code cell onwards, down for the KRR codes and to the right for the KSR
// codes. A leading "-" puts the last day first.
void WriteCumulativeValues(const ReportCodeCell& cell)
{
    const std::vector<QVariant> s = CumulativeDayValues(cell.Position);
    const int n = int(s.size());
    const bool text = cell.Position >= 1 && size_t(cell.Position) <= state().textFlags.size() &&
                      state().textFlags[size_t(cell.Position - 1)];
    const bool down = inCodes(cell.Code, {"KRR", "KRRV", "-KRR", "-KRRV"});
    const bool reversed = cell.Code.startsWith(u'-');
    const auto at = [&](int i, const QVariant& v) { WriteOffsetValue(cell, down ? i : 0, down ? 0 : i, v); };
    for (int i = 0; i < n; ++i) {
        if (text)
            return;
        const QVariant& v = s[size_t(reversed ? n - 1 - i : i)];
        // Reversed sums of 5, 8 and invalid give an empty text, 8 and 5, so the code cell itself
        // is overwritten as well. In forward order days without a sum are left alone; if the first
        // day has none, nothing is written.
        if (v.isValid())
            at(i, v);
        else if (reversed && s[0].isValid())
            at(i, QString());
    }
}

// The key is in upper case, so names that differ only in case count as one. The set of keys
// belongs to the run state, so each run reports afresh.
void LogCellWriteError(const ReportCodeCell& cell)
{
    const OpenBook* open = bookOf(cell);
    const QString templateName = open ? open->templateName : QString();
    const QString sheet = open && open->book ? open->book->SheetNames().value(cell.Cell.sheet) : QString();
    const QString key = templateName.toUpper() + QLatin1Char('/') + sheet.toUpper();
    if (state().reportedRefusals.contains(key))
        return;
    state().reportedRefusals.insert(key);
    const QString line = GetText(1917) + QStringLiteral(" \"") + templateName + QStringLiteral("\" / ") + GetText(1916) +
                         QStringLiteral(" \"") + sheet + QStringLiteral("\": ") + GetText(1931);
    AddReportLogLines({line});
}

}  // namespace voran
