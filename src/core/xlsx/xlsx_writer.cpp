#include "core/xlsx/xlsx_writer.h"

#include "core/platform/paths.h"
#include "core/util/number_parse.h"
#include "core/xlsx/xlsx_package.h"
#include "core/xlsx/xlsx_parts.h"
#include "core/xlsx/xlsx_reader.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>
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

// An empty cell is left out, unless it carries a border of its own.
lxw_error writeCell(lxw_worksheet* sheet, int row, int column, const QVariant& value, lxw_format* format,
                    bool bordered)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return bordered ? worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), format) : LXW_NO_ERROR;
    if (value.typeId() == QMetaType::Bool)
        return worksheet_write_boolean(sheet, lxw_row_t(row), lxw_col_t(column), value.toBool(), format);
    if (IsNumberValue(value))
        return worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), format);
    const QString text = value.toString();
    if (text.isEmpty())
        return LXW_NO_ERROR;
    return worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format);
}

// What a cell format is made of beyond its number format.
struct CellLook {
    bool bold = false;
    double size = 0;
    bool centred = false;  // vertically
    std::optional<unsigned> colour;
    bool across = false;   // centred horizontally
    int rotation = 0;
    bool right = false;
    int top = 0, bottom = 0, left = 0, rightEdge = 0;  // border weights

    bool plain() const
    {
        return !bold && size <= 0 && !centred && !colour && !across && rotation == 0 && !right && top == 0 &&
               bottom == 0 && left == 0 && rightEdge == 0;
    }
};

// 1 thin, 2 medium.
uint8_t borderStyle(int weight)
{
    return weight >= 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
}

// The formats of one workbook, made once per combination (libxlsxwriter keeps
// every format it is given).
class CellFormats {
public:
    explicit CellFormats(lxw_workbook* book) : book_(book) {}
    lxw_format* get(const QString& numberFormat, const CellLook& look)
    {
        if (numberFormat.isEmpty() && look.plain())
            return nullptr;
        const QString key = QStringList {numberFormat, QString::number(look.bold), QString::number(look.size),
                                         QString::number(look.centred),
                                         look.colour ? QString::number(*look.colour) : QString(),
                                         QString::number(look.across), QString::number(look.rotation),
                                         QString::number(look.right), QString::number(look.top),
                                         QString::number(look.bottom), QString::number(look.left),
                                         QString::number(look.rightEdge)}
                                .join(QLatin1Char('\x1f'));
        auto found = made_.constFind(key);
        if (found != made_.constEnd())
            return found.value();
        lxw_format* format = workbook_add_format(book_);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        if (look.bold)
            format_set_bold(format);
        if (look.size > 0)
            format_set_font_size(format, look.size);
        if (look.colour)
            format_set_font_color(format, lxw_color_t(*look.colour));
        if (look.across)
            format_set_align(format, LXW_ALIGN_CENTER);
        if (look.right)
            format_set_align(format, LXW_ALIGN_RIGHT);
        if (look.top)
            format_set_top(format, borderStyle(look.top));
        if (look.bottom)
            format_set_bottom(format, borderStyle(look.bottom));
        if (look.left)
            format_set_left(format, borderStyle(look.left));
        if (look.rightEdge)
            format_set_right(format, borderStyle(look.rightEdge));
        if (look.rotation != 0) {
            format_set_rotation(format, int16_t(look.rotation));
            format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
        } else if (look.centred) {
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        }
        made_.insert(key, format);
        return format;
    }
    lxw_format* get(const QString& numberFormat, bool centred)
    {
        CellLook look;
        look.centred = centred;
        return get(numberFormat, look);
    }

private:
    lxw_workbook* book_;
    QHash<QString, lxw_format*> made_;
};

bool hasBorder(const XlsxSheetLayout& layout, int row, int column)
{
    for (const XlsxSheetLayout::CellStyle& style : layout.cellStyles)
        if (style.row == row && style.column == column &&
            (style.topBorder || style.bottomBorder || style.leftBorder || style.rightBorder))
            return true;
    return false;
}

