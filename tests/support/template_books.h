#pragma once
// Report templates written for tests with the workbook writer: sheets of
// texts, numbers and formulas, optionally protected with a password.

#include <QList>
#include <QString>
#include <QVariant>

namespace voran::test {

struct TemplateCell {
    QString reference;  // "B8"
    QVariant value;     // a number or a text; a text beginning with "=" is a formula
};

struct TemplateSheet {
    QString name;
    QList<TemplateCell> cells;
    bool protect = false;
    QString password;  // of the protection
};

// An unprotected sheet of the cells.
inline TemplateSheet Sheet(const QString& name, const QList<TemplateCell>& cells)
{
    return {name, cells, false, QString()};
}

// Writes the book; false when the writer failed.
bool WriteTemplateBook(const QString& path, const QList<TemplateSheet>& sheets);

}  // namespace voran::test
