#pragma once
// The transaction batches of the values written to a database target.

#include "core/db/db.h"
#include "sources/sources.h"

#include <QSqlDatabase>

namespace voran {

// The values written to a database target are committed in batches: a
// commit per value makes the server flush its log for every value. The
// values of a batch whose commit fails were not exported after all.
//
// A batch shares the target's database handle and takes its Qt connection
// only for each commit: a QSqlDatabase kept here would outlive the
// connection when the export closes its target, and Qt would remove a
// connection still in use.
class TargetBatch {
public:
    static constexpr int kValues = 500;

    explicit TargetBatch(int targetEntry)
    {
        if (DatabaseConnection* c = AsDatabase(gSources[targetEntry].Connection.get())) {
            db_ = c->db();
            QSqlDatabase connection = db_.connection();
            open_ = connection.isValid() && connection.transaction();
        }
    }
    // Notes a written value; false when a batch was due and its commit failed.
    bool written()
    {
        ++pending_;
        return pending_ < kValues || commit(true);
    }
    // Commits what is pending; false when the commit failed.
    bool commit(bool again)
    {
        if (!open_) {
            pending_ = 0;
            return true;
        }
        QSqlDatabase connection = db_.connection();
        const bool ok = connection.commit();
        if (!ok)
            connection.rollback();
        open_ = again && connection.transaction();
        lost_ = ok ? 0 : pending_;
        pending_ = 0;
        return ok;
    }
    // The values of the last batch whose commit failed.
    long long lost() const { return lost_; }
    // The values written since the last commit.
    long long pending() const { return pending_; }

private:
    Db db_;
    bool open_ = false;
    long long pending_ = 0;
    long long lost_ = 0;
};

}  // namespace voran
