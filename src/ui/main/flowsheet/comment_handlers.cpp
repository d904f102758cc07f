// Comments with the mouse: placing a new comment where the press was, moving
// one by dragging its box, removing it and giving it a new text.
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace voran {

namespace {

PixelRect CommentBox(int comment)
{
    return GetCommentRect(gView, gLayout, FlowsheetTextMeasurer(), comment, 0);
}

void DrawRubberFrame(FlowsheetWidget& widget, const PixelRect& box)
{
    widget.draw([&box](FlowsheetPainter& p) { p.DrawRubberBox(box.Left, box.Top, box.Right, box.Bottom, true); });
}

void RedrawAll(FlowsheetWidget& widget)
{
    widget.refresh();
    widget.redraw();
}

// A new comment at (x, y) pixels, with the text the dialog gave.
void NewComment(FlowsheetWidget& widget, double x, double y)
{
    if (!CheckNewItemName(NameList::D, -1, QString()) || gNameDialog.Name.trimmed().isEmpty())
        return;
    CommentList& c = gTask.Comments;
    const int comment = c.Count + 1;
    c.Count = comment;
    ResizeModelArrays();
    c.Text[comment] = gNameDialog.Name;
    gLayout.CommentX[comment] = LayoutX(gView, x);
    gLayout.CommentY[comment] = LayoutY(gView, y);
    gAppState.TaskModified = true;
    gTask.Solved = 0;
    RedrawAll(widget);
}

}  // namespace

void FlowsheetEditHandlers::DescDown(FlowsheetMouse& mouse, const MouseInput& in)
{
    switch (gGuiAction) {
    case ActNew:
        mouse.StoreCoordinates(in);
        commentPressed_ = true;
        ShowCommandPrompt();
        return;
    case ActMove: {
        const int c = mouse.HitComment;
        if (c < 1 || c > gTask.Comments.Count || !Permitted(MayEditTask()))
            return;
        gGuiAction = ActMoveDrag;
        ShowCommandPrompt();
        const PixelRect box = CommentBox(c);
        EraseItemArea(mouse.widget(), box, 1);
        DrawRubberFrame(mouse.widget(), box);
        mouse.OldX = in.X;
        mouse.OldY = in.Y;
        return;
    }
    default:
        return;
    }
}

void FlowsheetEditHandlers::DescMove(FlowsheetMouse& mouse, int c, const MouseInput& in)
{
    if (gGuiAction != ActMoveDrag || c < 1 || c > gTask.Comments.Count) {
        Beep();
        return;
    }
    mouse.MovedItem = c;
    gLayout.CommentX[c] += ToLayoutUnit((in.X - mouse.OldX) / gView.ScaleX);
    gLayout.CommentY[c] += ToLayoutUnit((in.Y - mouse.OldY) / gView.ScaleY);
    const PixelRect box = CommentBox(c);
    DrawRubberFrame(mouse.widget(), box);
    // The pointer is held to the box, so that the comment never lags behind.
    mouse.OldX = std::clamp(in.X, box.Left, std::max(box.Left, box.Right));
    mouse.OldY = std::clamp(in.Y, box.Top, std::max(box.Top, box.Bottom));
}

void FlowsheetEditHandlers::DescUp(FlowsheetMouse& mouse, const MouseInput& at)
{
    FlowsheetWidget& widget = mouse.widget();
    const int c = mouse.HitComment;
    switch (gGuiAction) {
    case ActNew: {
        const bool pressed = std::exchange(commentPressed_, false);
        if (Permitted(MayEditTask()))
            NewComment(widget, pressed ? gRouteLine.X1 : at.X, pressed ? gRouteLine.Y1 : at.Y);
        return;
    }
    case ActMoveDrag:
        RedrawAll(widget);
        gGuiAction = ActMove;
        ShowCommandPrompt();
        if (mouse.MovedItem > 0)
            gAppState.TaskModified = true;
        mouse.MovedItem = 0;
        return;
    case ActDelete:
        if (c < 1 || c > gTask.Comments.Count || !Permitted(MayEditTask()))
            return;
        if (!AskTaskQuestion(TaskText(519) + gTask.Comments.Text[c] + QStringLiteral("' ?"), TaskCaption()))
            return;
        RemoveComment(c);
        gTask.Solved = 0;
        RedrawAll(widget);
        return;
    case ActParameters:
        if (c < 1 || c > gTask.Comments.Count || !Permitted(MayEditTask()) ||
            !RenameModelItem(NameList::D, c))
            return;
        gTask.Comments.Text[c] = gNameDialog.Name;
        gTask.CommentColor = int(gCfg.CColor);
        RedrawAll(widget);
        gAppState.TaskModified = true;
        return;
    default:
        return;
    }
}

}  // namespace voran
