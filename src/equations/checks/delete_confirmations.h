#pragma once
// Whether an item may be deleted: the where-used searches turned into the
// messages that explain why an item cannot go, and the questions that ask the
// user to confirm a deletion. Messages go through ShowError (a warning box,
// or the run log in automatic and library mode); questions are OK/Cancel
// boxes. Titles are the task caption unless said otherwise.

#include "core/task/task.h"

#include <QString>

namespace voran {

// True when the item has no users. Otherwise message receives language text
// 2277, the users one a line (use, name) and text 422, firstRow the first
// user's line; with `show` the message is shown titled with the item's
// description. The only component of a task is never free and shows nothing.
bool ConfirmNotUsed(Kind kind, int index, QString& message, QString& firstRow, bool show);

// Why an item of a kind cannot be deleted (R, F, T, P, X, EPS, V, C); any
// other kind only beeps. A non-empty extra text is shown in brackets.
void ShowUsedInMessage(Kind kind, const QString& name, const QString& extra);

// True when the stream may be deleted: no stream takes its composition from
// it, no exchanger uses it, and CheckStreamNotReferenced passes (showing).
bool ConfirmStreamDelete(int stream);
// True when no user equation or function, no group and no measurement
// definition of another variable refers to the stream; reason receives the
// first one found, shown with `show`.
bool CheckStreamNotReferenced(int stream, QString& reason, bool show);

// A node without streams whose reactions are free, after the user agreed.
bool ConfirmNodeDelete(int node);
// True when no user equation or group refers to the reactions of the node's
// reaction-node entry.
bool CanDeleteReaction(int node, bool show);
// True when the extent of the reaction at `position` of reaction node
// `reactor` is used by no user equation or group; refusals are shown.
bool CanDeleteReactionExtent(int reactor, int position);
// An exchanger whose duty and coefficient are unused, after the user agreed.
bool ConfirmExchangerDelete(int exchanger);

// Shows where an item is used, as an information box.
void ShowItemUsers(Kind kind, int index);

}  // namespace voran
