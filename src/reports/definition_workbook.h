#pragma once
// The workbook of the import and export definitions: one sheet per tab of
// the definition dialogs, with the import definition of every item in the
// left columns, its export tag in the right ones, the names of its pre- and
// post-processing functions and its description; a sheet of component rows
// per stream ("C<S>") and of reaction rows per reaction node ("R<N>")
// follows the sheet of its tab. The rows are those the dialogs list, in the
// scope of gEdit (the whole task, or one stream, node or exchanger).

#include <QString>
#include <QStringList>

namespace voran {

class StatusPanels;

// Writes the workbook for the tabs (kind codes) with their captions ("&1:
// MF"); the sheet titles start with `title`. Returns the path written, or an
// empty text when nothing was written.
QString ImpExpDefsToExcel(const QStringList& tabKinds, const QStringList& tabCaptions, const QString& title,
                          StatusPanels* form = nullptr);

}  // namespace voran
