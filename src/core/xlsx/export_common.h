#pragma once
// What the workbook export and its HTML page share: the heading texts of every
// sheet, the export folder and the opening of a finished file.

#include <QString>

namespace voran {

struct ExportHeading {
    QString program;  // the program caption
    QString task;     // the task caption with its title; empty without a task file
    QString user;     // "User: name"; empty while nobody is logged in
    QString date;     // "Date:  dd.mm.yyyy hh:nn:ss"
};
ExportHeading BuildExportHeading();

// The folder of gPrintJob (the user's print folder, else the user folder, when
// it is empty), ending with "/"; empty when none is known.
QString ExportFolder();

// A leading apostrophe marks a value as text, as the spreadsheet reads it:
// the text after it (the text itself when it has none).
QString WithoutTextMark(const QString& text);

// Hands the file to the export opener unless the program runs unattended.
void OpenExportedFile(const QString& path);

}  // namespace voran
