// The item lists of the history quantity kinds: sorting, the maps both ways,
// equal names, the stream kinds and empty tasks.

#include "history/item_lists.h"

#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/trend_request.h"
#include "core/task/task_sizing.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class ItemListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTask = gTaskEmpty;
        ForgetMacronodeList();
    }
    void TearDown() override { gTask = gTaskEmpty; }

    // Streams 1..n with the names given; "E" marks an energy stream, "M" a stock.
    void streams(const QStringList& names, const QStringList& marks)
    {
        gTask.Streams.Count = int(names.size());
        ResizeModelArrays();
        for (int s = 1; s <= names.size(); ++s) {
            gTask.Streams.Name[s] = names.at(s - 1);
            gTask.Energy[s] = marks.at(s - 1) == QLatin1String("E") ? 1 : 0;
            gTask.Stock[s] = marks.at(s - 1) == QLatin1String("M") ? 1 : 0;
        }
    }
};

TEST_F(ItemListsTest, AnEmptyTaskGivesEmptyLists)
{
    for (int kind : {0, 1, 2, 3, 8, 12, 13, 14, 15}) {
        const ItemList list = ListHistItems(kind);
        EXPECT_EQ(list.Names, QStringList {QString()}) << kind;
        EXPECT_EQ(list.Map, QList<int> {0}) << kind;
        EXPECT_EQ(CountHistItems(kind), 0) << kind;
    }
}

TEST_F(ItemListsTest, StreamKindsSortAndMapBothWays)
{
    streams({"TOB", "FEED", "HEAT", "TANK", "AIR"}, {"", "", "E", "M", ""});
    const ItemList mf = ListHistItems(0);
    EXPECT_EQ(mf.Names, (QStringList {"", "AIR", "FEED", "TOB"}));
    EXPECT_EQ(mf.Map.mid(0, 4), (QList<int> {0, 5, 2, 1}));
    EXPECT_EQ(CountHistItems(0), 3);
    // By item: the list position of each stream, 0 for streams not listed.
    const ItemList byItem = ListHistItems(0, true);
    EXPECT_EQ(byItem.Map, (QList<int> {0, 3, 2, 0, 0, 1}));
    EXPECT_EQ(ListHistItems(1).Names, (QStringList {"", "AIR", "FEED", "TANK", "TOB"}));
    EXPECT_EQ(ListHistItems(2).Names, (QStringList {"", "HEAT"}));
    EXPECT_EQ(ListHistItems(12).Names, (QStringList {"", "TANK"}));
    EXPECT_EQ(ListHistItems(12).Map.value(1), 4);
}

TEST_F(ItemListsTest, EqualNamesMapToTheFirst)
{
    gTask.Temperatures.Count = 3;
    ResizeModelArrays();
    gTask.Temperatures.Name[1] = QStringLiteral("T2");
    gTask.Temperatures.Name[2] = QStringLiteral("T1");
    gTask.Temperatures.Name[3] = QStringLiteral("t1");
    const ItemList list = ListHistItems(3);
    ASSERT_EQ(list.Names.size(), 4);
    EXPECT_EQ(list.Names.at(3), QStringLiteral("t1"));  // capitals sort first
    EXPECT_EQ(list.Map.mid(1, 3), (QList<int> {2, 1, 2}));
}

TEST_F(ItemListsTest, KindCaptionsUnitsAndFields)
{
    QString caption, unit, measured, reconciled;
    HistKindCode(11, caption, unit);
    EXPECT_EQ(caption, QStringLiteral("*"));
    EXPECT_EQ(unit, QStringLiteral("*"));
    HistKindCode(15, caption, unit);
    EXPECT_TRUE(caption.isEmpty() && unit.isEmpty());
    gTask.Units.FlowRate = QStringLiteral("T/H");
    HistKindCode(14, caption, unit);
    EXPECT_EQ(unit, QStringLiteral("T/H"));  // imbalances in the flow unit
    HistKindFieldNames(8, measured, reconciled);
    EXPECT_TRUE(measured.isEmpty());
    EXPECT_EQ(reconciled, QStringLiteral("E_HTC_R"));
    EXPECT_EQ(HistKindShortCode(13), QStringLiteral("RE"));
    EXPECT_EQ(CountHistItems(10), 10);
    EXPECT_EQ(ListHistItems(10).Names.size(), 9);  // the eight displayed statistics
}

TEST_F(ItemListsTest, TheStatisticsAreListedByDisplayPositionAndReadByResultCode)
{
    // Positions QMIN, QMIN2, IT, STAT, INDEP, RED, UO, VARI; stored by the
    // codes 1, 9, 3, 4, 10, 6, 7, 8.
    const ItemList list = ListHistItems(10);
    ASSERT_EQ(list.Names.size(), 9);
    EXPECT_EQ(list.Map, (QList<int> {0, 1, 9, 3, 4, 10, 6, 7, 8}));
    const ItemList byCode = ListHistItems(10, true);
    EXPECT_EQ(byCode.Map, (QList<int> {0, 1, 0, 3, 4, 0, 6, 7, 8, 2, 5}));
    EXPECT_EQ(byCode.Names, list.Names);
    QList<int> numbers;
    QStringList texts;
    ListResultItemTexts(numbers, texts);
    EXPECT_EQ(list.Names, texts) << "the captions of the display positions";
}

TEST_F(ItemListsTest, TrendPointsAreTimedAtTheEndOfTheirPeriod)
{
    const double day = DateSerial(2024, 5, 1);
    ResetTrendRequest();
    AddTrendSeries(Kind::MF, 1, 0);
    gTrendSeries[0].Points = {TrendPoint {60, 1.0, 2.0, day + 1 / 24.0}, TrendPoint {120, 3.0, QVariant(), day}};
    gTrendSeries[0].PointCount = 2;
    gTask.BalancingPeriod = 60;
    SetTrendPointTimes(QStringLiteral("H"), gTrendSeries[0]);
    EXPECT_DOUBLE_EQ(gTrendSeries[0].Points.at(0).Time, day + 2 / 24.0);
    EXPECT_DOUBLE_EQ(gTrendSeries[0].Points.at(1).Time, day + 1 / 24.0);
    EXPECT_EQ(gTrendSeries[0].Points.at(0).Date, day + 1 / 24.0) << "the stored date stays";
    // A monthly axis of a daily task: 27 days after the period's end.
    gTask.BalancingPeriod = 1440;
    SetTrendPointTimes(QStringLiteral("M"), gTrendSeries[0]);
    EXPECT_DOUBLE_EQ(gTrendSeries[0].Points.at(1).Time, day + 28);
    ResetTrendRequest();
}

}  // namespace
}  // namespace voran
