#include "equations/language/equation_tokens.h"

#include "core/task/task.h"
#include "core/util/util.h"

#include <cmath>

namespace voran {

namespace {

const QString kAvgtOpening = QStringLiteral("[AVGT(");
const QString kAggregateClosing = QStringLiteral(")]");

}  // namespace

QString ContentOf(const QString& token)
{
    const qsizetype lt = token.indexOf(QLatin1Char('<'));
    const qsizetype gt = lt < 0 ? -1 : token.indexOf(QLatin1Char('>'), lt);
    return gt < 0 ? token.trimmed() : token.mid(lt + 1, gt - lt - 1);
}

bool FindNextToken(const QString& text, qsizetype from, EquationToken& token)
{
    qsizetype pos = std::max<qsizetype>(from, 0);
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            return false;
        const qsizetype lt = text.indexOf(QLatin1Char('<'), open);
        const qsizetype avgt = text.indexOf(kAvgtOpening, open, Qt::CaseInsensitive);
        if (avgt >= 0 && (lt < 0 || avgt < lt)) {
            const qsizetype close = text.indexOf(kAggregateClosing, avgt);
            if (close < 0)
                return false;
            pos = close + kAggregateClosing.size();
            continue;
        }
        if (lt < 0)
            return false;
        const qsizetype start = text.lastIndexOf(QLatin1Char('['), lt);
        const QString kind = text.mid(start + 1, lt - start - 1);
        if (kind.trimmed().isEmpty())
            return false;
        const qsizetype gt = text.indexOf(QLatin1Char('>'), lt);
        if (gt < 0)
            return false;
        token.begin = start;
        token.kind = kind;
        token.itemKind = ParseKind(kind);
        token.content = text.mid(lt + 1, gt - lt - 1);
        token.end = gt + 1;
        if (token.end < text.size() && text.at(token.end) == QLatin1Char(']'))
            ++token.end;
        return true;
    }
    return false;
}

QList<EquationToken> FindTokens(const QString& text)
{
    QList<EquationToken> tokens;
    EquationToken token;
    qsizetype pos = 0;
    while (FindNextToken(text, pos, token)) {
        tokens.append(token);
        pos = token.end;
    }
    return tokens;
}

QString RewriteTokenContents(const QString& text, const std::function<QString(const EquationToken&)>& newContent)
{
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    EquationToken token;
    while (FindNextToken(text, last, token)) {
        out += QStringView(text).mid(last, token.begin - last);
        out += TokenText(token.kind, newContent(token));
        last = token.end;
    }
    out += QStringView(text).mid(last);
    return out;
}

QStringList TokenParts(const QString& content)
{
    return content.split(QLatin1Char(':'));
}

namespace {

// "[" kind "<" content ">]" in one piece of storage.
template <typename Text>
QString tokenText(const Text& kind, const Text& content)
{
    QString text;
    text.reserve(kind.size() + content.size() + 4);
    text += QLatin1Char('[');
    text += kind;
    text += QLatin1Char('<');
    text += content;
    text += QLatin1String(">]");
    return text;
}

}  // namespace

QString TokenText(const QString& kind, const QString& content) { return tokenText(kind, content); }

QString TokenText(QLatin1String kind, QLatin1String content) { return tokenText(kind, content); }

TableMarker TokenTableMarker(const QString& kind, QString* tableId)
{
    const QString k = kind.trimmed();
    TableMarker marker = TableMarker::None;
    if (!k.isEmpty()) {
        switch (k.at(0).unicode()) {
        case '@': marker = TableMarker::Tank; break;
        case '&': marker = TableMarker::Density; break;
        case '~': marker = TableMarker::Viscosity; break;
        case '#': marker = TableMarker::Aux; break;
        default: break;
        }
    }
    if (tableId)
        *tableId = marker == TableMarker::None ? QString() : k.mid(1).trimmed();
    return marker;
}

QString TableMarkerTableName(TableMarker marker)
{
    switch (marker) {
    case TableMarker::Tank: return QStringLiteral("TANK");
    case TableMarker::Density: return QStringLiteral("DENS");
    case TableMarker::Viscosity: return QStringLiteral("VISC");
    case TableMarker::Aux: return QStringLiteral("AUX");
    case TableMarker::None: break;
    }
    return QString();
}

bool ParseMethodPart(const QString& part, int& position)
{
    position = 0;
    const QString p = part.trimmed();
    if (p.size() < 2 || !p.endsWith(QLatin1Char('-')))
        return false;
    bool ok = false;
    const int k = p.left(p.size() - 1).toInt(&ok);
    if (!ok || k < 1)
        return false;
    position = k;
    return true;
}

QString MethodPart(int position)
{
    return QString::number(position) + QLatin1Char('-');
}

bool ParsePartNumber(const QString& part, int& number)
{
    number = 0;
    QString p = part.trimmed();
    if (p.size() > 1 && p.endsWith(QLatin1Char('-')))
        p.chop(1);
    if (p.isEmpty())
        return false;
    bool ok = false;
    const int n = p.toInt(&ok);
    if (ok) {
        number = n;
        return true;
    }
    double value = 0;
    if (!TryParseNumber(p, value) || !std::isfinite(value) || std::fabs(value) > 2.0e9)
        return false;
    number = static_cast<int>(std::lround(value));
    return true;
}

int PartNumberAt(const QStringList& parts, int i)
{
    int n = 0;
    ParsePartNumber(parts.value(i), n);
    return std::abs(n);
}

QString BuildSimpleToken(Kind kind, const QString& indexText)
{
    const Kind written = kind == Kind::MF || kind == Kind::HF ? Kind::S : kind;
    return TokenText(KindCode(written), indexText.trimmed());
}

QString BuildComponentToken(Kind kind, const QString& streamToken, const QString& componentToken)
{
    if (streamToken.trimmed().isEmpty() || componentToken.trimmed().isEmpty())
        return QString();
    const QString content = ContentOf(streamToken) + QLatin1Char(':') + ContentOf(componentToken);
    if (kind == Kind::None)
        return QLatin1Char('<') + content + QLatin1Char('>');
    return TokenText(KindCode(kind), content);
}

bool IsValidTokenName(const QString& name)
{
    for (const char* c = kTokenNameForbiddenChars; *c; ++c)
        if (name.contains(QLatin1Char(*c)))
            return false;
    return true;
}

}  // namespace voran
