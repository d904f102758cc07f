/*
 * Runs the gross-error test on the solved task and prints the suspects as an aligned text listing.
 * AnalGErr opens the file and hands it to analyse, which collects the suspect rows, cuts the table
 * to them, sorts them by ascending key and only then rounds the number cells for printing. Because
 * the sort ascends, the table is printed from its last row to its first, putting the largest |r|
 * on top. Throughout, count is the index of the last row and not a number of rows, so -1 means
 * none. The task and the solver record are read from globals that the caller must have set.
 */
#include "analysis/gross_errors/gross_error_report.h"

#include "analysis/analysis_report.h"
#include "analysis/gross_errors/gross_error_rows.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <array>

namespace voran {

namespace {

const QString kBlank = QStringLiteral(" ");
constexpr int kPrintedColumns = 9;   // columns 0..8; the key is not printed
constexpr int kAutomaticRows = 5;    // suspects an unattended log keeps
constexpr int kHeadingBuffer = 200;

// Columns whose cells are right-aligned numbers.
bool isNumberColumn(int j) { return j == 1 || j == 2 || j == 4 || j == 5 || j == 6; }

// Bounds are inclusive: an upper row of 0 leaves one row, the form the table also has when there
// is no suspect.
void startTable(Table2D<QString>& table) { table.Recreate(0, kSuspectColumns - 1); }

// Rows 0..count of the table, the rest dropped.
void keepRows(Table2D<QString>& table, int count) { table.Resize(count, kSuspectColumns - 1); }

// The numbers of the table as they are printed: r and the values with three
// decimals, s with one.
void rewriteNumberCells(Table2D<QString>& table, int count)
{
    for (int i = 0; i <= count; ++i) {
        // Columns 3, 7 and 8 are left out on purpose: a tag or description may look like a number
        // and must stay as written. A cell that doesn't parse keeps its text. For example, an r of
        // "2.9618" becomes "2.962", and an s of "12.34" becomes "12.3".
        for (int j : {1, 2, 4, 5, 6}) {
            double x = 0;
            if (TryParseNumber(table(i, j), x))
                table(i, j) = FormatNumberField(x, 16, j == 2 ? 1 : 3).trimmed();
        }
    }
}

std::array<QString, kPrintedColumns> tableHeadings()
{
    // The order must follow the table's columns 0 to 8, because writeSuspectTable pairs headings
    // and cells by index.
    return {GetText(121).leftJustified(5) + GetText(184),
            GetText(2338),
            GetText(1131),
            GetText(2339),
            GetText(1133),
            GetText(1139),
            GetText(1140),
            GetText(205),
            GetText(124)};
}

// The heading, the dash line and the rows from the last to the first.
void writeSuspectTable(ListingFile& file, const Table2D<QString>& table, int count)
{
    const auto headings = tableHeadings();
    std::array<int, kPrintedColumns> width {}, pos {};
    for (int j = 0; j < kPrintedColumns; ++j) {
        // A column is as wide as its longest text, heading included, so nothing in it runs into
        // the next one.
        width[j] = int(headings[j].size());
        for (int i = 0; i <= count; ++i)
            width[j] = std::max(width[j], int(table(i, j).size()));
        // Two blanks separate neighbours: with a first column of width 20, the second starts at 1
        // + 20 + 2 = 23.
        pos[j] = j == 0 ? 1 : pos[j - 1] + width[j - 1] + 2;
    }
    const int length = pos[kPrintedColumns - 1] + width[kPrintedColumns - 1];

    QString heading(kHeadingBuffer, QLatin1Char(' '));
    // Placed one to the right of the column's start, since the label cells bring two leading
    // blanks of their own. The shift uses up one of the two gap blanks, so the next heading stays
    // clear.
    PutAt(heading, 2, headings[0]);
    for (int j = 1; j < kPrintedColumns; ++j)
        PutAt(heading, pos[j], isNumberColumn(j) ? headings[j].rightJustified(width[j]) : headings[j]);
    file.line(kBlank + heading.left(length));
    // Two blanks and length - 1 dashes come to length + 1 characters, the same as a row behind its
    // leading blank.
    file.line(QStringLiteral("  ") + QString(length - 1, QLatin1Char('-')));

    for (int i = count; i >= 0; --i) {
        QString row(length, QLatin1Char(' '));
        for (int j = 0; j < kPrintedColumns; ++j)
            PutAt(row, pos[j], isNumberColumn(j) ? table(i, j).rightJustified(width[j]) : table(i, j));
        file.line(kBlank + row);
    }
}

void writeLegends(ListingFile& file, const Table2D<QString>& table)
{
    const EquationSystem& s = gSolver;
    file.empty();
    file.line(kBlank + GetText(555) + QStringLiteral(" >= ") + FormatAdaptive(GetQmin()));
    file.line(kBlank + GetText(1532) + QStringLiteral(" >= ") + StrNumber(s.GrossErrorLevel));
    file.empty();

    // The prefix takes 2 + 12 + 2 = 16 characters, which is why the continuation line below is
    // indented by 16 blanks. The heading numbers are those of tableHeadings; change them together.
    const auto entry = [](int heading, const QString& text) {
        return QStringLiteral("  ") + PadTextField(GetText(heading), 12, true) + QStringLiteral("= ") + text;
    };
    file.line(kBlank + GetText(1038));
    file.line(entry(2338, GetText(1039)));
    file.line(QString(16, QLatin1Char(' ')) + GetText(1040));
    file.line(entry(1131, GetText(1167)));
    file.line(entry(2339, GetText(952)));
    file.line(entry(1133, GetText(210)));
    file.line(entry(1139, GetText(211)));
    file.line(entry(1140, GetText(211) + QStringLiteral(" minus ") + GetText(210)));
    file.empty();

    WriteKindLegend(file, table, 0);
}

// Steps after the file is open; the result of AnalGErr.
int analyse(ListingFile& file, Table2D<QString>& table, bool automatic)
{
    const EquationSystem& s = gSolver;
    if (!automatic) {
        WriteListingTitle(file, kBlank);
        WriteBalanceHeader(file, kBlank);
        file.underlined(kBlank + GetText(1036), QStringLiteral("="));
        file.empty();
        CheckWritten(file);
        // Without a sum of squares above the critical value, the interactive run ends before any
        // variable is tested.
        if (!IsPositive(s.SumSquares - s.QminCritical)) {
            CloseAnalysisReport(file);
            CheckWritten(file);
            return kNoGrossError;
        }
    }

    int count = -1;
    CollectGrossErrorSuspects(table, count);
    if (count < 0) {
        file.line(kBlank + GetText(543));
        file.line(kBlank + GetText(601));
        CloseAnalysisReport(file);
        CheckWritten(file);
        return kNoSuspectFound;
    }

    // Sorted before an unattended log is cut, so that it keeps the largest.
    keepRows(table, count);
    // The cut above has to come first: the table grows in steps, and its spare empty rows would
    // otherwise be sorted in among the suspects.
    SortArray2DByColumn(0, table, kSuspectKeyColumn);
    // True from six rows on, as count is an index. With count = 7 the rows 3 to 7 are copied to 0
    // to 4, and count becomes 4.
    if (automatic && count >= kAutomaticRows) {
        Table2D<QString> largest(kAutomaticRows - 1, kSuspectColumns - 1);
        for (int i = 0; i < kAutomaticRows; ++i)
            for (int j = 0; j < kSuspectColumns; ++j)
                largest(i, j) = table(count - kAutomaticRows + 1 + i, j);
        table = largest;
        count = kAutomaticRows - 1;
    }
    rewriteNumberCells(table, count);

    file.line(kBlank + SpaceOutText(GetText(1156)));
    file.empty();
    writeSuspectTable(file, table, count);
    writeLegends(file, table);
    // The log is appended to by each unattended run, so it gets separating empty lines instead of
    // a closing block.
    if (automatic) {
        file.empty();
        file.empty();
        if (!file.close())
            CheckWritten(file);
    } else {
        CloseAnalysisReport(file);
        CheckWritten(file);
    }
    return kGrossErrorReportWritten;
}

}  // namespace

int AnalGErr(const QString& path, Table2D<QString>& table)
{
    const AnalysisBusyPointer busy;
    startTable(table);
    const bool automatic = gAppState.AutomaticMode;
    ListingFile file = automatic ? ListingFile::append(path) : ListingFile::create(path);
    try {
        if (!file.isOpen())
            throw PathAccessFailure();
        const int result = analyse(file, table, automatic);
        // Both results without suspects leave the caller a single row.
        if (result != kGrossErrorReportWritten)
            keepRows(table, 0);
        return result;
    } catch (const AnalysisFailure& failure) {
        // Drops rows collected before the failure, so the caller doesn't take a partial list for a
        // result.
        startTable(table);
        return EndAnalysisOnFailure(QStringLiteral("AnalGErr"), failure, file);
    }
}

}  // namespace voran
