// The HTML page that stands in for the export workbook when none can be
// written: a heading table, a list of links for several tables, then one
// captioned table per sheet. Every text is escaped: task titles, comments
// and cell texts are the user's and must never become markup.
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/export_common.h"

#include "core/messages/error_report.h"
#include "core/messages/message_service.h"
#include "core/util/number_parse.h"
#include "core/util/number_text.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace voran {

namespace {

const QString kTableStart = QStringLiteral(
    "<table border=0 cellpadding=0 cellspacing=0 style='border-collapse: collapse'>");

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QStringList HtmlHead()
{
    return {QStringLiteral("<!DOCTYPE HTML>"), QStringLiteral("<html>"), QStringLiteral("<head>"),
            QStringLiteral("<meta charset=\"utf-8\">"), QStringLiteral("<title>VORAN</title>"),
            QStringLiteral("</head>"), QString(), QStringLiteral("<style>"),
            QStringLiteral("caption.a {white-space: nowrap;}"), QStringLiteral("caption.b {white-space: normal;}"),
            QStringLiteral("caption.c {white-space: pre;}"), QStringLiteral("th.c {white-space: pre;}"),
            QStringLiteral("</style>"), QString(), QStringLiteral("<body style=\"font-family: Arial\">")};
}

QStringList HtmlPageHeading(const ExportHeading& h)
{
    return {kTableStart,
            QStringLiteral("<tr>"),
            QStringLiteral("<td colspan=3 style='font-size: 16.0pt'>"),
            QStringLiteral("<b>") + Escaped(h.program) + QStringLiteral("</b>"),
            QStringLiteral("</td>"),
            QStringLiteral("</tr>"),
            QString(),
            QStringLiteral("<tr>"),
            QStringLiteral("<td style='font-size: 12.0pt'>"),
            Escaped(h.date),
            QStringLiteral("</td>"),
            QStringLiteral("<td height= 12.0pt>"),
            QStringLiteral("</td>"),
            QStringLiteral("<td style='font-size: 12.0pt'>"),
            Escaped(h.user),
            QStringLiteral("</td>"),
            QStringLiteral("</tr>"),
            QString(),
            QStringLiteral("<tr height= 12.0pt'>"),
            QStringLiteral("</tr>"),
            QString(),
            QStringLiteral("<tr>"),
            QStringLiteral("<td style='font-size: 12.0pt'>"),
            QStringLiteral("<b>") + Escaped(h.task) + QStringLiteral("</b>"),
            QStringLiteral("</td>"),
            QStringLiteral("</tr>"),
            QString(),
            QStringLiteral("</table>")};
}

// The link list, only when there is more than one table.
QStringList HtmlSheetIndex(const QList<ExcelSheet>& sheets)
{
    if (sheets.size() < 2)
        return {};
    QStringList lines {QStringLiteral("<ul>")};
    for (qsizetype i = 0; i < sheets.size(); ++i)
        lines.append(QStringLiteral("<li><a href='#T_Page%1'>").arg(i) + Escaped(sheets[i].title) +
                     QStringLiteral("</a></li>"));
    lines.append(QStringLiteral("</ul>"));
    return lines;
}

QStringList HtmlCaption(qsizetype i, const QString& title)
{
    return {QStringLiteral("<caption class='a' style='text-align: left;font-size: 12.0pt'>"),
            QStringLiteral("<a name='T_Page%1'></a>").arg(i), QStringLiteral("<b>") + Escaped(title) + QStringLiteral("</b>"),
            QStringLiteral("</caption>")};
}

QStringList HtmlTableStart()
{
    return {QStringLiteral("<tr>"), QStringLiteral("<td style='font-size: 11.0pt'>"),
            QStringLiteral("<table border=0 cellpadding=4 cellspacing=1 style='{border-collapse: collapse;} td "
                           "{border: 0px solid gray; padding: 5px;}'>")};
}

QStringList HtmlHeaderRow(const QStringList& titles)
{
    QStringList lines {QStringLiteral("<tr bgcolor=#eFeFeF>")};
    for (const QString& title : titles) {
        QString text = Escaped(title);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        lines.append(QStringLiteral("<th class='c'>") + text + QStringLiteral("</th>"));
    }
    lines.append(QStringLiteral("</tr>"));
    return lines;
}

QString HtmlCell(const QString& text, const QString& format)
{
    if (format == QLatin1String("@"))
        return QStringLiteral("<td style='text-align: left'>") + Escaped(text) + QStringLiteral("</td>");
    QString shown = text;
    double number = 0;
    if (format.contains(QLatin1Char('0')) && TryParseNumber(text, number))
        shown = FormatPattern(number, format);
    return QStringLiteral("<td style='text-align: right'>") + Escaped(shown) + QStringLiteral("</td>");
}

// The texts of a typed table, as the workbook would show them: numbers in
// full precision, a text without the apostrophe that marks it as text.
StringTable TextsOf(const Table2D<QVariant>& values)
{
    StringTable t(values.Upper1(), values.Upper2());
    for (int r = 0; r <= values.Upper2(); ++r) {
        for (int c = 0; c <= values.Upper1(); ++c) {
            const QVariant& v = values(c, r);
            if (v.typeId() == QMetaType::QString)
                t(c, r) = WithoutTextMark(v.toString());
            else if (v.isValid())
                t(c, r) = QString::number(v.toDouble(), 'g', 15);
        }
    }
    return t;
}

// The table's rows as HTML pieces; columns without a format are cut off.
QList<QStringList> HtmlRows(const ExcelSheet& sheet)
{
    const StringTable t = sheet.values.IsCreated() ? TextsOf(sheet.values) : sheet.table;
    QList<QStringList> pieces;
    if (IsEmptyTable(t))
        return pieces;
    const int rows = t.Upper2() + 1;
    const int columns = std::min(t.Upper1() + 1, int(sheet.columnFormats.size()));
    auto blank = [&](int r) {
        for (int c = 0; c <= t.Upper1(); ++c) {
            if (!t(c, r).trimmed().isEmpty())
                return false;
        }
        return true;
    };
    for (int r = 0; r < rows; ++r) {
        // A single blank row between filled rows stays as an empty row; a
        // run of blank rows and a blank last row leave no trace.
        if (blank(r) && (r + 1 >= rows || blank(r + 1) || (r > 0 && blank(r - 1))))
            continue;
        QStringList piece {QStringLiteral("<tr>")};
        for (int c = 0; c < columns; ++c)
            piece.append(HtmlCell(t(c, r).trimmed(), sheet.columnFormats.value(c)));
        piece.append(QStringLiteral("</tr>"));
        pieces.append(piece);
    }
    return pieces;
}

// Each piece is a group of lines; appending one ends it with an empty line,
// as the page has always looked.
void AppendPiece(QByteArray& page, const QStringList& lines)
{
    for (const QString& line : lines)
        page += line.toUtf8() + "\r\n";
    page += "\r\n";
}

}  // namespace

