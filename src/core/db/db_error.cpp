#include "core/db/db_error.h"

#include "core/db/db_report.h"
#include "core/messages/message_service.h"

#include <QSqlError>

namespace voran {

namespace {

int numberOfSqliteText(const QString& text)
{
    struct Rule {
        const char* fragment;
        int number;
    };
    static const Rule rules[] = {
        {"already exists", dberr::kTableExists},  // refined below for indexes
        {"duplicate column name", dberr::kFieldExists},
        {"no such column", dberr::kTooFewParameters},
        {"no such table", dberr::kNoSuchTable},
        {"unique constraint failed", dberr::kDuplicateKey},
        {"not null constraint failed", dberr::kNullNotAllowed},
        {"check constraint failed", dberr::kFieldTooSmall},
        {"database is locked", dberr::kTableLocked},
        {"database table is locked", dberr::kTableLocked},
        {"file is not a database", dberr::kUnrecognizedFormat},
        {"database disk image is malformed", dberr::kDamaged},
        {"unable to open database", dberr::kCannotOpen},
        {"syntax error", dberr::kSyntax},
    };
    const QString lower = text.toLower();
    for (const auto& rule : rules) {
        if (lower.contains(QLatin1String(rule.fragment))) {
            if (rule.number == dberr::kTableExists && lower.startsWith(QLatin1String("index")))
                return dberr::kIndexExists;
            return rule.number;
        }
    }
    return dberr::kInvalidArgument;
}

}  // namespace

DbError toDbError(const QSqlError& error, bool connectionRoute)
{
    DbError result;
    if (error.type() == QSqlError::NoError)
        return result;
    result.description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString state = error.nativeErrorCode();
    if (connectionRoute)
        result.nativeCode = state;
    if (connectionRoute && state.startsWith(QLatin1String("23")))
        result.number = dberr::kIntegrityViolation;
    else
        result.number = numberOfSqliteText(result.description);
    return result;
}

bool IsResumableDbError(int errorNumber, const QString& description, const QString& procedure)
{
    const QString name = procedure.isEmpty() ? QStringLiteral("Resume_AfterError") : procedure;
    switch (errorNumber) {
    case 53:
    case 91:
    case 3010:
    case 3061:
    case 3112:
    case 3204:
    case 3211:
    case 3262:
    case 3375:
    case 3380:
        return true;
    case 3055:  // the error box beeps
        dbReport().showError(QStringLiteral("Invalid file name!"), name);
        return false;
    default:
        dbReport().lastError = DbError{errorNumber, description};
        dbReport().reportError(name, QString());
        return false;
    }
}

}  // namespace voran
