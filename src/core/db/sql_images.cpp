/*
 * Builds statements for pictures in IMAG, found by their folded ID, and for moving the rows of
 * REC_HIST into HIST and HIST2. The two copies have an order: the values copy joins HIST to learn
 * each variable's COUNT, so the variables must be copied first or their values are not found.
 */
#include "core/db/sql_images.h"

#include "core/db/db_schema.h"

namespace voran {

namespace {

// SELECT <columns> FROM IMAG WHERE ID_KEY<comparison> with the folded name.
SqlStatement selectImages(const QString& comparison, const QString& name, QString& columns)
{
    if (columns.trimmed().isEmpty())
        columns = QStringLiteral("ID,DESCR,WPX,HPX,Bytes");
    // `comparison` goes into the text as it is, so it has to be a fixed operator from this file;
    // the name is bound.
    return SqlBuilder()
        .sql(QStringLiteral("SELECT "))
        .columns(columns)
        .sql(QStringLiteral(" FROM IMAG WHERE ID_KEY") + comparison)
        .value(FoldedKey(name))
        .build();
}

}  // namespace

SqlStatement SqlSelectImages(const QString& idPattern, QString& columns)
{
    // GLOB has the program's "*" and "?"; the folded ID and pattern make it ignore case.
    return selectImages(QStringLiteral(" GLOB "), idPattern, columns);
}

SqlStatement SqlSelectImageById(const QString& id, QString& columns)
{
    return selectImages(QStringLiteral("="), id, columns);
}

SqlStatement SqlDeleteImage(const QString& id)
{
    return SqlStatement(QStringLiteral("DELETE FROM IMAG WHERE ID_KEY=?"), {FoldedKey(id)});
}

SqlStatement SqlCopyHistVariablesFromRecHist()
{
    return QStringLiteral("INSERT OR IGNORE INTO HIST (QTP,QID,QNM,CID,CNM) SELECT DISTINCT A.QTP,A.QID,A.QNM,A.CID,A.CNM FROM REC_HIST A");
}

// For hourly rows HR 1 adds 0 hours to DTM and HR 24 adds 23. A CASE without ELSE gives Null,
// which covers the blank value texts.
SqlStatement SqlCopyHistValuesFromRecHist()
{
    return QStringLiteral(
        "INSERT OR IGNORE INTO HIST2 (IDX,DTM,CD,QUT,MTP,MTAG,MVAL,RVAL,MERR) SELECT H.COUNT,"
        "CASE WHEN A.CD='H' THEN datetime(A.DTM, printf('%+d hours', CAST(A.HR AS INTEGER)-1)) ELSE datetime(A.DTM) END,"
        "CASE WHEN A.CD='H' THEN 60 ELSE 1440 END,A.QUT,A.MTP,A.MTAG,"
        "CASE WHEN trim(A.MVAL)<>'' THEN CAST(A.MVAL AS REAL) END,"
        "CASE WHEN trim(A.RVAL)<>'' THEN CAST(A.RVAL AS REAL) END,"
        "CASE WHEN trim(A.MERR)<>'' THEN CAST(A.MERR AS REAL) END "
        "FROM REC_HIST A, HIST H WHERE A.QTP=H.QTP AND A.QID=H.QID AND A.CID=H.CID");
}

SqlStatement SqlDeleteRecHistVariable(const QString& qtp, int qid, int cid)
{
    return SqlStatement(QStringLiteral("DELETE FROM REC_HIST WHERE QTP=? AND QID=? AND CID=?"), {qtp, qid, cid});
}

// CID is part of the search key but is not changed. The new values are bound before the old key,
// in the order of the marks.
SqlStatement SqlRenameRecHistVariable(const QString& oldQtp, int oldQid, int cid, const QString& newQtp, int newQid,
                                      const QString& qnm, const QString& cnm)
{
    return SqlStatement(
        QStringLiteral("UPDATE REC_HIST SET QTP=?,QID=?,QNM=?,CNM=? WHERE QTP=? AND QID=? AND CID=?"),
        {newQtp, newQid, qnm, cnm, oldQtp, oldQid, cid});
}

}  // namespace voran
