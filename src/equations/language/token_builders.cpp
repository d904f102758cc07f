#include "equations/language/token_builders.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/language/equation_forms.h"
#include "equations/language/equation_tokens.h"

namespace voran {

QString GetVariableTokenText(int index, int component, const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    const QString written = (ParseKind(k) == Kind::MF || ParseKind(k) == Kind::HF) ? QStringLiteral("S") : k;
    // A component token names the stream, whatever kind it was asked under.
    if (component > 0)
        return BuildComponentToken(QStringLiteral("C"), TokenText(QStringLiteral("S"), GetVariableName(Kind::S, index)),
                                   TokenText(QStringLiteral("MWC"), GetVariableName(Kind::MWC, component)));
    return TokenText(written, GetVariableName(ParseKind(written), index));
}

QString BuildVariableToken(const QString& kind, int index, int component)
{
    QString content = QString::number(index);
    if (component != 0)
        content += QLatin1Char(':') + QString::number(component);
    return GetText(184) + QLatin1Char(' ') + ConvertExpression(TokenText(kind, content), false);
}

QString ConvertStreamToken(const QString& token, bool byName)
{
    EquationToken t;
    if (!FindNextToken(token, 0, t) || t.kind.trimmed().toUpper() != QLatin1String("S"))
        return token;
    int stream = 0;
    if (byName)
        stream = FindVariableIndex(Kind::S, t.content.trimmed());
    else
        ParsePartNumber(t.content, stream);
    const QString code = stream > 0 ? GetStreamQuantityCode(stream) : QString();
    if (code.isEmpty())
        return token;
    return token.left(t.begin) + TokenText(code, t.content) + token.mid(t.end);
}

}  // namespace voran