// The format of a cell: its column's number format when the layout formats
// cells rather than whole columns, with its own style where it has one.
lxw_format* cellFormat(CellFormats& formats, const XlsxSheetLayout& layout, int row, int column)
{
    QString number;
    if (layout.formatFromRow > 0) {
        if (row >= layout.formatFromRow)
            number = layout.columnFormats.value(column);
    } else if (column < layout.centredColumns) {
        // A cell format of its own takes the place of the column's, so it
        // repeats the column's number format.
        number = layout.columnFormats.value(column);
    }
    CellLook look;
    look.centred = column < layout.centredColumns;
    bool styled = false;
    for (const XlsxSheetLayout::CellStyle& style : layout.cellStyles) {
        if (style.row == row && style.column == column) {
            look.bold = style.bold;
            look.size = style.size;
            look.colour = style.colour;
            look.across = style.centred;
            look.rotation = style.rotation;
            look.right = style.right;
            look.top = style.topBorder;
            look.bottom = style.bottomBorder;
            look.left = style.leftBorder;
            look.rightEdge = style.rightBorder;
            if (!style.numberFormat.isEmpty())
                number = style.numberFormat;
            styled = true;
        }
    }
    // A styled cell in a whole-column format keeps that format.
    if (styled && number.isEmpty() && layout.formatFromRow == 0)
        number = layout.columnFormats.value(column);
    return formats.get(number, look);
}

// The formats of one sheet's cells. A cell without a style of its own takes
// the format of its column (and, where the layout formats cells from a row
// on, of its side of that row), made once; a styled cell is looked up anew.
class SheetFormats {
public:
    SheetFormats(CellFormats& formats, const XlsxSheetLayout& layout) : formats_(formats), layout_(layout)
    {
        for (const XlsxSheetLayout::CellStyle& style : layout.cellStyles)
            styled_.insert(placeOf(style.row, style.column));
    }
    lxw_format* at(int row, int column)
    {
        if (styled_.contains(placeOf(row, column)))
            return cellFormat(formats_, layout_, row, column);
        QList<std::optional<lxw_format*>>& known =
            layout_.formatFromRow > 0 && row >= layout_.formatFromRow ? below_ : above_;
        if (column >= known.size())
            known.resize(column + 1);
        if (!known[column])
            known[column] = cellFormat(formats_, layout_, row, column);
        return *known[column];
    }
    bool bordered(int row, int column) const
    {
        return styled_.contains(placeOf(row, column)) && hasBorder(layout_, row, column);
    }

private:
    static qint64 placeOf(int row, int column) { return (qint64(row) << 32) | quint32(column); }

    CellFormats& formats_;
    const XlsxSheetLayout& layout_;
    QSet<qint64> styled_;
    QList<std::optional<lxw_format*>> above_, below_;
};

