#pragma once
// The start of a test of the type-change log on one storage form: the store
// fixture's task, the user who makes the changes, the log's default services
// and no history open yet. Undone by EndTypeChangeTest.

#include "core/config/app_state.h"
#include "history/history_db.h"
#include "history/store_fixture.h"
#include "history/type_change_log.h"

#include <QString>

namespace voran::test {

inline void StartTypeChangeTest(const QString& user)
{
    BuildStoreFixtureTask();
    gUser.Id = user;
    typeChangeLogServices() = TypeChangeLogServices {};
    CloseHistoryDb(false);
}

inline void EndTypeChangeTest()
{
    typeChangeLogServices() = TypeChangeLogServices {};
    gUser = UserSettings {};
}

}  // namespace voran::test
