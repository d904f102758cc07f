#pragma once
// Whether an accessory list of the task (components, reactions, heat
// functions, T, P, X, EPS, V) is still empty, with the offer to fill it at
// once in its editor; the commands and editors that need such a list call it
// before they go on.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The kind of a list as a picker request names it: trimmed, in any letter
// case, one trailing "*" ignored; Kind::None for a text that names no kind.
Kind ParseAccessoryListKind(const QString& pickerCode);

// False when the task has items of the kind (components count only from
// two; heat functions also count while built-in enthalpy methods exist) and
// for any other kind. Otherwise asks (Yes/No, titled with the task caption:
// the kind's text, a line break, text 929) and on Yes opens the kind's
// editor, marking the task modified when the editor was accepted. True when
// the list is still empty afterwards. gEdit is kept and restored.
bool CheckAccessoryList(Kind kind);

// CheckAccessoryList from inside an editor: the editor's gGridChanged is kept
// aside while the list editor that may open clears its own.
bool CheckAccessoryListNested(Kind kind);

}  // namespace voran
