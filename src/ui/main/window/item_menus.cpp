/*
 * Maps a menu array name and an item index to the global interaction mode, the pending action, the
 * prompt and the pointer. Each Run function first redirects its mnuRM entry to its own New
 * command, then answers false for foreign items, and answers true for its own items even when a
 * check stops the command. The mode is set after the viewing and rights checks; Choose then finds
 * the action in a table, while Find and List of go to the item picker.
 */
#include "ui/main/window/item_menus.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"
#include "ui/main/window/item_find.h"

#include <initializer_list>
#include <optional>

namespace voran {

namespace {

// One row of a command table. A row with prompt false sets the action but leaves the prompt as it
// is.
struct ItemCommand {
    int index;
    int action;
    std::optional<Qt::CursorShape> pointer;  // none: the pointer stays
    bool prompt = true;
};

// The numbers belong to one menu each: 12 is List of for streams but Find for exchangers.
constexpr int kNewItem = 0;
constexpr int kStreamListOf = 12;
constexpr int kStreamFind = 13;
constexpr int kExchangerListOf = 11;
constexpr int kExchangerFind = 12;

bool Viewing()
{
    return gGuiMode == GuiModeViewOnly || gGuiMode == GuiModeVariant;
}

bool OneOf(int index, std::initializer_list<int> items)
{
    for (int i : items)
        if (i == index)
            return true;
    return false;
}

void Refuse(const QString& text)
{
    ShowError(text, GetFormCaption(false, true));
}

// Sets the command's action, prompt and pointer; false when the menu has no
// such item here.
bool Choose(std::initializer_list<ItemCommand> commands, int index, FlowsheetMouse* mouse)
{
    for (const ItemCommand& c : commands) {
        if (c.index != index)
            continue;
        gGuiAction = c.action;
        if (c.prompt)
            ShowCommandPrompt();
        if (c.pointer && mouse)
            mouse->widget().setCursor(*c.pointer);
        return true;
    }
    // An index without a row leaves action, prompt and pointer untouched.
    return false;
}

// Counts the streams whose Energy entry is not 1. With 3 streams, 2 of them marked 1, the result
// is 1, which is too few for the exchanger commands.
int MaterialStreamCount()
{
    int n = 0;
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        if (ValueAt(gTask.Energy, s) != 1)
            ++n;
    return n;
}

}  // namespace

bool RunStreamMenuItem(const QString& array, int index, FlowsheetMouse* mouse)
{
    // Running the function again with the menu's own name puts this entry through the same checks
    // as New.
    if (array == QLatin1String("mnuRM") && index == 1)
        return RunStreamMenuItem(QStringLiteral("mnuStreams"), kNewItem, mouse);
    if (array != QLatin1String("mnuStreams") || !OneOf(index, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13}))
        return false;
    // View and variant modes stay: the editor then only shows the stream.
    if (Viewing() && !OneOf(index, {6, 10, 12, 13}))
        return true;
    // The menus mirror the user's rights; the command asks them itself.
    if (!OneOf(index, {6, 10, 12, 13}) && !Permitted(MayEditTask()))
        return true;
    if (!Viewing())
        gGuiMode = GuiModeStreams;
    // The flag is written on every command that gets this far, so a route change chosen earlier
    // and then abandoned does not carry over to the next command.
    if (mouse)
        mouse->RouteAgain = index == 3 ? -1 : 0;
    // The result is ignored because 12 and 13 have no row and are handled below. New has no
    // pointer here: it gets the cross only once there is known to be room.
    Choose({{0, ActNew, std::nullopt},
            {1, ActMove, std::nullopt},
            {2, ActReverse, Qt::ArrowCursor},
            {3, ActRouteSelect, Qt::ArrowCursor},
            {4, ActRename, Qt::ArrowCursor},
            {5, ActDelete, Qt::ArrowCursor},
            {6, ActParameters, Qt::ArrowCursor},
            {8, ActImports, Qt::ArrowCursor, false},
            {9, ActExports, Qt::ArrowCursor, false},
            {10, ActTrends, Qt::ArrowCursor}},
           index, mouse);
    if (index == kStreamListOf || index == kStreamFind) {
        if (gTask.Streams.Count <= 0) {
            Refuse(GetText(453));
        } else if (index == kStreamFind) {
            FindAndMark(Kind::S, mouse);
        } else {
            // EditListOf resets this action when the picker is cancelled.
            gGuiAction = ActParameters;
            EditListOf(Kind::S, mouse);
        }
    }
    // The action of New stays set when the task is full: the start of the
    // route then says so again.
    if (index == kNewItem) {
        // With a limit of 100, a task of 99 streams gets the cross pointer and one of 100 gets the
        // message.
        if (gTask.Streams.Count < gLimits.MaxStreams) {
            if (mouse)
                mouse->widget().setCursor(Qt::CrossCursor);
        } else {
            Refuse(TaskText(318) + QStringLiteral(" (%1)").arg(gLimits.MaxStreams));
        }
    }
    return true;
}

