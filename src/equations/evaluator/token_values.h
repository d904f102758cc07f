#pragma once
// The replacement of each token of an equation text (internal to the
// evaluator): a call of the function library written into the text, or an
// operand slot whose value each evaluation fetches from the task.

#include "equations/evaluator/expression_evaluator.h"

namespace voran {

// The replacement of token (kind, content), both upper case: the text of a
// function call, or the marker of a slot appended to `slotList`. Here the
// token's head is read: a slot carries it parsed.
QString ReplaceToken(const QString& kind, const QString& content, QList<ExpressionSlot>& slotList);

// The value of a slot with the current evaluation flags; err receives a
// failure.
SlotValue ComputeSlotValue(const ExpressionSlot& slot, int& err);

// The value of the task item of an Item slot as its token reads it: measured
// or reconciled (by gEvalMeasured), with the basis factors of measured
// streams and concentrations, in internal units when gEvalConvertInputs and
// gEvalKeepInternal are both set.
double GetTokenItemValue(const ExpressionSlot& slot, int& err);

}  // namespace voran
