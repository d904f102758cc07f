/*
 * Builds the read statements for the chemical components; running them is left to the caller.
 * Detail tables join CHEMCOMP by IDX = COUNT, and the sign of TYPE splits the entries: below 0 a
 * mixture, whose members come through MIX, otherwise a compound, whose elements come through ELEM.
 * Names are compared by their folded key, counts given as text pass through countValue, and both
 * are bound as values. Column and order lists from callers go through SqlBuilder::columns, so such
 * a statement may come back refused.
 */
#include "core/db/sql_components.h"

#include "core/db/db_schema.h"
#include "core/util/number_parse.h"

namespace voran {

namespace {

// A COUNT given as text: its number, or Null (matches nothing).
QVariant countValue(const QString& text)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !TryParseNumber(text.trimmed(), v))
        return QVariant();
    // Rounds to the nearest whole number, so "12.6" looks up COUNT 13. The invalid QVariant above
    // stands for Null, and in SQL a comparison with Null is never true.
    return qRound64(v);
}

QString orDefault(const QString& text, const char* fallback)
{
    return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text.trimmed();
}

// The column list and the table are pasted into the text, so only literals from this file may be
// passed; just the count is bound.
SqlStatement oneByCount(const char* columns, const char* table, const QVariant& count)
{
    return SqlStatement(QStringLiteral("SELECT %1 FROM %2 WHERE COUNT=? LIMIT 1").arg(QLatin1String(columns), QLatin1String(table)),
                        {count});
}


}  // namespace

SqlStatement SqlSelectComponentNameById(int count)
{
    return oneByCount("NAME,TYPE", "CHEMCOMP", count);
}

SqlStatement SqlSelectComponentCasById(const QString& count)
{
    return oneByCount("CAS,NAME", "CHEMCOMP", countValue(count));
}

SqlStatement SqlSelectComponentTypeById(const QString& count)
{
    return oneByCount("TYPE,NAME", "CHEMCOMP", countValue(count));
}

// Without an ORDER BY, LIMIT 1 leaves it to the database which row is returned if several share a
// key.
SqlStatement SqlSelectComponentByName(const QString& name)
{
    return SqlStatement(QStringLiteral("SELECT COUNT,TYPE FROM CHEMCOMP WHERE NAME_KEY=? LIMIT 1"), {FoldedKey(name)});
}

SqlStatement SqlSelectComponentUserDef(const QString& count)
{
    return oneByCount("USER_DEF", "CHEMCOMP", countValue(count));
}

SqlStatement SqlSelectElementUserDef(const QString& count)
{
    return oneByCount("USER_DEF", "CHEMELEM", countValue(count));
}

SqlStatement SqlSelectElementCountById(const QString& elementId)
{
    return SqlStatement(QStringLiteral("SELECT COUNT FROM CHEMELEM WHERE ID_KEY=? LIMIT 1"), {FoldedKey(elementId)});
}

SqlStatement SqlSelectMixtures(const QString& columns, const QString& name)
{
    SqlBuilder b;
    b.sql(QStringLiteral("SELECT ")).columns(orDefault(columns, "COUNT,NAME,CAS,TYPE,TP_DESC,MW"));
    b.sql(QStringLiteral(" FROM CHEMCOMP WHERE TYPE<0"));
    if (!name.isEmpty())
        b.sql(QStringLiteral(" AND NAME_KEY=")).value(FoldedKey(name));
    return b.sql(QStringLiteral(" ORDER BY NAME")).build();
}

SqlStatement SqlSelectCriticalConstants(const QString& name)
{
    return SqlStatement(QStringLiteral("SELECT TC,PC,ZC,OMEGA FROM CHEMCOMP CC,CRIT C WHERE CC.TYPE>=0 AND CC.COUNT=C.IDX "
                                       "AND C.PC>0 AND CC.NAME_KEY=?"),
                        {FoldedKey(name)});
}

SqlStatement SqlSelectBwrConstants(const QString& name)
{
    return SqlStatement(QStringLiteral("SELECT A0,B0,C0,A,B,C,ALPHA,GAMMA FROM CHEMCOMP CC,BWR B WHERE CC.TYPE>=0 "
                                       "AND CC.COUNT=B.IDX AND B.A0>0 AND CC.NAME_KEY=? LIMIT 1"),
                        {FoldedKey(name)});
}

