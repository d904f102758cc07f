/*
 * Adds shapes to a worksheet as a new drawing part, and reads such shapes back. For writing, each
 * shape's end points go from cells to sheet pixels, are sorted into a top left and a bottom right
 * corner, and return to cells as anchor markers, with flips keeping the direction. The drawing is
 * then tied to the sheet by a relationship, a content type and an element in the sheet's XML,
 * which have to agree on part name and id. Changed parts gather in one map and are written in a
 * single call at the end. Reading follows the same chain from the sheet to the drawing and undoes
 * the flips.
 */
#include "core/xlsx/xlsx_drawing.h"

#include "core/xlsx/xlsx_package.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xml_nodes.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

using xlsx::child;
using xlsx::is;

// Drawing positions are stored in EMU, 914400 to the inch: 9525 for a pixel at 96 per inch, 12700
// for a point at 72 per inch.
constexpr long long kEmuPerPixel = 9525;
constexpr long long kEmuPerPoint = 12700;
const char* const kDrawingType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const char* const kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kDrawingContent = "application/vnd.openxmlformats-officedocument.drawing+xml";

// Returns false in every case, so a caller can set the reason and leave in one statement; the
// error pointer may be null.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Relationships of a part sit in a _rels folder beside it: xl/worksheets/sheet1.xml has
// xl/worksheets/_rels/sheet1.xml.rels.
QString relsOf(const QString& part)
{
    const QFileInfo info(part);
    return info.path() + QStringLiteral("/_rels/") + info.fileName() + QStringLiteral(".rels");
}

