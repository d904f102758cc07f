/*
 * Checks the code cells of report templates field by field and logs what is wrong with them,
 * without evaluating a cell. Control runs from the questions to the user, through opening the
 * workbook and finding the code cells of each sheet, down to a checker that collects the error
 * lines of one cell. The checks compare the fields with the known report codes, the source
 * register, the task files on disk and the names in the loaded task. The lines gather in
 * gReportFindings, which has to be emptied before each template and written to the log before it
 * is emptied again.
 */
#include "reports/check/template_check.h"

#include "core/core.h"
#include "reports/books/book_files.h"
#include "reports/books/xlsx_cell_grid.h"
#include "reports/cells/cell_grid.h"
#include "reports/cells/report_codes.h"
#include "reports/report_log.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <QFileInfo>

namespace voran {

namespace {

const QString kErrorMark = QStringLiteral("*** ");
const QString kTaskFileExtension = QStringLiteral(".BDT");

// The kind texts field 4 of an R cell may hold: the variable kinds and the
// water and steam properties.
const QStringList& acceptedKindTexts()
{
    // Built once on first use. Some entries come from KindCode and the rest are literal texts; the
    // lookup ignores case.
    static const QStringList kinds {
        KindCode(Kind::MF),  QStringLiteral("C"),    KindCode(Kind::HF),   QStringLiteral("T"),
        QStringLiteral("P"),   QStringLiteral("X"),    KindCode(Kind::EPS),  QStringLiteral("V"),
        KindCode(Kind::HTC), QStringLiteral("Q"),    KindCode(Kind::QMIN), QStringLiteral("M"),
        KindCode(Kind::RE),  QStringLiteral("H"),    QStringLiteral("DH"),   QStringLiteral("CP"),
        QStringLiteral("S"),   QStringLiteral("D"),    QStringLiteral("DV"),   QStringLiteral("KV"),
        QStringLiteral("SP"),  QStringLiteral("ST"),   QStringLiteral("PH"),   QStringLiteral("H2O"),
        QStringLiteral("H2OL"), QStringLiteral("H2OV"),
    };
    return kinds;
}

bool isAcceptedKindText(const QString& field)
{
    // Each part around a bar is looked up by itself, so "D|H2O" passes because both D and H2O are
    // in the list, and one unknown part rejects the whole field.
    for (const QString& part : field.split(u'|'))
        if (!acceptedKindTexts().contains(part.trimmed(), Qt::CaseInsensitive))
            return false;
    return true;
}

bool isNumberText(const QString& text)
{
    double value = 0;
    return TryParseNumber(text, value);
}

// Compares the entries from index 0 up to and including count, but never past the end of the list:
// with a count of 3 and five entries, indexes 0 to 3 are examined. An empty name matches nothing,
// even where the list holds an empty entry.
bool listHoldsName(const QList<QString>& names, int count, const QString& name)
{
    for (int i = 0; i < names.size() && i <= count; ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0 && !name.isEmpty())
            return true;
    return false;
}

// The error lines of one parsed cell; none for a correct one.
class CellChecker {
public:
    // Keeps the fields twice: own_ as typed, for paths and messages, and f_ in upper case for
    // comparisons. The checks read up to index 6 without testing the size, so at least seven
    // fields are needed. The context is held by reference and must outlive the checker.
    CellChecker(const QStringList& own, const CodeCellContext& context) : own_(own), context_(context)
    {
        for (const QString& field : own)
            f_ << field.toUpper();
    }

    // Meant for one call on a temporary, which the && enforces: the lines collect in a member, so
    // a second call on the same object would repeat them.
    QStringList Lines() &&
    {
        const QString letter = f_[0].left(1);
        // The empty letter needs its own test because contains() is true for an empty string.
        if (letter.isEmpty() || !QStringLiteral("DESRU").contains(letter)) {
            error(GetText(1272) + QStringLiteral(" #") + letter + QStringLiteral(": ..."));
        } else if (letter == QLatin1String("U")) {
            // A U cell has no report code to look up; it needs only a filled second field and, if
            // given, a numeric factor.
            if (f_[1].isEmpty())
                error(GetText(1937));
            checkFactor(f_[2]);
        } else {
            checkCode(letter[0]);
        }
        return lines_;
    }

private:
    void error(const QString& text) { lines_ << kErrorMark + text; }

