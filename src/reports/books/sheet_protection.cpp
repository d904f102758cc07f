#include "reports/books/sheet_protection.h"

#include "core/db/db.h"
#include "core/platform/platform.h"
#include "core/xlsx/xlsx.h"

#include <QStringList>

namespace voran {

namespace {

QStringList& passwordList()
{
    static QStringList list;
    return list;
}

}  // namespace

void ResetReportPasswords()
{
    passwordList() = QStringList {QString()};
}

void AddReportPassword(const QString& password)
{
    passwordList() << (password.isEmpty() ? QString() : EncryptText(password));
}

int ReportPasswordCount()
{
    return int(passwordList().size());
}

QString GetReportPassword(int index)
{
    if (index < 0 || index >= passwordList().size() || passwordList()[index].isEmpty())
        return QString();
    return DecryptText(passwordList()[index]);
}

void UnprotectWorkbookSheets(XlsxBook& book, const QString& password)
{
    for (int s = 0; s < book.SheetCount(); ++s) {
        if (book.UnprotectSheet(s, password) || book.UnprotectSheet(s, ReportFallbackPassword()))
            continue;
        for (int i = 0; i < ReportPasswordCount(); ++i)
            if (book.UnprotectSheet(s, GetReportPassword(i)))
                break;
    }
}

}  // namespace voran

namespace voran {

void ProtectWorkbookSheets(XlsxBook& book, const QString& password)
{
    if (password.trimmed().isEmpty())
        return;
    for (int s = 0; s < book.SheetCount(); ++s)
        book.ProtectSheet(s, password);
}

bool LockTemplateFile(const QString& path, const QString& password, QString* error)
{
    if (password.trimmed().isEmpty())
        return true;
    XlsxBook book;
    if (!book.Open(path, error))
        return false;
    ProtectWorkbookSheets(book, password);
    return book.Save(QString(), error);
}

void LockTemplates(const QString& folder, const QStringList& names, const QString& extension,
                   const QString& password)
{
    if (password.trimmed().isEmpty())
        return;
    for (const QString& name : names)
        LockTemplateFile(folder + name + extension, password);
}

}  // namespace voran
