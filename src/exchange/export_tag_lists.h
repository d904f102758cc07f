#pragma once
// The lists of the tags an export writes and of the plant tags its values
// were imported from, left beside the task files before an export to an
// InSQL target for the historian's administrators: <task>_OUT.CSV and
// <task>_IN.CSV. The program itself never reads them.
//
// One record a line, every field in double quotes (a quote inside doubled),
// separated by commas. Each file is written anew through a temporary file.

#include <QString>

namespace voran {

struct ResultVariableList;

// "<folder><task>_OUT.CSV" and "<folder><task>_IN.CSV".
QString ExportOutputListPath(const QString& folder, const QString& task);
QString ExportInputListPath(const QString& folder, const QString& task);

// The header "Voranid","Popis","EuNazev","Min","Max" and, in list order, the
// tag, description and unit of every entry that is not a measured value
// ("M"): the calculated and error entries and QMIN. False when the file
// could not be written.
bool WriteExportOutputList(const QString& path, const ResultVariableList& list);
// The header "Voranid","Tagname","Popis","EuNazev" and, in list order, the
// tag, import tag, description and import unit of every entry that has an
// import tag. False when the file could not be written.
bool WriteExportInputList(const QString& path, const ResultVariableList& list);

// Both lists of the task in its folder, the input list first. A list that
// cannot be written leaves a line in the run log; the export goes on.
void WriteExportTagLists(const QString& folder, const QString& task, const ResultVariableList& list);

}  // namespace voran
