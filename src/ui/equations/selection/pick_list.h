#pragma once
// What the item picker does, without its window: the list of a request
// built, extended, sorted and sized by the kind table; the row preselected;
// the answer of a taken row; the entries of the copy menu; the captions.

#include "core/task/task.h"
#include "ui/equations/selection/pick_kinds.h"
#include "ui/equations/selection/selection_request.h"

#include <QList>
#include <QString>

namespace voran {

struct PickList {
    StringTable table;              // the rows as shown
    PickCode code = PickCode::None; // the request's code, read once
    const PickKind* kind = nullptr; // nullptr for a code the table does not name
    bool empty = true;              // nothing to show: the picker reports the empty list
    QList<int> widths;              // column widths in twips; 0 hides a column
};

// Builds the list of the request: the kind's builder, its extra row, and,
// unless the list is empty, the blanked first ID of "LV", the sort and the
// blank last row of the "~" variable kinds.
PickList BuildPickList(const SelectionRequest& request);

// Column widths (twips) of a list of the kind with that many columns.
QList<int> PickColumnWidths(PickCode kind, int columns);

// The row to select when the picker opens: the first whose ID equals Id
// ignoring case, else row ItemIndex (1-based) when it exists; -1 for none.
int PreselectedRow(const StringTable& table, const QString& id, int itemIndex);

// Takes row `row` of the list into the request (Id, Text, and what the kind
// returns besides) and keeps a chosen component or reactor node in
// gLastPickedId.
void TakePickedRow(SelectionRequest& request, const PickList& list, int row);

// The entries of the copy menu over a row. The value to copy travels with
// each entry; the captions only show it.
struct CopyMenu {
    bool available = false;     // false: the row has no ID and no menu opens
    QString firstCaption;       // the ID, or in reference mode the report cell
    QString firstValue;
    bool showDescription = false;
    QString descriptionCaption;
    QString descriptionValue;
};
// In reference mode (Option non-zero) the first entry offers the item's
// report cell "#U:[...]"; for "MF+" and "NR" it joins the item with
// gLastPickedId, which is then emptied.
CopyMenu BuildCopyMenu(const SelectionRequest& request, const StringTable& table, int row);

// Captions: the name of what is chosen, the window caption and the title of
// the empty-list message.
QString PickedItemName(const SelectionRequest& request);
QString PickerCaption(const SelectionRequest& request);
QString EmptyListTitle(const SelectionRequest& request);
// The empty-list message: the name, ": " and text 1174.
QString EmptyListMessage(const SelectionRequest& request);

}  // namespace voran
