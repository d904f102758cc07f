#pragma once
// The fixture of the components database editors: a fresh DATA folder with
// the shipped components database, a recording message service, and reads
// of the file as it is on disk.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/message_service.h"
#include "refdata/refdata.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran::test {

class ComponentsEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        gFolders.Data = freshFolder(QStringLiteral("frm_fch_data"));
        CloseComponentsDatabase();
        ASSERT_TRUE(EnsureComponentsDatabase());
    }
    void TearDown() override
    {
        CloseComponentsDatabase();
        recorder().modalHandlers.clear();
        gFolders = FolderSet{};
    }
    // The first value of a statement on DATA/VFCH.DB.
    static QString value(const QString& sql, const QVariantList& values = {})
    {
        Db db = Db::openFile(gFolders.Data + QStringLiteral("VFCH.DB"), false);
        const QString v = RetrieveStrValue(db, SqlStatement(sql, values), false);
        CloseObject(db);
        return v;
    }
    // Every message shown, one a line.
    static QString said()
    {
        QString all;
        for (const MessageRequest& m : recorder().shown)
            all += m.text + QLatin1Char('\n');
        return all;
    }
};

}  // namespace voran::test
