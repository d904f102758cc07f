#pragma once
// Sheet protection of report templates and books: the password list of a
// report run and the lifting of protections before the cells are filled.

#include <QString>
#include <QStringList>

namespace voran {

class XlsxBook;

// The password list of a run, held enciphered with the program's cipher. A
// run starts it with one empty entry and adds none.
void ResetReportPasswords();
void AddReportPassword(const QString& password);
int ReportPasswordCount();
// Entry `index` (0 the first) as plain text; empty when there is none.
QString GetReportPassword(int index);

// Lifts the protection of every sheet whose stored hash matches, tried in
// this order: the given password, the fallback password of the settings and
// each entry of the password list. A sheet that none of them matches stays
// protected: writes into its locked cells are refused.
void UnprotectWorkbookSheets(XlsxBook& book, const QString& password);

// Protects every sheet with the password; nothing for an empty password.
void ProtectWorkbookSheets(XlsxBook& book, const QString& password);

// Protects every sheet of the template file and saves it in place (through a
// temporary file, so a failed save leaves it as it was); true without a
// password, false with the reason when it cannot be opened or saved.
bool LockTemplateFile(const QString& path, const QString& password, QString* error = nullptr);
// The same for each name of the folder with the extension.
void LockTemplates(const QString& folder, const QStringList& names, const QString& extension,
                   const QString& password);

}  // namespace voran
