// The texts of a trend series by kind, on a task built in code: a stream
// with two components, a temperature and a node.
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "history/trend_request.h"
#include "history/trend_series_setup.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(TrendSeriesSetup, NamesDescribesAndUnitsEachKind)
{
    test::BuildMassBalanceExample();
    const int feed = 1;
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
        ResetTrendRequest();
        AddTrendSeries(ParseKind(QLatin1String(c.kind)), c.index, c.subIndex);
        const TrendSeries& s = gTrendSeries.front();
        EXPECT_EQ(s.Name, c.name) << c.kind;
        EXPECT_EQ(s.Description, c.description) << c.kind;
        EXPECT_TRUE(s.Unit.startsWith(c.unit, Qt::CaseInsensitive)) << c.kind << " " << s.Unit.toStdString();
        EXPECT_EQ(s.Kind, ParseKind(QLatin1String(c.kind)));
        EXPECT_EQ(s.LegendMeasured, GetText(559));
        EXPECT_EQ(s.LegendReconciled, GetText(567));
    }
    ResetTrendRequest();
}
