#pragma once
// Captions and listing texts of the kinds of task variables, in the user's
// language.

#include "core/task/kind_codes.h"
#include "core/task/table.h"

#include <QString>

namespace voran {

// The caption of a kind's list (S, T, P, X, EPS, V, RE, HTC, Q, IMB, QMIN);
// alternative gives the second caption of S and QMIN. A negative language is
// the user's. "" for other kinds.
QString GetKindCaption(Kind kind, bool alternative = false, int language = -1);
// The caption of the variable list editor of a kind (S, T, P, X, EPS, V); the
// kind's alternative caption in kindCaption. "" for other kinds.
QString GetListEditorCaption(Kind kind, QString& kindCaption);
// What a kind is called; its code for kinds without a text.
QString GetVariableKindText(Kind kind);
// The name of a variable in messages: the language text of its kind and the
// name in quotes ("Stream 'FEED'"); "" for kinds without one.
QString DescribeVariable(Kind kind, int first);
// For C the component's description and its stream, for RE the reaction's
// description and its node, in brackets; otherwise the item's description.
QString GetVariableTextOrBasis(Kind kind, int first, int second);
// "Node N1 :  " and the caption of the node's reactions (GetNodeCaption) or
// imbalances (GetNodeCaption2); "" for node 0.
QString GetNodeCaption(int node);
QString GetNodeCaption2(int node);
// Names and descriptions of the items of a kind, one row per item (rows
// 0..n-1, columns 0..1); a single empty row when the kind has no items.
Table2D<QString> ListVariablesOfKind(Kind kind);
// One line of the exchanger results: Id, hot and cold heat flows, and for a
// balanced exchanger its duty, logarithmic temperature difference and
// heat-transfer coefficient, in the task's units; the Id padded to idWidth
// (ExchangerIdWidth(), which a table of such lines takes once).
QString GetExchangerResultText(int exchanger, int idWidth);
// The longest exchanger Id, at least 10.
int ExchangerIdWidth();

}  // namespace voran
