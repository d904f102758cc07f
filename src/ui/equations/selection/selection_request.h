#pragma once
// The request record of the item picker: the caller states the code of the
// list, its current item and, where the list uses them, a row number and
// the reference mode; the picker answers in the same record when gCancelled
// is false afterwards.

#include "core/task/task.h"
#include "ui/equations/selection/pick_codes.h"

#include <QString>

namespace voran {

struct SelectionRequest {
    PickCode Code = PickCode::None;  // the list asked for; it stays as asked
    QString Id;         // current item (preselects its row); the chosen ID on return
    QString Text;       // the chosen row's description on return
    int ItemIndex = 0;  // 1-based row to preselect, or the reactor / stream a kind needs;
                        // the row position or hidden number for some kinds on return
    int Option = 0;     // non-zero: the menu offers the item's report-cell reference
    Kind ChosenKind = Kind::None;  // for PSN and PSM: the chosen variable's kind on return
    QString Component;  // the concentration limit dialog: the component shown beside the stream (Id)

    bool operator==(const SelectionRequest&) const = default;
};

extern SelectionRequest gSelection;
// The caller's request while a nested picker runs.
extern SelectionRequest gSelectionSaved;

// The last component ("C") or reactor node ("RN") taken; the reference menu
// of "MF+" and "NR" joins it with the item under the pointer and empties it.
extern QString gLastPickedId;

}  // namespace voran
