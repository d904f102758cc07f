#include "core/task/flowsheet_layout.h"

namespace voran {

FlowsheetLayout gLayout;
const FlowsheetLayout gLayoutEmpty;
FlowsheetLayout gLayoutSaved;

void ResizeLayoutNodeArrays(int n)
{
    ResizeKeep(gLayout.NodeX1, n);
    ResizeKeep(gLayout.NodeY1, n);
    ResizeKeep(gLayout.NodeX2, n);
    ResizeKeep(gLayout.NodeY2, n);
}

void ResizeLayoutExchangerArrays(int n)
{
    ResizeKeep(gLayout.ExchangerX, n);
    ResizeKeep(gLayout.ExchangerY, n);
    ResizeKeep(gLayout.ExchangerRadius, n);
}

void ResizeLayoutStreamArrays(int n)
{
    ResizeKeep(gLayout.StreamDirection, n);
    ResizeKeep(gLayout.StreamLabelX, n);
    ResizeKeep(gLayout.StreamLabelY, n);
    ResizeKeep(gLayout.SegmentCount, n);
}

void ResizeLayoutCommentArrays(int n)
{
    ResizeKeep(gLayout.CommentX, n);
    ResizeKeep(gLayout.CommentY, n);
}

void ResizeLayoutSegmentTables(int streams, int segments)
{
    gLayout.SegmentX1.Resize(streams, segments);
    gLayout.SegmentY1.Resize(streams, segments);
    gLayout.SegmentX2.Resize(streams, segments);
    gLayout.SegmentY2.Resize(streams, segments);
}

}  // namespace voran