// CC is the mixture and CC2 the member, both rows of CHEMCOMP. A count that is given but is no
// number still adds the test, with Null, and finds nothing rather than listing all mixtures.
SqlStatement SqlSelectMixtureComponents(const QString& count, const QString& columns, const QString& order)
{
    SqlBuilder b;
    b.sql(QStringLiteral("SELECT ")).columns(orDefault(columns, "M.IDX2,CC2.NAME,M.FRACT"));
    b.sql(QStringLiteral(" FROM CHEMCOMP CC,CHEMCOMP CC2,MIX M WHERE M.IDX2=CC2.COUNT AND CC.COUNT=M.IDX AND CC.TYPE=-1"));
    if (!count.trimmed().isEmpty())
        b.sql(QStringLiteral(" AND CC.COUNT=")).value(countValue(count));
    return b.sql(QStringLiteral(" ORDER BY ")).columns(orDefault(order, "CC.NAME,CC2.NAME")).build();
}

// The two halves exclude each other by TYPE. SUM without GROUP BY yields a Null row even when
// nothing matches; the HAVING drops it, so no data means no row. A compound with ATOMS 1 and 4
// gives 5, a mixture with 0.7 and 0.3 gives 1.
SqlStatement SqlSelectCompositionSum(const QString& count)
{
    const QVariant c = countValue(count);
    return SqlStatement(
        QStringLiteral("SELECT SUM(E.ATOMS) AS SUMA FROM CHEMCOMP CC,ELEM E WHERE CC.COUNT=E.IDX AND CC.TYPE>=0 AND "
                       "CC.COUNT=? HAVING NOT SUM(E.ATOMS) IS NULL UNION SELECT SUM(M.FRACT) AS SUMA FROM CHEMCOMP CC,"
                       "MIX M WHERE CC.COUNT=M.IDX AND CC.TYPE<0 AND M.IDX=? HAVING NOT SUM(M.FRACT) IS NULL"),
        {c, c});
}

// UNION merges rows equal in all three columns, so two members with the same NAME and FRACT appear
// once.
SqlStatement SqlSelectEntryComposition(const QString& count)
{
    const QVariant c = countValue(count);
    return SqlStatement(
        QStringLiteral("SELECT NAME,FRACT,TYPE FROM (SELECT CC2.NAME AS NAME,M.FRACT AS FRACT,-1 AS TYPE FROM CHEMCOMP "
                       "CC,CHEMCOMP CC2,MIX M WHERE M.IDX2=CC2.COUNT AND CC.COUNT=M.IDX AND CC.TYPE=-1 AND CC.COUNT=? "
                       "UNION SELECT CE.ID AS NAME,E.ATOMS AS FRACT,CC.TYPE AS TYPE FROM CHEMCOMP CC,ELEM E,CHEMELEM CE "
                       "WHERE E.IDX=CC.COUNT AND E.IDX2=CE.COUNT AND CC.TYPE>=0 AND E.IDX=?) ORDER BY NAME COLLATE NOCASE"),
        {c, c});
}

SqlStatement SqlSelectFormationHeat(const QString& count)
{
    if (count.trimmed().isEmpty())
        return SqlStatement();
    const QVariant c = countValue(count);
    return SqlStatement(
        QStringLiteral("SELECT F.HEAT AS FHEAT FROM CHEMCOMP CC,FHEAT F WHERE CC.COUNT=F.IDX AND CC.TYPE>=0 AND "
                       "CC.COUNT=? UNION ALL SELECT SUM(M.FRACT*F.HEAT) FROM CHEMCOMP CC,FHEAT F,MIX M WHERE "
                       "M.IDX2=F.IDX AND CC.COUNT=M.IDX AND CC.TYPE<0 AND CC.COUNT=? HAVING NOT SUM(M.FRACT*F.HEAT) IS NULL"),
        {c, c});
}

