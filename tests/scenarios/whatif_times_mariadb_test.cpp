// The balance times of the what-if queries read from a MySQL plant database:
// a MariaDB server of the test's own holds the values table of the export
// target, the clock of the queries is set by the test, and the server's
// query log shows that the newest-stamp statement reached it.
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "scenarios/whatif/whatif_times.h"
#include "scenarios/whatif_plant_db.h"
#include "sources/local_mariadb_server.h"
#include "sources/register_fixture.h"
#include "sources/source_kinds.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class WhatIfTimesOnMariaDb : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        saved_ = gTask;
        test::ServerAbsence why;
        server_ = test::LocalMariaDbServer::processServer(why);
        if (!server_)
            VORAN_END_WITHOUT_SERVER(why);
        admin_ = server_->connect();
        ASSERT_TRUE(admin_.isOpen());
    }
    void TearDown() override
    {
        CloseSourceConnections();
        SetWhatIfClock({});
        admin_.close();
        gTask = saved_;
        test::Register::TearDown();
    }
    static double at(int hour, int minute)
    {
        return DateSerial(2024, 5, 12) + TimeSerial(hour, minute, 0);
    }
    // The plant's values table with stamps every 15 minutes up to 03:30,
    // registered as source and export target PLANT.
    void plant()
    {
        QString why;
        ASSERT_TRUE(test::LocalMariaDbServer::runAll(
            admin_,
            {QStringLiteral("CREATE OR REPLACE TABLE PLANTVAL (tagname VARCHAR(40), timestmp DATETIME, value DOUBLE)"),
             QStringLiteral("INSERT INTO PLANTVAL VALUES ('FI101','2024-05-12 03:15:00',1),"
                            "('FI101','2024-05-12 03:30:00',2),('OTHER','2024-05-12 02:00:00',3)")},
            why))
            << why.toStdString();
        // The stamp statements name their columns themselves.
        server_->fillMySqlEntry(test::AddWhatIfPlantEntries(source_kind::kMySql), QStringLiteral("PLANTVAL"));
    }
    static QStringList listed(const QList<double>& times)
    {
        QStringList texts;
        for (double t : times)
            texts << FormatListTime(t);
        return texts;
    }
    int stampStatements() const
    {
        int count = 0;
        for (const QString& s : server_->loggedStatements())
            if (s.contains(QStringLiteral("timestmp")) && s.contains(QStringLiteral("PLANTVAL")))
                ++count;
        return count;
    }

    test::LocalMariaDbServer* server_ = nullptr;
    Db admin_;
    TaskModel saved_;
};

// A 15-minute task at 03:40 with a newest stamp of 03:30: thirteen balance
// times from 03:30 back to 00:30, found by the statement of the first tag.
TEST_F(WhatIfTimesOnMariaDb, TheNewestStampOfTheFirstTagGivesTheList)
{
    plant();
    gTask.BalancingPeriod = 15;
    gTask.StartingHour.clear();
    gTask.BalanceEnd = QStringLiteral("12.05.2023 08:00");
    SetWhatIfClock([] { return at(3, 40); });
    const int before = stampStatements();
    const QStringList times = listed(DefBalTimes(gTask, QStringLiteral("PLANT"), QStringLiteral("FI101"), QString()));
    ASSERT_EQ(times.size(), 13) << times.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(times.first(), QStringLiteral("2024-05-12 03:30:00"));
    EXPECT_EQ(times.last(), QStringLiteral("2024-05-12 00:30:00"));
    // The server received it (prepared and executed).
    EXPECT_GT(stampStatements(), before);
}

// The statement over all tags, and the one of the export prefix.
TEST_F(WhatIfTimesOnMariaDb, ThePrefixAndTheAnyTagStatementsFindTheirStamps)
{
    plant();
    gTask.BalancingPeriod = 60;
    SetWhatIfClock([] { return at(4, 10); });
    NewestStamp stamp = IsMaxTimestamp(gTask, QStringLiteral("PLANT"), QStringLiteral("FI999"), QStringLiteral("OTH"));
    EXPECT_TRUE(stamp.found);
    EXPECT_EQ(stamp.tried, QList<StampQuery>({StampQuery::FirstTag, StampQuery::Prefix}));
    EXPECT_EQ(FormatListTime(stamp.maxDate), QStringLiteral("2024-05-12 02:00:00"));
    stamp = IsMaxTimestamp(gTask, QStringLiteral("PLANT"), QString(), QString());
    EXPECT_TRUE(stamp.found);
    EXPECT_EQ(FormatListTime(stamp.maxDate), QStringLiteral("2024-05-12 03:30:00"));
}

}  // namespace
}  // namespace voran
