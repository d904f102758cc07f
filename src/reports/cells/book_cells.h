#pragma once
// E cells: values of the report books that earlier runs saved, one book a
// day, named after their template with the day's date code ("DAILY240102"
// with ".xlsx"). A cell names the book, a sheet and a cell (or a range) of
// it; day codes read that cell from the books of the days they need and
// aggregate the day values as S and R cells do, range codes copy the cell
// of many books one below the other, NP and NP1 rank the texts of the days.
//
// Earlier books are only read, each sheet of a book once a run; books dated
// after today are left out. The day values are kept per cell, so two cells
// of one sheet read their own cells. A cell's stored value is read: a
// number as a number, a text as text (a formula's cached result).

#include "reports/cells/cell_evaluators.h"

#include <QStringList>

#include <functional>
#include <map>

namespace voran {

// What the E evaluator asks of the report run; an empty slot shows a box
// (the run log in automatic and library mode).
struct BookCellServices {
    // The books a needed day lacks (language text 1953 and the names).
    std::function<void(const QString& text)> ShowMessage;
};
BookCellServices& bookCellServices();

// The earlier books of a template in a folder by their date: files named
// the book name, six digits "yymmdd" and ".xlsx" (letter case aside), with a
// valid date not after `today`.
std::map<QDate, QString> ListEarlierBooks(const QString& folder, const QString& bookName, const QDate& today);

// The ranking of NP over the day texts (an empty one counts as "NULL"):
// "60%: RUN > 40%: STOP", most frequent first; with `firstOnly` (NP1) the
// most frequent text alone. Of texts counted equally often only the one
// counted last is kept.
QString RankTextValues(const QStringList& dayTexts, bool firstOnly);

// The message of the books that needed days lack: the heading, then the
// names each on a line of its own (the first 12 and language text 1954 when
// there are more than 16); empty for no names.
QString MissingBooksMessage(const QStringList& names);

}  // namespace voran
