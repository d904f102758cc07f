/*
 * Turns a picked name into a 1-based index into the task's lists and acts on the item behind it.
 * Both commands follow the same path: the picker yields a name, ItemIndexByName looks it up in the
 * list NamesOf gives for the kind, and a positive index goes on to marking or to the item's
 * editor. Index 0 stands for no item.
 */
#include "ui/main/window/item_find.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "ui/editors/editor_controls.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/item_marking.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"

#include <algorithm>

namespace voran {

namespace {

const QList<QString>* NamesOf(Kind kind)
{
    if (kind == Kind::N)
        return &gTask.Nodes.Id;
    if (kind == Kind::S)
        return &gTask.Streams.Name;
    if (kind == Kind::E)
        return &gTask.Exchangers.Id;
    return nullptr;
}

int CountOf(Kind kind)
{
    if (kind == Kind::N)
        return gTask.Nodes.Count;
    if (kind == Kind::S)
        return gTask.Streams.Count;
    if (kind == Kind::E)
        return gTask.Exchangers.Count;
    return 0;
}

}  // namespace

int ItemIndexByName(Kind kind, const QString& name)
{
    const QList<QString>* names = NamesOf(kind);
    if (!names || name.isEmpty())
        return 0;
    const int index = FindInArray(1, name, *names);
    // A hit beyond the items in use does not count: with 5 streams, a match at 7 gives 0. A
    // negative search result becomes 0 too.
    return index <= CountOf(kind) ? std::max(index, 0) : 0;
}

void FindAndMark(Kind kind, FlowsheetMouse* mouse)
{
    QString chosen;
    if (!AskPicker(PickCodeOfKind(kind), QString(), chosen))
        return;
    const int index = ItemIndexByName(kind, chosen);
    if (index > 0 && mouse)
        MarkItem(mouse->widget(), kind, index);
}

void EditListOf(Kind kind, FlowsheetMouse* mouse)
{
    // The list opens on the item edited last.
    QString current;
    QString chosen;
    // A name that matches no item just opens the picker again; only cancelling ends the loop.
    while (AskPicker(PickCodeOfKind(kind), current, chosen)) {
        const int index = ItemIndexByName(kind, chosen);
        if (index > 0 && mouse)
            OpenItemEditor(mouse->widget(), kind, index);
        // A renamed item is still the one to show next time.
        if (index > 0 && index <= CountOf(kind))
            current = NamesOf(kind)->value(index);
        else
            current = chosen;
    }
    // Also clears the ActParameters that the List of commands set before calling this.
    gGuiAction = ActNone;
    ShowCommandPrompt();
    if (mouse)
        mouse->widget().setCursor(Qt::ArrowCursor);
}

}  // namespace voran
