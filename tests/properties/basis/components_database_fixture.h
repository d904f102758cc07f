#pragma once
// A task with named components and a components database of its own, made
// from a list of INSERT statements, in a fresh data folder.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/task/element_matrix.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace voran::test {

class ComponentsDatabaseTest : public ::testing::Test {
protected:
    // One stream, one auxiliary variable and the components of that name.
    void StartTask(std::initializer_list<const char*> components)
    {
        savedData_ = gFolders.Data;
        gFolders.Data = freshFolder(QStringLiteral("COMPDATA"));
        CloseComponentsDatabase();
        gElements = ElementMatrix {};
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 1;
        t.Components.Count = int(components.size());
        t.Auxiliaries.Count = 1;
        ResizeModelArrays();
        t.Master[1] = 1;
        int i = 0;
        for (const char* name : components)
            t.Components.DatabaseName[++i] = QString::fromLatin1(name);
    }
    void TearDown() override
    {
        gElements = ElementMatrix {};
        CloseComponentsDatabase();
        gFolders.Data = savedData_;
    }

    static void MakeDatabase(std::initializer_list<const char*> rows)
    {
        Db db;
        ASSERT_TRUE(CheckComponentsDatabase(db));
        for (const char* r : rows)
            ASSERT_TRUE(ExecuteDML(db, QString::fromLatin1(r), true)) << r;
        CloseObject(db);
    }

private:
    QString savedData_;
};

}  // namespace voran::test