lxw_error writeChart(lxw_workbook* book, lxw_worksheet* sheet, const QString& sheetName, const XlsxChart& in)
{
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT);
    if (!chart)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const QByteArray name = sheetName.toUtf8();
    for (const XlsxChartSeries& s : in.series) {
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(series, name.constData(), lxw_row_t(s.firstRow), lxw_col_t(s.xColumn),
                                    lxw_row_t(s.lastRow), lxw_col_t(s.xColumn));
        chart_series_set_values(series, name.constData(), lxw_row_t(s.firstRow), lxw_col_t(s.yColumn),
                                lxw_row_t(s.lastRow), lxw_col_t(s.yColumn));
        chart_series_set_name_range(series, name.constData(), lxw_row_t(s.nameRow), lxw_col_t(s.nameColumn));
        lxw_chart_line line {};
        line.color = lxw_color_t(s.colour);
        chart_series_set_line(series, &line);
        chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
    }
    const QByteArray title = in.title.toUtf8();
    chart_title_set_name(chart, title.constData());
    lxw_chart_font titleFont {};
    titleFont.size = in.titleSize;
    titleFont.bold = LXW_EXPLICIT_FALSE;
    chart_title_set_name_font(chart, &titleFont);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    const QByteArray xTitle = in.xTitle.toUtf8();
    const QByteArray yTitle = in.yTitle.toUtf8();
    lxw_chart_font axisFont {};
    axisFont.size = in.axisTitleSize;
    lxw_chart_font yAxisFont = axisFont;
    yAxisFont.rotation = -90;
    lxw_chart_font tickFont {};
    tickFont.size = in.tickSize;
    chart_axis_set_name(chart->x_axis, xTitle.constData());
    chart_axis_set_name_font(chart->x_axis, &axisFont);
    chart_axis_set_name(chart->y_axis, yTitle.constData());
    chart_axis_set_name_font(chart->y_axis, &yAxisFont);
    chart_axis_set_num_font(chart->x_axis, &tickFont);
    chart_axis_set_num_font(chart->y_axis, &tickFont);
    chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
    chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_TRUE);
    lxw_chart_options options {};
    options.x_scale = in.widthPx / 480.0;
    options.y_scale = in.heightPx / 288.0;
    return worksheet_insert_chart_opt(sheet, lxw_row_t(in.row), lxw_col_t(in.column), chart, &options);
}

lxw_error writeComments(lxw_worksheet* sheet, const QList<XlsxComment>& comments)
{
    for (const XlsxComment& c : comments) {
        const QByteArray text = c.text.toUtf8();
        lxw_comment_options options {};
        // About seven pixels a character of the default font, and one line.
        options.width = uint16_t(std::clamp(int(c.text.size()) * 7 + 16, 32, 400));
        options.height = 22;
        const lxw_error e = worksheet_write_comment_opt(sheet, lxw_row_t(c.row), lxw_col_t(c.column), text.constData(),
                                                        &options);
        if (e != LXW_NO_ERROR)
            return e;
    }
    return LXW_NO_ERROR;
}

void writePageSetup(lxw_worksheet* sheet, const XlsxPageSetup& page)
{
    if (page.landscape)
        worksheet_set_landscape(sheet);
    if (page.paper > 0)
        worksheet_set_paper(sheet, uint8_t(page.paper));
    if (page.fitWide > 0 || page.fitTall > 0)
        worksheet_fit_to_pages(sheet, uint16_t(page.fitWide), uint16_t(page.fitTall));
    worksheet_set_margins(sheet, page.left, page.right, page.top, page.bottom);
    lxw_header_footer_options header {};
    header.margin = page.header;
    worksheet_set_header_opt(sheet, "", &header);
    lxw_header_footer_options footer {};
    footer.margin = page.footer;
    worksheet_set_footer_opt(sheet, "", &footer);
}

