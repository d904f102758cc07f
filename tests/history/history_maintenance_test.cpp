// Removing stored results on the task's own file and on a shared server
// history: deleted items leave with their values, comments and information
// records and the later items follow the task's numbering, in one
// transaction; one period, one item's values at a period and a variant's run
// markers go; the stored-period list and its removal.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/hist_date_lists.h"
#include "history/hist_setup_request.h"
#include "history/history_access.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/history_maintenance.h"
#include "history/history_queries.h"
#include "history/history_variables.h"
#include "history/trend_request.h"
#include "support/test_env.h"
#include "taskfile/task_delete.h"
#include "taskfile/task_save.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace voran {
namespace {

using test::Row;

const double kDay1 = DateSerial(2024, 3, 1);

double Hour(int h)
{
    return kDay1 + h / 24.0;
}

struct Stream {
    QString kind;
    QString name;
};

class HistoryMaintenance : public test::HistoryBackendTest {
protected:
    // Five streams (the second a stock stream, the fourth an energy stream
    // without components), three components, a temperature; two hourly
    // periods and a daily one; a comment and an information record of every
    // stream at the first hour, and a change-log entry of stream 3.
    void storePlant()
    {
        const QList<Stream> streams = {{"MF", "S1"}, {"M", "S2"}, {"MF", "S3"}, {"HF", "S4"}, {"MF", "S5"}};
        HistRows rows;
        for (int i = 0; i < streams.size(); ++i) {
            rows.append(Row(streams[i].kind, i + 1, 0, streams[i].name, QString(), 10 * (i + 1)));
            if (streams[i].kind == QLatin1String("HF"))
                continue;
            for (int c = 1; c <= 3; ++c) {
                HistValueRow r = Row(QStringLiteral("C"), i + 1, c, streams[i].name, QString(), c);
                r.SubItemName = QString(QChar(u'A' + c - 1));
                rows.append(r);
            }
        }
        rows.append(Row(QStringLiteral("T"), 1, 0, QStringLiteral("T1"), QString(), 80));
        store(Hour(0), 60, rows);
        store(Hour(1), 60, rows);
        store(kDay1, 1440, rows);
        gTask.BalancingPeriod = 60;
        const QString ofTask = shared() ? QStringLiteral(" AND TID=%1").arg(gHistoryDb.TaskId) : QString();
        const QString hist = HistTableName(QStringLiteral("HIST"));
        run(QStringLiteral("INSERT INTO %1 (IDX,DTM,CD,COMM) SELECT COUNT,'2024-03-01 00:00:00',60,QNM FROM %2 "
                           "WHERE QTP IN ('MF','HF','M')%3")
                .arg(HistTableName(QStringLiteral("HIST3")), hist, ofTask));
        run(QStringLiteral("INSERT INTO %1 (IDX,DTM,CD,TP,QUT) SELECT COUNT,'2024-03-01 00:00:00',60,1,'T/H' FROM %2 "
                           "WHERE QTP IN ('MF','HF','M')%3")
                .arg(HistTableName(QStringLiteral("HIST4")), hist, ofTask));
        run(QStringLiteral("INSERT INTO %1 (IDX,NUM,DTM,USR) SELECT COUNT,1,'2024-03-01 00:00:00','ME' FROM %2 "
                           "WHERE QTP='MF' AND QID=3%3")
                .arg(HistTableName(QStringLiteral("HIST5")), hist, ofTask));
    }

