#pragma once
// Items of the task in its variants database.

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"

#include <QList>
#include <QString>

namespace voran {

// Keeps every variant in step with items removed from the task, in the order
// of removal, each on the numbering the one before left: the rows of a
// removed item go and the later items of its list come down by one (a stream
// takes its concentrations along, a node addresses the RE rows). All in one
// transaction: false, reported, and the file as it was when any statement
// fails or the file cannot be opened. Kinds without variant rows (Q, HTC, RE,
// QMIN) and entries that name no kind change nothing.
bool DeleteVariantItems(const QList<DeletedVariable>& removed);
// The same for one removed item (kind, index).
bool DeleteVariantItem(Kind kind, int index);

}  // namespace voran