// Column formats, frozen heads and the filter over the table below them,
// then the sheet's charts, comments and print setup.
lxw_error writeLayout(lxw_workbook* book, CellFormats& formats, lxw_worksheet* sheet, const XlsxSheet& cells,
                      const XlsxSheetLayout& layout)
{
    const qsizetype columns =
        std::max({layout.columnWidths.size(), layout.columnFormats.size(), qsizetype(layout.centredColumns)});
    for (int c = 0; c < columns; ++c) {
        const double width = layout.columnWidths.value(c) > 0 ? layout.columnWidths.value(c) : LXW_DEF_COL_WIDTH;
        const QString numberFormat = layout.formatFromRow == 0 ? layout.columnFormats.value(c) : QString();
        const bool centred = c < layout.centredColumns;
        if (numberFormat.isEmpty() && !centred && layout.columnWidths.value(c) <= 0)
            continue;
        lxw_format* format = formats.get(numberFormat, centred);
        const lxw_error e = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, format);
        if (e != LXW_NO_ERROR)
            return e;
    }
    for (const XlsxChart& chart : layout.charts) {
        const lxw_error e = writeChart(book, sheet, cells.name, chart);
        if (e != LXW_NO_ERROR)
            return e;
    }
    const lxw_error commented = writeComments(sheet, layout.comments);
    if (commented != LXW_NO_ERROR)
        return commented;
    if (layout.pageSetup)
        writePageSetup(sheet, *layout.pageSetup);
    for (auto it = layout.rowHeights.constBegin(); it != layout.rowHeights.constEnd(); ++it) {
        const lxw_error e = worksheet_set_row(sheet, lxw_row_t(it.key()), it.value(), nullptr);
        if (e != LXW_NO_ERROR)
            return e;
    }
    if (layout.hideGridlines)
        worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
    const bool headed = layout.headRow >= 0 && layout.headRow < cells.rows.size();
    if (layout.freezeRow >= 0 || headed)
        worksheet_freeze_panes(sheet, lxw_row_t(layout.freezeRow >= 0 ? layout.freezeRow : layout.headRow + 1),
                               lxw_col_t(layout.freezeColumn));
    if (layout.selectFirstCell)
        worksheet_set_selection(sheet, 0, 0, 0, 0);
    if (!headed)
        return LXW_NO_ERROR;
    const qsizetype width = cells.rows[layout.headRow].size();
    if (width == 0)
        return LXW_NO_ERROR;
    return worksheet_autofilter(sheet, lxw_row_t(layout.headRow), 0, lxw_row_t(cells.rows.size() - 1),
                                lxw_col_t(width - 1));
}

// The plot areas of the charts whose share of the height is set, placed by
// hand in the chart parts the library wrote (chart1.xml, ... in the order the
// charts were added).
bool placePlotAreas(const QString& path, const QList<XlsxSheetLayout>& layouts, QString& why)
{
    QMap<QString, QByteArray> parts;
    int number = 0;
    for (const XlsxSheetLayout& layout : layouts) {
        for (const XlsxChart& chart : layout.charts) {
            ++number;
            if (chart.plotAreaHeight <= 0)
                continue;
            const QString part = QStringLiteral("xl/charts/chart%1.xml").arg(number);
            QByteArray bytes;
            pugi::xml_document doc;
            if (!ReadXlsxPart(path, part, bytes, &why))
                return false;
            pugi::xml_node plotArea = doc.load_buffer(bytes.constData(), size_t(bytes.size()))
                                          ? doc.select_node("//*[local-name()='plotArea']").node()
                                          : pugi::xml_node();
            if (!plotArea) {
                why = QStringLiteral("The chart %1 cannot be laid out.").arg(part);
                return false;
            }
            const std::string c = XmlPrefixOf(plotArea);
            for (pugi::xml_node old = plotArea.child((c + "layout").c_str()); old;
                 old = plotArea.child((c + "layout").c_str()))
                plotArea.remove_child(old);
            pugi::xml_node manual = plotArea.prepend_child((c + "layout").c_str()).append_child((c + "manualLayout").c_str());
            const auto value = [&](const char* name, const std::string& v) {
                manual.append_child((c + name).c_str()).append_attribute("val") = v.c_str();
            };
            const double h = std::min(chart.plotAreaHeight, 1.0);
            // Below the title, leaving the rest of the height to the axis
            // title under it; the width stays the reader's, so that the
            // upright axis title keeps its room beside the tick labels.
            value("layoutTarget", "outer");
            value("yMode", "edge");
            value("y", QString::number((1 - h) * 2 / 3, 'g', 6).toStdString());
            value("h", QString::number(h, 'g', 6).toStdString());
            parts.insert(part, XmlBytes(doc));
        }
    }
    return parts.isEmpty() || WriteXlsxParts(path, parts, &why);
}