    // An empty factor is accepted; only text that does not parse as a number is reported.
    void checkFactor(const QString& field)
    {
        if (!field.isEmpty() && !isNumberText(field))
            error(QLatin1Char('\'') + field + QStringLiteral("' - ") + GetText(1220));
    }

    void checkCode(QChar letter)
    {
        const ReportCodeLookup code = LookUpReportCode(f_[1]);
        // An unknown code, or one not allowed for this letter, ends the check with a single line,
        // since the meaning of the remaining fields depends on the code.
        if (!code.known) {
            error(f_[1].isEmpty() ? GetText(1937) : GetText(1929) + QStringLiteral(": ") + f_[1]);
            return;
        }
        if (!code.kinds.contains(letter)) {
            error(GetText(1936) + QLatin1Char(' ') + f_[1]);
            return;
        }
        // The arguments of a USER code are not examined. D cells likewise stop after the code
        // test, through the default branch below.
        if (code.code == QLatin1String("USER"))
            return;
        switch (letter.unicode()) {
        case u'S': checkSourceCell(); break;
        case u'R': checkVariableCell(); break;
        case u'E': checkBookCell(code.code); break;
        default: break;
        }
    }

    void checkSourceCell()
    {
        if (f_[2].isEmpty()) {
            error(GetText(1922));
        } else {
            // The register must be filled before the name is looked up, or each source would seem
            // unknown. It is loaded only while empty, so later S cells reuse it; the context's own
            // loader takes precedence.
            if (gSources.Count == 0) {
                if (context_.LoadSources)
                    context_.LoadSources();
                else
                    LoadSources(QString());
            }
            // Index 0 stands for a name that was not found.
            if (SourceIndexOf(f_[2]) == 0)
                error(GetText(1922) + QStringLiteral(" '") + f_[2] + QLatin1Char('\''));
        }
        if (f_[3].isEmpty())
            error(GetText(729));
        checkFactor(f_[4]);
    }

    void checkVariableCell()
    {
        // Taken from own_ so that a path keeps its case. An empty field or "*" means the task
        // named by the context.
        QString task = own_[2];
        if (task.isEmpty() || task == QLatin1String("*"))
            task = context_.TaskName;
        QString folder, name;
        if (task.contains(u'\\') || task.contains(u'/'))
            SplitPathField(task, folder, name);
        else {
            // Folder, name and extension are joined below without a separator, so TaskFolder has
            // to end with one.
            folder = context_.TaskFolder;
            name = task;
        }
        if (name.isEmpty())
            error(GetText(56));
        else if (!FileExists(folder + name + kTaskFileExtension))
            error(GetText(57) + QStringLiteral(" '") + own_[2] + QLatin1Char('\''));
        const QString& kind = f_[3];
        // An empty kind or "*" puts no restriction on the variable and is accepted as it is.
        if (!kind.isEmpty() && kind != QLatin1String("*") && !isAcceptedKindText(kind))
            error(QLatin1Char('\'') + own_[3] + QStringLiteral("' - ") + GetText(1940));
        if (f_[4].isEmpty())
            error(GetText(729));
        // gTask holds the reactions and components of the loaded task only, so the items of an R
        // cell on another task are not checked.
        if (!name.isEmpty() && name.compare(context_.TaskName, Qt::CaseInsensitive) == 0)
            checkLoadedTaskItems(kind);
        checkFactor(f_[6]);
    }

    // Reactions and components of an R cell on the loaded task.
    void checkLoadedTaskItems(const QString& kind)
    {
        const QString& item = f_[5];
        if (ParseKind(kind) == Kind::N || ParseKind(kind) == Kind::NR || ParseKind(kind) == Kind::RE) {
            // The reaction kinds need an item, so an empty one is an error; for the component
            // kinds below it is optional and only a filled one is looked up.
            if (item.isEmpty())
                error(GetText(217));
            else if (!listHoldsName(gTask.Reactions.Name, gTask.Reactions.Count, item))
                error(QLatin1Char('\'') + item + QStringLiteral("' - ") + GetText(218));
        } else if (ParseKind(kind) == Kind::MF || ParseKind(kind) == Kind::S || ParseKind(kind) == Kind::M) {
            if (!item.isEmpty() && !listHoldsName(gTask.Components.Name, gTask.Components.Count, item))
                error(QLatin1Char('\'') + item + QStringLiteral("' - ") + GetText(1941));
        }
    }

