#pragma once
// References inside equation and definition texts, for the task record's
// editing services: a walk over every token, and the rewriting after a
// removal (token_references.h).

#include "core/task/task.h"
#include "equations/language/token_references.h"

#include <QString>

#include <functional>

namespace voran {

// Rebuilds every token of the text through `rewrite`(kind, content), which
// returns the new content; kind is the token's head as ParseKind reads it
// (Kind::None for a function or table token). Tokens inside [IEE(..)] and
// [AVG(..)] are reached too, [AVGT(..)] is left alone, and the rest of the
// text, the heads too, is copied unchanged.
QString RewriteReferences(const QString& text, const std::function<QString(Kind kind, const QString& part)>& rewrite);

}  // namespace voran
