#pragma once
// Statements of the variants file (tables VARIANTS and VARIANTS2).

#include "core/db/sql_statement.h"
#include "core/task/kind_codes.h"

namespace voran {

SqlStatement SqlSelectMaxVariantId();
SqlStatement SqlSelectVariantsList();
// The highest variant number ever given (VARIANTSMAX keeps it past deletions),
// and the statement that records a number as given.
SqlStatement SqlSelectHighestGivenVariantId();
SqlStatement SqlSetHighestVariantId(int vid);
// VID, VDESC and VPARAM of one variant.
SqlStatement SqlSelectVariantHeader(int vid);
SqlStatement SqlInsertVariant(int vid, const QString& description, int parameter);
SqlStatement SqlUpdateVariantHeader(int vid, const QString& description, int parameter);
SqlStatement SqlDeleteVariant(int vid);
SqlStatement SqlDeleteVariantValues(int vid);
// VID above 0: the values of that variant; otherwise of all variants.
SqlStatement SqlSelectVariantValues(int vid);

// One variable value of a variant. The value texts are trimmed; MVAL is Null
// when empty, MERR when MTP is not "M" or it is empty, VVAL when MTP is "N"
// or it is empty.
struct VariantValue {
    int vid = 0;
    QString qtp;
    int qid = 0;
    QString qnm;
    int cid = 0;
    QString cnm;
    QString qut;
    QString mtp;
    QString mval;
    QString merr;
    QString vval;
};
// The rows of a variant for processing, columns VID,QTP,QID,QNM,CID,CNM,QUT,
// MTP,MVAL,MERR and VVAL (without VVAL when `withValue` is false); an empty
// `qtp` reads every row, else those of the kind and index, and of component
// `cid` when it is above 0.
SqlStatement SqlSelectVariantRows(int vid, const QString& qtp, int qid, int cid, bool withValue);
// Clears the stored values (VVAL) of a variant.
SqlStatement SqlClearVariantValues(int vid);
SqlStatement SqlInsertVariantValue(const VariantValue& v);
SqlStatement SqlUpdateVariantValue(const VariantValue& v);

// Keeping the rows in step with an item removed from the task: its rows go,
// and every later number of its list comes down by one. The lowering runs as
// two statements, run in order: the later rows are first parked at their
// negated new number, then turned positive, so that on the way no row takes
// the key of another (one statement lowering in place trips the unique key
// whenever the rows come in descending order). Rows are matched by their
// kind code trimmed and in upper case, as they are read: a file of an older
// layout or of another writer may hold "mf" or "MF  ".
SqlStatement SqlDeleteVariantComponent(const QString& qtp, int cid);
QList<SqlStatement> SqlShiftVariantComponentIds(const QString& qtp, int cid);
// Stream kinds (MF, M, HF, S) take their concentration rows (C) along; kind N
// addresses the RE rows; any other kind its own code.
SqlStatement SqlDeleteVariantQuantity(Kind kind, int qid);
QList<SqlStatement> SqlShiftVariantQuantityIds(Kind kind, int qid);
// One row of a variant as the file holds it: `qtp` is the row's QTP as read
// (a row whose code names no kind is removed by that code), matched as the
// codes above; "C" addresses the row of component `cid`.
SqlStatement SqlDeleteVariantItem(int vid, const QString& qtp, int qid, int cid, const QString& table);

}  // namespace voran
