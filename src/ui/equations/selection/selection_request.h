#pragma once
// The request record of the item picker: the caller states the kind code of
// the list, its current item and, where the kind uses them, a row number and
// the reference mode; the picker answers in the same record when gCancelled
// is false afterwards.

#include <QString>

namespace voran {

struct SelectionRequest {
    QString Kind;       // kind code of the list; for "PSN" and "PSM" the chosen variable's kind on return
    QString Id;         // current item (preselects its row); the chosen ID on return
    QString Text;       // the chosen row's description on return
    int ItemIndex = 0;  // 1-based row to preselect, or the reactor / stream a kind needs;
                        // the row position or hidden number for some kinds on return
    int Option = 0;     // non-zero: the menu offers the item's report-cell reference

    bool operator==(const SelectionRequest&) const = default;
};

extern SelectionRequest gSelection;
// The caller's request while a nested picker runs.
extern SelectionRequest gSelectionSaved;

// The last component ("C") or reactor node ("RN") taken; the reference menu
// of "MF+" and "NR" joins it with the item under the pointer and empties it.
extern QString gLastPickedId;

}  // namespace voran
