#pragma once
// Which controls of the stream editor are shown and enabled, as one table
// over the sort shown, the count balance, the calling mode and the stream's
// composition state. The form applies it after every change of sort,
// dependency or concentration basis; the tests walk it.

#include <QMap>
#include <QString>

namespace voran {

struct StreamFormInput {
    int sort = 0;              // sort shown (StreamSort)
    int storedSort = 0;        // sort the task stores for the stream
    int mode = 3;              // calling mode: 3 editing, 6 view only, 7 variant view
    bool countBalance = false; // the task balances counts (BalanceBasis 4)
    int streams = 0;
    int components = 0;
    bool dependent = false;    // the stream takes its composition from a master
    bool dryBasis = false;     // the selected concentration basis is a dry one
    bool waterComponent = false;  // the task has a component named Water or Steam
};

struct ControlState {
    bool visible = true;
    bool enabled = true;
    bool operator==(const ControlState&) const = default;
};

// The state of every control the layouts decide, by object name (control
// arrays as "name(index)").
QMap<QString, ControlState> StreamFormStates(const StreamFormInput& in);

}  // namespace voran
