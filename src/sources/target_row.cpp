#include "sources/target_row.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/platform/paths.h"
#include "core/task/kind_codes.h"

#include <QFileInfo>

namespace voran {

namespace {

// The integer a stored setting stands for: its leading digits, 0 for an empty
// or non-numeric cell.
int storedInteger(const QString& cell)
{
    const QString t = cell.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

}  // namespace

void SetDefaultTargetSymbols(ExportTargetRow& row)
{
    const VariableKindCodes& k = gKinds;
    row.MF = QStringLiteral("F");
    row.C = k.KindC;
    row.HF = k.KindH;
    row.M = k.KindM;
    row.T = k.KindT;
    row.P = k.KindP;
    row.X = k.KindX;
    row.EPS = QStringLiteral("E");
    row.A = k.KindV;
    row.HTC = k.KindHTC;
    row.Q = k.KindQ;
    row.QMIN = k.KindQMIN;
    row.RE = k.KindRE;
    row.DELIM = QStringLiteral(":");
    row.PREF = 0;
    row.MSRD = k.KindM;
    row.CALC = k.KindC;
    row.ERR = QStringLiteral("E");
    row.DELIM2 = QStringLiteral(".");
    row.PREF2 = 1;
    row.CSV.clear();
}

bool ReadExportTarget(const QString& id, ExportTargetRow& row)
{
    row = ExportTargetRow {};
    if (id.trimmed().isEmpty())
        return false;
    const QString path =
        paths::resolve(paths::databaseFile(paths::join(gFolders.Conf, QStringLiteral("DSOURCES.MDB"))));
    if (!QFileInfo::exists(path))
        return false;
    Db db = Db::openFile(path, false, nullptr, true);
    if (!db.isOpen())
        return false;
    const SqlStatement statement(
        QStringLiteral("SELECT A.ID,B.SRC,B.FMT,B.BASIS,B.VTAB,A.VTAB,B.VCOL,A.MF,A.C,A.HF,A.M,A.T,A.P,A.X,A.EPS,"
                       "A.A,A.HTC,A.Q,A.RE,A.QMIN,A.DELIM,A.PREF,A.MSRD,A.CALC,A.ERR,A.DELIM2,A.PREF2,A.CSV "
                       "FROM SOURCES B, TARGETS A WHERE casefold(B.ID)=casefold(A.ID) AND casefold(A.ID)=casefold(?) "
                       "ORDER BY A.ID LIMIT 1"),
        {id});
    const Recordset rs = OpenRecordset(db, statement);
    db.close();
    if (!rs.valid || rs.atBofAndEof())
        return false;
    const QStringList c = RecordsetToArray(rs).value(0);
    if (c.size() < 28)
        return false;
    row.ID = c[0];
    row.Kind = storedInteger(c[1]);
    row.FMT = storedInteger(c[2]);
    row.BASIS = storedInteger(c[3]);
    row.VTAB = c[5].isEmpty() ? c[4] : c[5];
    row.SourceValueColumn = c[6];
    QString* const codes[] = {&row.MF, &row.C, &row.HF, &row.M, &row.T, &row.P, &row.X, &row.EPS, &row.A, &row.HTC,
        &row.Q, &row.RE, &row.QMIN};
    int k = 7;
    for (QString* code : codes)
        *code = c[k++];
    row.DELIM = c[20];
    row.PREF = storedInteger(c[21]);
    row.MSRD = c[22];
    row.CALC = c[23];
    row.ERR = c[24];
    row.DELIM2 = c[25];
    row.PREF2 = storedInteger(c[26]);
    row.CSV = c[27];
    return true;
}

}  // namespace voran
