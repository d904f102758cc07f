// The texts of a trend series by kind, on a task built in code: a stream
// with two components, a temperature and a node.
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "history/trend_request.h"
#include "history/group_rows.h"
#include "history/trend_series_setup.h"
#include "history/trend_starts.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

using namespace voran;

// Builds trend series in two ways and checks the texts they end up with: singly through
// AddTrendSeries into the shared gTrendSeries, and from the stored cells of a group through
// BuildGroupSeries into a local list. Both tests start from the mass balance example and add the
// temperature and component they need. Expected stream and node names are read from the task's own
// arrays, so they follow the example if it changes.
TEST(TrendSeriesSetup, NamesDescribesAndUnitsEachKind)
{
    test::BuildMassBalanceExample();
    const int feed = 1;
    // The expected units below come from these settings, so they must be set before a series is
    // added.
    gTask.Units.FlowRate = QStringLiteral("t/h");
    gTask.Units.Temperature = QStringLiteral("C");
    gTask.Units.Concentration = QStringLiteral("%");
    const int water = test::AddComponent(QStringLiteral("H2O"), QStringLiteral("Water"));
    const int t = test::AddVariable(gTask.Temperatures, QStringLiteral("TI101"), QStringLiteral("M"), 80, 1,
                                    QStringLiteral("C"));
    struct Case {
        const char* kind;
        int index, subIndex;
        QString name, description, unit;
    };
    const QString stream = gTask.Streams.Name[feed];
    const QString node = gTask.Nodes.Id[1];
    // For IMB the sub-index picks the description and unit but not the name: 2 gives text 2083 in
    // %, 1 gives text 2082 in t/h, and 3 gives no texts.
    const Case cases[] = {
        {"MF", feed, 0, stream, gTask.Streams.Description[feed], QStringLiteral("t/h")},
        {"C", feed, water, QStringLiteral("H2O<") + stream + QLatin1Char('>'), QStringLiteral("Water"),
         QStringLiteral("%") + QString()},
        {"T", t, 0, QStringLiteral("TI101"), gTask.Temperatures.Description[t], QStringLiteral("C")},
        {"IMB", 1, 2, QStringLiteral("IMB<") + node + QLatin1Char('>'), GetText(2083), QStringLiteral("%")},
        {"IMB", 1, 1, QStringLiteral("IMB<") + node + QLatin1Char('>'), GetText(2082), QStringLiteral("t/h")},
        {"IMB", 1, 3, QString(), QString(), QString()},
        {"ZZ", 1, 0, QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        // Emptying the request first makes front() the series of this case and not of an earlier
        // one.
        ResetTrendRequest();
        AddTrendSeries(ParseKind(QLatin1String(c.kind)), c.index, c.subIndex);
        const TrendSeries& s = gTrendSeries.front();
        EXPECT_EQ(s.Name, c.name) << c.kind;
        EXPECT_EQ(s.Description, c.description) << c.kind;
        // Only the start is compared, ignoring case, so "T/H" passes for "t/h" and an empty
        // expected unit accepts any text.
        EXPECT_TRUE(s.Unit.startsWith(c.unit, Qt::CaseInsensitive)) << c.kind << " " << s.Unit.toStdString();
        EXPECT_EQ(s.Kind, ParseKind(QLatin1String(c.kind)));
        EXPECT_EQ(s.LegendMeasured, GetText(559));
        EXPECT_EQ(s.LegendReconciled, GetText(567));
    }
    ResetTrendRequest();
}

// A group member's code is a stored cell: the series reads the history by the
// code in upper case and takes its texts only from a code written exactly.
TEST(TrendSeriesSetup, GroupMembersAreReadInUpperCaseAndNamedOnlyWhenWrittenExactly)
{
    test::BuildMassBalanceExample();
    const int t = test::AddVariable(gTask.Temperatures, QStringLiteral("TI101"), QStringLiteral("M"), 80, 1,
                                    QStringLiteral("C"));
    const int water = test::AddComponent(QStringLiteral("H2O"), QStringLiteral("Water"));
    struct Case {
        const char* code;
        int index, second;
        Kind kind;
        int subIndex;
        bool named;
    };
    // Blanks around a code do not matter but its case does: " T " is named, "t" is not, though
    // both read as Kind::T.
    const Case cases[] = {
        {"MF", 1, 0, Kind::MF, 0, true},
        {"mf", 1, 0, Kind::MF, 0, false},
        {" T ", t, 0, Kind::T, 0, true},
        {"t", t, 0, Kind::T, 0, false},
        {"C", 1, water, Kind::C, water, true},
        {"c", 1, water, Kind::C, 0, false},  // only an exact code has a sub-item
        {"ZZ", 1, 0, Kind::None, 0, false},
    };
    for (const Case& c : cases) {
        const int g = AddGroup();
        gTask.Groups.Members(g, 1, kGroupKind) = QString::fromLatin1(c.code);
        gTask.Groups.Members(g, 1, kGroupIndex) = QString::number(c.index);
        // A member without a sub-item has an empty cell, not "0".
        gTask.Groups.Members(g, 1, kGroupSubIndex) = c.second > 0 ? QString::number(c.second) : QString();
        QList<TrendSeries> series;
        BuildGroupSeries(series, g, 1);
        // An unknown code such as "ZZ" still yields a series, with Kind::None and its index kept.
        ASSERT_EQ(series.size(), 1) << c.code;
        EXPECT_EQ(series[0].Kind, c.kind) << c.code;
        EXPECT_EQ(series[0].Index, c.index) << c.code;
        EXPECT_EQ(series[0].SubIndex, c.subIndex) << c.code;
        EXPECT_EQ(!series[0].Name.isEmpty(), c.named) << c.code;
        EXPECT_EQ(!series[0].Unit.isEmpty(), c.named) << c.code;
    }
}
