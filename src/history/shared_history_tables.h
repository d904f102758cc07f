#pragma once
// The tables of a shared history on a server: a database that holds none of
// them gets them all at its first connection, in one transaction; a database
// that holds some of them, or tables of these names with other columns, is
// someone else's and is left as it is.

#include "core/db/db.h"

#include <QString>

namespace voran {

enum class SharedTables {
    Ready,    // every table is there with the columns of a shared history
    Created,  // the database held none of them: they were created now
    Refused,  // other tables of these names, or only some of them: nothing changed
    Failed,   // the creation failed and was rolled back
};

// Makes sure the server database is a shared history; `why` names the tables
// of a refusal or the server's reason of a failure.
SharedTables PrepareSharedHistoryTables(const Db& server, QString& why);

}  // namespace voran
