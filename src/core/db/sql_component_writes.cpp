// The statements that change the components file, and its picker lists.
#include "core/db/sql_components.h"

#include "core/util/number_parse.h"

#include <vector>

namespace voran {

namespace {

// How a column's text is bound: Text keeps a blank as an empty text, TextOrNull turns a blank into
// Null, and Number gives the parsed number, or Null for a text that cannot be read.
enum class Cell { Text, TextOrNull, Number };

struct PageColumn {
    const char* name;
    Cell cell;
};

// The position in `columns` is the contract: entry i takes values[i] from the caller, and the same
// order yields the column list, the SET list and the bound values.
struct PageLayout {
    const char* table;
    std::vector<PageColumn> columns;  // the columns of `values`, after IDX
};

// The page must have passed writablePage, because its number indexes an array directly. The owner
// matters on page 0 alone. The layouts are function statics, so the returned reference stays valid
// after the call.
const PageLayout& layoutOf(int page, ComponentOwner owner)
{
    static const PageLayout compound{"CHEMCOMP",
                                     {{"NAME", Cell::Text},
                                      {"CAS", Cell::Text},
                                      {"TYPE", Cell::Number},
                                      {"TP_DESC", Cell::Text},
                                      {"MW", Cell::Number},
                                      {"USER_DEF", Cell::Number}}};
    static const PageLayout element{"CHEMELEM",
                                    {{"NAME", Cell::Text},
                                     {"ID", Cell::Text},
                                     {"TYPE", Cell::Number},
                                     {"TP_DESC", Cell::Text},
                                     {"AW", Cell::Number},
                                     {"USER_DEF", Cell::Number}}};
    // Indexed by page number, so pages 0 and 2 need their blank entries; without the one at 2,
    // page 3 would write to CRIT instead of VAPORCP.
    static const PageLayout pages[] = {
        {"", {}},
        {"ELEM", {{"IDX2", Cell::Number}, {"ID", Cell::TextOrNull}, {"ATOMS", Cell::Number}}},
        {"", {}},
        {"VAPORCP",
         {{"NAME", Cell::TextOrNull},
          {"A", Cell::Number},
          {"B", Cell::Number},
          {"C", Cell::Number},
          {"D", Cell::Number},
          {"E", Cell::Number}}},
        {"CRIT",
         {{"NAME", Cell::TextOrNull},
          {"TC", Cell::Number},
          {"PC", Cell::Number},
          {"ZC", Cell::Number},
          {"OMEGA", Cell::Number}}},
        {"FHEAT", {{"NAME", Cell::TextOrNull}, {"HEAT", Cell::Number}}},
        {"PETRO",
         {{"NAME", Cell::TextOrNull},
          {"SPGR", Cell::Number},
          {"MEABP", Cell::Number},
          {"KV100", Cell::Number},
          {"KV210", Cell::Number}}},
    };
    if (page == 0)
        return owner == ComponentOwner::Compound ? compound : element;
    return pages[page];
}

// Guards the array lookup in layoutOf, so it has to run first. A new page needs both a layout
// there and a wider range here.
bool writablePage(int page)
{
    return page >= 0 && page <= 6 && page != 2;
}

QVariant cellValue(Cell cell, const QString& text)
{
    switch (cell) {
    case Cell::Text:
        return TextOrEmpty(text.trimmed());
    case Cell::TextOrNull:
        return TextOrNull(text.trimmed());
    case Cell::Number:
        return NumberOrNull(text);
    }
    return QVariant();
}

// Yields exactly one value per layout column: QStringList::value gives a null string past the end,
// and surplus texts are not read. On page 5 a list with just "Water" becomes "Water" and Null.
QVariantList cellValues(const PageLayout& layout, const QStringList& values)
{
    QVariantList out;
    for (qsizetype i = 0; i < qsizetype(layout.columns.size()); ++i)
        out << cellValue(layout.columns[size_t(i)].cell, values.value(i));
    return out;
}

QString columnList(const PageLayout& layout)
{
    QStringList names;
    for (const PageColumn& c : layout.columns)
        names << QString::fromLatin1(c.name);
    return names.join(QLatin1Char(','));
}

// Indexed by page like the layouts, but with BWR at 2, since rows of that page can be deleted
// though not written.
const char* const kDetailTables[] = {"CHEMCOMP", "ELEM", "BWR", "VAPORCP", "CRIT", "FHEAT", "PETRO"};

// Pads the list to the six columns of page 0 so that index 5, USER_DEF, exists before it is read.
QStringList withUserDefault(QStringList values)
{
    while (values.size() < 6)
        values << QString();
    if (values[5].trimmed().isEmpty())
        values[5] = QStringLiteral("-1");
    return values;
}

}  // namespace

SqlStatement SqlListElements()
{
    return SqlStatement(QStringLiteral("SELECT ID,NAME FROM CHEMELEM ORDER BY ID"));
}

SqlStatement SqlListCompounds()
{
    return SqlStatement(QStringLiteral("SELECT NAME,CAS FROM CHEMCOMP ORDER BY NAME"));
}

SqlStatement SqlListPureComponents()
{
    return SqlStatement(QStringLiteral("SELECT NAME,CAS FROM CHEMCOMP WHERE TYPE<>-1 ORDER BY NAME"));
}

SqlStatement SqlListFormationHeatCompounds()
{
    return SqlStatement(QStringLiteral("SELECT DISTINCT CC.NAME,CC.CAS FROM CHEMCOMP CC,FHEAT F WHERE F.HEAT IS NOT NULL "
                                       "AND CC.TYPE=0 AND CC.COUNT=F.IDX ORDER BY CC.NAME"));
}

// A compound needs a row in both BWR and CRIT, with A0 and PC above 0; rows holding zeros or Nulls
// do not count.
SqlStatement SqlListCriticalDataCompounds()
{
    return SqlStatement(QStringLiteral("SELECT DISTINCT CC.NAME,CC.CAS FROM CHEMCOMP CC,BWR B,CRIT K WHERE CC.TYPE>=0 "
                                       "AND CC.COUNT=B.IDX AND B.A0>0 AND CC.COUNT=K.IDX AND K.PC>0 ORDER BY CC.NAME"));
}

// A table name cannot be bound as a value, so it is checked against two fixed lists. For the
// master tables `component` is ignored.
SqlStatement SqlCountComponentRows(const QString& table, const QVariant& component)
{
    static const QStringList masters = {QStringLiteral("CHEMCOMP"), QStringLiteral("CHEMELEM")};
    static const QStringList details = {QStringLiteral("ELEM"), QStringLiteral("MIX"),     QStringLiteral("CRIT"),
                                        QStringLiteral("VAPORCP"), QStringLiteral("FHEAT"), QStringLiteral("PETRO"),
                                        QStringLiteral("BWR"), QStringLiteral("ALIAS")};
    const QString name = table.toUpper();
    SqlBuilder b;
    if (masters.contains(name))
        return b.sql(QStringLiteral("SELECT COUNT(*) FROM ")).name(name).sql(QStringLiteral(" WHERE TYPE>=0")).build();
    if (!details.contains(name)) {
        SqlStatement refused;
        refused.refusedName = table;
        return refused;
    }
    b.sql(QStringLiteral("SELECT COUNT(*) FROM ")).name(name);
    if (component.isValid())
        b.sql(QStringLiteral(" WHERE IDX=")).value(component);
    return b.build();
}

SqlStatement SqlSelectElementUsers(int element)
{
    return SqlStatement(QStringLiteral("SELECT DISTINCT CC.NAME FROM CHEMCOMP CC,ELEM E WHERE E.IDX2=? AND "
                                       "CC.COUNT=E.IDX ORDER BY CC.NAME"),
                        {element});
}

SqlStatement SqlSelectComponentUsers(int component)
{
    return SqlStatement(QStringLiteral("SELECT DISTINCT CC.NAME FROM CHEMCOMP CC,MIX M WHERE M.IDX2=? AND "
                                       "CC.COUNT=M.IDX ORDER BY CC.NAME"),
                        {component});
}

// On page 0 idx is not used and COUNT is not among the columns, so the new row's COUNT is left to
// the database. On page 5 with idx 12 and the texts "Water" and "-285.8" the result is INSERT INTO
// FHEAT (IDX,NAME,HEAT) VALUES (?,?,?) with 12, "Water" and -285.8 bound.
SqlStatement SqlInsertComponentRow(int page, ComponentOwner owner, int idx, const QStringList& values)
{
    if (!writablePage(page))
        return SqlStatement();
    const PageLayout& layout = layoutOf(page, owner);
    QVariantList bound = cellValues(layout, values);
    QString columns = columnList(layout);
    if (page != 0) {
        columns.prepend(QStringLiteral("IDX,"));
        bound.prepend(idx);
    }
    const QString marks = QStringList(bound.size(), QStringLiteral("?")).join(QLatin1Char(','));
    return SqlStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(layout.table), columns, marks),
                        bound);
}

