// The balance topology pre-analysis over small hand-made tasks: each finding
// with the lines it writes into the run log and the node groups it returns,
// one report in full, the report of the solvability analysis, and the task
// left as it was found.

#include "solver/topology/balance_topology.h"
#include "solver/topology/topology_reports.h"
#include "solver/topology/topology_steps.h"

#include "core/config/app_state.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/units/unit_factor_cache.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace voran {
namespace {

struct StreamSpec {
    const char* name;
    const char* from;  // "" = the environment
    const char* to;
    const char* type;
    double value;
    double tolerance;
};

int nodeIndex(const QString& id)
{
    if (id.isEmpty())
        return 0;
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        if (gTask.Nodes.Id[n] == id)
            return n;
    ADD_FAILURE() << "no node " << id.toStdString();
    return 0;
}

// Balanced nodes of the given names (a name ending in "*" is not balanced)
// joined by the streams, in kg/s.
void buildTask(const QStringList& nodes, const std::vector<StreamSpec>& streams)
{
    test::StartEmptyTask();
    const int n = static_cast<int>(nodes.size());
    const int m = static_cast<int>(streams.size());
    ResizeNodeArrays(n);
    ResizeStreamArrays(m);
    TaskModel& t = gTask;
    t.Nodes.Count = n;
    t.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    for (int i = 1; i <= n; ++i) {
        QString id = nodes[i - 1];
        const bool balanced = !id.endsWith(u'*');
        id.remove(u'*');
        t.Nodes.Id[i] = id;
        t.Nodes.Balancing[i] = balanced ? 1 : 0;
    }
    t.Streams.Count = m;
    for (int s = 1; s <= m; ++s) {
        const StreamSpec& spec = streams[static_cast<std::size_t>(s - 1)];
        t.Streams.Name[s] = QString::fromLatin1(spec.name);
        t.Streams.Type[s] = QString::fromLatin1(spec.type);
        t.Streams.MeasuredValue[s] = spec.value;
        t.Streams.CalculatedValue[s] = spec.value;
        t.Streams.MaxError[s] = spec.tolerance;
        t.FromNode[s] = nodeIndex(QString::fromLatin1(spec.from));
        t.ToNode[s] = nodeIndex(QString::fromLatin1(spec.to));
    }
    InitTaskUnits(t);
    PrepareUnitFactors();
    t.PeriodFactor = 1;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

class BalanceTopology : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("topology"));
        gRunFiles.TopologyReport = folder_ + QStringLiteral("REPORT.TOP");
        gRunFiles.FixedReport = folder_ + QStringLiteral("REPORT.FIX");
        gRunFiles.ImbalanceReport = folder_ + QStringLiteral("REPORT.IMB");
        log_ = folder_ + QStringLiteral("RUN.LOG");
    }

    // Runs the analysis with reports into the log; the log's lines.
    QStringList analyze(QStringList& groups)
    {
        const TaskModel before = gTask;
        AnalyzeBalanceTopology(log_, true, groups);
        EXPECT_TRUE(gTask == before) << "the analysis leaves the task as it found it";
        QString text = readText(log_);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    QString folder_;
    QString log_;
};

struct FindingCase {
    const char* name;
    QStringList nodes;
    std::vector<StreamSpec> streams;
    QStringList groups;         // after the empty element 0
    QStringList logLines;       // each must stand in the log, trailing blanks ignored
    QStringList reportsLeft;    // report files still on disk
};

bool hasLine(const QStringList& lines, const QString& wanted)
{
    for (const QString& l : lines) {
        QString trimmed = l;
        while (trimmed.endsWith(u' '))
            trimmed.chop(1);
        if (trimmed == wanted)
            return true;
    }
    return false;
}

