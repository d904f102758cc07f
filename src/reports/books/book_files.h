#pragma once
// Report templates and report books as files: the pairs of folders they live
// in, the names of books dated by the closing day ("STOCK240105.xlsx"), the
// working copy of a template during a run, the lists of templates and book
// dates, and the snapshot by which the report manager sees changed templates.
//
// Templates end in ".xltx", books in ".xlsx". Names are kept as the files
// spell them and compared without regard to letter case.

#include <QDate>
#include <QString>
#include <QStringList>

namespace voran {

inline const QString kTemplateExtension = QStringLiteral(".xltx");
inline const QString kBookExtension = QStringLiteral(".xlsx");

// The base name of a book file and the date of its six-digit tail "YYMMDD"
// (yy above 90 is 19yy, else 20yy). The tail is cut whenever it is a number;
// the date is invalid when the name is six characters or shorter, the tail
// is no number or no real date.
struct BookDateCode {
    QString base;
    QDate date;
};
BookDateCode SplitBookDateCode(const QString& fileName);

// The date of an eight-digit "yyyymmdd" code when writing it back gives the
// same digits; invalid otherwise.
QDate DateFromDateCode(const QString& code);

// The trimmed name followed by the day as "YYMMDD" when append is set.
QString FormatBookName(bool append, const QString& name, const QDate& day);
// The name without the prefix and the blanks after it, when it begins with it.
QString StripLeadingText(const QString& name, const QString& prefix);
// The book name of a template: without a leading "~", dated when append is set.
QString BookNameOfTemplate(const QString& templateName, bool append, const QDate& closingDay);

// The templates of the folder: base names, sorted without regard to case.
QStringList ListTemplates(const QString& folder);
// The same without the names beginning with "~", which batch runs skip.
QStringList ListBatchTemplates(const QString& folder);
// The books of the folder: base names, sorted without regard to case.
QStringList ListBooks(const QString& folder);
// The names of the dated book groups of the folder: the base name of every
// book whose tail is a real date, once, in the order of the files; undated
// books and books named as the program are left out.
QStringList ListBookGroups(const QString& folder);

// The dates ("dd.mm.yyyy", ascending) of the books of a template in the
// folder: files named template, six digits and the extension whose name is
// the template's and whose tail is a real date.
QStringList ListBookDates(const QString& folder, const QString& templateName,
                          const QString& extension = kBookExtension);

// Sorts date texts ascending by their dates; "START" and texts that are no
// date keep their place among equals.
void SortDateTexts(QStringList& dates);

// One text per file of the folder with the extension: its name and its time
// of change "dd.mm.yyyy hh:nn:ss", files named as the program left out.
QStringList SnapshotFiles(const QString& folder, const QString& extension);
// The base names of the current snapshot's files that are new or changed
// since the earlier one, from the last entry to the first.
QStringList FindChangedTemplates(const QStringList& earlier, const QStringList& current);

// Copies a file through a temporary file in the target's folder that is
// renamed over the target, so the target is whole or as it was; false with
// the message (text 1955, a line break and the source) when it fails.
bool CopyTemplateFile(const QString& source, const QString& target, QString* message = nullptr);
// A working copy of a template in the folder under a name of six random
// digits, "~~" and the book extension; empty with the message on failure.
QString MakeWorkingCopy(const QString& templatePath, const QString& folder, QString* message = nullptr);

}  // namespace voran