bool RunExchangerMenuItem(const QString& array, int index, FlowsheetMouse* mouse)
{
    if (array == QLatin1String("mnuRM") && index == 2)
        return RunExchangerMenuItem(QStringLiteral("mnuExchangers"), kNewItem, mouse);
    if (array != QLatin1String("mnuExchangers") || !OneOf(index, {0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12}))
        return false;
    // These three checks come before the viewing test, so their messages also appear in the
    // view-only and variant modes. The first one that applies ends the command.
    if (index == kNewItem && gTask.Exchangers.Count >= gLimits.MaxExchangers) {
        Refuse(TaskText(324));
        return true;
    }
    if (index != kNewItem && gTask.Exchangers.Count <= 0) {
        Refuse(TaskText(908));
        return true;
    }
    // Fewer than two material streams stops every item of this menu, not just New.
    if (MaterialStreamCount() <= 1) {
        Refuse(TaskText(909));
        return true;
    }
    // The items that change the task end silently while viewing; 4, 6, 9, 11 and 12 remain usable.
    if (Viewing() && OneOf(index, {0, 1, 2, 3, 7, 8}))
        return true;
    if (OneOf(index, {0, 1, 2, 3, 7, 8}) && !Permitted(MayEditTask()))
        return true;
    if (!Viewing())
        gGuiMode = GuiModeExchangers;
    // List of and Find must return here: the table below has no rows for them, and its result is
    // the function's result.
    if (index == kExchangerListOf) {
        gGuiAction = ActParameters;
        EditListOf(Kind::E, mouse);
        return true;
    }
    if (index == kExchangerFind) {
        FindAndMark(Kind::E, mouse);
        return true;
    }
    return Choose({{0, ActNew, Qt::CrossCursor},
                   {1, ActMove, std::nullopt},
                   {2, ActRename, Qt::ArrowCursor},
                   {3, ActDelete, Qt::ArrowCursor},
                   {4, ActParameters, Qt::ArrowCursor},
                   {6, ActBalance, Qt::ArrowCursor},
                   {7, ActImports, Qt::ArrowCursor},
                   {8, ActExports, Qt::ArrowCursor},
                   {9, ActTrends, Qt::ArrowCursor}},
                  index, mouse);
}

bool RunCommentMenuItem(const QString& array, int index, FlowsheetMouse* mouse)
{
    if (array == QLatin1String("mnuRM") && index == 3)
        return RunCommentMenuItem(QStringLiteral("mnuDesc"), kNewItem, mouse);
    if (array != QLatin1String("mnuDesc") || index < 0 || index > 3)
        return false;
    // Every comment command changes the task: a task shown for viewing
    // keeps its comments.
    if (Viewing() || !Permitted(MayEditTask()))
        return true;
    // Viewing modes have already returned, so the mode can be set without asking again.
    gGuiMode = GuiModeComments;
    return Choose({{0, ActNew, Qt::CrossCursor},
                   {1, ActMove, std::nullopt},
                   {2, ActDelete, Qt::ArrowCursor},
                   {3, ActParameters, Qt::ArrowCursor}},
                  index, mouse);
}

}  // namespace voran
