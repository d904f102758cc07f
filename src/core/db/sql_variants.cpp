#include "core/db/sql_variants.h"
#include "core/task/kind_codes.h"

namespace voran {

namespace {

// A row's kind code as the rows are read: older files and other writers may
// hold it in lower case or padded with blanks.
const QString kRowCode = QStringLiteral("UPPER(TRIM(QTP))");

QVariantList valueParams(const VariantValue& v)
{
    const QString mtp = v.mtp.trimmed();
    const QVariant mval = NumberOrNull(v.mval);
    const QVariant merr = mtp.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0 ? TextOrNull(v.merr.trimmed())
                                                                                     : QVariant();
    const QVariant vval = mtp.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 ? QVariant() : NumberOrNull(v.vval);
    return {v.vid, v.qtp, v.qid, v.qnm, v.cid, v.cnm, v.qut, v.mtp, mval, merr, vval};
}

// The kind condition of the quantity statements.
QString quantityCondition(Kind kind, QVariantList& params)
{
    // Rows of a stream carry its quantity code (or S, read as it) and take
    // its concentrations along.
    if (IsStreamKind(kind))
        return u'(' + kRowCode + QStringLiteral(" IN ('MF','M','HF','S') OR ") + kRowCode + QStringLiteral("='C')");
    if (kind == Kind::N)
        return kRowCode + QStringLiteral("='RE'");
    params.append(KindCode(kind));
    return kRowCode + QStringLiteral("=?");
}

}  // namespace

SqlStatement SqlSelectMaxVariantId()
{
    return QStringLiteral("SELECT MAX(VID) AS MAXVID FROM VARIANTS");
}

SqlStatement SqlSelectVariantsList()
{
    return QStringLiteral("SELECT DISTINCT VID,VDESC,VPARAM FROM VARIANTS ORDER BY VID");
}

SqlStatement SqlSelectHighestGivenVariantId()
{
    return QStringLiteral("SELECT MAX(MAXVID) AS MAXVID FROM VARIANTSMAX");
}

SqlStatement SqlSetHighestVariantId(int vid)
{
    return SqlStatement(QStringLiteral("INSERT INTO VARIANTSMAX (MAXVID) VALUES(?)"), {vid});
}

SqlStatement SqlSelectVariantRows(int vid, const QString& qtp, int qid, int cid, bool withValue)
{
    QString sql = QStringLiteral("SELECT VID,QTP,QID,QNM,CID,CNM,QUT,MTP,MVAL,MERR") +
                  (withValue ? QStringLiteral(",VVAL") : QString()) + QStringLiteral(" FROM VARIANTS2 WHERE VID=?");
    QVariantList p {vid};
    if (!qtp.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND QTP=? AND QID=?");
        p << qtp.trimmed() << qid;
        if (cid > 0) {
            sql += QStringLiteral(" AND CID=?");
            p << cid;
        }
    }
    return SqlStatement(sql, p);
}

SqlStatement SqlClearVariantValues(int vid)
{
    return SqlStatement(QStringLiteral("UPDATE VARIANTS2 SET VVAL=NULL WHERE VID=?"), {vid});
}

SqlStatement SqlSelectVariantHeader(int vid)
{
    return SqlStatement(QStringLiteral("SELECT VID,VDESC,VPARAM FROM VARIANTS WHERE VID=?"), {vid});
}

SqlStatement SqlInsertVariant(int vid, const QString& description, int parameter)
{
    return SqlStatement(QStringLiteral("INSERT INTO VARIANTS (VID,VDESC,VPARAM) VALUES(?,?,?)"),
                        {vid, description, parameter});
}

SqlStatement SqlUpdateVariantHeader(int vid, const QString& description, int parameter)
{
    return SqlStatement(QStringLiteral("UPDATE VARIANTS SET VID=?,VDESC=?,VPARAM=? WHERE VID=?"),
                        {vid, description, parameter, vid});
}

SqlStatement SqlDeleteVariant(int vid)
{
    return SqlStatement(QStringLiteral("DELETE FROM VARIANTS WHERE VID=?"), {vid});
}

SqlStatement SqlDeleteVariantValues(int vid)
{
    return SqlStatement(QStringLiteral("DELETE FROM VARIANTS2 WHERE VID=?"), {vid});
}

SqlStatement SqlSelectVariantValues(int vid)
{
    const QString columns = QStringLiteral("SELECT VID,QTP,QID,CID,QUT,MTP,MVAL,MERR,QNM,CNM,VVAL FROM VARIANTS2 ");
    if (vid > 0)
        return SqlStatement(columns + QStringLiteral("WHERE VID=? ORDER BY QNM DESC"), {vid});
    return SqlStatement(columns + QStringLiteral("ORDER BY QNM DESC"));
}

SqlStatement SqlInsertVariantValue(const VariantValue& v)
{
    return SqlStatement(
        QStringLiteral("INSERT INTO VARIANTS2 (VID,QTP,QID,QNM,CID,CNM,QUT,MTP,MVAL,MERR,VVAL) VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
        valueParams(v));
}

SqlStatement SqlUpdateVariantValue(const VariantValue& v)
{
    QVariantList p = valueParams(v);
    p.append({v.vid, v.qtp, v.qid, v.cid});
    return SqlStatement(QStringLiteral("UPDATE VARIANTS2 SET VID=?,QTP=?,QID=?,QNM=?,CID=?,CNM=?,QUT=?,MTP=?,MVAL=?,"
                                       "MERR=?,VVAL=? WHERE VID=? AND QTP=? AND QID=? AND CID=?"),
                        p);
}

SqlStatement SqlDeleteVariantComponent(const QString& qtp, int cid)
{
    return SqlStatement(QStringLiteral("DELETE FROM VARIANTS2 WHERE ") + kRowCode + QStringLiteral("=? AND CID=?"),
                        {qtp.trimmed().toUpper(), cid});
}

QList<SqlStatement> SqlShiftVariantComponentIds(const QString& qtp, int cid)
{
    const QString code = qtp.trimmed().toUpper();
    return {SqlStatement(QStringLiteral("UPDATE VARIANTS2 SET CID=-(CID-1) WHERE ") + kRowCode +
                             QStringLiteral("=? AND CID>?"),
                         {code, cid}),
            SqlStatement(QStringLiteral("UPDATE VARIANTS2 SET CID=-CID WHERE ") + kRowCode +
                             QStringLiteral("=? AND CID<0"),
                         {code})};
}

SqlStatement SqlDeleteVariantQuantity(Kind kind, int qid)
{
    QVariantList p;
    const QString condition = quantityCondition(kind, p);
    p.append(qid);
    return SqlStatement(QStringLiteral("DELETE FROM VARIANTS2 WHERE ") + condition + QStringLiteral(" AND QID=?"), p);
}

QList<SqlStatement> SqlShiftVariantQuantityIds(Kind kind, int qid)
{
    QVariantList park;
    const QString condition = quantityCondition(kind, park);
    const QVariantList back = park;
    park.append(qid);
    return {SqlStatement(QStringLiteral("UPDATE VARIANTS2 SET QID=-(QID-1) WHERE ") + condition +
                             QStringLiteral(" AND QID>?"),
                         park),
            SqlStatement(QStringLiteral("UPDATE VARIANTS2 SET QID=-QID WHERE ") + condition + QStringLiteral(" AND QID<0"),
                         back)};
}

SqlStatement SqlDeleteVariantItem(int vid, const QString& qtp, int qid, int cid, const QString& table)
{
    const QString code = qtp.trimmed().toUpper();
    SqlBuilder b;
    b.sql(QStringLiteral("DELETE FROM ")).name(table).sql(QStringLiteral(" WHERE VID=")).value(vid);
    if (code == QLatin1String("C"))
        b.sql(QStringLiteral(" AND ") + kRowCode + QStringLiteral("='C' AND QID="))
            .value(qid)
            .sql(QStringLiteral(" AND CID="))
            .value(cid);
    else
        b.sql(QStringLiteral(" AND ") + kRowCode + QStringLiteral("="))
            .value(code)
            .sql(QStringLiteral(" AND QID="))
            .value(qid);
    return b.build();
}

}  // namespace voran