TEST_F(BalanceTopology, FindingsOfHandMadeTasks)
{
    const FindingCase cases[] = {
        {"a stream leaving and entering the same node",
         {"A"},
         {{"S1", "", "A", "M", 10, 1}, {"S2", "A", "A", "M", 3, 1}, {"S3", "A", "", "M", 10, 1}},
         {},
         {"T O P O L O G Y   O F   T H E   B A L A N C E", "Node [ A ] has recycle streams", "... Stream [ S2 ]"},
         {"REPORT.TOP"}},
        {"a node that only receives",
         {"A", "B"},
         {{"S1", "", "A", "M", 10, 1}, {"S2", "B", "A", "M", 4, 1}, {"S3", "B", "A", "M", 5, 1}},
         {},
         {"Node [ A ] has only inlet streams:", "Node [ B ] has only outlet streams:",
          "Streams joining the same node:",
          "S2         B          A                          4 KG/S",
          "S3         B          A                          5 KG/S",
          "                                  ----------------",
          "           Inputs:                              19"},
         {"REPORT.TOP"}},
        {"groups merged over unmeasured streams",
         {"A", "B", "C"},
         {{"S1", "", "A", "M", 100, 2}, {"S2", "A", "B", "N", 1, 0}, {"S3", "B", "C", "N", 1, 0},
          {"S4", "C", "", "M", 100, 2}, {"S5", "A", "C", "M", 5, 1}},
         {"[ A, B, C ]"},
         {},
         {}},
        {"fixed streams that do not balance",
         {"A", "B"},
         {{"S1", "", "A", "M", 10, 0}, {"S2", "A", "B", "M", 10, 0}, {"S3", "B", "", "M", 9, 0}},
         {},
         {"F I X E D   S T R E A M S", "Node", "  [ B ]", "Fixed streams do not balance:",
          "S2         A          B                         10 KG/S",
          "S3         B          ENVIRON                    9 KG/S",
          "           Imbalance:                            1"},
         {"REPORT.FIX"}},
        {"a group out of balance beyond its tolerances",
         {"A"},
         {{"S1", "", "A", "M", 100, 2}, {"S2", "A", "", "M", 95, 2}},
         {},
         {"N O D E   I M B A L A N C E S", "NODE:", "  [ A ]", "INLET STREAMS:", "OUTLET STREAMS:",
          "           Normalized imbalance:            3.4648"},
         {"REPORT.IMB"}},
        {"a group within its tolerances", {"A"}, {{"S1", "", "A", "M", 100, 2}, {"S2", "A", "", "M", 98, 2}}, {},
         {}, {}},
        {"fixed streams that balance get a tolerance for the test",
         {"A", "B"},
         {{"S1", "", "A", "M", 10, 0}, {"S2", "A", "B", "M", 10, 0}, {"S3", "B", "", "M", 10, 0}},
         {},
         {},
         {}},
        {"streams between unbalanced nodes take no part",
         {"A*", "B*"},
         {{"S1", "", "A", "M", 10, 0}, {"S2", "A", "B", "M", 3, 0}},
         {},
         {},
         {}},
    };
    for (const FindingCase& c : cases) {
        SetUp();
        buildTask(c.nodes, c.streams);
        QStringList groups;
        const QStringList log = analyze(groups);
        EXPECT_EQ(groups, QStringList {QString()} + c.groups) << c.name;
        for (const QString& wanted : c.logLines) {
            EXPECT_TRUE(hasLine(log, wanted)) << c.name << ": no line \"" << wanted.toStdString() << "\" in\n"
                                              << log.join(u'\n').toStdString();
        }
        if (c.logLines.isEmpty()) {
            EXPECT_TRUE(log.isEmpty()) << c.name << ":\n" << log.join(u'\n').toStdString();
        }
        for (const char* report : {"REPORT.TOP", "REPORT.FIX", "REPORT.IMB"})
            EXPECT_EQ(QFileInfo::exists(folder_ + QLatin1String(report)), c.reportsLeft.contains(QLatin1String(report)))
                << c.name << " " << report;
    }
}

// The node imbalance report as it is appended to the run log.
TEST_F(BalanceTopology, NodeImbalanceReportInFull)
{
    buildTask({"A"}, {{"S1", "", "A", "M", 100, 2}, {"S2", "A", "", "M", 95, 2}, {"S3", "", "A", "M", 0.5, 0}});
    QStringList groups;
    const QStringList log = analyze(groups);
    const QStringList expected {
        QString(),
        "N O D E   I M B A L A N C E S",
        QString(),
        "NODE:",
        "  [ A ]",
        QString(),
        "INLET STREAMS:",
        "Stream     from       to            Measured value            Error",
        QString(67, u'-'),
        "S1         ENVIRON    A                        100                2 KG/S",
        "S3         ENVIRON    A                        0.5                F KG/S",
        "                                  ----------------",
        "           Inputs:                           100.5                 ",
        QString(),
        "OUTLET STREAMS:",
        "Stream     from       to            Measured value            Error",
        QString(67, u'-'),
        "S2         A          ENVIRON                   95                2 KG/S",
        "                                  ----------------",
        "           Outputs:                             95                 ",
        QString(),
        "           Imbalance:                          5.5 (5.6%)          ",
        "           Normalized imbalance:            3.8113                 ",
        QString(),
    };
    EXPECT_EQ(log, expected) << log.join(u'\n').toStdString();
}

// One node with a tank whose stock rises from 10 to 60, and an outlet S2 of
// the given type.
void buildStockTask(const char* outletType, double outletTolerance)
{
    buildTask({"A"}, {{"S1", "", "A", "M", 100, 2},
                      {"TANK", "A", "", "M", 60, 2},
                      {"TANK&PZ", "", "A", "M", 10, 0},
                      {"S2", "A", "", outletType, 45, outletTolerance}});
    gTask.StockCount = 1;
    gTask.Stock[2] = 1;
    gTask.Stock[3] = 1;
}

