#pragma once
// The calculation of the formulas of a run's books. The run leaves formula
// cells without results; when LibreOffice is installed, one headless process
// (its own profile, no macros, a time limit) loads every book and stores it
// with its results, each book replaced as a whole. Without it the report log
// says that the formula values are not computed yet.

#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// Calculates the books; false when they keep their formulas without results.
bool RecalculateBooks(const QStringList& books);

// The spreadsheet program used (found on the search path by default); tests
// set another or an empty one. Returns the previous one.
using SpreadsheetProgramFinder = std::function<QString()>;
SpreadsheetProgramFinder SetSpreadsheetProgramFinder(SpreadsheetProgramFinder finder);
// The program found; empty when none is installed.
QString SpreadsheetProgram();

}  // namespace voran
