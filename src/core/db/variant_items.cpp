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
bool hasNoVariantRows(Kind kind)
{
    return kind == Kind::Q || kind == Kind::HTC || kind == Kind::RE || kind == Kind::QMIN;
}

QList<SqlStatement> statementsFor(Kind kind, int index)
{
    if (kind == Kind::C) {
        const QString& code = KindCode(kind);
        return QList<SqlStatement> {SqlDeleteVariantComponent(code, index)} + SqlShiftVariantComponentIds(code, index);
    }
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
        const Kind kind = ParseKind(d.Kind.trimmed().toUpper());
        if (kind == Kind::None || d.Index < 1 || hasNoVariantRows(kind))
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