// A stock stream counts with its change over the period; its opening-stock
// companion adds nothing and is not listed.
TEST_F(BalanceTopology, StockStreamsCountWithTheirChange)
{
    buildStockTask("M", 2);
    QStringList groups;
    const QStringList log = analyze(groups);
    EXPECT_TRUE(hasLine(log, QStringLiteral("TANK       A          ENVIRON                   50                2 KG/S")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(hasLine(log, QStringLiteral("           Inputs:                             100")));
    EXPECT_TRUE(hasLine(log, QStringLiteral("           Outputs:                             95")));
    EXPECT_TRUE(hasLine(log, QStringLiteral("           Normalized imbalance:             2.829")));
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("TANK&PZ")));
}

// An error in any step ends the analysis and leaves the task as it was,
// although the stock changes had already been applied to it.
TEST_F(BalanceTopology, ErrorInAnyStepLeavesTheTask)
{
    const AppState kept = gAppState;
    gAppState.AutomaticMode = true;  // the error is not shown
    for (const char* failing : {"SeznamUzlu", "Topologie", "EliminatorN", "ElimFixni", "KonecnaUprava",
                                "BilancniSchodky"}) {
        buildStockTask("N", 0);
        const TaskModel before = gTask;
        std::string reached;
        const TopologyStepHookFn previous = SetTopologyStepHook([&](const char* step) {
            reached += std::string(step) + " ";
            if (std::string(step) == failing)
                throw std::runtime_error("injected");
        });
        QStringList groups;
        AnalyzeBalanceTopology(QString(), false, groups);
        SetTopologyStepHook(previous);
        EXPECT_TRUE(gTask == before) << failing;
        EXPECT_TRUE(reached.ends_with(std::string(failing) + " ")) << failing << ": " << reached;
    }
    gAppState = kept;
}