    // The variable lines of streams in their order (QID 1, 2 ...) with the
    // given components (CID 1, 2 ...) and the temperature.
    static QStringList expected(const QList<Stream>& streams, const QStringList& components)
    {
        QStringList lines;
        for (int i = 0; i < streams.size(); ++i) {
            lines.append(QStringLiteral("%1|%2|%3|0||3|1|1").arg(streams[i].kind).arg(i + 1).arg(streams[i].name));
            if (streams[i].kind == QLatin1String("HF"))
                continue;
            for (int c = 0; c < components.size(); ++c)
                lines.append(QStringLiteral("C|%1|%2|%3|%4|3|0|0").arg(i + 1).arg(streams[i].name).arg(c + 1).arg(components[c]));
        }
        lines.append(QStringLiteral("T|1|T1|0||3|0|0"));
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    int logRows() { return rowsOf(SqlStatement(QStringLiteral("SELECT count(*) FROM ") + HistTableName("HIST5"))).value(0).toInt(); }
};

const QList<Stream> kAll = {{"MF", "S1"}, {"M", "S2"}, {"MF", "S3"}, {"HF", "S4"}, {"MF", "S5"}};
const QStringList kComponents = {"A", "B", "C"};

TEST_P(HistoryMaintenance, ADeletedStreamLeavesAndTheLaterStreamsMoveUp)
{
    storePlant();
    ASSERT_EQ(variables(), expected(kAll, kComponents));
    ASSERT_TRUE(DeleteHistVariable(Kind::MF, 3, 0));
    EXPECT_EQ(variables(), expected({{"MF", "S1"}, {"M", "S2"}, {"HF", "S4"}, {"MF", "S5"}}, kComponents));
    // The change log keeps its entry.
    EXPECT_EQ(logRows(), 1);
    // A component of every stream, then a reaction list kind that the
    // history does not hold: nothing to do.
    ASSERT_TRUE(DeleteHistVariable(Kind::C, 2, 0));
    EXPECT_EQ(variables(), expected({{"MF", "S1"}, {"M", "S2"}, {"HF", "S4"}, {"MF", "S5"}}, {"A", "C"}));
    ASSERT_TRUE(DeleteHistVariable(Kind::RE, 1, 0));
    ASSERT_TRUE(DeleteHistVariable(Kind::UDE, 1, 0));
    ASSERT_TRUE(DeleteHistVariable(Kind::T, 1, 0));
    QStringList left = expected({{"MF", "S1"}, {"M", "S2"}, {"HF", "S4"}, {"MF", "S5"}}, {"A", "C"});
    left.removeAll(QStringLiteral("T|1|T1|0||3|0|0"));
    EXPECT_EQ(variables(), left);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_P(HistoryMaintenance, AFailureInTheRenumberingLeavesTheHistoryAsItWas)
{
    storePlant();
    const QStringList before = variables();
    // The first step of the renumbering fails, then the second.
    for (const char* condition : {"<0", ">=0"}) {
        test::recorder().clear();
        failChanges(QStringLiteral("HIST"), QStringLiteral("QID"), QString::fromLatin1(condition));
        EXPECT_FALSE(DeleteHistVariable(Kind::HF, 3, 0)) << condition;
        EXPECT_EQ(variables(), before) << condition;
        EXPECT_EQ(logRows(), 1);
        // The failure is reported with its statement.
        ASSERT_EQ(test::recorder().shown.size(), 1u) << condition;
        EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("UPDATE"))) << condition;
        clearFailures(QStringLiteral("HIST"));
    }
    ASSERT_TRUE(DeleteHistVariable(Kind::HF, 3, 0));
    EXPECT_EQ(variables(), expected({{"MF", "S1"}, {"M", "S2"}, {"HF", "S4"}, {"MF", "S5"}}, kComponents));
}

TEST_P(HistoryMaintenance, DeletionsOfOneSaveApplyInOrderAndOnlyOnce)
{
    storePlant();
    gTask.DeletedVariables = {DeletedVariable {}, DeletedVariable {"MF", 3, 0}, DeletedVariable {"HF", 3, 0},
                              DeletedVariable {"C", 1, 0}};
    // The component's renumbering fails: the two streams are gone, the
    // component waits for the next save.
    failChanges(QStringLiteral("HIST"), QStringLiteral("CID"), QStringLiteral("<0"));
    EXPECT_FALSE(ApplyDeletionsToHistory());
    ASSERT_TRUE(IsHistOpen());
    clearFailures(QStringLiteral("HIST"));
    EXPECT_EQ(variables(), expected({{"MF", "S1"}, {"M", "S2"}, {"MF", "S5"}}, kComponents));
    EXPECT_TRUE(ApplyDeletionsToHistory());
    EXPECT_TRUE(ApplyDeletionsToHistory());
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(variables(), expected({{"MF", "S1"}, {"M", "S2"}, {"MF", "S5"}}, {"B", "C"}));
}

// An entry without a kind code (a stream number out of range when it was
// listed) or without an item number names nothing: it is passed over and
// the entries after it are carried out.
TEST_P(HistoryMaintenance, AnEntryThatNamesNothingIsPassedOver)
{
    storePlant();
    gTask.DeletedVariables = {DeletedVariable {}, DeletedVariable {"MF", 3, 0}, DeletedVariable {"", 7, 0},
                              DeletedVariable {"MF", 0, 0}, DeletedVariable {"HF", 3, 0}};
    EXPECT_TRUE(ApplyDeletionsToHistory());
    EXPECT_EQ(gTask.DeletedVariables[0].Index, 4);
    ASSERT_TRUE(IsHistOpen());
    EXPECT_EQ(variables(), expected({{"MF", "S1"}, {"M", "S2"}, {"MF", "S5"}}, kComponents));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_P(HistoryMaintenance, OnePeriodOrOneItemsValuesAtAPeriodGo)
{
    storePlant();
    if (shared()) {
        useTask(QStringLiteral("OTHER"));
        store(Hour(0), 60, {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("S1"), QString(), 1)});
        useTask(QStringLiteral("PLANT"));
    }
    gTask.BalancingPeriod = 60;
    EXPECT_TRUE(DeleteHistDate(Hour(0)));
    EXPECT_FALSE(DeleteHistDate(Hour(0)));
    // The daily period at the same date, the comments and the information
    // records of the period stay.
    QStringList left = expected(kAll, kComponents);
    left.replaceInStrings(QRegularExpression(QStringLiteral("\\|3\\|(\\d)\\|(\\d)$")), QStringLiteral("|2|\\1|\\2"));
    EXPECT_EQ(variables(), left);
    EXPECT_EQ(rowsOf(SqlCountPeriodRows(Hour(1))), QStringList {"18"});
    gTask.BalancingPeriod = 1440;
    EXPECT_EQ(rowsOf(SqlCountPeriodRows(kDay1)), QStringList {"18"});
    gTask.BalancingPeriod = 60;
    if (shared()) {
        useTask(QStringLiteral("OTHER"));
        EXPECT_EQ(rowsOf(SqlCountPeriodRows(Hour(0))), QStringList {"1"});
        useTask(QStringLiteral("PLANT"));
    }
    // One item's values at the second hour: a stream's group, one
    // concentration, the temperature.
    EXPECT_TRUE(DeleteHistValue(Kind::MF, 1, 0, Hour(1)));
    EXPECT_TRUE(DeleteHistValue(Kind::C, 2, 3, Hour(1)));
    EXPECT_TRUE(DeleteHistValue(Kind::T, 1, 0, Hour(1)));
    EXPECT_EQ(rowsOf(SqlCountPeriodRows(Hour(1))), QStringList {"12"});
    EXPECT_EQ(rowsOf(SqlVariableValueAt(Kind::C, 2, 2, Hour(1), false, "MVAL")), QStringList {"M|2|T/H"});
    EXPECT_EQ(rowsOf(SqlVariableValueAt(Kind::C, 2, 3, Hour(1), false, "MVAL")), QStringList {});
    // A point picked in a trend of a concentration.
    TrendSeries concentration;
    concentration.Kind = Kind::C;
    concentration.Index = 3;
    concentration.SubIndex = 1;
    gTrendSeries = {concentration};
    test::recorder().clear();
    EXPECT_FALSE(DeleteTrendPointHistory(gTrendSeries.at(0), QStringLiteral("31.02.2024 01:00")));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(DeleteTrendPointHistory(gTrendSeries.at(0), QStringLiteral("01.03.2024 01:00")));
    EXPECT_EQ(rowsOf(SqlCountPeriodRows(Hour(1))), QStringList {"11"});
    EXPECT_EQ(rowsOf(SqlVariableValueAt(Kind::C, 3, 1, Hour(1), false, "MVAL")), QStringList {});
    gTrendSeries.clear();
}

TEST_P(HistoryMaintenance, ADeletedVariantsMarkersGoAndTheOthersKeepTheirNumbers)
{
    for (int h = 0; h < 4; ++h)
        store(Hour(h), 60, {Row(QStringLiteral("QMIN"), 1, 0, QString(), QString(), QVariant(), 0.5),
                            Row(QStringLiteral("QMIN"), 8, 0, QString(), QString(), QVariant(), QList<int> {1, 2, 2, 3}[h])});
    EXPECT_EQ(CountVariantRuns(2), 2);
    ASSERT_TRUE(DeleteVariantHistory(2));
    EXPECT_EQ(CountVariantRuns(1), 1);
    EXPECT_EQ(CountVariantRuns(2), 0);
    EXPECT_EQ(CountVariantRuns(3), 1);
    EXPECT_EQ(rowsOf(SqlVariableValueAt(Kind::QMIN, 8, 0, Hour(3), false, "RVAL")), QStringList {"M|3|T/H"});
    EXPECT_EQ(rowsOf(SqlCountPeriodRows(Hour(1))), QStringList {"1"});
}

TEST_P(HistoryMaintenance, TheStoredPeriodsOfADailyTaskAreListedInDateOrderWithTheirMarks)
{
    const auto qmin = [](double q) { return Row(QStringLiteral("QMIN"), 1, 0, QString(), QString(), QVariant(), q); };
    const HistValueRow flow = Row(QStringLiteral("MF"), 1, 0, QStringLiteral("S1"), QStringLiteral("FI1"), 10);
    // The measured-only period holds a variable without a tag only.
    store(kDay1 + 2, 1440, {flow, qmin(0.7)});
    store(kDay1, 1440, {flow, qmin(0.5)});
    store(kDay1 + 3, 1440, {Row(QStringLiteral("T"), 1, 0, QStringLiteral("T1"), QString(), 5)});
    store(kDay1 + 1, 1440, {flow, qmin(1.4)});
    if (shared()) {
        useTask(QStringLiteral("OTHER"));
        store(kDay1 + 4, 1440, {flow});
        useTask(QStringLiteral("PLANT"));
        gTask.BalancingPeriod = 1440;
    }
    LoadStoredPeriodList();
    EXPECT_EQ(gHistDates.Texts, QStringList({"", "01.03.2024 00:00", "02.03.2024 00:00", "03.03.2024 00:00",
                                             "04.03.2024 00:00"}));
    EXPECT_EQ(gHistDates.Statuses,
              QStringList({"", " ", " " + GetText(543), " ", " " + GetText(2125)}));
    EXPECT_EQ(gHistDates.Dates, QList<double>({0, kDay1, kDay1 + 1, kDay1 + 2, kDay1 + 3}));
    // The day list of reports and trends.
    LoadHistDateList();
    EXPECT_EQ(gHistDates.Texts, QStringList({"", "01.03.2024", "02.03.2024", "03.03.2024", "04.03.2024"}));

    // Removing the first and third entry; the third one's period was
    // removed behind the list's back, so it stays, in the list box and in the
    // arrays alike.
    LoadStoredPeriodList();
    MemoryDateListBox box;
    FillListFromArray(box, gHistDates.Texts.mid(1));
    box.setSelected(0, true);
    box.setSelected(2, true);
    ASSERT_TRUE(DeleteHistDate(kDay1 + 2));
    EXPECT_FALSE(RemoveSelectedPeriods(box));
    EXPECT_EQ(box.list.texts(), gHistDates.Texts.mid(1));
    EXPECT_EQ(gHistDates.Texts, QStringList({"", "02.03.2024 00:00", "03.03.2024 00:00", "04.03.2024 00:00"}));
    EXPECT_EQ(gHistDates.Dates.size(), 4);
    EXPECT_EQ(gHistDates.Statuses.size(), 4);
    ASSERT_TRUE(IsHistOpen());
    LoadStoredPeriodList();
    EXPECT_EQ(gHistDates.Texts, QStringList({"", "02.03.2024 00:00", "04.03.2024 00:00"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, HistoryMaintenance,
                         ::testing::Values(test::HistBackend::OwnFile, test::HistBackend::SharedServer),
                         test::HistBackendName);

}  // namespace
}  // namespace voran
