// Tag cells of a report template as mode AR fills them: the values of a tag
// of a data source registered in the root, here a MariaDB table of the
// test's own, for the closing day and for each day of the period.
#include "app/batch_process.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/folders/folder_tree.h"
#include "core/platform/cipher.h"
#include "core/xlsx/xlsx_book.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace voran;
using test::LocalMariaDbServer;

namespace {

TEST(ReportTagCells, ModeARFillsTagCellsFromARegisteredSource)
{
    test::ServerAbsence why;
    LocalMariaDbServer* server = LocalMariaDbServer::processServer(why);
    if (!server)
        VORAN_END_WITHOUT_SERVER(why);
    Db admin = server->connect();
    ASSERT_TRUE(admin.isOpen());
    const auto sql = [&admin](const QString& statement) {
        const ExecResult r = RunStatement(admin, SqlStatement(statement));
        ASSERT_FALSE(r.error.failed()) << statement.toStdString() << ": " << r.error.description.toStdString();
    };
    // Hourly readings in the middle of each hour: 10 on the first day, 20 on the second.
    sql("CREATE OR REPLACE TABLE DAYVAL (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)");
    for (int day = 1; day <= 2; ++day)
        for (int hour = 0; hour < 24; ++hour)
            sql(QStringLiteral("INSERT INTO DAYVAL VALUES ('FI101','2024-01-%1 %2:30',%3)")
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(hour, 2, 10, QLatin1Char('0'))
                    .arg(10 * day));

    const QString home = test::freshFolder("app-report-tags");
    QDir().mkpath(home + "SHARED/REPORT");
    gFolders.Conf = FolderBelow(home, folder_names::kConf);
    QDir().mkpath(gFolders.Conf);
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    ResetSourceTables();
    ++gSources.Count;
    ResizeSourceTableArrays();
    gSources[1].ID = QStringLiteral("MY");
    server->fillMySqlEntry(gSources[1], QStringLiteral("DAYVAL"));
    gSources[1].STAMP = 0;
    ASSERT_EQ(SaveSourceRecord(1, QString()), 0);
    ResetSourceTables();
    gFolders = FolderSet {};

    ASSERT_TRUE(test::WriteTemplateBook(
        home + "SHARED/TAGS.xltx",
        {test::Sheet("Flows", {{"A1", "#S:RDA:MY:FI101#"}, {"A2", "#S:+>RDA:MY:FI101#"}, {"A3", "#S:RDA:MY:FI999#"}})}));
    const test::Finished run = test::runProgram(home, {"/A=AR", "/d2=02.01.2024", "/nD=2", "/t=TAGS"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    XlsxBook book;
    ASSERT_TRUE(book.Open(home + "SHARED/REPORT/TAGS240102.xlsx"));
    EXPECT_EQ(book.ReadCell(0, 0, 0).value, QVariant(20.0));  // the closing day
    EXPECT_EQ(book.ReadCell(0, 1, 0).value, QVariant(10.0));  // the opening day first
    EXPECT_EQ(book.ReadCell(0, 1, 1).value, QVariant(20.0));
    EXPECT_NE(book.ReadCell(0, 2, 0).value.typeId(), QMetaType::Double);  // a tag without values
    admin.close();
}

}  // namespace