// Six digits, padded with zeros and without bits above the lowest 24: 0xFF becomes "0000FF".
// readColour parses the same form.
QString hex(unsigned colour)
{
    return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// A point of the sheet in pixels from its top left corner, and back.
struct Pixel {
    double x = 0;
    double y = 0;
};

// Sums the whole columns and rows before the point, then adds the offset inside its cell. The
// offset may be larger than the cell; toCell brings it back into range.
Pixel toPixel(const XlsxSheetGeometry& g, const XlsxCellPoint& p)
{
    double x = 0;
    for (int c = 0; c < p.column; ++c)
        x += g.columnPixels(c);
    double y = 0;
    for (int r = 0; r < p.row; ++r)
        y += g.rowPixels(r);
    return {x + p.dx, y + p.dy};
}

// Takes off whole columns, then whole rows, until the rest fits inside a cell. With columns 64
// pixels wide, x = 70 gives column 1 and dx = 6. A point exactly on an edge (x = 64) belongs to
// the next column with dx = 0.
XlsxCellPoint toCell(const XlsxSheetGeometry& g, const Pixel& p)
{
    XlsxCellPoint cell;
    double x = p.x;
    while (x >= g.columnPixels(cell.column)) {
        x -= g.columnPixels(cell.column);
        ++cell.column;
    }
    cell.dx = x;
    double y = p.y;
    while (y >= g.rowPixels(cell.row)) {
        y -= g.rowPixels(cell.row);
        ++cell.row;
    }
    cell.dy = y;
    return cell;
}

long long emu(double pixels) { return std::llround(pixels * double(kEmuPerPixel)); }

// The schema fixes the order column, column offset, row, row offset. Indexes stay zero-based and
// offsets turn into EMU, so dx = 6 is stored as 57150.
void writeMarker(pugi::xml_node anchor, const char* name, const XlsxCellPoint& p)
{
    pugi::xml_node m = anchor.append_child(name);
    m.append_child("xdr:col").text().set(p.column);
    m.append_child("xdr:colOff").text().set(emu(p.dx));
    m.append_child("xdr:row").text().set(p.row);
    m.append_child("xdr:rowOff").text().set(emu(p.dy));
}

// The parent may be shape properties, a line or text run properties, as all of them take the same
// solidFill element.
void writeColour(pugi::xml_node fillParent, unsigned colour, double transparency)
{
    pugi::xml_node rgb = fillParent.append_child("a:solidFill").append_child("a:srgbClr");
    rgb.append_attribute("val") = hex(colour).toLatin1().constData();
    // Alpha is opacity in thousandths of a percent, the reverse of transparency: 0.25 gives 75000.
    // An opaque colour gets no alpha element, since that is the default.
    if (transparency > 0)
        rgb.append_child("a:alpha").append_attribute("val") = int(std::lround((1.0 - transparency) * 100000));
}

// The children follow the schema's order: fill, dash, head end, tail end. The weight is in points,
// so 1.5 is stored as 19050.
void writeLine(pugi::xml_node spPr, const XlsxShape& s)
{
    pugi::xml_node ln = spPr.append_child("a:ln");
    ln.append_attribute("w") = std::llround(s.lineWeight * double(kEmuPerPoint));
    writeColour(ln, s.lineColour, s.transparency);
    ln.append_child("a:prstDash").append_attribute("val") = s.dash.toLatin1().constData();
    // In DrawingML the head end is the start of the line and the tail end is its finish;
    // ReadXlsxShapes relies on the same pairing.
    if (s.arrowAtStart)
        ln.append_child("a:headEnd").append_attribute("type") = "arrow";
    if (s.arrowAtEnd)
        ln.append_child("a:tailEnd").append_attribute("type") = "triangle";
}

// Expects a to be the top left and b the bottom right corner, because an extent must not be
// negative. A line that runs leftwards or upwards is told apart only by the flip attributes.
void writeTransform(pugi::xml_node spPr, Pixel a, Pixel b, bool flipH, bool flipV)
{
    pugi::xml_node xfrm = spPr.append_child("a:xfrm");
    if (flipH)
        xfrm.append_attribute("flipH") = 1;
    if (flipV)
        xfrm.append_attribute("flipV") = 1;
    pugi::xml_node off = xfrm.append_child("a:off");
    off.append_attribute("x") = emu(a.x);
    off.append_attribute("y") = emu(a.y);
    pugi::xml_node ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx") = emu(b.x - a.x);
    ext.append_attribute("cy") = emu(b.y - a.y);
}

// Writes one paragraph with a single run, centred both ways; ReadXlsxShapes takes the text from
// just that place.
void writeText(pugi::xml_node sp, const XlsxShape& s)
{
    pugi::xml_node body = sp.append_child("xdr:txBody");
    pugi::xml_node pr = body.append_child("a:bodyPr");
    pr.append_attribute("vertOverflow") = "overflow";
    pr.append_attribute("horzOverflow") = "overflow";
    // Without explicit zeros the default insets would apply and take room from the text in a small
    // box.
    for (const char* inset : {"lIns", "tIns", "rIns", "bIns"})
        pr.append_attribute(inset) = 0;
    pr.append_attribute("anchor") = "ctr";
    body.append_child("a:lstStyle");
    pugi::xml_node p = body.append_child("a:p");
    p.append_child("a:pPr").append_attribute("algn") = "ctr";
    pugi::xml_node r = p.append_child("a:r");
    pugi::xml_node rPr = r.append_child("a:rPr");
    rPr.append_attribute("lang") = "en-US";
    // Font sizes are stored in hundredths of a point: 10.5 becomes 1050.
    rPr.append_attribute("sz") = int(std::lround(s.fontSize * 100));
    // Opaque black. The fill has to come before the latin typeface in the run properties.
    writeColour(rPr, 0, 0);
    rPr.append_child("a:latin").append_attribute("typeface") = s.font.toUtf8().constData();
    r.append_child("a:t").text().set(s.text.toUtf8().constData());
}

// Writes one anchor with its shape or connector. The element order within the anchor and within
// spPr (transform, geometry, fill, line) is the schema's, so a new element cannot simply be added
// at the end.
void writeShape(pugi::xml_node drawing, const XlsxSheetGeometry& g, const XlsxShape& s, int id)
{
    const Pixel start = toPixel(g, s.from);
    const Pixel end = toPixel(g, s.to);
    // The markers need the upper left corner first, whichever way the shape was drawn. From (100,
    // 50) to (40, 80), low is (40, 50), high is (100, 80), and only flipH is set below.
    const Pixel low {std::min(start.x, end.x), std::min(start.y, end.y)};
    const Pixel high {std::max(start.x, end.x), std::max(start.y, end.y)};
    pugi::xml_node anchor = drawing.append_child("xdr:twoCellAnchor");
    writeMarker(anchor, "xdr:from", toCell(g, low));
    writeMarker(anchor, "xdr:to", toCell(g, high));
    const bool connector = s.kind == XlsxShapeKind::Connector;
    pugi::xml_node shape = anchor.append_child(connector ? "xdr:cxnSp" : "xdr:sp");
    shape.append_attribute("macro") = "";
    // Connectors differ from shapes in the schema: they have no textlink attribute and no text
    // body, and use their own non-visual property elements.
    if (!connector)
        shape.append_attribute("textlink") = "";
    pugi::xml_node nv = shape.append_child(connector ? "xdr:nvCxnSpPr" : "xdr:nvSpPr");
    pugi::xml_node cNvPr = nv.append_child("xdr:cNvPr");
    cNvPr.append_attribute("id") = id;
    const char* kind = connector ? "Connector" : s.kind == XlsxShapeKind::Oval ? "Oval" : "Process";
    // The number in the name is one less than the id, as ids start at 2: the first shape of a
    // drawing ends in 1.
    cNvPr.append_attribute("name") = QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(id - 1).toLatin1().constData();
    nv.append_child(connector ? "xdr:cNvCxnSpPr" : "xdr:cNvSpPr");
    pugi::xml_node spPr = shape.append_child("xdr:spPr");
    writeTransform(spPr, low, high, start.x > end.x, start.y > end.y);
    pugi::xml_node geom = spPr.append_child("a:prstGeom");
    geom.append_attribute("prst") = connector ? "straightConnector1"
                                    : s.kind == XlsxShapeKind::Oval ? "ellipse"
                                                                    : "flowChartProcess";
    geom.append_child("a:avLst");
    if (!connector)
        writeColour(spPr, s.fillColour, s.fillTransparency);
    writeLine(spPr, s);
    if (!connector)
        writeText(shape, s);
    anchor.append_child("xdr:clientData");
}

// Builds the whole drawing part in memory. Both prefixes used by the writers above, xdr and a, are
// declared on the root, so the elements below need no declarations of their own.
QByteArray drawingPart(const QList<XlsxShape>& shapes, const XlsxSheetGeometry& g)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child("xdr:wsDr");
    root.append_attribute("xmlns:xdr") = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    // Ids must differ within the drawing, so each shape takes the next one.
    int id = 2;
    for (const XlsxShape& s : shapes)
        writeShape(root, g, s, id++);
    return XmlBytes(doc);
}

