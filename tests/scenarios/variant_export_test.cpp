// Variants > Export configuration: the variant's tags edited in the export
// dialog, then the listing of the export definition as the variant has it.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/task/task_model.h"
#include "core/xlsx/xlsx_reader.h"
#include "scenarios/variants/variant_mode.h"
#include "solver/export_target_fixture.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Each case scripts the answer of the export dialog, calls EditVariantExport for variant 2 and
// then looks at two files: the tags file beside the task and PRINT.xlsx in the print folder. Both
// folders are made fresh in the set-up, so a file found there comes from the case itself.
class VariantExportListing : public ExportLists {
protected:
    void SetUp() override
    {
        ExportLists::SetUp();
        RegisterTrg();
        gTaskFile.Folder = test::freshFolder(QStringLiteral("variant_listing"));
        gTaskFile.Name = QStringLiteral("PLANT");
        gFolders.UserPrint = test::freshFolder(QStringLiteral("variant_listing_print"));
    }
    void TearDown() override
    {
        // A handler left behind would answer the dialog of a later test.
        test::recorder().modalHandlers.clear();
        gTaskFile = TaskFileSpec {};
        ExportLists::TearDown();
    }
    // The export dialog answers OK after giving T1 the tag `tag`, or Cancel.
    static void answerDialog(bool ok, const QString& tag = QString())
    {
        // The handler runs when the dialog is requested, after this function has returned, so it
        // captures its values by copy.
        test::recorder().onModal(QStringLiteral("frmExp"), [ok, tag] {
            if (ok)
                gTask.Temperatures.ExportTag[1] = tag;
            // The caller learns the outcome from this global; OK has to reset it as well as Cancel
            // set it.
            gCancelled = !ok;
        });
    }
    static QString listing() { return gFolders.UserPrint + QStringLiteral("PRINT.xlsx"); }
    static QString tagsFile() { return gTaskFile.Folder + QStringLiteral("PLANT@V2.EXP"); }
};

TEST_F(VariantExportListing, OkWritesTheTagsAndListsTheExportDefinitionWithTheVariantsTag)
{
    answerDialog(true, QStringLiteral("TT1_VARIANT[K]"));
    ASSERT_TRUE(variants::EditVariantExport(gTask, 2));
    EXPECT_TRUE(QFile::exists(tagsFile()));
    QList<XlsxSheet> sheets;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(listing(), sheets, &error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 2);
    bool listed = false;
    // The position in the listing is left open: one cell in either sheet containing the tag is
    // enough, and the unit [K] is not part of the search.
    for (const XlsxSheet& sheet : sheets)
        for (const auto& row : sheet.rows)
            for (const QVariant& cell : row)
                listed = listed || cell.toString().contains(QStringLiteral("TT1_VARIANT"));
    EXPECT_TRUE(listed);
}

TEST_F(VariantExportListing, CancelWritesNeitherTheTagsNorTheListing)
{
    // Cancel must leave the task's own tag alone too, not only the files.
    const QString before = gTask.Temperatures.ExportTag.value(1);
    answerDialog(false);
    EXPECT_FALSE(variants::EditVariantExport(gTask, 2));
    EXPECT_FALSE(QFile::exists(tagsFile()));
    EXPECT_FALSE(QFile::exists(listing()));
    EXPECT_EQ(gTask.Temperatures.ExportTag.value(1), before);
}

}  // namespace
}  // namespace voran
