#pragma once
// The drawing routines of the flowsheet: the small figures that every part of
// the drawing shares, the grids, the page frame of a print, and the nodes
// with their names, frames and marks. They draw the task record (gTask) and
// the configured colours and sizes (gCfg, gTaskSizes) through a view and a
// layout onto a canvas. Figures that last go to the persistent canvas;
// rubber figures go to the overlay, which the window paints over its retained
// image and empties on refresh, so removing them never touches the image.
//
// Items are passed as signed numbers: a positive number draws the item in its
// own colours, a negative one in its second look (the background colour, or
// the highlight colour of outlines).

#include "taskfile/flowsheet_layout.h"
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/text_measure.h"

#include <QStringList>

#include <functional>

namespace voran {

// Set while a stream that does not carry the tracked component is drawn:
// its label box is not filled.
extern int gStreamMarked;

// Where and how large a node's name is written.
struct NameLayout {
    double X = 0;  // start of the text cell, pixels
    double Y = 0;
    int Angle = 0;      // 0 or 90
    double Height = 0;  // pixels, negative when upright
    double Size = 0;    // font size the name is measured and drawn at
};

// The start point of a text of w x h pixels, turned by angle degrees and
// centred in the rectangle; never left of l or above t.
QPointF GetTextAnchor(double l, double t, double r, double b, double angle, double w, double h);

// The rectangles of a stream's label and a comment's text in pixels, centred
// on their stored points; every side moves inwards by shrink / 2 layout units.
PixelRect GetStreamLabelRect(const FlowsheetView& v, const FlowsheetLayout& l, TextMeasurer& m, int stream,
                             int shrink);
PixelRect GetCommentRect(const FlowsheetView& v, const FlowsheetLayout& l, TextMeasurer& m, int comment,
                         int shrink);

// The frame of one part of a printed flowsheet: the outer edges of the whole
// print thick and solid, the edges where it continues on another sheet thin
// and dashed (position 0 or 1: one sheet; 11, 12, 21, 22: the sheets of four).
void DrawPrintFrame(FlowsheetCanvas& printer, double left, double top, double width, double height, int position);

// Text turned by angle degrees at (x, y), the start of its cell, in the font
// it was measured with.
void DrawRotatedText(FlowsheetCanvas& canvas, double x, double y, double angle, const QString& text,
                     const QFont& font, WinColor colour);
// The ellipse inscribed in the rectangle, filled solid in the colour and
// outlined with the given pen.
void FillEllipse(FlowsheetCanvas& canvas, double l, double t, double r, double b, WinColor colour,
                 const Stroke& outline);

class FlowsheetPainter {
public:
    FlowsheetPainter(FlowsheetCanvas& canvas, FlowsheetView& view, const FlowsheetLayout& layout,
                     TextMeasurer& measurer);

    // Where rubber figures go, and what removes them (the window's refresh).
    void setOverlay(FlowsheetCanvas* overlay, std::function<void()> refresh);
    // The window's background colour (the equipment symbols draw on it).
    void setBackColour(WinColor colour) { backColour_ = colour; }
    // The variant view draws streams in inverted colours.
    void setVariantView(bool on) { variantView_ = on; }
    // The window's current fill style, used by label and comment boxes.
    void setFillStyle(FillStyle style) { fillStyle_ = style; }

    FlowsheetCanvas& canvas() { return canvas_; }
    FlowsheetView& view() { return view_; }
    const FlowsheetLayout& layout() const { return layout_; }
    TextMeasurer& measurer() { return measurer_; }

    // Pen primitives (pixels).
    void DrawLine(double x1, double y1, double x2, double y2, LineStyle style, int width, WinColor colour);
    void DrawRubberLine(double x1, double y1, double x2, double y2, bool refresh);
    void DrawRubberBox(double x1, double y1, double x2, double y2, bool refresh);
    void DrawRubberCircle(double x1, double y1, double x2, double y2, bool refresh);
    void DrawNodeRubberBox(int node, bool refresh);
    void DrawBox(double x1, double y1, double x2, double y2, FillStyle fillStyle, WinColor colour, bool filled,
                 bool persistent);
    void DrawCircle(double x, double y, double r, FillStyle fillStyle, WinColor colour, bool setFill);
    void DrawStreamLine(double x1, double y1, double x2, double y2, WinColor colour, LineStyle style);

    // Item figures.
    void DrawCommentBox(int comment, double width, double height);
    void DrawLabelBox(int stream, double width, double height);
    void DrawExchangerCircle(int exchanger);
    void DrawOpenStreamEnds(int stream);
    void DrawNodeBox(int node);
    void DrawNodeTitleBox(int node, int rows);
    void DrawNodeSymbol(int node, const QList<QStringList>& valueTexts);
    void DrawStrmParts(int stream, LineStyle style);

    // Grids: the coarse grid marks the normal screens; the fine grid (only
    // while Gridlines is on) covers the working area and one screen more.
    void DrawGridLines();
    void DrawGrid();

    // Nodes.
    // Draws the node; true when it was drawn as a table of values.
    bool DrawNode(int node);
    void SetNodeColor(int node);
    void DrawNodeName(int node, WinColor colour);
    NameLayout GetNodeNameLayout(int node);
    // The font size at which the text, turned by angle, fits into the
    // rectangle: the granted size less 5 %, truncated; 1 when nothing fits.
    float FitFontSize(const QString& text, int largest, double l, double t, double r, double b, double angle);
    void DrawNodeFrame(int node, bool alarm);
    void DrawThickBox(double width, WinColor colour, double l, double t, double r, double b);
    void DrawNodeMarks(int node);

private:
    void rubber(const std::function<void(FlowsheetCanvas&, const Stroke&)>& figure, LineStyle style, bool refresh);
    int streamWidth() const;

    FlowsheetCanvas& canvas_;
    FlowsheetView& view_;
    const FlowsheetLayout& layout_;
    TextMeasurer& measurer_;
    FlowsheetCanvas* overlay_ = nullptr;
    std::function<void()> refresh_;
    WinColor backColour_ = 0xFFFFFF;
    bool variantView_ = false;
    FillStyle fillStyle_ = FillStyle::Transparent;
};

}  // namespace voran