// For a mixture the atoms are weighted by fraction and summed per element: half CH4 and half C2H6
// give 0.5*1 + 0.5*2 = 1.5 C and 0.5*4 + 0.5*6 = 5 H.
SqlStatement SqlSelectElementComposition(const QString& name)
{
    // An empty name becomes Null so that it matches no row.
    const QVariant n = name.isEmpty() ? QVariant() : QVariant(FoldedKey(name));
    return SqlStatement(
        QStringLiteral("SELECT * FROM (SELECT E.IDX2,CE.ID,E.ATOMS,CE.AW FROM CHEMCOMP CC,ELEM E,CHEMELEM CE WHERE "
                       "E.IDX2=CE.COUNT AND CC.COUNT=E.IDX AND CC.TYPE>=0 AND CC.NAME_KEY=? UNION SELECT E.IDX2,CE.ID,"
                       "SUM(M.FRACT*E.ATOMS) AS ATOMS,CE.AW FROM CHEMCOMP CC,ELEM E,CHEMELEM CE,MIX M WHERE "
                       "E.IDX2=CE.COUNT AND M.IDX2=E.IDX AND CC.COUNT=M.IDX AND CC.TYPE<0 AND CC.NAME_KEY=? GROUP BY "
                       "E.IDX2,CE.ID,CE.AW) ORDER BY IDX2"),
        {n, n});
}

// The TYPE tests let at most one branch return a row. For TYPE 0, 1 atom of AW 12.011 and 4 of
// 1.008 give 16.043; a mixture weights each member's sum by FRACT. The mixture branch works from
// the members' elements without looking at their TYPE, so the fixed 100 is not used for a member.
SqlStatement SqlSelectComponentMW(const QString& count)
{
    const QVariant c = countValue(count);
    return SqlStatement(
        QStringLiteral(
            "SELECT SUM(M.FRACT*E.ATOMS*CE.AW) AS MW FROM CHEMCOMP CC,ELEM E,CHEMELEM CE,MIX M WHERE E.IDX2=CE.COUNT "
            "AND M.IDX2=E.IDX AND CC.COUNT=M.IDX AND CC.TYPE<0 AND CC.COUNT=? HAVING NOT SUM(M.FRACT*E.ATOMS*CE.AW) "
            "IS NULL UNION ALL SELECT SUM(E.ATOMS*CE.AW) AS MW FROM CHEMCOMP CC,ELEM E,CHEMELEM CE WHERE "
            "E.IDX2=CE.COUNT AND CC.COUNT=E.IDX AND CC.TYPE=0 AND CC.COUNT=? HAVING NOT SUM(E.ATOMS*CE.AW) IS NULL "
            "UNION ALL SELECT 100 AS MW FROM CHEMCOMP CC,ELEM E,CHEMELEM CE WHERE E.IDX2=CE.COUNT AND CC.COUNT=E.IDX "
            "AND CC.TYPE>0 AND CC.COUNT=? GROUP BY CC.COUNT HAVING NOT SUM(E.ATOMS/CE.AW) IS NULL"),
        {c, c, c});
}

