#include "equations/language/token_builders.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/language/equation_forms.h"
#include "equations/language/equation_tokens.h"

namespace voran {

QString GetVariableTokenText(int index, int component, Kind kind)
{
    const Kind written = kind == Kind::MF || kind == Kind::HF ? Kind::S : kind;
    // A component token names the stream, whatever kind it was asked under.
    if (component > 0)
        return BuildComponentToken(Kind::C, TokenText(KindCode(Kind::S), GetVariableName(Kind::S, index)),
                                   TokenText(KindCode(Kind::MWC), GetVariableName(Kind::MWC, component)));
    return TokenText(KindCode(written), GetVariableName(written, index));
}

QString BuildVariableToken(Kind kind, int index, int component)
{
    QString content = QString::number(index);
    if (component != 0)
        content += QLatin1Char(':') + QString::number(component);
    return GetText(184) + QLatin1Char(' ') + ConvertExpression(TokenText(KindCode(kind), content), false);
}

QString ConvertStreamToken(const QString& token, bool byName)
{
    return ConvertStreamToken(gTask, token, byName);
}

QString ConvertStreamToken(const TaskModel& task, const QString& token, bool byName)
{
    EquationToken t;
    if (!FindNextToken(token, 0, t) || t.kind.trimmed().toUpper() != QLatin1String("S"))
        return token;
    int stream = 0;
    if (byName)
        stream = FindVariableIndex(task, Kind::S, t.content.trimmed());
    else
        ParsePartNumber(t.content, stream);
    const QString code = stream > 0 ? GetStreamQuantityCode(task, stream) : QString();
    if (code.isEmpty())
        return token;
    return token.left(t.begin) + TokenText(code, t.content) + token.mid(t.end);
}

}  // namespace voran