// Whitespace-only text and the XML declaration are kept, as both would otherwise be missing when
// the part is written again. The document holds its own copy of the data, so callers may reuse
// their byte buffer for the next part.
bool parse(const QByteArray& bytes, pugi::xml_document& doc)
{
    return bool(doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration));
}

// The sheet's drawing element goes where the schema orders it: before these.
pugi::xml_node drawingSuccessor(pugi::xml_node worksheet)
{
    // The outer loop runs over the children, so the result is the first of these elements in
    // document order. An empty node means that there is none and the drawing can go last.
    for (pugi::xml_node c = worksheet.first_child(); c; c = c.next_sibling()) {
        for (const char* name : {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
                                 "webPublishItems", "tableParts", "extLst"})
            if (is(c, name))
                return c;
    }
    return {};
}

// Takes the lowest free number, so that a drawing belonging to another sheet is not overwritten:
// with drawing1 and drawing2 present the result is drawing3.
QString freeDrawingName(const QString& path)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("xl/drawings/drawing%1.xml").arg(n);
        if (!HasXlsxPart(path, name))
            return name;
    }
}

// One above the highest number in use, so gaps are not filled: rId1 and rId7 give rId8. Ids of
// another form count as 0 and cannot clash with the result; an empty list gives rId1.
QString nextRelationshipId(const pugi::xml_node& relationships)
{
    int highest = 0;
    for (pugi::xml_node r = relationships.first_child(); r; r = r.next_sibling()) {
        const QString id = QString::fromUtf8(r.attribute("Id").value());
        if (id.startsWith(QStringLiteral("rId")))
            highest = std::max(highest, id.mid(3).toInt());
    }
    return QStringLiteral("rId%1").arg(highest + 1);
}

// Reads only the cell, not the offsets inside it, so a shape read back is placed to the cell and
// not to the pixel.
XlsxCellPoint readMarker(const pugi::xml_node& marker)
{
    XlsxCellPoint p;
    p.column = child(marker, "col").text().as_int();
    p.row = child(marker, "row").text().as_int();
    return p;
}

// A missing fill, or one that is not an srgbClr, gives 0, which is the same as black.
unsigned readColour(const pugi::xml_node& parent)
{
    return QString::fromUtf8(child(child(parent, "solidFill"), "srgbClr").attribute("val").value()).toUInt(nullptr, 16);
}

}  // namespace

int XlsxSheetGeometry::columnPixels(int column) const
{
    const double width = column < columnWidths.size() && columnWidths[column] > 0 ? columnWidths[column] : defaultWidth;
    return width < 1 ? int(width * 12 + 0.5) : int(width * 7 + 0.5) + 5;
}