// Not every argument counts for every kind: kind 0 filters by `name` and not by `value`, only kind
// 1 reads `order`, and kind 5 ignores `columns`.
SqlStatement SqlSelectComponents(int kind, const QString& value, const QString& columns, const QString& order,
                                 bool compound, const QString& name)
{
    SqlBuilder b;
    switch (kind) {
    case 0:
        b.sql(QStringLiteral("SELECT "));
        if (compound) {
            b.columns(orDefault(columns, "COUNT,NAME,CAS,TYPE,TP_DESC,MW")).sql(QStringLiteral(" FROM CHEMCOMP WHERE TYPE>=0"));
            if (!name.isEmpty())
                b.sql(QStringLiteral(" AND NAME_KEY=")).value(FoldedKey(name));
        } else {
            // The default aliases give an element list the same column names as a compound list.
            // The name is matched against the ID here, not against NAME.
            b.columns(orDefault(columns, "COUNT,NAME,ID AS CAS,TYPE,TP_DESC,AW AS MW"))
                .sql(QStringLiteral(" FROM CHEMELEM WHERE TYPE>=0"));
            if (!name.isEmpty())
                b.sql(QStringLiteral(" AND ID_KEY=")).value(FoldedKey(name));
        }
        return b.sql(QStringLiteral(" ORDER BY NAME")).build();
    case 1:
        b.sql(QStringLiteral("SELECT "));
        if (compound) {
            b.columns(orDefault(columns, "E.IDX2,CE.ID,E.ATOMS"))
                .sql(QStringLiteral(" FROM CHEMCOMP CC,ELEM E,CHEMELEM CE WHERE E.IDX=CC.COUNT AND E.IDX2=CE.COUNT "
                                    "AND CC.TYPE>=0 AND E.IDX="))
                .value(countValue(value));
            return b.sql(QStringLiteral(" ORDER BY ")).columns(orDefault(order, "E.IDX2")).build();
        }
        // An element is treated as made of one atom of itself, so callers get the same three
        // default columns as for a compound.
        b.columns(orDefault(columns, "CE.COUNT AS IDX2,CE.ID,1 AS ATOMS"))
            .sql(QStringLiteral(" FROM CHEMELEM CE WHERE CE.COUNT="))
            .value(countValue(value));
        return b.sql(QStringLiteral(" ORDER BY ")).columns(orDefault(order, "CE.COUNT")).build();
    case 2:
    case 3:
    case 4:
    case 6: {
        // Both arrays are indexed by kind; the blank entries hold the places of kinds handled in
        // other cases.
        static const char* tables[] = {"", "", "BWR", "VAPORCP", "CRIT", "", "PETRO"};
        static const char* defaults[] = {"", "", "A0,B0,C0,A,B,C,ALPHA,GAMMA", "A,B,C,D,E", "TC,PC,ZC,OMEGA", "",
                                         "SPGR,MEABP,KV100,KV210"};
        b.sql(QStringLiteral("SELECT ")).columns(orDefault(columns, defaults[kind]));
        b.sql(QStringLiteral(" FROM %1 WHERE IDX=").arg(QLatin1String(tables[kind])));
        // For an element 0 is bound, which finds nothing as long as no detail row has IDX 0.
        b.value(compound ? countValue(value) : QVariant(0));
        return b.sql(QStringLiteral(" ORDER BY IDX LIMIT 1")).build();
    }
    case 5:
        // An empty text here would yield an empty statement instead of a query, hence the "0".
        return SqlSelectFormationHeat(compound ? value : QStringLiteral("0"));
    default:
        return SqlStatement();
    }
}

SqlStatement SqlSelectComponentPage(int page)
{
    switch (page) {
    case 0:
        return SqlStatement(QStringLiteral("SELECT NAME,CAS,TP_DESC,MW FROM CHEMCOMP WHERE TYPE>=0 ORDER BY NAME"));
    case 1:
        // Gives one row per element, so a compound of C and H appears twice, and one without ELEM
        // rows not at all.
        return SqlStatement(QStringLiteral(
            "SELECT CC.NAME,CC.CAS,CC.TP_DESC,CC.MW,CE.ID,E.ATOMS FROM CHEMCOMP CC,ELEM E,CHEMELEM CE "
            "WHERE E.IDX=CC.COUNT AND E.IDX2=CE.COUNT AND CC.TYPE>=0 ORDER BY CC.NAME,CE.ID"));
    case 3:
    case 4:
    case 5:
    case 6: {
        // Both arrays start at page 3, hence page - 3 below: page 4 takes index 1, CRIT.
        static const char* tables[] = {"VAPORCP", "CRIT", "FHEAT", "PETRO"};
        static const char* columns[] = {"T.A,T.B,T.C,T.D,T.E", "T.TC,T.PC,T.ZC,T.OMEGA", "T.HEAT",
                                        "T.SPGR,T.MEABP,T.KV100,T.KV210"};
        return SqlStatement(QStringLiteral("SELECT CC.NAME,CC.CAS,CC.MW,%1 FROM CHEMCOMP CC,%2 T "
                                           "WHERE T.IDX=CC.COUNT AND CC.TYPE>=0 ORDER BY CC.NAME")
                                .arg(QLatin1String(columns[page - 3]), QLatin1String(tables[page - 3])));
    }
    default:
        return SqlStatement();
    }
}

}  // namespace voran
