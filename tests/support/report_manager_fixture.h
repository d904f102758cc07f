#pragma once
// The fixture of the report manager's tests: a user ANNA of rights 3 with
// private folders and a public location beside them in a folder of the
// test's own, an opener that records what it is handed, and no spreadsheet
// program to calculate the books.

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/xlsx/excel_sheets.h"
#include "reports/report_log.h"
#include "reports/run/book_recalculation.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace voran::test {

class ReportManagerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartEmptyTask();
        recorder().clear();
        gReportFindings.clear();
        gEdit = EditContext {};
        root_ = freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        gFolders.User = root_ + QStringLiteral("USER/ANNA/");
        gFolders.UserReport = gFolders.User + QStringLiteral("REPORT/");
        gFolders.Shared = root_ + QStringLiteral("SHARED/");
        gFolders.SharedReport = gFolders.Shared + QStringLiteral("REPORT/");
        gFolders.Logbook = root_ + QStringLiteral("LOGBOOK/");
        for (const QString& f : {gFolders.UserReport, gFolders.SharedReport})
            QDir().mkpath(f);
        gUser.Id = QStringLiteral("ANNA");
        gUser.Rights = QStringLiteral("3");
        previousOpener_ = SetExportOpener([this](const QString& path) { opened_ << path; });
        previousFinder_ = SetSpreadsheetProgramFinder([] { return QString(); });
    }
    void TearDown() override
    {
        SetExportOpener(previousOpener_);
        SetSpreadsheetProgramFinder(previousFinder_);
        gUser = UserSettings();
        gEdit = EditContext {};
    }
    // An empty file at the path.
    void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString root_;
    QStringList opened_;
    ExportOpener previousOpener_;
    SpreadsheetProgramFinder previousFinder_;
};

}  // namespace voran::test
