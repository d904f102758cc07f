#pragma once
// An existing xlsx workbook opened for reading and changing its cells: the
// layer under report templates and books. Only the parts that a change
// touches are written again; every other part of the package (styles,
// drawings, charts, comments, macros, other sheets) keeps its bytes. A book is
// saved through a temporary file in the target's folder that is renamed over
// the target, so a failed save leaves the target as it was.
//
// Rows and columns count from 0; sheets are the worksheets in workbook order
// (chart sheets hold no cells and are not counted).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace voran {

// Why a file could not be opened as a book.
enum class XlsxOpenRefusal {
    None,
    Unreadable,  // missing, no zip package or a damaged one
    Encrypted,   // a book with a password to open (an encrypted container)
    OldBinary,   // an old binary workbook (.xls, .xlt) to be converted
};

// A cell as the book holds it: its value (a number, a text, a truth value,
// or an invalid QVariant when empty; the cached result for a formula) and its
// formula without "=" (empty for a plain value).
struct XlsxBookCell {
    QVariant value;
    QString formula;
};

class XlsxBook {
public:
    XlsxBook();
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // False with a reason (and Refusal() telling why) when the file is no
    // readable book.
    bool Open(const QString& path, QString* error = nullptr);
    XlsxOpenRefusal Refusal() const;
    QString Path() const;

    QStringList SheetNames() const;
    int SheetCount() const;
    // The sheet of that name, compared without regard to case; -1 when none.
    int FindSheet(const QString& name) const;

    XlsxBookCell ReadCell(int sheet, int row, int column) const;
    // One more than the last row and column that hold a cell (0 when empty).
    int RowCount(int sheet) const;
    int ColumnCount(int sheet) const;

    // The rows and columns of the cells the sheet holds, row by row.
    std::vector<std::pair<int, int>> FilledCells(int sheet) const;

    // Writes a number (double, int), a text (QString), a truth value, a date
    // (QDate, QDateTime: a serial number; a cell without a number format gets
    // a date format), or empties the cell (an invalid or null QVariant). A
    // formula in the cell is replaced and the calculation chain dropped.
    // False when the sheet is protected and the cell locked, or the address
    // is outside the sheet.
    bool WriteCell(int sheet, int row, int column, const QVariant& value);
    // Writes a formula (without "=") with no cached result.
    bool WriteFormula(int sheet, int row, int column, const QString& formula);

    // Drops the cached results of every formula, so that no stale result is
    // read before the book is calculated again.
    void ClearFormulaResults();
    // Takes the results of the formulas from the same book as a spreadsheet
    // program calculated and stored it: each formula cell gets the result the
    // calculated book holds at its place, on the sheet of the same name or,
    // where the program renamed sheets, on the sheet at the same position.
    // Formulas, sheet names, styles, defined names and every other part stay
    // as they are. False when a sheet has no counterpart; its formulas then
    // keep no result.
    bool TakeFormulaResults(const XlsxBook& calculated);
    // The spreadsheet program calculates every formula when it loads the book.
    void MarkFullCalculationOnLoad();

    // Deletes every sheet (worksheets and chart sheets) whose name is not in
    // the list (compared without regard to case), with its relations, its
    // defined names and print areas.
    void KeepOnlySheets(const QStringList& names);

    // Sheet protection: whether the sheet is protected, and lifting it when
    // the password matches its stored hash (an empty password matches a
    // protection without one). True when the sheet is unprotected afterwards.
    bool IsSheetProtected(int sheet) const;
    bool UnprotectSheet(int sheet, const QString& password);
    // Protects the sheet (its contents, drawing objects and scenarios) with
    // the password; false when there is no such sheet.
    bool ProtectSheet(int sheet, const QString& password);
    // Whether a write into the cell is refused by the sheet's protection.
    bool IsCellLocked(int sheet, int row, int column) const;

    // The content type of the main part: an ordinary workbook or a template.
    void SetWorkbookContentType();
    void SetTemplateContentType();

    // Writes the book to the path (its own path when empty). False with a
    // reason when it cannot be written; the target is then unchanged.
    bool Save(const QString& path = QString(), QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Why a file cannot be opened, from its first bytes: Encrypted or OldBinary
// for a compound document, None otherwise.
XlsxOpenRefusal ClassifyCompoundDocument(const QString& path);

// The hash that a sheet protection of the older kind stores for a password
// (four hexadecimal digits, upper case).
QString LegacyProtectionHash(const QString& password);

}  // namespace voran
