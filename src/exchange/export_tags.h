#pragma once
// Export tags as the task stores them: a tag, optionally followed by the unit
// in which the value is exported, in square brackets ("FI101[T/H]").

#include "core/task/task.h"

#include <QDateTime>
#include <QString>

namespace voran {

// Splits a tag with its unit in brackets. Both outputs are empty for an empty
// text and for an empty tag. The unit is the text inside the brackets (all of
// the rest when "]" is missing), or defaultUnit when that is empty, in upper
// case. Without tagWithoutUnit a text without "[", or with nothing after it,
// and a result without a unit give nothing; with it such a text is a tag with
// the default unit.
void SplitTagAndUnit(const QString& text, const QString& defaultUnit, QString& tag, QString& unit, bool tagWithoutUnit);

// The kind code of the first kind of which the task has items, in the order
// S, T, P, X, EPS, V, RE (reaction nodes), Q (exchangers), IMB (nodes); "".
QString GetFirstVariableKind();

// Stores the export tag of a variable by kind code: S, MF, HF, M the stream's;
// C the concentration's of stream index and component secondIndex, only at a
// stream that is its own composition master; T, P, X, EPS, V the variable's;
// NR and RE the extent's of reaction node index at position secondIndex; Q
// the exchanger's heat duty, HTC its heat transfer coefficient; QMIN the
// task's. Any other kind (IMB too) changes nothing.
void StoreExportTag(Kind kind, int index, int secondIndex, const QString& tag);

// The column of the export tag in the editors' grids.
inline constexpr int kExportTagColumn = 5;

// Whether the export tag of a variable (kinds S, MF, HF, M, T, P, X, EPS, V,
// QMIN) is held by no other variable. Tags are compared by their part before
// "[", without regard to case, so "T1" and "T1[C]" collide. "QMIN" on any
// other variable is never unique (without a message). The lists are searched
// in the order S, T, P, X, EPS, V, QMIN from the variable's own kind on; a
// holder of another kind than the one edited (gEdit.GridKind) is named in
// message: its kind's text, " '", its name, "':" and two line breaks.
// column receives kExportTagColumn.
bool IsExportTagUnique(Kind kind, int index, int& column, QString& message);

// The same for the export tag of a concentration (gEdit.GridKind "S": stream
// index, component secondIndex) or of a reaction extent ("RE": the reaction
// node of node index, position secondIndex), searched in every list, then in
// the concentration tags of every stream, then in the extent tags of every
// reaction node that balances by reactions. "IMB" beeps; other kinds and an
// empty tag are unique.
bool IsPairExportTagUnique(int index, int secondIndex, int& column, QString& message);

// Both dates moved by the number of seconds.
void ShiftInterval(qint64 seconds, QDateTime& start, QDateTime& end);

}  // namespace voran
