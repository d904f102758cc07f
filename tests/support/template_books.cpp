#include "support/template_books.h"

#include <QFile>

#include <xlsxwriter.h>

namespace voran::test {

bool WriteTemplateBook(const QString& path, const QList<TemplateSheet>& sheets)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    for (const TemplateSheet& s : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.toUtf8().constData());
        for (const TemplateCell& c : s.cells) {
            const lxw_row_t row = lxw_name_to_row(c.reference.toLatin1().constData());
            const lxw_col_t column = lxw_name_to_col(c.reference.toLatin1().constData());
            const QString text = c.value.toString();
            if (c.value.typeId() == QMetaType::QString && text.startsWith(QLatin1Char('=')))
                worksheet_write_formula(sheet, row, column, text.toUtf8().constData(), nullptr);
            else if (c.value.typeId() == QMetaType::QString)
                worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, row, column, c.value.toDouble(), nullptr);
        }
        if (s.protect)
            worksheet_protect(sheet, s.password.isEmpty() ? nullptr : s.password.toUtf8().constData(), nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace voran::test