QString SaveHTMLPages(const QList<ExcelSheet>& sheets)
{
    messages().setBusy(true);
    const QString folder = ExportFolder();
    if (folder.isEmpty()) {
        messages().setBusy(false);
        ShowError(QStringLiteral("No print folder is set."));
        return {};
    }
    QDir().mkpath(folder);
    gPrintJob.Folder = folder;
    // With no free name the page is written under the current name all the same.
    if (!PickExportFileName(QStringLiteral(".html")))
        messages().setBusy(true);
    const QString path = folder + gPrintJob.BaseName + QStringLiteral(".html");

    QByteArray page;
    AppendPiece(page, HtmlHead());
    AppendPiece(page, HtmlPageHeading(BuildExportHeading()) + HtmlSheetIndex(sheets));
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const ExcelSheet& sheet = sheets[i];
        AppendPiece(page, {QStringLiteral("<br>"), kTableStart});
        AppendPiece(page, HtmlCaption(i, sheet.title));
        AppendPiece(page, HtmlTableStart());
        AppendPiece(page, HtmlHeaderRow(sheet.columnTitles));
        for (const QStringList& row : HtmlRows(sheet))
            AppendPiece(page, row);
        AppendPiece(page, {QStringLiteral("</table>"), QStringLiteral("</td>"), QStringLiteral("</tr>"),
                           QStringLiteral("</table>"), QStringLiteral("<br>")});
    }
    AppendPiece(page, {QStringLiteral("</body>"), QStringLiteral("</html>")});

    QFile::remove(path);
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(page) == page.size() && file.flush();
    file.close();
    messages().setBusy(false);
    if (!written) {
        ReportError(QStringLiteral("SaveHTMLPages"), path, ErrorInfo {75, file.errorString()});
        return {};
    }
    return path;
}

}  // namespace voran
