#pragma once
// Shapes drawn over a worksheet of a written workbook: ovals, flowchart
// process boxes and straight connectors, each anchored to the cells under it
// so that it moves with them and stays editable in any spreadsheet program.
// They go into a drawing part of the sheet beside its cells.

#include <QList>
#include <QMap>
#include <QString>

namespace voran {

enum class XlsxShapeKind { Oval, ProcessBox, Connector };

// A point on the sheet: a cell (zero-based) and an offset in pixels from
// its top left corner.
struct XlsxCellPoint {
    int row = 0;
    int column = 0;
    double dx = 0;
    double dy = 0;
};

struct XlsxShape {
    XlsxShapeKind kind = XlsxShapeKind::Oval;
    // A box from its top left to its bottom right corner; a connector from
    // its start to its end.
    XlsxCellPoint from, to;
    QString text;  // centred both ways in a box
    QString font = QStringLiteral("Arial");
    double fontSize = 12;
    unsigned lineColour = 0;  // 0xRRGGBB
    double lineWeight = 1;    // points
    QString dash = QStringLiteral("solid");  // a preset: "solid", "lgDash", ...
    double transparency = 0;  // of the line, 0..1
    unsigned fillColour = 0xFFFFFF;  // boxes
    double fillTransparency = 0;     // of the fill, 0..1
    bool arrowAtEnd = false;    // a triangle
    bool arrowAtStart = false;  // an open arrowhead
};

// The sizes the sheet's cells take, to place the shapes: column widths in
// characters of the default font (missing ones take the default width) and
// row heights in points (rows not named take the default height).
struct XlsxSheetGeometry {
    QList<double> columnWidths;
    double defaultWidth = 8.43;
    QMap<int, double> rowHeights;
    double rowHeight = 15;
    int columnPixels(int column) const;
    int rowPixels(int row) const;
};

// Adds the shapes to the sheet named (without regard to case) in a drawing
// part of its own, and hides the sheet's row and column headings when asked.
// False with a reason when the workbook cannot be read or written.
bool AddXlsxShapes(const QString& path, const QString& sheetName, const QList<XlsxShape>& shapes,
                   const XlsxSheetGeometry& geometry, bool hideHeadings, QString* error = nullptr);

// The shapes of the sheet's drawing as they were written: kind, anchor
// cells, text, line colour and dash (offsets are not read back).
bool ReadXlsxShapes(const QString& path, const QString& sheetName, QList<XlsxShape>& shapes, QString* error = nullptr);

}  // namespace voran
