#include "sources/register_statements.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/platform/platform.h"
#include "sources/register_columns.h"
#include "sources/source_tables.h"

#include <QRegularExpression>

namespace voran {

namespace {

using namespace register_columns;

// The key comes from the configuration; a process that has not read it yet
// (a batch mode, a test) reads it on first use instead of ciphering without one.
void ensureCipherKey()
{
    if (!IsCipherKeySet())
        LoadSecuritySettings(ProgramConfigPath());
}

QString placeholders(int n)
{
    QStringList marks;
    for (int k = 0; k < n; ++k)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// A caller's column list: plain names separated by ","; anything else is refused.
bool isColumnList(const QString& columns)
{
    static const QRegularExpression item(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    for (const QString& name : columns.split(QLatin1Char(',')))
        if (!item.match(name).hasMatch())
            return false;
    return true;
}

SqlStatement refused(const QString& columns)
{
    SqlStatement s;
    s.refusedName = columns;
    return s;
}

// Texts are stored as written, an empty one as an empty text (not Null).
QVariant storedText(const QString& text)
{
    return QVariant(text.isNull() ? QString(QLatin1String("")) : text);
}

// An update's assignments with the row it changes: the one stored under
// oldId, or under the entry's own ID when oldId is blank.
SqlStatement updateOf(const QString& assignments, QVariantList values, const QString& oldId, const QString& own)
{
    values << (oldId.trimmed().isEmpty() ? own : oldId);
    return SqlStatement(assignments + QStringLiteral(" WHERE ID=? "), values);
}

SqlStatement insertOf(const QString& table, const QString& columns, const QVariantList& values)
{
    return SqlStatement(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns +
                            QStringLiteral(") VALUES(") + placeholders(int(values.size())) + QStringLiteral(" )"),
                        values);
}

// The 27 values of a source entry in column order, the password enciphered.
QVariantList sourceValues(const SourceTableEntry& e)
{
    QVariantList values;
    for (const SourceText& c : kSourceTexts)
        values << storedText(c.field == &SourceTableEntry::PSW ? EncipherSourcePassword(e.PSW) : e.*c.field);
    for (const SourceNumber& c : kSourceNumbers)
        values << e.*c.field;
    return values;
}

QVariantList targetValues(const ExportTargetRow& e)
{
    QVariantList values;
    for (const TargetColumn& c : kTargetColumns)
        values << (c.number ? QVariant(e.*c.number) : storedText(e.*c.text));
    return values;
}

}  // namespace

QString SqlSourceColumns()
{
    QStringList names;
    for (const SourceText& c : kSourceTexts)
        names << QLatin1String(c.name);
    for (const SourceNumber& c : kSourceNumbers)
        names << QLatin1String(c.name);
    return names.join(QLatin1Char(','));
}

QString SqlTargetColumns()
{
    QStringList names;
    for (const TargetColumn& c : kTargetColumns)
        names << QLatin1String(c.name);
    return names.join(QLatin1Char(',')) + QLatin1Char(' ');
}

SqlStatement SqlSelectSources(int kind, const QString& columns)
{
    if (!columns.trimmed().isEmpty() && !isColumnList(columns))
        return refused(columns);
    SqlStatement s(QStringLiteral("SELECT ") + (columns.trimmed().isEmpty() ? SqlSourceColumns() : columns) +
                   QStringLiteral(" FROM SOURCES "));
    if (kind > 0) {
        s.text += QStringLiteral("WHERE SRC=? ");
        s.values << kind;
    }
    s.text += QStringLiteral("ORDER BY ID ");
    return s;
}

SqlStatement SqlSelectTargets(const QString& columns)
{
    if (columns.trimmed().isEmpty())
        return SqlStatement(QStringLiteral(
            "SELECT A.ID,SRC as TRG,FMT,BASIS,B.VTAB,A.VTAB,B.VCOL,MF,C,HF,M,T,P,X,EPS,A,HTC,Q,RE,QMIN,DELIM,PREF,"
            "MSRD,CALC,ERR,DELIM2,PREF2,CSV  FROM SOURCES B, TARGETS A WHERE B.ID=A.ID ORDER BY A.ID "));
    if (!isColumnList(columns))
        return refused(columns);
    return SqlStatement(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM TARGETS ORDER BY ID "));
}

SqlStatement SqlUpdateSource(int i, const QString& oldId)
{
    const SourceTableEntry& e = gSources[i];
    QStringList sets;
    for (const SourceText& c : kSourceTexts)
        sets << QLatin1String(c.name) + QStringLiteral("=?");
    QString text = QStringLiteral("UPDATE SOURCES SET ") + sets.join(QLatin1Char(','));
    for (const SourceNumber& c : kSourceNumbers)
        text += QLatin1Char(',') + QLatin1String(c.name) + QStringLiteral("=?");
    return updateOf(text, sourceValues(e), oldId, e.ID);
}

SqlStatement SqlInsertSource(int i)
{
    return insertOf(QStringLiteral("SOURCES"), SqlSourceColumns(), sourceValues(gSources[i]));
}

SqlStatement SqlUpdateTarget(int i, const QString& oldId)
{
    const ExportTargetRow& e = gTargets[i];
    QString text = QStringLiteral("UPDATE TARGETS SET ");
    bool first = true;
    for (const TargetColumn& c : kTargetColumns) {
        // The stored form has a blank before its last assignment.
        if (!first)
            text += c.text == &ExportTargetRow::CSV ? QStringLiteral(", ") : QStringLiteral(",");
        text += QLatin1String(c.name) + QStringLiteral("=?");
        first = false;
    }
    return updateOf(text, targetValues(e), oldId, e.ID);
}

SqlStatement SqlInsertTarget(int i)
{
    return insertOf(QStringLiteral("TARGETS"), SqlTargetColumns(), targetValues(gTargets[i]));
}

SqlStatement SqlDeleteSource(const QString& id)
{
    return SqlStatement(QStringLiteral("DELETE FROM SOURCES WHERE ID=? "), {id});
}

SqlStatement SqlDeleteTarget(const QString& id)
{
    return SqlStatement(QStringLiteral("DELETE FROM TARGETS WHERE ID=? "), {id});
}

SqlStatement SqlRenameTarget(const QString& oldId, const QString& newId)
{
    return SqlStatement(QStringLiteral("UPDATE TARGETS SET ID=? WHERE ID=? "), {newId, oldId});
}

QString EncipherSourcePassword(const QString& password)
{
    if (password.isEmpty())
        return QString();
    ensureCipherKey();
    return CryptText(password, QStringLiteral("E"));
}

QString DecipherSourcePassword(const QString& stored)
{
    const QString hex = stored.trimmed().toUpper();
    static const QRegularExpression blocks(QStringLiteral("^([0-9A-F]{16})+$"));
    if (!blocks.match(hex).hasMatch())
        return QString();
    ensureCipherKey();
    const QString password = CryptText(hex, QStringLiteral("D"));
    // Under another key (or from a text that was never enciphered) the
    // padding does not hold; such a text is no password.
    if (password.isEmpty() || CryptText(password, QStringLiteral("E")) != hex)
        return QString();
    return password;
}

}  // namespace voran
