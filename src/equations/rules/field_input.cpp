#include "equations/rules/field_input.h"

#include "core/messages/messages.h"
#include "core/util/util.h"

namespace voran {

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
bool OneOf(int c, const char* set)
{
    for (const char* p = set; *p; ++p)
        if (c == *p)
            return true;
    return false;
}

KeyFilterResult Accept(int c) { return {c, 0}; }
KeyFilterResult Refuse() { return {0, 1}; }

bool IsKind(const QString& k, const char* a, const char* b = nullptr)
{
    return k == QLatin1String(a) || (b && k == QLatin1String(b));
}

// 1-based position of the first occurrence, 0 when none.
int Position(const QString& text, QChar c)
{
    return int(text.indexOf(c)) + 1;
}

void Refuse(int& keyCode)
{
    keyCode = 0;
    Beep();
}

}  // namespace

bool IsAlphanumericKey(int c)
{
    return IsDigit(c) || IsLetter(c);
}

KeyFilterResult FilterKeyForField(const QString& fieldKind, int c)
{
    if (c == 8 || c == 13 || c == 27)
        return Accept(c);
    const QString k = fieldKind.trimmed().toUpper();
    if (IsKind(k, "TP", "TYPE"))
        return OneOf(Upper(c), "FMN") ? Accept(Upper(c)) : Refuse();
    if (IsKind(k, "TPZ", "ZTYPE"))
        return OneOf(Upper(c), "FMNZ") ? Accept(Upper(c)) : Refuse();
    if (IsKind(k, "I", "INTEGER"))
        return IsDigit(c) ? Accept(c) : Refuse();
    if (IsKind(k, "V", "VALUE")) {
        if (c == ',')
            return Accept('.');
        return IsDigit(c) || OneOf(c, "+-.") ? Accept(c) : Refuse();
    }
    if (IsKind(k, "E", "ERROR")) {
        if (c == ',')
            return Accept('.');
        return IsDigit(c) || OneOf(c, "%+.") ? Accept(c) : Refuse();
    }
    if (IsKind(k, "CN", "CNAME"))
        return IsAlphanumericKey(c) || OneOf(c, "()-_") ? Accept(Upper(c)) : Refuse();
    if (IsKind(k, "N", "NAME"))
        return IsAlphanumericKey(c) || OneOf(c, "$%-.\\_") ? Accept(Upper(c)) : Refuse();
    if (IsKind(k, "T", "DESC"))
        return Accept(c == '"' ? '\'' : c);
    if (IsKind(k, "T2", "DESC2"))
        return c == '\'' ? Refuse() : Accept(c);
    if (IsKind(k, "G", "GROUP"))
        return OneOf(c, "<>") ? Refuse() : Accept(c);
    if (IsKind(k, "D", "DATE"))
        return IsDigit(c) || c == '.' ? Accept(c) : Refuse();
    if (k == QLatin1String("SF")) {
        if (c == 'e')
            return Accept('E');
        return IsDigit(c) || OneOf(c, "+-.E") ? Accept(c) : Refuse();
    }
    return Accept(c);
}

void CheckNumberText(const QString& raw, int& keyCode, int& count)
{
    const QString text = raw.trimmed();
    count = 0;
    double value = 0;
    if (TryParseNumber(text, value)) {
        const int e = Position(text.toUpper(), QLatin1Char('E'));
        const int plus = Position(text, QLatin1Char('+'));
        const int minus = Position(text, QLatin1Char('-'));
        bool misplaced = false;
        if (e > 0) {
            const int sign = plus > 0 ? plus : minus;
            misplaced = sign >= 2 && sign < e;
        } else {
            misplaced = plus >= 2 || minus >= 2;
        }
        if (misplaced) {
            count = 2;
            Refuse(keyCode);
        }
        return;
    }
    for (QChar c : {QLatin1Char('.'), QLatin1Char('+'), QLatin1Char('-')}) {
        const int n = int(text.count(c));
        if (n > 1) {
            count = n;
            Refuse(keyCode);
            return;
        }
    }
    if (Position(text, QLatin1Char('+')) >= 2 || Position(text, QLatin1Char('-')) >= 2) {
        count = 2;
        Refuse(keyCode);
    }
}

void CheckToleranceText(const QString& raw, int& keyCode, int& count)
{
    const QString text = raw.trimmed();
    count = 0;
    const int percent = int(text.count(QLatin1Char('%')));
    if (percent == 0) {
        CheckNumberText(text, keyCode, count);
        return;
    }
    if (percent == 1 && text.size() > 1 && text.endsWith(QLatin1Char('%'))) {
        const QString number = text.left(text.size() - 1);
        int key = keyCode;
        int n = 0;
        CheckNumberText(number, key, n);
        double value = 0;
        if (key != 0 && TryParseNumber(number, value) && value > 0)
            return;
        count = n;
        keyCode = 0;
        if (key != 0)
            Beep();
        return;
    }
    Refuse(keyCode);
}

void CheckNumberFieldText(const QString& fieldKind, QString& text, int& keyCode)
{
    if (keyCode == 0)
        return;
    const QString k = fieldKind.trimmed().toUpper();
    int count = 0;
    if (k == QLatin1String("V"))
        CheckNumberText(text, keyCode, count);
    else if (k == QLatin1String("E"))
        CheckToleranceText(text, keyCode, count);
    else {
        Beep();
        return;
    }
    if (count >= 2) {
        text.chop(count - 1);
        keyCode = 0;
        Beep();
    }
}

bool CheckTextBoxNumber(QString& text, const QString& previous, int& keyCode)
{
    int count = 0;
    CheckToleranceText(text, keyCode, count);
    if (keyCode != 0)
        return true;
    text = previous;
    return false;
}

}  // namespace voran
