#pragma once
// The drawing routines of the flowsheet: the small figures that every part of
// the drawing shares, the grids, the page frame of a print, and the nodes
// with their names, frames and marks. They draw the task record (gTask) and
// the configured colours and sizes (gCfg, gTaskSizes) through a view and a
// layout onto a canvas; streams, exchangers and comments are drawn from the
// record the painter is given (the solved copy while results are shown),
// which the drawing never changes. The colours chosen just before an item is
// drawn are the painter's own. Figures that last go to the persistent canvas;
// rubber figures go to the overlay, which the window paints over its retained
// image and empties on refresh, so removing them never touches the image.
//
// Items are passed as signed numbers: a positive number draws the item in its
// own colours, a negative one in its second look (the background colour, or
// the highlight colour of outlines).

#include "core/task/task.h"
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/text_measure.h"

#include <QHash>
#include <QImage>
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

// Where an exchanger's name is written: always horizontal.
struct ExchangerNameLayout {
    double X = 0;
    double Y = 0;
    double Height = 0;
    double Size = 0;
};

// The direction in radians (0 <= angle < 2 pi) of the vector from (x1, y1)
// to (x2, y2), clockwise on the screen since y grows downwards.
double GetSegmentAngle(double x1, double y1, double x2, double y2);
// The two wing points (layout units) of an arrow whose tip is (tx, ty) and
// that points along angle: 6 units long and 4 wide at its base.
struct ArrowWings {
    QPointF W1;
    QPointF W2;
};
ArrowWings GetArrowWings(double tx, double ty, double angle);
// The tip and direction of a stream's arrow: the end of its last segment when
// it flows along its route (direction 1), else the start of its first.
struct ArrowTip {
    QPointF Tip;
    double Angle = 0;
};
ArrowTip GetStreamArrowTip(const FlowsheetLayout& layout, int stream);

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

// The layout's background picture is drawn (and counts in the extents):
// it has a name that the images database holds and a rectangle with width
// and height.
bool IsBackgroundPictureShown(const FlowsheetLayout& layout);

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
    // The record that streams, exchangers and comments are drawn from (gTask
    // unless set); it is only read.
    void setModel(const TaskModel& model) { model_ = &model; }
    const TaskModel& model() const { return *model_; }

    // The colours chosen just before an item is drawn.
    WinColor nodeColour() const { return nodeColour_; }
    void setNodeColour(WinColor colour) { nodeColour_ = colour; }
    WinColor exchangerColour() const { return exchangerColour_; }
    void setExchangerColour(WinColor colour) { exchangerColour_ = colour; }
    WinColor commentColour() const { return commentColour_; }
    // A stream's colour: the one its last drawing chose, else the record's.
    WinColor streamColour(int stream) const;
    void setStreamColour(int stream, WinColor colour) { streamColours_.insert(stream, colour); }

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
    // The same box filled with the given colour (a box of values).
    void DrawLabelBox(int stream, double width, double height, WinColor fill);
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

    // Streams: the route in the colour of its sort and the style of its
    // measuring, the arrow, the open ends and the label. `step` names the
    // step in progress for the caller's error report.
    void DrawStrm(int stream, QString* step = nullptr);
    // Chooses the stream's colour (the background for a negative number).
    void SetStreamDrawStyle(int stream);
    void DrawStrmArrow(int stream);
    void DrawStreamLabel(int stream);
    // Marks a found or tracked stream: the stream drawn away, then drawn again
    // about one pixel thin in the highlight colour, route, arrow and label.
    // The stream thickness and colours are as before afterwards.
    void HighlightStream(int stream);
    void DrawStreamName(int stream, const PixelRect& r, double angle);
    void DrawLabelFrame(int stream, bool alarm);

    // Exchangers and comments.
    void DrawExchanger(int exchanger);
    void SetExchangerColor(int exchanger);
    ExchangerNameLayout GetExchangerNameLayout(int exchanger);
    void DrawExchangerFrame(int exchanger, bool alarm);
    void DrawExchangerMarks(int exchanger);
    // A circle outline with a solid pen of round(width x (ScaleX + ScaleY))
    // pixels; width in layout units, the rest in pixels.
    void DrawThickCircle(double width, WinColor colour, double x, double y, double radius);
    void DrawComment(int comment);
    // The comment's text; a number of 0 or below writes it in the background.
    void DrawCommentText(int comment);
    void DrawCommentMark(int comment);

    // The rectangle (pixels) of the last box of values drawn: a temporary
    // box of a hovered item is removed by clearing it.
    const PixelRect& valueBox() const { return valueBox_; }
    void setValueBox(const PixelRect& r) { valueBox_ = r; }

    // Stream labels of streams with a suspected gross error get a red frame.
    void setStreamGrossError(std::function<bool(int)> query) { streamGrossError_ = std::move(query); }

    // The picture the window placed under the flowsheet (none when null).
    void setBackgroundPicture(const QImage* picture) { backgroundPicture_ = picture; }
    // Paints the placed picture stretched into the layout's picture
    // rectangle and extends the drawn extents by that rectangle. Nothing
    // happens without a picture name, for a rectangle without width or
    // height, without the images database or when it no longer holds the
    // picture. True when the picture was drawn.
    bool DrawBackgroundPicture();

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
    const TaskModel* model_ = &gTask;
    WinColor nodeColour_ = 0;
    WinColor exchangerColour_ = 0;
    WinColor commentColour_ = 0;
    QHash<int, WinColor> streamColours_;
    std::function<bool(int)> streamGrossError_;
    PixelRect valueBox_;
    const QImage* backgroundPicture_ = nullptr;
};

}  // namespace voran
