#pragma once
// Which fields of the task record hold the number of an item of which list.
// One table drives the renumbering after a deletion, the where-used search and
// the rewriting of references in equation texts, so that they never disagree.

#include "core/task/kind_codes.h"

#include <QList>
#include <QString>

#include <functional>

namespace voran {

struct TaskModel;

// The lists whose items are referred to by number.
enum class RefList {
    None, Stream, Node, Component, Temperature, Pressure, Wetness, Roughness, Auxiliary,
    Exchanger, Reaction, Reactor, HeatFunction, Equation,
};

// The list that the references of a kind code point into (S, MF, HF, M, MW
// and the first index of C: Stream; T, SP, "&", "~": Temperature; ...).
RefList RefListOfKind(Kind kind);

// One field (or column of a table) that holds item numbers of a list.
struct ReferenceField {
    RefList list;
    const char* name;  // where it lives, for messages and where-used lists
    // Calls `visit` with every cell of the field in the task (items 1..Count;
    // table rows 1..Count); visit may change the number.
    std::function<void(TaskModel&, const std::function<void(int&)>&)> forEach;
};

// Every numeric reference field of the task record. Master is not listed: a
// stream's own number there means "own composition".
const QList<ReferenceField>& ReferenceFields();

// After item `deleted` of the list was removed: numbers above it are lowered
// by 1, numbers equal to it become 0 (none).
void LowerReferencesAfterDelete(TaskModel& task, RefList list, int deleted);

// After items `a` and `b` of the list traded places: numbers a and b trade
// places in every field, so that each still names the same item.
void SwapReferences(TaskModel& task, RefList list, int a, int b);

// Names of the fields that refer to item `index` of the list.
QStringList FindReferenceFields(TaskModel& task, RefList list, int index);

}  // namespace voran