// The SET values are bound first and the WHERE keys appended after them, matching the order of the
// marks.
SqlStatement SqlUpdateComponentRow(int page, ComponentOwner owner, int idx, int idx2, const QStringList& values)
{
    if (!writablePage(page))
        return SqlStatement();
    const PageLayout& layout = layoutOf(page, owner);
    QVariantList bound = cellValues(layout, values);
    QStringList sets;
    for (const PageColumn& c : layout.columns)
        sets << QString::fromLatin1(c.name) + QStringLiteral("=?");
    QString where;
    if (page == 0) {
        where = QStringLiteral("COUNT=?");
        bound << idx;
    } else if (page == 1) {
        where = QStringLiteral("IDX2=? AND IDX=?");
        // IDX2 is both set and searched: values[0] is the new element, idx2 the one the row has
        // now.
        bound << idx2 << idx;
    } else {
        where = QStringLiteral("IDX=?");
        bound << idx;
    }
    return SqlStatement(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(QLatin1String(layout.table), sets.join(QLatin1Char(',')), where),
        bound);
}

// Each call names one table: page 0 covers CHEMCOMP only, and the detail pages take calls of their
// own.
SqlStatement SqlDeleteComponentRows(int page, int idx, int idx2)
{
    if (page < 0 || page > 6)
        return SqlStatement();
    if (page == 0)
        return SqlStatement(QStringLiteral("DELETE FROM CHEMCOMP WHERE COUNT=?"), {idx});
    if (page == 1 && idx2 >= 0)
        return SqlStatement(QStringLiteral("DELETE FROM ELEM WHERE IDX2=? AND IDX=?"), {idx2, idx});
    return SqlStatement(QStringLiteral("DELETE FROM %1 WHERE IDX=?").arg(QLatin1String(kDetailTables[page])), {idx});
}

