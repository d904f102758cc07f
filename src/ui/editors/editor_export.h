#pragma once
// The workbook that the editors' export buttons write: one sheet with a
// title line, the column heads in row 7 (frozen and filtered) and the table
// below, as PRINT in the user's print folder (the users' folder when no
// print folder is set).

#include "core/task/string_table.h"

#include <QString>
#include <QStringList>

namespace voran {

struct EditorSheet {
    QString name;
    QString title;
    QStringList heads;
    QStringList formats;  // per column: "@" text, empty the general format
    StringTable rows;     // indexed (row, column)
};

// The folder of the editors' workbooks.
QString EditorPrintFolder();
// Writes the sheet into the folder and returns the file's path; empty with
// the reason in error when it could not be written.
QString SaveEditorSheet(const EditorSheet& sheet, const QString& folder, QString* error = nullptr);

}  // namespace voran
