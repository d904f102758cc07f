#include "reports/books/template_books.h"

#include "core/xlsx/xlsx.h"
#include "reports/books/book_files.h"

#include <QFileInfo>
#include <QFile>

#include <algorithm>

namespace voran {

bool CreateTemplateWorkbook(const QString& path, const QList<XlsxSheet>& sheets, QString* error)
{
    // Written beside the template and saved under its name as a template.
    const QFileInfo info(path);
    const QString draft = info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral(".draft.xlsx");
    XlsxBook book;
    const bool made = WriteXlsxWorkbook(draft, sheets, error) && book.Open(draft, error);
    if (made)
        book.SetTemplateContentType();
    const bool saved = made && book.Save(path, error);
    QFile::remove(draft);
    return saved && QFileInfo::exists(path);
}

QString AcceptedSheetName(const QString& name)
{
    static const QString refused = QStringLiteral("[]:*?/\\");
    const QString trimmed = name.trimmed();
    bool accepted = !trimmed.isEmpty() && trimmed.size() <= 31 && !trimmed.startsWith(u'\'') && !trimmed.endsWith(u'\'');
    for (const QChar c : trimmed)
        accepted = accepted && !refused.contains(c);
    return accepted ? trimmed : QStringLiteral("Sheet1");
}

std::optional<QString> AddNamedWorkbook(const QString& path, const QString& sheetName, QString* error)
{
    const QString name = AcceptedSheetName(sheetName);
    if (!CreateTemplateWorkbook(path, {XlsxSheet {name, {}}}, error))
        return std::nullopt;
    return name;
}

std::optional<QStringList> ListWorkbookSheets(const QString& path)
{
    XlsxBook book;
    if (!QFileInfo::exists(path) || !book.Open(path))
        return std::nullopt;
    QStringList names = book.SheetNames();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList RefreshCreatedBooks(const QStringList& templates, bool append, const QDate& closingDay)
{
    QStringList names;
    for (const QString& name : templates)
        names << BookNameOfTemplate(name, append, closingDay);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace voran
