#pragma once
// A selection read record by record: for reads too long to hold as a
// recordset, each record is handed on while the query stands on it and none
// is kept.

#include "core/db/db_access.h"

#include <functional>

namespace voran {

// Runs a selection and hands its records one by one to `record`, with the
// query standing on the record (its fields by position, in the order of the
// selection), until `record` answers false. False with the error when the
// statement did not run or a record could not be read; the records handed
// on before stay handed on.
bool ForEachRecord(const Db& db, const SqlStatement& statement, const std::function<bool(const QSqlQuery&)>& record,
                   DbError& error);

}  // namespace voran
