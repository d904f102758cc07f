#pragma once
// The drawing of a task in 16-bit layout units, kept beside gTask and
// replaced, saved and restored together with it. Its per-item arrays run
// parallel to the task's lists and are sized with them.

#include "core/task/table.h"

#include <QList>
#include <QString>

namespace voran {

struct FlowsheetLayout {
    // Per node 0..Nodes.Count: two opposite corners of the node's rectangle.
    QList<int> NodeX1;
    QList<int> NodeY1;
    QList<int> NodeX2;
    QList<int> NodeY2;
    // Per exchanger: centre and radius of its circle.
    QList<int> ExchangerX;
    QList<int> ExchangerY;
    QList<int> ExchangerRadius;
    // Per stream: 1 = arrow at the end of the last segment, else at the start
    // of the first; centre of the name label; number of line segments.
    QList<int> StreamDirection;
    QList<int> StreamLabelX;
    QList<int> StreamLabelY;
    QList<int> SegmentCount;
    // (0..MaxStreams, 0..FRACTMAX): start and end point of each segment.
    Table2D<int> SegmentX1;
    Table2D<int> SegmentY1;
    Table2D<int> SegmentX2;
    Table2D<int> SegmentY2;
    // Per comment: centre of its text box.
    QList<int> CommentX;
    QList<int> CommentY;
    // Background picture: name in the images database ("" = none), corners.
    QString PictureName;
    int PictureX1 = 0;
    int PictureY1 = 0;
    int PictureX2 = 0;
    int PictureY2 = 0;

    bool operator==(const FlowsheetLayout&) const = default;
};

extern FlowsheetLayout gLayout;
// Never written: assign it to empty a layout.
extern const FlowsheetLayout gLayoutEmpty;
// The layout as last opened or saved.
extern FlowsheetLayout gLayoutSaved;

// Sizing of the per-item arrays of gLayout (0..n, keeping contents), called by
// the task record's resizers.
void ResizeLayoutNodeArrays(int n);
void ResizeLayoutExchangerArrays(int n);
void ResizeLayoutStreamArrays(int n);
void ResizeLayoutCommentArrays(int n);
// The four segment tables to (0..streams, 0..segments), keeping contents.
void ResizeLayoutSegmentTables(int streams, int segments);

}  // namespace voran
