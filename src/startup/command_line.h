#pragma once
// The command line of the batch modes. The shell hands the program its
// arguments one by one; the canonical form is one token per argument,
// "/KEY=value" or the switch "/KEY" ("-" may stand for the leading "/"). Keys
// and mode words are matched without regard to case; a value is kept exactly
// as given (never split at "/", never upper-cased), only trimmed and without
// double quotes. Three short forms are translated into the canonical one: the
// VM form (VORAN_USER:id VORAN_PASS:pw VORAN_LANG:n), the AR form (a first
// argument beginning with "A") and the AC form (a task path, dates, a step in
// minutes, -NOE and -NOH).

#include <QString>
#include <QStringList>

namespace voran {

// True for an argument of the canonical form: "/" or "-", a key of letters
// and digits beginning with a letter, and then "=" and a value or nothing.
bool IsKeyedToken(const QString& argument);

// True when a line that begins with this argument is canonical: a keyed
// token other than the short form's switches -NOE and -NOH.
bool StartsCanonicalLine(const QString& argument);

// The canonical tokens of the arguments, each "/KEY=value" or "/KEY"; an empty
// list when nothing is recognised (the program then starts interactively).
// Arguments that begin with a keyed token are taken as canonical unchanged.
QStringList NormalizeCommandLine(const QStringList& arguments);

// True when the first argument is a keyed token and a later one is not: such
// a line is refused as a whole.
bool IsMalformedCommandLine(const QStringList& arguments);

// Keys and values of the canonical tokens, in their order. A key is the text
// between the leading "/" or "-" and the first "="; the value is the trimmed
// rest, double quotes removed (empty for a switch).
void SplitCommandLine(const QStringList& line, QStringList& keys, QStringList& values);

// Look-up of keys in a canonical line; the first occurrence of a key counts.
class CommandKeys {
public:
    explicit CommandKeys(const QStringList& line);
    bool hasKeys() const { return !keys_.isEmpty(); }
    bool has(const QString& key) const { return indexOf(key) >= 0; }
    // The value of the key; empty when it is missing or a switch.
    QString value(const QString& key) const;

private:
    qsizetype indexOf(const QString& key) const;
    QStringList keys_;
    QStringList values_;
};

// The mode word of a canonical line: the value of key A, trimmed and
// upper-cased; empty when there is none.
QString ModeWordOf(const QStringList& line);

// True for keys whose values are secrets (the password key uP and any key
// whose name speaks of a password).
bool IsSecretKey(const QString& key);

// The command line as the program logs it: the arguments joined by blanks
// (an argument holding a blank, or empty, between double quotes), with the
// value of every secret key and of a VORAN_PASS: argument replaced by "****".
QString LoggedCommandLine(const QStringList& arguments);

}  // namespace voran
