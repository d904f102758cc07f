#include "equations/removal/exchanger_deletion.h"

#include "core/config/config.h"
#include "core/task/task.h"
#include "equations/language/task_text_references.h"
#include "equations/removal/stream_deletion.h"

#include <QString>

namespace voran {

namespace {

void ShiftExchangerArrays(int e, int count)
{
    ExchangerList& x = gTask.Exchangers;
    ShiftDown(x.Id, e, count);
    ShiftDown(x.Description, e, count);
    ShiftDown(x.Balancing, e, count);
    ShiftDown(x.Area, e, count);
    ShiftDown(x.TubePasses, e, count);
    ShiftDown(x.Htc, e, count);
    ShiftDown(x.HotHeatFlow, e, count);
    ShiftDown(x.ColdHeatFlow, e, count);
    ShiftDown(x.HeatDuty, e, count);
    ShiftDown(x.Lmtd, e, count);
    ShiftDown(x.HtcTag, e, count);
    ShiftDown(x.HeatDutyTag, e, count);
    ShiftDown(x.HotStream, e, count);
    ShiftDown(x.ColdStream, e, count);
    for (Table2D<int>* side : {&x.HotIn, &x.HotOut, &x.ColdIn, &x.ColdOut})
        ShiftRows(*side, e, count);
    FlowsheetLayout& l = gLayout;
    for (QList<int>* a : {&l.ExchangerX, &l.ExchangerY, &l.ExchangerRadius})
        ShiftDown(*a, e, count);
}

}  // namespace

void DeleteExchanger(int exchanger)
{
    TaskModel& t = gTask;
    const int count = t.Exchangers.Count;
    if (exchanger < 1 || exchanger > count || exchanger > UpperBound(t.Exchangers.Id))
        return;
    RecordRemovedVariable(Kind::Q, exchanger, 0);
    RecordRemovedVariable(Kind::HTC, exchanger, 0);

    ShiftExchangerArrays(exchanger, count);
    // The heat duty and the coefficient are the exchanger's variables: their
    // tokens and group rows name the exchanger by number.
    LowerReferencesAfterDelete(t, RefList::Exchanger, exchanger);
    RewriteTaskTextsAfterDelete(t, PartTarget{RefList::Exchanger}, exchanger);
    for (int g = 1; g <= t.Groups.Count; ++g) {
        UpdateGroupAfterDelete(g, Kind::Q, QString(), QString(), exchanger);
        UpdateGroupAfterDelete(g, Kind::HTC, QString(), QString(), exchanger);
    }

    t.Exchangers.Count = count - 1;
    ResizeModelArrays();
    gAppState.TaskModified = true;
}

void RemoveComment(int comment)
{
    CommentList& c = gTask.Comments;
    const int count = c.Count;
    if (comment < 1 || comment > count || comment > UpperBound(c.Text))
        return;
    ShiftDown(c.Text, comment, count);
    ShiftDown(gLayout.CommentX, comment, count);
    ShiftDown(gLayout.CommentY, comment, count);
    c.Count = count - 1;
    ResizeModelArrays();
    gAppState.TaskModified = true;
}

}  // namespace voran