// The library stores numbers with 16 digits in the C library's locale
// ("99.59999999999999", or a decimal comma); each number cell whose text
// differs gets the shortest text that reads back as the same number. The
// library's sheet parts are sheet1.xml, ... in the order the sheets were added.
bool shortenNumbers(const QString& path, const QList<XlsxSheet>& sheets, QString& why)
{
    QMap<QString, QByteArray> parts;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        QHash<qint64, QByteArray> shortened;
        const QList<QVariantList>& rows = sheets[i].rows;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& value = rows[r][c];
                if (value.typeId() == QMetaType::Bool || !IsNumberValue(value))
                    continue;
                char written[64];
                std::snprintf(written, sizeof written, "%.16G", value.toDouble());
                const QByteArray text = xlsx::numberText(value.toDouble());
                if (text != written)
                    shortened.insert((qint64(r) << 32) | quint32(c), text);
            }
        if (shortened.isEmpty())
            continue;
        const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        QByteArray bytes;
        pugi::xml_document doc;
        if (!ReadXlsxPart(path, part, bytes, &why))
            return false;
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration)) {
            why = QStringLiteral("The sheet %1 cannot be read back.").arg(part);
            return false;
        }
        const pugi::xml_node data = doc.document_element().child("sheetData");
        for (pugi::xml_node row = data.child("row"); row; row = row.next_sibling("row"))
            for (pugi::xml_node cell = row.child("c"); cell; cell = cell.next_sibling("c")) {
                int column = 0, r = 0;
                if (cell.attribute("t") || !ParseCellReference(QString::fromLatin1(cell.attribute("r").value()), column, r))
                    continue;
                const auto it = shortened.constFind((qint64(r) << 32) | quint32(column));
                if (it != shortened.constEnd())
                    cell.child("v").text().set(it->constData());
            }
        parts.insert(part, XmlBytes(doc));
    }
    return parts.isEmpty() || WriteXlsxParts(path, parts, &why);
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
    CellFormats formats(book);
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const XlsxSheet& sheet = sheets[i];
        const QByteArray name = sheet.name.toUtf8();
        const lxw_error nameCheck = workbook_validate_sheet_name(book, name.constData());
        lxw_worksheet* ws = nameCheck == LXW_NO_ERROR ? workbook_add_worksheet(book, name.constData()) : nullptr;
        if (!ws) {
            why = QStringLiteral("'%1' cannot name a sheet: %2").arg(sheet.name, reason(nameCheck));
            break;
        }
        const XlsxSheetLayout sheetLayout = layouts.value(i);
        SheetFormats cellFormats(formats, sheetLayout);
        for (int r = 0; r < sheet.rows.size() && why.isEmpty(); ++r) {
            for (int c = 0; c < sheet.rows[r].size() && why.isEmpty(); ++c) {
                const lxw_error e = writeCell(ws, r, c, sheet.rows[r][c], cellFormats.at(r, c),
                                              cellFormats.bordered(r, c));
                if (e != LXW_NO_ERROR)
                    why = QStringLiteral("Cell %1 of sheet %2 cannot be written: %3").arg(r + 1).arg(sheet.name, reason(e));
            }
        }
        if (!why.isEmpty())
            break;
        const lxw_error layout = writeLayout(book, formats, ws, sheet, sheetLayout);
        if (layout != LXW_NO_ERROR) {
            why = QStringLiteral("The layout of sheet %1 cannot be written: %2").arg(sheet.name, reason(layout));
            break;
        }
    }
    const lxw_error closed = workbook_close(book);
    if (why.isEmpty() && closed != LXW_NO_ERROR)
        why = QStringLiteral("The file cannot be written: %1: %2").arg(path, reason(closed));
    if (why.isEmpty())
        shortenNumbers(temporary, sheets, why);
    if (why.isEmpty())
        placePlotAreas(temporary, layouts, why);
    if (why.isEmpty() && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        why = QStringLiteral("The file cannot be replaced: %1").arg(path);
    if (why.isEmpty())
        return true;
    QFile::remove(temporary);
    return fail(error, why);
}

}  // namespace voran
