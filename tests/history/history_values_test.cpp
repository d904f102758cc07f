// Values of variables in the task's own history file: stored per balancing
// period, replaced when stored again, and read back for the period that ends
// at a time, or the newest before it.

#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_dates.h"
#include "history/history_test_state.h"
#include "history/history_values.h"
#include "history/history_variables.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace voran {
namespace {

class HistoryValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartWithNoHistory(QStringLiteral("hist_values"), QStringLiteral("PLANT"));
        gTask.BalancingPeriod = 60;
    }
    void TearDown() override { test::EndWithNoHistory(); }

    static bool store(const QString& periodEnd, const QVariant& measured, const QVariant& reconciled)
    {
        bool ok = false;
        HistValueRow row;
        row.Kind = QStringLiteral("T");
        row.Item = 2;
        row.ItemName = QStringLiteral("T'2");
        row.Unit = QStringLiteral("C");
        row.Type = QStringLiteral("M");
        row.Measured = measured;
        row.Reconciled = reconciled;
        return SaveHistValue(HistPeriodStart(periodEnd, ok), row) && ok;
    }
};

// Stored dates are read in the stored form and in the other forms a history
// may hold; what is no date is refused.
TEST(HistoryDates, StoredDatesAreReadInEveryForm)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const double day = DateSerial(2024, 2, 29);
    const Case cases[] = {
        {"2024-02-29 13:05:09", true, day + TimeSerial(13, 5, 9)},
        {" 2024-02-29 13:05:09 ", true, day + TimeSerial(13, 5, 9)},
        {"2024-02-29T13:05:09", true, day + TimeSerial(13, 5, 9)},
        {"2024-02-29 13:05", true, day + TimeSerial(13, 5, 0)},
        {"2024-02-29", true, day},
        {"2023-02-29 13:05:09", false, 0},
        {"2024-02-29 24:00:00", false, 0},
        {"2024-02-29 1a:05:09", false, 0},
        {"2024/02/29 13:05:09", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        const double t = HistDateOf(QString::fromLatin1(c.text), ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_NEAR(t, c.value, 1e-9) << c.text;
    }
    bool ok = false;
    EXPECT_NEAR(HistDateOf(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)), ok), day + TimeSerial(13, 5, 9), 1e-9);
    EXPECT_TRUE(ok);
}

TEST_F(HistoryValuesTest, ValuesAreStoredPerPeriodAndReadBack)
{
    HistValue found;
    // No history file: nothing, and nothing created.
    EXPECT_FALSE(QueryHistoryVariableValue(Kind::T, 2, 0, QStringLiteral("01.03.2024 06:00"), false,
                                           QStringLiteral("MVAL"), found));
    ASSERT_TRUE(CreateOrOpenHistoryDb());
    ASSERT_TRUE(store(QStringLiteral("01.03.2024 06:00"), 20.5, 21.0));
    // Stored again: replaced, not added.
    ASSERT_TRUE(store(QStringLiteral("01.03.2024 06:00"), 20.5, 21.5));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM HIST2"), true), QStringLiteral("1"));
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT DTM FROM HIST2"), true), QStringLiteral("2024-03-01 05:00:00"));
    ASSERT_TRUE(store(QStringLiteral("01.03.2024 07:00"), 8E+29, QVariant()));

    const struct {
        const char* time;
        bool last;
        const char* column;
        bool found;
        const char* value;
    } cases[] = {
        {"01.03.2024 06:00", false, "RVAL", true, "21.5"},
        {"01.03.2024 06:00", false, "MVAL", true, "20.5"},
        {"01.03.2024 07:00", false, "MVAL", true, ""},  // the missing value is stored as NULL
        {"01.03.2024 09:00", false, "RVAL", false, ""},
        {"01.03.2024 09:00", true, "MVAL", true, ""},    // the newest before: 07:00
        {"01.03.2024 05:00", true, "MVAL", false, ""},
        {"01.03.2024 06:00", false, "MERR", false, ""},  // only the two value columns
        {"no date", false, "MVAL", false, ""},
    };
    for (const auto& c : cases) {
        const bool any = QueryHistoryVariableValue(Kind::T, 2, 0, QString::fromLatin1(c.time), c.last,
                                                   QString::fromLatin1(c.column), found);
        EXPECT_EQ(any, c.found) << c.time << c.column;
        EXPECT_EQ(found.Value, QString::fromLatin1(c.value)) << c.time << c.column;
        if (c.found) {
            EXPECT_EQ(found.Type, QStringLiteral("M")) << c.time;
            EXPECT_EQ(found.Unit, QStringLiteral("C")) << c.time;
        }
    }
    // Another variable of the same kind holds nothing.
    EXPECT_FALSE(QueryHistoryVariableValue(Kind::T, 3, 0, QStringLiteral("01.03.2024 06:00"), false,
                                           QStringLiteral("MVAL"), found));
}

}  // namespace
}  // namespace voran
