#pragma once
// A statement for a data source, as the value queries build it: the text with
// "?" wherever the statement compares with a value, the values bound to them
// in order, and each value as a literal of the source's dialect. Tags, dates,
// quality values and numbers are always bound, never written into the text.
// Table and column names from the register are written into the text, so each
// passes the name rule of its place (CheckSourceName); a name that fails it,
// or a setting the statement cannot do without, refuses the whole statement:
// it is never run, and the reason goes to the debug log.

#include "core/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace voran {

struct SourceQuery {
    QString text;          // the statement, "?" where a value is bound
    QVariantList values;   // the bound values, in the order of the "?"
    QStringList literals;  // each value as the dialect writes it literally
    QString refusal;       // why the statement must not run; empty when it may
    QString refusedName;   // the register name that was refused, if any

    bool isRefused() const { return !refusal.isEmpty(); }
    bool isEmpty() const { return text.isEmpty() && !isRefused(); }
    // The text with every "?" replaced by its literal: the statement as a
    // log line shows it. Never run.
    QString logText() const;
    // The text and values for the database layer; a refused query becomes a
    // statement that the layer refuses without running it.
    SqlStatement statement() const;
};

// True for a name of letters, digits, "_", "$" and "#" (1 to 128 characters).
bool IsSourceIdentifier(const QString& name);

// Empty when a register name may stand at its place in a statement of a kind
// of source, else the reason. Names written bare pass IsSourceIdentifier; in
// the dialects that read "#" as a date mark or a comment (Access, Excel, DBF,
// MySQL) a bare name holds no "#". A name in brackets in a statement on a
// file (Access, Excel, DBF) may also hold blanks and other characters except
// "[", "]", ".", "!", "`", "'", '"' and control characters, as table, sheet and
// column names of such files do; at a server it passes the bare rule.
QString CheckSourceName(int kind, const QString& name, bool bracketed);

// Builds a SourceQuery piece by piece.
class SourceQueryBuilder {
public:
    SourceQueryBuilder(int kind, const QString& sourceId) : kind_(kind), sourceId_(sourceId) {}

    // Text of the program.
    SourceQueryBuilder& sql(const QString& text);
    // A register name (field names the setting, as "VTAB"), written as it is;
    // the caller writes the brackets the template shows.
    SourceQueryBuilder& name(const QString& value, const char* field, bool bracketed = false);
    // "?" bound to a value, with its literal for the log.
    SourceQueryBuilder& value(const QVariant& v, const QString& literal);
    // A text value: literal between single quotes, a quote inside doubled.
    SourceQueryBuilder& text(const QString& v);
    // A number value: literal as the program writes numbers.
    SourceQueryBuilder& number(double v);
    // The values, literals and text of a built part (a quality condition).
    SourceQueryBuilder& append(const SourceQuery& part);
    // Refuses the statement (the first reason stays).
    SourceQueryBuilder& refuse(const QString& reason);

    SourceQuery build() const;

private:
    int kind_;
    QString sourceId_;
    SourceQuery query_;
};

// A text between single quotes with every quote doubled (for logs).
QString QuotedLiteral(const QString& text);

}  // namespace voran