// Without a run log each report with a finding stays as a file of its own,
// headed like a run log; one without a finding is removed.
TEST_F(BalanceTopology, StandAloneReportFiles)
{
    const AppState kept = gAppState;
    gAppState.AutomaticMode = true;  // nothing is shown
    buildTask({"A"}, {{"S1", "", "A", "M", 100, 2}, {"S2", "A", "", "M", 95, 2}});
    const TaskModel before = gTask;
    QStringList groups;
    AnalyzeBalanceTopology(QString(), true, groups);
    gAppState = kept;
    EXPECT_TRUE(gTask == before);
    EXPECT_FALSE(QFileInfo::exists(gRunFiles.TopologyReport));
    EXPECT_FALSE(QFileInfo::exists(gRunFiles.FixedReport));
    const QString text = readText(gRunFiles.ImbalanceReport);
    EXPECT_TRUE(text.contains(QStringLiteral("N O D E   I M B A L A N C E S\r\n=============================\r\n\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nINLET STREAMS:\r\n"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(log_));
}

TEST_F(BalanceTopology, NoFindingLeavesNoReport)
{
    buildTask({"A", "B"}, {{"S1", "", "A", "M", 10, 1}, {"S2", "A", "B", "M", 10, 1}, {"S3", "B", "", "M", 10, 1}});
    QStringList groups;
    EXPECT_TRUE(analyze(groups).isEmpty());
    EXPECT_EQ(groups, QStringList {QString()});
    for (const QString& f : {gRunFiles.TopologyReport, gRunFiles.FixedReport, gRunFiles.ImbalanceReport})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(BalanceTopology, NoMaterialStreamEndsAfterTheNodeList)
{
    buildTask({"A"}, {{"Q1", "", "A", "M", 10, 1}});
    gTask.Energy[1] = 1;
    QStringList groups;
    EXPECT_TRUE(analyze(groups).isEmpty());
    EXPECT_EQ(groups, QStringList {QString()});
}

// The node list: names in capitals, ascending, each once however its case
// is written; a stream end at the environment or at a node that is not
// balanced lies at position 0, and a stream between two such takes no part.
// In the second case a stream starts at a node outside the node list, whose
// empty name is sorted in with the others.
TEST_F(BalanceTopology, NodeListPositionsByName)
{
    struct Case {
        int outsideFrom;  // stream 2 starts at this node index when not 0
        QStringList names;
        std::vector<int> from, to;
    };
    const QString env = QString::fromLatin1(kEnvironmentNodeName);
    const int X = engine::kTopologyDropped;
    const std::vector<Case> cases {
        {0, {"", "A", "B", "C", "D", env, "ZZ"}, {0, 0, 3, 1, 2, 6, X}, {0, 3, 1, 2, 6, 0, X}},
        {99, {"", "", "A", "B", "C", "D", env, "ZZ"}, {0, 0, 0, 2, 3, 7, X}, {0, 4, 2, 3, 7, 0, X}},
    };
    for (const Case& c : cases) {
        buildTask({"c", "A", "Zz", "b", "B", "D*"}, {{"S1", "", "c", "M", 10, 1},
                                                     {"S2", "c", "A", "M", 10, 1},
                                                     {"S3", "A", "b", "M", 10, 1},
                                                     {"S4", "B", "Zz", "M", 10, 1},
                                                     {"S5", "Zz", "D", "M", 10, 1},
                                                     {"S6", "D", "", "M", 10, 1}});
        if (c.outsideFrom != 0)
            gTask.FromNode[2] = c.outsideFrom;
        TopologyRun run;
        ASSERT_TRUE(BuildTopologyNodeList(run));
        EXPECT_EQ(run.names, c.names) << c.outsideFrom;
        EXPECT_EQ(run.positions.from, c.from) << c.outsideFrom;
        EXPECT_EQ(run.positions.to, c.to) << c.outsideFrom;
        EXPECT_EQ(run.positions.links, std::vector<int>(c.names.size(), -1)) << c.outsideFrom;
    }
}

TEST_F(BalanceTopology, SolvabilitySectionOfFixedStreams)
{
    const QString report = folder_ + QStringLiteral("REPORT.SLV");
    struct Case {
        const char* name;
        double last;
        bool written;
    };
    for (const Case& c : {Case {"not balancing", 9, true}, Case {"balancing", 10, false}}) {
        buildTask({"A", "B"},
                  {{"S1", "", "A", "M", 10, 0}, {"S2", "A", "B", "M", 10, 0}, {"S3", "B", "", "M", c.last, 0}});
        QFile::remove(report);
        AppendLinesToFile(report, {QStringLiteral(" SOLVABILITY")});
        const TaskModel before = gTask;
        EXPECT_EQ(AnalyzeSolvabilityTopology(report), c.written) << c.name;
        EXPECT_TRUE(gTask == before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(gRunFiles.FixedReport)) << c.name;
        const QString text = readText(report);
        EXPECT_EQ(text.contains(QStringLiteral(" F I X E D   S T R E A M S\r\n")), c.written) << c.name;
        EXPECT_EQ(text.contains(QStringLiteral(" Fixed streams do not balance:\r\n")), c.written) << c.name;
    }
}

TEST(TopologyReportFormat, NumbersInTheirPatterns)
{
    struct Case {
        double x;
        const char* pattern;
        QString text;
    };
    const Case cases[] = {
        {1234.5, kTopologyPattern17, QString(11, u' ') + "1234.5"},
        {2, kTopologyPattern17, QString(16, u' ') + "2"},
        {-0.125, kTopologyPattern16, QString(10, u' ') + "-0.125"},
        {1.23456789, kTopologyPattern15, QString(9, u' ') + "1.2346"},
        {9e29, kTopologyPattern17, QString(16, u' ') + "N"},
        {8e29, kTopologyPattern16, QString(16, u' ')},
        {5.128205, kTopologyPercentPattern, QString(13, u' ') + "5.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTopologyNumber(c.x, QString::fromLatin1(c.pattern)), c.text) << c.x;
    // Twelve digits before the point: the exponent pattern, not aligned.
    const QString large = FormatTopologyNumber(123456789012.5, QString::fromLatin1(kTopologyPattern17));
    EXPECT_TRUE(large.contains(u'E')) << large.toStdString();
    EXPECT_FALSE(large.startsWith(u' ')) << large.toStdString();
}

TEST(TopologyReportFormat, HeadingsAndGroupTexts)
{
    test::StartEmptyTask();
    ResizeNodeArrays(2);
    ResizeStreamArrays(1);
    gTask.Nodes.Count = 2;
    gTask.Streams.Count = 1;
    gTask.Nodes.Id[1] = QStringLiteral("N1");
    gTask.Nodes.Id[2] = QStringLiteral("N2");
    gTask.Streams.Name[1] = QStringLiteral("S");
    PrepareTopologyHeaders();
    EXPECT_EQ(gTopologyHeading.size(), 50);
    EXPECT_EQ(gTopologyHeadingWithTolerance.size(), 67);
    EXPECT_EQ(gTopologyInterrupted, QStringLiteral("Process interrupted "));

    // Seven positions chained 1 -> 2 -> ... -> 7: a break before the 6th name.
    std::vector<int> links {-1, 2, 3, 4, 5, 6, 7, -1};
    const QStringList names {"", "A", "B", "C", "D", "E", "F", "G"};
    int count = 0;
    EXPECT_EQ(GetNodeGroupText(1, links, names, count), QStringLiteral("[ A, B, C, D, E, \r\n    F, G ]"));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(GetNodeGroupText(7, links, names, count), QStringLiteral("[ G ]"));
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace voran
