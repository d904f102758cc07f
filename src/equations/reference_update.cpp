#include "equations/reference_update.h"

#include "equations/language/equation_tokens.h"

namespace voran {

QString RewriteReferences(const QString& text, const std::function<QString(Kind kind, const QString& part)>& rewrite)
{
    return RewriteTokenContents(text,
                                [&](const EquationToken& token) { return rewrite(token.itemKind, token.content); });
}

}  // namespace voran
