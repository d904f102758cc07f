#pragma once
// Trimming, case-insensitive comparison and wildcard matching as the program's
// texts use them. Trimming removes blanks (space characters) only, never tabs
// or other white space, so that the program's file formats keep such characters.

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace voran {

// Blanks removed at both ends, at the left end or at the right end.
QString TrimBlanks(const QString& text);
QString LTrimBlanks(const QString& text);
QString RTrimBlanks(const QString& text);
// The part of the text between its blanks at both ends, without a copy.
QStringView TrimBlanksView(QStringView text);

// Both texts upper-cased and then compared character by character; nothing is trimmed.
bool EqualsIgnoreCase(const QString& a, const QString& b);

// True when the whole text matches the whole pattern: "*" any run of characters
// (also none), "?" one character, "#" one digit, "[list]" one character of the list
// (ranges such as "a-z" allowed), "[!list]" one character not in it; any other
// character matches itself exactly. An unclosed "[" stands for itself.
bool MatchesWildcard(const QString& text, const QString& pattern);
// The same with text and pattern both upper-cased first.
bool MatchesWildcardNoCase(const QString& text, const QString& pattern);

// True when `held` and `text` are one text in one place: the same characters
// at the same address, so equal without comparing them (a text still held
// cannot give its place to another), or both null. A copy of a text passes,
// an equal text made anew does not.
inline bool IsSameTextInPlace(const QString& held, const QString& text)
{
    if (held.isNull() || text.isNull())
        return held.isNull() && text.isNull();
    return held.constData() == text.constData() && held.size() == text.size();
}

// True when the text equals one of the codes exactly (letter case matters).
bool IsOneOf(const QString& text, std::initializer_list<const char*> codes);

// The 1-based text list of the program: element 0 is the empty text.
inline QStringList EmptyNameList() { return QStringList { QString() }; }

}  // namespace voran
