#include "core/db/variant_items.h"

#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/task/kind_codes.h"

#include <QSqlDatabase>

namespace voran {

namespace {

const QString kProcedure = QStringLiteral("DeleteVariantItem");

// Heat flows, heat-transfer coefficients, reactions and the run statistics
// are no variables of a variant.
bool hasNoVariantRows(const QString& kind)
{
    return ParseKind(kind) == Kind::Q || ParseKind(kind) == Kind::HTC || ParseKind(kind) == Kind::RE ||
           ParseKind(kind) == Kind::QMIN;
}

QList<SqlStatement> statementsFor(const QString& kind, int index)
{
    if (kind == QLatin1String("C"))
        return QList<SqlStatement> {SqlDeleteVariantComponent(kind, index)} + SqlShiftVariantComponentIds(kind, index);
    return QList<SqlStatement> {SqlDeleteVariantQuantity(kind, index)} + SqlShiftVariantQuantityIds(kind, index);
}

bool failed(const SqlStatement& statement, const DbError& error)
{
    ReportDbFailure(kProcedure, statement, error);
    return false;
}

}  // namespace

bool DeleteVariantItems(const QList<DeletedVariable>& removed)
{
    QList<SqlStatement> statements;
    for (const DeletedVariable& d : removed) {
        const QString kind = d.Kind.trimmed().toUpper();
        if (kind.isEmpty() || d.Index < 1 || hasNoVariantRows(kind))
            continue;
        statements += statementsFor(kind, d.Index);
    }
    if (statements.isEmpty())
        return true;
    if (!VariantsFileExists())
        return false;
    const Db& db = gVariantsDb.database;
    QSqlDatabase connection = db.connection();
    DbError error;
    if (!connection.transaction()) {
        error.number = dberr::kObjectNotSet;
        error.description = QStringLiteral("The transaction cannot be started.");
        return failed(SqlStatement(), error);
    }
    for (const SqlStatement& statement : statements) {
        const ExecResult r = RunStatement(db, statement);
        if (r.error.failed()) {
            connection.rollback();
            return failed(statement, r.error);
        }
    }
    if (!connection.commit()) {
        connection.rollback();
        error.number = dberr::kObjectNotSet;
        error.description = QStringLiteral("The transaction cannot be committed.");
        return failed(SqlStatement(), error);
    }
    return true;
}

bool DeleteVariantItem(Kind kind, int index)
{
    return DeleteVariantItems({DeletedVariable {KindCode(kind), index, 0}});
}

}  // namespace voran