SqlStatement SqlDeleteElement(int count)
{
    return SqlStatement(QStringLiteral("DELETE FROM CHEMELEM WHERE COUNT=?"), {count});
}

// The 0 passed as idx has no effect on page 0. TYPE comes from the caller's list and must be below
// 0 for the mixture queries to find the row.
SqlStatement SqlInsertMixture(const QStringList& values)
{
    return SqlInsertComponentRow(0, ComponentOwner::Compound, 0, withUserDefault(values));
}

SqlStatement SqlUpdateMixture(int mixture, const QStringList& values)
{
    return SqlUpdateComponentRow(0, ComponentOwner::Compound, mixture, -1, withUserDefault(values));
}

SqlStatement SqlInsertMixtureMember(int mixture, const QStringList& values)
{
    return SqlStatement(QStringLiteral("INSERT INTO MIX (IDX,IDX2,NAME,FRACT) VALUES (?,?,?,?)"),
                        {mixture, NumberOrNull(values.value(0)), TextOrNull(values.value(1).trimmed()),
                         NumberOrNull(values.value(2))});
}

// `member` is the IDX2 stored now, values[0] the new one: with member 7 and "9" first in the list,
// the row found by IDX2=7 gets IDX2=9.
SqlStatement SqlUpdateMixtureMember(int mixture, int member, const QStringList& values)
{
    return SqlStatement(QStringLiteral("UPDATE MIX SET IDX2=?,NAME=?,FRACT=? WHERE IDX=? AND IDX2=?"),
                        {NumberOrNull(values.value(0)), TextOrNull(values.value(1).trimmed()),
                         NumberOrNull(values.value(2)), mixture, member});
}

// 0 counts as a member number; only a negative one widens the delete to the whole mixture.
SqlStatement SqlDeleteMixtureMembers(int mixture, int member)
{
    if (member >= 0)
        return SqlStatement(QStringLiteral("DELETE FROM MIX WHERE IDX2=? AND IDX=?"), {member, mixture});
    return SqlStatement(QStringLiteral("DELETE FROM MIX WHERE IDX=?"), {mixture});
}

}  // namespace voran
