#include "core/xlsx/xlsx_cells.h"

#include "core/xlsx/xlsx_package.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xml_nodes.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QMap>

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <string>

namespace voran {

namespace {

using xlsx::child;
using xlsx::is;
using xlsx::localName;

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The zero-based position a row or cell element gives itself: its reference
// (for a row without one, that of its first cell), else the one after the
// element before it.
int rowNumberOf(const pugi::xml_node& row, int previous)
{
    const pugi::xml_attribute r = row.attribute("r");
    if (r)
        return r.as_int() - 1;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        int column = 0;
        int number = 0;
        if (is(c, "c") && ParseCellReference(QString::fromUtf8(c.attribute("r").value()), column, number))
            return number;
    }
    return previous + 1;
}

int columnOf(const pugi::xml_node& cell, int previous)
{
    int column = 0;
    int row = 0;
    const pugi::xml_attribute r = cell.attribute("r");
    if (r && ParseCellReference(QString::fromUtf8(r.value()), column, row))
        return column;
    return previous + 1;
}

pugi::xml_node rowNode(pugi::xml_node sheetData, int row, const std::string& prefix)
{
    int previous = -1;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
        if (!is(r, "row"))
            continue;
        const int n = rowNumberOf(r, previous);
        if (n == row)
            return r;
        if (n > row) {
            pugi::xml_node added = sheetData.insert_child_before((prefix + "row").c_str(), r);
            added.append_attribute("r") = row + 1;
            return added;
        }
        previous = n;
    }
    pugi::xml_node added = sheetData.append_child((prefix + "row").c_str());
    added.append_attribute("r") = row + 1;
    return added;
}

pugi::xml_node cellNode(pugi::xml_node row, int column, int rowIndex, const std::string& prefix)
{
    const QByteArray reference = CellReference(column, rowIndex).toLatin1();
    int previous = -1;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (!is(c, "c"))
            continue;
        const int n = columnOf(c, previous);
        if (n == column)
            return c;
        if (n > column) {
            pugi::xml_node added = row.insert_child_before((prefix + "c").c_str(), c);
            added.append_attribute("r") = reference.constData();
            return added;
        }
        previous = n;
    }
    pugi::xml_node added = row.append_child((prefix + "c").c_str());
    added.append_attribute("r") = reference.constData();
    return added;
}

void setValue(pugi::xml_node cell, const QVariant& value, const std::string& prefix)
{
    for (const char* name : {"f", "v", "is"})
        while (pugi::xml_node old = child(cell, name))
            cell.remove_child(old);
    cell.remove_attribute("t");
    if (value.isNull() || !value.isValid())
        return;
    // The value goes before an extension list, as the schema orders them.
    const pugi::xml_node ext = child(cell, "extLst");
    const auto add = [&](const char* name) {
        const std::string full = prefix + name;
        return ext ? cell.insert_child_before(full.c_str(), ext) : cell.append_child(full.c_str());
    };
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
        type == QMetaType::LongLong) {
        const QByteArray number = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        add("v").text().set(number.constData());
        return;
    }
    const QByteArray text = value.toString().toUtf8();
    cell.insert_attribute_after("t", cell.attribute("r")) = "inlineStr";
    pugi::xml_node t = add("is").append_child((prefix + "t").c_str());
    if (!text.isEmpty() && (text.front() == ' ' || text.back() == ' '))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(text.constData());
}

// The used range grows to hold the written cells.
void widenDimension(pugi::xml_node worksheet, int lastColumn, int lastRow)
{
    pugi::xml_node dimension = child(worksheet, "dimension");
    if (!dimension)
        return;
    const QString ref = QString::fromUtf8(dimension.attribute("ref").value());
    const QString first = ref.section(QLatin1Char(':'), 0, 0);
    const QString last = ref.section(QLatin1Char(':'), -1);
    int column = 0;
    int row = 0;
    if (ParseCellReference(last, column, row)) {
        lastColumn = std::max(lastColumn, column);
        lastRow = std::max(lastRow, row);
    }
    const QString start = first.isEmpty() ? QStringLiteral("A1") : first;
    dimension.attribute("ref").set_value((start + QLatin1Char(':') + CellReference(lastColumn, lastRow)).toUtf8().constData());
}

}  // namespace

QString CellReference(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

bool WriteXlsxCells(const QString& path, const QString& sheetName, const QList<XlsxCellValue>& cells, QString* error)
{
    QString name, part;
    if (!FindXlsxSheetPart(path, sheetName, name, part, error))
        return false;
    QByteArray bytes;
    if (!ReadXlsxPart(path, part, bytes, error))
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration))
        return fail(error, QStringLiteral("The sheet %1 of '%2' cannot be read.").arg(name, path));
    pugi::xml_node worksheet = doc.document_element();
    pugi::xml_node sheetData = child(worksheet, "sheetData");
    if (!is(worksheet, "worksheet") || !sheetData)
        return fail(error, QStringLiteral("The sheet %1 of '%2' holds no cells.").arg(name, path));
    const std::string prefix = XmlPrefixOf(worksheet);
    int lastColumn = 0;
    int lastRow = 0;
    for (const XlsxCellValue& c : cells) {
        if (c.row < 0 || c.column < 0)
            continue;
        pugi::xml_node row = rowNode(sheetData, c.row, prefix);
        // The row's span of columns is a hint that a new cell may break.
        row.remove_attribute("spans");
        setValue(cellNode(row, c.column, c.row, prefix), c.value, prefix);
        lastColumn = std::max(lastColumn, c.column);
        lastRow = std::max(lastRow, c.row);
    }
    widenDimension(worksheet, lastColumn, lastRow);
    QMap<QString, QByteArray> parts;
    parts.insert(part, XmlBytes(doc));
    return WriteXlsxParts(path, parts, error);
}

}  // namespace voran