// Heights are in points, at 4/3 pixels each and rounded: 15 gives 20. A row without an entry takes
// the common height.
int XlsxSheetGeometry::rowPixels(int row) const
{
    return int(rowHeights.value(row, rowHeight) * 4.0 / 3.0 + 0.5);
}

// Adds the shapes and, if asked, hides the row and column headings. Nothing is written until every
// part has been read and changed in memory, so an early return leaves the workbook as it was.
bool AddXlsxShapes(const QString& path, const QString& sheetName, const QList<XlsxShape>& shapes,
                   const XlsxSheetGeometry& geometry, bool hideHeadings, QString* error)
{
    QString name, part;
    if (!FindXlsxSheetPart(path, sheetName, name, part, error))
        return false;
    QByteArray bytes;
    pugi::xml_document sheet;
    if (!ReadXlsxPart(path, part, bytes, error))
        return false;
    if (!parse(bytes, sheet) || !is(sheet.document_element(), "worksheet"))
        return fail(error, QStringLiteral("The sheet %1 of '%2' cannot be read.").arg(name, path));
    pugi::xml_node worksheet = sheet.document_element();
    // A worksheet can hold only one drawing element, and shapes are not merged into an existing
    // one. With an empty list the check is skipped, so headings can still be hidden on a sheet
    // that has a drawing.
    if (!shapes.isEmpty() && child(worksheet, "drawing"))
        return fail(error, QStringLiteral("The sheet %1 of '%2' has a drawing already.").arg(name, path));
    // The new element must carry the worksheet's own prefix to fall into the same namespace.
    const std::string prefix = XmlPrefixOf(worksheet);
    QMap<QString, QByteArray> parts;
    if (hideHeadings) {
        // A sheet may have several views, one for each workbook window, and each has its own
        // setting.
        for (pugi::xml_node view = child(child(worksheet, "sheetViews"), "sheetView"); view;
             view = view.next_sibling()) {
            if (!is(view, "sheetView"))
                continue;
            // Removed first, because appending to an existing attribute would leave two of the
            // same name, which is not well-formed XML.
            view.remove_attribute("showRowColHeaders");
            view.append_attribute("showRowColHeaders") = 0;
        }
    }
    if (!shapes.isEmpty()) {
        const QString rels = relsOf(part);
        pugi::xml_document relsDoc;
        // A sheet without links to other parts may have no relationships part; an empty one is
        // then started.
        if (HasXlsxPart(path, rels)) {
            if (!ReadXlsxPart(path, rels, bytes, error) || !parse(bytes, relsDoc))
                return fail(error, QStringLiteral("The part %1 of '%2' cannot be read.").arg(rels, path));
        } else {
            pugi::xml_node decl = relsDoc.append_child(pugi::node_declaration);
            decl.append_attribute("version") = "1.0";
            decl.append_attribute("encoding") = "UTF-8";
            relsDoc.append_child("Relationships").append_attribute("xmlns") =
                "http://schemas.openxmlformats.org/package/2006/relationships";
        }
        pugi::xml_document types;
        if (!ReadXlsxPart(path, QStringLiteral("[Content_Types].xml"), bytes, error) || !parse(bytes, types))
            return fail(error, QStringLiteral("The content types of '%1' cannot be read.").arg(path));
        const QString drawing = freeDrawingName(path);
        pugi::xml_node relationships = relsDoc.document_element();
        // Found before the new entry is appended; the same id is used again in the drawing
        // element, which is how the sheet finds its drawing.
        const QString id = nextRelationshipId(relationships);
        pugi::xml_node rel = relationships.append_child("Relationship");
        rel.append_attribute("Id") = id.toLatin1().constData();
        rel.append_attribute("Type") = kDrawingType;
        // The target is relative to the folder of the sheet part: from xl/worksheets it leads to
        // xl/drawings.
        rel.append_attribute("Target") = ("../drawings/" + QFileInfo(drawing).fileName()).toLatin1().constData();
        // The package needs a content type for the new part. Part names here are absolute and
        // begin with a slash, unlike the names used to read and write parts.
        pugi::xml_node override = types.document_element().append_child("Override");
        override.append_attribute("PartName") = ("/" + drawing).toLatin1().constData();
        override.append_attribute("ContentType") = kDrawingContent;
        // The r:id attribute below needs this prefix declared; a second declaration on the same
        // element would be an error.
        if (!worksheet.attribute("xmlns:r"))
            worksheet.append_attribute("xmlns:r") = kRelationshipsNs;
        const pugi::xml_node before = drawingSuccessor(worksheet);
        const std::string element = prefix + "drawing";
        pugi::xml_node d = before ? worksheet.insert_child_before(element.c_str(), before)
                                  : worksheet.append_child(element.c_str());
        d.append_attribute("r:id") = id.toLatin1().constData();
        parts.insert(drawing, drawingPart(shapes, geometry));
        parts.insert(rels, XmlBytes(relsDoc));
        parts.insert(QStringLiteral("[Content_Types].xml"), XmlBytes(types));
    }
    // The sheet goes in last, after both the view settings and the drawing element have been
    // changed.
    parts.insert(part, XmlBytes(sheet));
    return WriteXlsxParts(path, parts, error);
}

