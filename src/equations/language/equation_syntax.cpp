#include "equations/language/equation_syntax.h"

#include "core/messages/messages.h"

#include <algorithm>
#include "equations/language/avgt_arguments.h"

namespace voran {

namespace {

constexpr int kTextErroneous = 1274;
constexpr int kTextUnpaired = 238;
constexpr int kTextStructure = 237;
constexpr int kTextDecimalComma = 239;
constexpr int kTextTags = 952;
constexpr int kTextMissingEntry = 996;

const QString kBreak = QStringLiteral("\n");

QString Unpaired(const QString& kept)
{
    QString pair;
    if (kept.count(QLatin1Char('(')) != kept.count(QLatin1Char(')')))
        pair = QStringLiteral(" ( )");
    if (kept.count(QLatin1Char('[')) != kept.count(QLatin1Char(']')))
        pair = QStringLiteral(" [ ]");
    if (kept.count(QLatin1Char('<')) != kept.count(QLatin1Char('>')))
        pair = QStringLiteral(" < >");
    if (kept.count(QLatin1Char('{')) != kept.count(QLatin1Char('}')))
        pair = QStringLiteral(" { }");
    return pair;
}

}  // namespace

QString CheckBracketStructure(const QString& text)
{
    const QString s = text.trimmed().toUpper();
    if (s.isEmpty())
        return QString();
    for (const char* pair : {")(", "()", "][", "[]", "><", "<>", "}{", "{}"})
        if (s.contains(QLatin1String(pair)))
            return GetText(kTextErroneous) + QStringLiteral(": '") + QLatin1String(pair) + QLatin1Char('\'') + kBreak;
    QString kept;
    for (const QChar c : s)
        if (QStringLiteral("([<>]):,{}").contains(c))
            kept += c;
    const QString pair = Unpaired(kept);
    if (!pair.isEmpty())
        return GetText(kTextUnpaired) + pair + kBreak;
    for (const char* pattern : {"<:::::>", "<::::>", "<:::>", "<::>", "<:>", "<>", "[]", "()", "{}", "()", "::"})
        while (kept.contains(QLatin1String(pattern)))
            kept.remove(QLatin1String(pattern));
    if (kept.isEmpty())
        return QString();
    return GetText(kTextStructure) + QStringLiteral(" ([<>])") + kBreak;
}

QString CheckAvgtArguments(const QString& arguments)
{
    if (arguments.count(QLatin1Char('[')) != arguments.count(QLatin1Char(']')))
        return GetText(kTextStructure) + QStringLiteral(" [ ]");
    QString fields[5];
    SplitAvgtArguments(arguments, fields[0], fields[1], fields[2], fields[3], fields[4]);
    for (int i = 0; i < 5; ++i) {
        const QString& f = fields[i];
        if ((i == 0 || i == 2) && f.trimmed().isEmpty())
            return GetText(kTextMissingEntry);
        if (i == 1) {
            const QString tags = f.trimmed();
            if (tags.isEmpty() || tags.contains(QLatin1String(";;")) || tags.startsWith(QLatin1Char(';'))
                || tags.endsWith(QLatin1Char(';')))
                return kBreak + GetText(kTextTags) + QStringLiteral(": ") + kBreak + GetText(kTextMissingEntry);
        }
        const QString message = CheckBracketStructure(i == 1 ? QString(f).replace(QLatin1Char(':'), QLatin1Char('|')) : f);
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

QString CheckEquationSyntax(const QString& text)
{
    const QString s = text.trimmed().toUpper();
    if (s.isEmpty())
        return QString();
    QString outside;
    qsizetype pos = 0;
    int n = 0;
    for (;;) {
        const qsizetype open = s.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        const qsizetype aggregate = s.indexOf(QLatin1String("(["), open);
        const QString between = aggregate < 0 ? QString() : s.mid(open + 1, aggregate - open - 1);
        qsizetype end = -1;
        QString message;
        if (between == QLatin1String("IEE") || between == QLatin1String("AVG")
            || between == QLatin1String("AVGT")) {
            const qsizetype close = s.indexOf(QLatin1String(")]"), aggregate);
            if (close < 0)
                break;
            const QString inner = s.mid(aggregate + 1, close - aggregate - 1);
            if (between == QLatin1String("AVGT"))
                return CheckAvgtArguments(inner);
            message = CheckBracketStructure(inner);
            end = close + 2;
        } else {
            const qsizetype lt = s.indexOf(QLatin1Char('<'), open);
            const qsizetype gt = lt < 0 ? -1 : s.indexOf(QLatin1Char('>'), lt);
            if (gt < 0 || lt == open + 1 || gt == lt + 1)
                break;
            end = std::min(gt + 2, s.size());
            message = CheckBracketStructure(s.mid(open, end - open));
        }
        if (!message.isEmpty())
            return message;
        outside += s.mid(pos, open - pos) + QLatin1Char('(') + QString::number(++n) + QLatin1Char(')');
        pos = end;
    }
    return CheckBracketStructure(outside + s.mid(pos));
}

QString GetDecimalCommaWarning(const QString& text)
{
    return text.contains(QLatin1Char(',')) ? GetText(kTextDecimalComma) : QString();
}

}  // namespace voran
