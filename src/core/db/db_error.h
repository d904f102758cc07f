#pragma once
// Failures of the database layer carry the error numbers of the old database
// engine, so that the error filter and the callers that test a number keep
// working whatever engine runs below (SQLite for the own files, a server
// through its Qt driver).

#include <QString>

class QSqlError;

namespace voran {

namespace dberr {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 53;
inline constexpr int kObjectNotSet = 91;  // no database or recordset
inline constexpr int kInvalidArgument = 3001;
inline constexpr int kTableExists = 3010;
inline constexpr int kDuplicateKey = 3022;
inline constexpr int kCannotOpen = 3024;
inline constexpr int kDamaged = 3049;  // the engine found the file damaged
inline constexpr int kReadOnly = 3027;  // the database or object is read only
inline constexpr int kInvalidFileName = 3055;
inline constexpr int kTooFewParameters = 3061;  // a column the statement names is missing
inline constexpr int kSyntax = 3075;
inline constexpr int kNoSuchTable = 3078;
inline constexpr int kItemNotFound = 3265;   // no such field in the recordset
inline constexpr int kNotAValidName = 3125;  // a table or column name refused before use
inline constexpr int kFieldTooSmall = 3163;
inline constexpr int kTableLocked = 3211;
inline constexpr int kNullNotAllowed = 3314;
inline constexpr int kUnrecognizedFormat = 3343;  // not a database of ours (for example an Access file)
inline constexpr int kIndexExists = 3375;
inline constexpr int kFieldExists = 3380;
// The integrity-constraint violation of the connection route (a duplicate key).
inline constexpr int kIntegrityViolation = int(0x80040E2Fu);
}  // namespace dberr

struct DbError {
    int number = dberr::kNone;
    QString description;
    // The driver's own error code of a server failure (an ODBC driver's native
    // error number, several joined by ";"); empty for the file route.
    QString nativeCode = {};

    bool failed() const { return number != dberr::kNone; }
};

// The number of a driver error: SQLite messages and server states are mapped
// to the numbers above; anything else is kInvalidArgument.
DbError toDbError(const QSqlError& error, bool connectionRoute);

// The error filter of schema statements and multi-step procedures. True for
// the numbers after which the next statement may run (among them a table,
// index or column that exists already); 3055 beeps and shows "Invalid file
// name!" under the procedure name; any other number is reported under the
// procedure name. An empty procedure name counts as "Resume_AfterError".
bool IsResumableDbError(int errorNumber, const QString& description, const QString& procedure);

}  // namespace voran