    void checkBookCell(const QString& code)
    {
        const QString& book = own_[2];
        QString folder, name;
        if (book.isEmpty()) {
            error(GetText(1396));
        } else {
            // A bare book name leaves folder empty, which skips the folder test at the end. The
            // book itself is tested for a valid name, not for its existence.
            if (book.contains(u'\\') || book.contains(u'/'))
                SplitPathField(book, folder, name);
            else
                name = book;
            if (!IsValidFileName(name))
                error(QLatin1Char('\'') + book + QStringLiteral("' - ") + GetText(450));
        }
        if (f_[3].isEmpty())
            error(QLatin1Char('\'') + GetText(1379) + QLatin1Char('\''));
        // Field numbers in messages and names count from 1, so field 5 is f_[4]. These four codes
        // may leave it empty.
        static const QStringList withoutField5 {QStringLiteral("DALL"), QStringLiteral("DMON"), QStringLiteral("DPER"),
                                                QStringLiteral("DNEW")};
        if (f_[4].isEmpty() && !withoutField5.contains(code))
            error(QLatin1Char('\'') + GetText(1938) + QLatin1Char('\''));
        // This field takes the letter H in place of a factor, so H must not reach the number test.
        if (f_[6] != QLatin1String("H"))
            checkFactor(f_[6]);
        if (!folder.isEmpty() && !FolderExists(folder))
            error(GetText(1923) + QStringLiteral(" '") + folder + QLatin1Char('\''));
    }

