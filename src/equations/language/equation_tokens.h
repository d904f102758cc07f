#pragma once
// The syntax of equation texts: tokens, aggregates and method parts.
//
// A token refers to task items: "[" kind "<" content ">]". The content is one
// or more parts separated by ":". In the stored form (what EquationList::Code,
// the task file and the evaluator hold) a part is the item's number in its
// task list as decimal digits, 0 meaning no item; in the display form (what
// the editors show) it is the item's name. A method part of the stored form
// is the catalogue position k followed by "-" ("6-"), which stands for the
// method code -k. The kind is a kind code ("T", "C", "F2", ...) or a table
// marker "@", "&", "~" or "#" directly followed by a table ID.
//
// Aggregates: "[IEE(" and "[AVG(" hold tokens separated by ";" up to the
// next ")]"; "[AVGT(" holds five bracketed fields and no tokens, and is
// copied as written by everything that walks tokens.
//
// The stored form is upper case and uses "." as its only decimal separator.
// Comparisons are written ".GT.", ".LT." and so on, never with "<" or ">",
// which delimit token contents.
//
// Scanning rules (shared by the conversion between the forms, the rewriting
// after a deletion, the where-used search and the evaluator):
// - a token starts at the last "[" in front of the first "<" that follows
//   the scan position, so that "[IEE([T<1>]" yields the token T;
// - its content runs from that "<" to the next ">"; the "]" after the ">" is
//   part of the token when it is there;
// - a "[" that no "<" follows, or a token with an empty kind, ends the scan:
//   the rest of the text is no token.
// An empty content is a token with an empty content (no item), never the end
// of the scan, so that nothing behind it is left unconverted.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// One token of a text. Positions index the text, from 0.
struct EquationToken {
    qsizetype begin = -1;  // the "["
    qsizetype end = -1;    // one past the token
    QString kind;          // the text between "[" and "<", as written
    QString content;       // the text between "<" and ">", as written
    Kind itemKind = Kind::None;  // kind as ParseKind reads it: Kind::None for a
                                 // function or table token and for a head
                                 // written in lower case or with blanks
};

// The next token at or behind `from`; AVGT aggregates are passed over whole.
// False when no token follows.
bool FindNextToken(const QString& text, qsizetype from, EquationToken& token);

// Every token of the text, from left to right.
QList<EquationToken> FindTokens(const QString& text);

// The text with the content of every token replaced by newContent(token);
// everything else, also AVGT aggregates, is copied as it stands. A token is
// written back as "[" kind "<" content ">]".
QString RewriteTokenContents(const QString& text, const std::function<QString(const EquationToken&)>& newContent);

// The parts of a content, split at every ":" (one part for a content
// without ":"; an empty content is one empty part).
QStringList TokenParts(const QString& content);
inline QString JoinTokenParts(const QStringList& parts) { return parts.join(QLatin1Char(':')); }

// The text between the first "<" and the next ">" of a reference, or the
// trimmed text when it has none.
QString ContentOf(const QString& token);

// "[" kind "<" content ">]".
QString TokenText(const QString& kind, const QString& content);
QString TokenText(QLatin1String kind, QLatin1String content);

// The auxiliary-table kinds that a token marker or a function name stands for.
enum class TableMarker { None, Tank, Density, Viscosity, Aux };
// The marker of a kind ("@" TANK, "&" DENS, "~" VISC, "#" AUX) and, through
// tableId, the table ID that follows it.
TableMarker TokenTableMarker(const QString& kind, QString* tableId = nullptr);
// The header table of a marker: "TANK", "DENS", "VISC", "AUX"; empty for None.
QString TableMarkerTableName(TableMarker marker);

// A stored method part: "k-" gives true and position k (k >= 1).
bool ParseMethodPart(const QString& part, int& position);
// "k-" for position k.
QString MethodPart(int position);

// The number a stored part holds: its trimmed text read as a whole number
// (a trailing "-" of a method part and a leading "-" are allowed and give
// the position or the negative number). False for an empty or non-numeric
// part; number is then 0.
bool ParsePartNumber(const QString& part, int& number);
// The number of part i of a token's parts without its sign; 0 when there is
// no such part or it is no number.
int PartNumberAt(const QStringList& parts, int i);

// "[" kind "<" trimmed index ">]" with MF and HF written as S.
QString BuildSimpleToken(Kind kind, const QString& indexText);
// "[" kind "<" a ":" b ">]" with a, b the contents of the two given tokens;
// Kind::None gives "<" a ":" b ">" without brackets; an empty stream or
// component token gives an empty text.
QString BuildComponentToken(Kind kind, const QString& streamToken, const QString& componentToken);

// Names used inside tokens must not hold any of these characters.
inline constexpr char kTokenNameForbiddenChars[] = "<>:[](){},";
bool IsValidTokenName(const QString& name);

}  // namespace voran
