#pragma once
// A statement for the database layer: its text with "?" placeholders and the
// values bound to them in order. No value is ever written into the text, so
// texts with apostrophes or SQL words are stored and found as they are, and a
// statement text may be logged without revealing a value. Table and column
// names that come from definitions or files are checked against a plain
// identifier pattern and quoted; a name that fails the check makes the whole
// statement refused (it never runs and fails with "not a valid name").

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace voran {

struct SqlStatement {
    QString text;
    QVariantList values;
    // Set when the statement was refused while it was built; the layer then
    // fails it without running anything.
    QString refusedName;

    SqlStatement() = default;
    SqlStatement(const QString& sql) : text(sql) {}
    SqlStatement(const char* sql) : text(QString::fromUtf8(sql)) {}
    SqlStatement(const QString& sql, QVariantList bound) : text(sql), values(std::move(bound)) {}

    bool isEmpty() const { return text.trimmed().isEmpty() && refusedName.isEmpty(); }
    bool isRefused() const { return !refusedName.isEmpty(); }
};

// A letter or "_" followed by letters, digits and "_" (at most 64 characters).
bool IsPlainIdentifier(const QString& name);

// Builds statement texts with checked names and bound values.
class SqlBuilder {
public:
    SqlBuilder& sql(const QString& text);          // literal text of the program
    SqlBuilder& name(const QString& identifier);   // a checked, quoted table or column name
    SqlBuilder& names(const QString& commaList);   // "A,B,C" or "*"
    SqlBuilder& value(const QVariant& v);          // "?" bound to v
    // A column or order list of a caller: items "[alias.]name [AS alias]",
    // "number AS alias" or "[alias.]name ASC|DESC"; anything else refuses the statement.
    SqlBuilder& columns(const QString& list);
    SqlStatement build() const { return statement_; }
    operator SqlStatement() const { return statement_; }

private:
    SqlStatement statement_;
};

// The checked and quoted form of a name ("\"ID\""); empty when it fails.
QString QuotedIdentifier(const QString& name);

// A null value of the database (a text that is empty becomes Null, for example).
inline QVariant NullValue() { return QVariant(); }
// Text value, Null when empty after trimming.
QVariant TextOrNull(const QString& text);
// Text value that stays a text when empty (a null text is bound as Null).
QVariant TextOrEmpty(const QString& text);
// Number value read from a text ("." or ","), Null when the text is empty or no number.
QVariant NumberOrNull(const QString& text);

}  // namespace voran
