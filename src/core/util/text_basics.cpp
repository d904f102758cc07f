#include "core/util/text_basics.h"

#include <vector>

namespace voran {

QString LTrimBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString RTrimBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QStringView TrimBlanksView(QStringView text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == QLatin1Char(' '))
        ++first;
    while (end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.sliced(first, end - first);
}

QString TrimBlanks(const QString& text)
{
    const QStringView whole(text);
    const QStringView kept = TrimBlanksView(whole);
    return text.mid(kept.data() - whole.data(), kept.size());
}

bool EqualsIgnoreCase(const QString& a, const QString& b)
{
    return a.toUpper() == b.toUpper();
}

namespace {

// One element of a parsed pattern; each but Star matches exactly one character.
struct Token {
    enum Kind { Literal, Any, Digit, List, Star } kind = Literal;
    QChar ch;
    bool negated = false;
    std::vector<std::pair<QChar, QChar>> ranges;

    bool matches(QChar c) const
    {
        switch (kind) {
        case Literal:
            return c == ch;
        case Any:
            return true;
        case Digit:
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case List: {
            bool in = false;
            for (const auto& r : ranges) {
                if (c >= r.first && c <= r.second) {
                    in = true;
                    break;
                }
            }
            return in != negated;
        }
        case Star:
            break;
        }
        return false;
    }
};

// Parses "[...]" starting at pattern[i] == '['. Returns false when unclosed.
// An empty list "[]" matches no character and is dropped by the caller.
bool parseList(const QString& pattern, qsizetype& i, Token& token, bool& empty)
{
    const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
    if (close < 0)
        return false;
    QString body = pattern.mid(i + 1, close - i - 1);
    i = close + 1;
    token.kind = Token::List;
    if (body.startsWith(QLatin1Char('!'))) {
        token.negated = true;
        body.remove(0, 1);
    }
    empty = body.isEmpty() && !token.negated;
    for (qsizetype k = 0; k < body.size(); ++k) {
        const QChar from = body.at(k);
        if (k + 2 < body.size() && body.at(k + 1) == QLatin1Char('-')) {
            QChar to = body.at(k + 2);
            token.ranges.emplace_back(std::min(from, to), std::max(from, to));
            k += 2;
        } else {
            token.ranges.emplace_back(from, from);
        }
    }
    return true;
}

std::vector<Token> parsePattern(const QString& pattern)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        Token t;
        if (c == QLatin1Char('*')) {
            t.kind = Token::Star;
            ++i;
            if (!tokens.empty() && tokens.back().kind == Token::Star)
                continue;
        } else if (c == QLatin1Char('?')) {
            t.kind = Token::Any;
            ++i;
        } else if (c == QLatin1Char('#')) {
            t.kind = Token::Digit;
            ++i;
        } else if (c == QLatin1Char('[')) {
            bool empty = false;
            qsizetype j = i;
            if (!parseList(pattern, j, t, empty)) {
                t = Token {};
                t.ch = c;
                ++i;
            } else {
                i = j;
                if (empty)
                    continue;
            }
        } else {
            t.ch = c;
            ++i;
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

}  // namespace

bool MatchesWildcard(const QString& text, const QString& pattern)
{
    const std::vector<Token> tokens = parsePattern(pattern);
    // Greedy matching with one back-tracking point at the latest star: every
    // other token takes exactly one character, so this finds a match when one exists.
    size_t p = 0;
    qsizetype t = 0;
    size_t starP = SIZE_MAX;
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::Star) {
            starP = p++;
            starT = t;
        } else if (p < tokens.size() && tokens[p].matches(text.at(t))) {
            ++p;
            ++t;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::Star)
        ++p;
    return p == tokens.size();
}

bool MatchesWildcardNoCase(const QString& text, const QString& pattern)
{
    return MatchesWildcard(text.toUpper(), pattern.toUpper());
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (text == QLatin1String(c))
            return true;
    return false;
}

}  // namespace voran