// Reads back kind, cells, line colour, dash, arrows and text; other fields, such as fill, line
// weight and font, keep their defaults. Shapes are appended only after all parts have been read,
// so the list is empty on failure.
bool ReadXlsxShapes(const QString& path, const QString& sheetName, QList<XlsxShape>& shapes, QString* error)
{
    shapes.clear();
    QString name, part;
    if (!FindXlsxSheetPart(path, sheetName, name, part, error))
        return false;
    QByteArray bytes;
    pugi::xml_document sheet, relsDoc, drawing;
    if (!ReadXlsxPart(path, part, bytes, error) || !parse(bytes, sheet))
        return fail(error, QStringLiteral("The sheet %1 of '%2' cannot be read.").arg(name, path));
    const pugi::xml_node d = child(sheet.document_element(), "drawing");
    // A sheet without a drawing is no error: the list is just empty.
    if (!d)
        return true;
    const QString id = QString::fromUtf8(d.attribute("r:id").value());
    if (!ReadXlsxPart(path, relsOf(part), bytes, error) || !parse(bytes, relsDoc))
        return fail(error, QStringLiteral("The relationships of sheet %1 cannot be read.").arg(name));
    QString target;
    for (pugi::xml_node r = relsDoc.document_element().first_child(); r; r = r.next_sibling())
        if (QString::fromUtf8(r.attribute("Id").value()) == id)
            target = QString::fromUtf8(r.attribute("Target").value());
    // Only the file name of the target is used, so relative and absolute targets both lead to the
    // xl/drawings folder.
    const QString drawingName = QStringLiteral("xl/drawings/") + QFileInfo(target).fileName();
    if (target.isEmpty() || !ReadXlsxPart(path, drawingName, bytes, error) || !parse(bytes, drawing))
        return fail(error, QStringLiteral("The drawing of sheet %1 cannot be read.").arg(name));
    for (pugi::xml_node a = drawing.document_element().first_child(); a; a = a.next_sibling()) {
        if (!is(a, "twoCellAnchor"))
            continue;
        XlsxShape s;
        s.from = readMarker(child(a, "from"));
        s.to = readMarker(child(a, "to"));
        // An anchor holds its shape as sp or cxnSp, and the element tells a connector from the
        // rest; the preset geometry then separates ovals from boxes.
        pugi::xml_node shape = child(a, "sp");
        if (!shape) {
            shape = child(a, "cxnSp");
            s.kind = XlsxShapeKind::Connector;
        }
        const pugi::xml_node spPr = child(shape, "spPr");
        const QString preset = QString::fromUtf8(child(spPr, "prstGeom").attribute("prst").value());
        if (s.kind != XlsxShapeKind::Connector)
            s.kind = preset == QStringLiteral("ellipse") ? XlsxShapeKind::Oval : XlsxShapeKind::ProcessBox;
        const pugi::xml_node ln = child(spPr, "ln");
        s.lineColour = readColour(ln);
        s.dash = QString::fromUtf8(child(ln, "prstDash").attribute("val").value());
        s.arrowAtEnd = bool(child(ln, "tailEnd"));
        s.arrowAtStart = bool(child(ln, "headEnd"));
        const pugi::xml_node xfrm = child(spPr, "xfrm");
        // The markers hold the sorted corners, so a flip means that the shape started at the other
        // side. Swapping columns for flipH and rows for flipV, each on its own, restores the
        // direction that writeShape was given.
        if (xfrm.attribute("flipH").as_bool())
            std::swap(s.from.column, s.to.column);
        if (xfrm.attribute("flipV").as_bool())
            std::swap(s.from.row, s.to.row);
        // Takes the first run of the first paragraph; a connector has no text body and gets an
        // empty text.
        s.text = QString::fromUtf8(child(child(child(child(shape, "txBody"), "p"), "r"), "t").text().get());
        shapes.append(s);
    }
    return true;
}

}  // namespace voran
