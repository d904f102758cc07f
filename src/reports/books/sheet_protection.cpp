#include "reports/books/sheet_protection.h"

#include "core/db/security_settings.h"
#include "core/platform/cipher.h"
#include "core/xlsx/xlsx_book.h"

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