    QStringList own_;
    QStringList f_;
    const CodeCellContext& context_;
    QStringList lines_;
};

QString headerLine(int text, const QString& name)
{
    return (GetText(text) + QStringLiteral(" '") + name + QLatin1Char('\'')).toUpper();
}

void showSummary(const QString& header, const SheetCheckResult& result, bool unattended)
{
    // Only the box is left out here; the caller logs both counts in either case.
    if (unattended)
        return;
    if (result.Faulty == 0)
        ShowInfo(header + GetText(1924) + QStringLiteral(" - ") + GetText(1399) + QLatin1Char('\n') + GetText(1925) +
                 QStringLiteral(": ") + QString::number(result.Cells));
    else
        ShowError(header + GetText(1924) + QStringLiteral(" - ") + GetText(1926) + QStringLiteral(" !\n") +
                  GetText(1925) + QStringLiteral(": ") + QString::number(result.Cells) + QLatin1Char('\n') +
                  GetText(1928) + QStringLiteral(": ") + QString::number(result.Faulty));
}

bool askReportQuestion(const QString& text, bool unattended)
{
    // With nobody to answer, the question goes to the log and counts as No, so a run never waits
    // at a box.
    if (unattended || gAppState.unattended()) {
        AddReportLogLines({text, QString()});
        return false;
    }
    return MsgBox(text, MsgButtons::YesNo, MsgIcon::Information) == MsgAnswer::Yes;
}

}  // namespace

bool CheckCodeCell(const QString& address, const QString& cellText, const CodeCellContext& context)
{
    const QString text = cellText.trimmed().toUpper();
    // The checker gets the original text, not the upper-case copy, which serves only the log line.
    // That way paths and names in messages keep their case.
    QStringList lines = CellChecker(CodeCellFields(cellText), context).Lines();
    // Returning before the first log line is what keeps a correct cell out of the findings.
    if (lines.isEmpty())
        return false;
    AddReportLogLines({QString(), GetText(1919) + QLatin1Char(' ') + address + QStringLiteral(": '") + text +
                                      QLatin1Char('\''),
                       QString()});
    lines << QString();
    AddReportLogLines(lines);
    return true;
}

SheetCheckResult CheckTemplateSheet(const CellGrid& book, int sheet, const QString& bookName,
                                    const QString& sheetName, const CodeCellContext& context, bool unattended)
{
    SheetCheckResult result;
    // A sheet without a name is passed over with zero counts and no header in the log.
    if (sheetName.isEmpty())
        return result;
    const QString bookLine = headerLine(1917, bookName);
    const QString sheetLine = headerLine(1918, sheetName);
    AddReportLogLines({bookLine, sheetLine, QString(sheetLine.size(), QLatin1Char('='))});
    const QString header = bookLine + QLatin1Char('\n') + sheetLine + QStringLiteral("\n\n");

    const std::vector<CellAddress> cells = FindCodeCells(book, sheet, kCodeCellPattern);
    if (cells.empty()) {
        const QString text = header + QLatin1Char('\n') + GetText(1935) + QStringLiteral(" '") + sheetName +
                             QStringLiteral("' !");
        // A sheet without code cells is no error: the message goes to the log or a box, both
        // counts stay 0 and no footer follows.
        if (unattended || gAppState.unattended())
            AddReportLogLines({text, QString()});
        else
            MsgBox(text, MsgButtons::Ok, MsgIcon::Information);
        return result;
    }
    for (const CellAddress& cell : cells) {
        ++result.Cells;
        // Cell addresses count from 1 while CellReference counts from 0: column 2, row 7 is passed
        // as 1 and 6 and gives "B7".
        if (CheckCodeCell(CellReference(cell.column - 1, cell.row - 1), book.CellFormulaText(cell), context))
            ++result.Faulty;
    }
    showSummary(header, result, unattended);
    AddReportLogLines({QString(), GetText(1925) + QStringLiteral(": ") + QString::number(result.Cells),
                       GetText(1928) + QStringLiteral(": ") + QString::number(result.Faulty), QString(), QString()});
    return result;
}

std::optional<int> CheckTemplateFile(const QString& path, const QStringList& sheets, const CodeCellContext& context,
                                     bool unattended)
{
    XlsxBook book;
    QString error;
    // A workbook that does not open returns nothing, which callers must tell apart from 0, the
    // result for a template without faulty cells.
    if (!book.Open(path, &error)) {
        AddReportLogLines({error, QString()});
        return std::nullopt;
    }
    XlsxCellGrid grid(book);
    const QString bookName = QFileInfo(path).fileName();
    const QStringList names = book.SheetNames();
    QList<int> chosen;
    for (const QString& sheet : sheets) {
        const int index = book.FindSheet(sheet);
        // FindSheet reports a missing name with a negative index, which becomes 0, the first
        // sheet. The list is not reduced to distinct sheets, so a sheet chosen twice is checked
        // and counted twice.
        chosen << (index >= 0 ? index : 0);
    }
    if (sheets.isEmpty())
        for (int i = 0; i < names.size(); ++i)
            chosen << i;
    int faulty = 0;
    // The bound matters for a workbook without sheets, where the fallback index 0 would point past
    // the end of names.
    for (const int index : chosen)
        if (index < names.size())
            faulty += CheckTemplateSheet(grid, index, bookName, names[index], context, unattended).Faulty;
    return faulty;
}

void ShowTemplateFindings()
{
    const QString path = gRunFiles.InteractiveLog;
    if (path.isEmpty())
        return;
    // The run log is redirected to the interactive log and stays so after the return.
    gRunFiles.RunLog = path;
    WriteErrorsWarnings(path, true, QString());
    AppendToLog(path, QStringList {GetText(1942), QString()} + gReportFindings);
    if (!gAppState.unattended())
        BrowseTextFile(path);
}

void CheckTemplates(const QString& templatesFolder, const QStringList& names, const CodeCellContext& context)
{
    if (names.isEmpty())
        return;
    // A report run counts as unattended here even if the application state does not say so; the
    // questions below are then answered No and no template is opened.
    const bool unattended = gReportRun || gAppState.unattended();
    // A single template goes straight to its own question. With several, a No to the list ends the
    // whole offer.
    if (names.size() > 1) {
        QString overview = GetText(1944) + QStringLiteral("\n\n");
        for (const QString& name : names)
            overview += QStringLiteral("  ") + name + QLatin1Char('\n');
        if (!askReportQuestion(overview + QLatin1Char('\n') + GetText(1945), unattended))
            return;
    }
    for (const QString& name : names) {
        const QString file = name + kTemplateExtension;
        if (!askReportQuestion(GetText(1917) + QStringLiteral(" '") + file + QStringLiteral("' - ") + GetText(1945),
                               unattended))
            continue;
        // Clears what earlier steps left behind, so that the log shows the findings of this
        // template alone.
        gReportFindings.clear();
        const std::optional<int> faulty = CheckTemplateFile(templatesFolder + file, {}, context, unattended);
        // A template that cannot be opened ends the whole round, while a No above only moves on to
        // the next one.
        if (!faulty) {
            gReportFindings.clear();
            return;
        }
        // Has to run before the clearing below, because it writes out the contents of
        // gReportFindings.
        if (*faulty > 0)
            ShowTemplateFindings();
        gReportFindings.clear();
    }
}

}  // namespace voran
