#pragma once
// The installed spreadsheet program (LibreOffice's soffice): it calculates
// the report books and opens a workbook when the desktop names no program for
// it. Tests set another one, or none.

#include <QString>

#include <functional>

namespace voran {

// The program found (on the search path by default); empty when none is installed.
QString SpreadsheetProgram();

// Replaces how the program is found; returns the previous finder.
using SpreadsheetProgramFinder = std::function<QString()>;
SpreadsheetProgramFinder SetSpreadsheetProgramFinder(SpreadsheetProgramFinder finder);

// Whether the spreadsheet program opens files of the path's kind (workbooks,
// templates, spreadsheets, comma-separated tables).
bool IsSpreadsheetFile(const QString& path);

// Opens the file in the spreadsheet program without waiting for it; false
// when none is installed or it cannot be started.
bool OpenInSpreadsheetProgram(const QString& path);

}  // namespace voran
