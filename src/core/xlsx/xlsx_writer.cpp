#include "core/xlsx/xlsx_writer.h"

#include "core/platform/paths.h"
#include "core/util/number_parse.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace voran {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString reason(lxw_error code)
{
    return QString::fromUtf8(lxw_strerror(code));
}

lxw_error writeCell(lxw_worksheet* sheet, int row, int column, const QVariant& value)
{
    if (value.isNull())
        return LXW_NO_ERROR;
    if (value.typeId() == QMetaType::Bool)
        return worksheet_write_boolean(sheet, lxw_row_t(row), lxw_col_t(column), value.toBool(), nullptr);
    if (IsNumberValue(value))
        return worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), nullptr);
    const QString text = value.toString();
    if (text.isEmpty())
        return LXW_NO_ERROR;
    return worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
}

// Column formats, frozen heads and the filter over the table below them.
lxw_error writeLayout(lxw_workbook* book, lxw_worksheet* sheet, const XlsxSheet& cells, const XlsxSheetLayout& layout)
{
    for (int c = 0; c < layout.columnFormats.size(); ++c) {
        if (layout.columnFormats[c].isEmpty())
            continue;
        lxw_format* format = workbook_add_format(book);
        format_set_num_format(format, layout.columnFormats[c].toUtf8().constData());
        const lxw_error e = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, format);
        if (e != LXW_NO_ERROR)
            return e;
    }
    if (layout.headRow < 0 || layout.headRow >= cells.rows.size())
        return LXW_NO_ERROR;
    worksheet_freeze_panes(sheet, lxw_row_t(layout.headRow + 1), 0);
    const qsizetype width = cells.rows[layout.headRow].size();
    if (width == 0)
        return LXW_NO_ERROR;
    return worksheet_autofilter(sheet, lxw_row_t(layout.headRow), 0, lxw_row_t(cells.rows.size() - 1),
                                lxw_col_t(width - 1));
}

}  // namespace

bool WriteXlsxWorkbook(const QString& path, const QList<XlsxSheet>& sheets, QString* error)
{
    return WriteXlsxWorkbook(path, sheets, {}, error);
}

bool WriteXlsxWorkbook(const QString& path, const QList<XlsxSheet>& sheets, const QList<XlsxSheetLayout>& layouts,
                       QString* error)
{
    if (sheets.isEmpty())
        return fail(error, QStringLiteral("A workbook needs at least one sheet."));
    const QString temporary = paths::folderOf(path) + QLatin1Char('.') + paths::fileName(path) + QStringLiteral("~new");
    QFile::remove(temporary);
    lxw_workbook_options options{};
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(temporary).constData(), &options);
    if (!book)
        return fail(error, QStringLiteral("The file cannot be written: %1").arg(path));
    QString why;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const XlsxSheet& sheet = sheets[i];
        const QByteArray name = sheet.name.toUtf8();
        const lxw_error nameCheck = workbook_validate_sheet_name(book, name.constData());
        lxw_worksheet* ws = nameCheck == LXW_NO_ERROR ? workbook_add_worksheet(book, name.constData()) : nullptr;
        if (!ws) {
            why = QStringLiteral("'%1' cannot name a sheet: %2").arg(sheet.name, reason(nameCheck));
            break;
        }
        for (int r = 0; r < sheet.rows.size() && why.isEmpty(); ++r) {
            for (int c = 0; c < sheet.rows[r].size() && why.isEmpty(); ++c) {
                const lxw_error e = writeCell(ws, r, c, sheet.rows[r][c]);
                if (e != LXW_NO_ERROR)
                    why = QStringLiteral("Cell %1 of sheet %2 cannot be written: %3").arg(r + 1).arg(sheet.name, reason(e));
            }
        }
        if (!why.isEmpty())
            break;
        const lxw_error layout = writeLayout(book, ws, sheet, layouts.value(i));
        if (layout != LXW_NO_ERROR) {
            why = QStringLiteral("The layout of sheet %1 cannot be written: %2").arg(sheet.name, reason(layout));
            break;
        }
    }
    const lxw_error closed = workbook_close(book);
    if (why.isEmpty() && closed != LXW_NO_ERROR)
        why = QStringLiteral("The file cannot be written: %1: %2").arg(path, reason(closed));
    if (why.isEmpty() && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        why = QStringLiteral("The file cannot be replaced: %1").arg(path);
    if (why.isEmpty())
        return true;
    QFile::remove(temporary);
    return fail(error, why);
}

}  // namespace voran
