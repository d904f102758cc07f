// The vapour-liquid state of a stream of a task and the phase check's lines:
// parameters read from the workbooks of the data folder (also for the
// members of a mixture), a stream of one petroleum fraction refused before
// any workbook is read, a pair without Wilson parameters, missing and
// damaged workbooks, and the task record unchanged after every outcome.

#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/xlsx_writer.h"
#include "properties/components/component_tables_fixture.h"
#include "properties/vle/vle_stream_state.h"
#include "solver/equation_system.h"
#include "solver/phase_check.h"
#include "support/day_logs.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

class VleStream : public test::ComponentTablesTest {
protected:
    void TearDown() override
    {
        ClearVleParameterCache();
        gSolver.Iteration = 0;
        test::ComponentTablesTest::TearDown();
    }
    void start(std::initializer_list<const char*> names, std::initializer_list<double> moleFractions)
    {
        StartMoleFractionTask(names, moleFractions);
        TaskModel& t = gTask;
        t.Temperatures.Count = 1;
        t.Pressures.Count = 1;
        t.Equations.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("FEED");
        t.Equations.Name[1] = QStringLiteral("U1");
        t.Equations.Kind[1] = 1;
        t.Units.Temperature = QStringLiteral("K");
        gRunFiles.RunLog = test::freshFolder(QStringLiteral("VLELOG")) + QStringLiteral("RUN.LOG");
    }
    static void writeBook(const QString& file, const QString& sheet, const QList<QVariantList>& rows)
    {
        XlsxSheet s;
        s.name = sheet;
        s.rows = rows;
        ASSERT_TRUE(WriteXlsxWorkbook(paths(file), {s}));
    }
    static QString paths(const QString& file) { return gFolders.Data + file; }
    static void writeWorkbooks(bool withPair)
    {
        QList<QVariantList> wilson {{"ID1", "ID2", "L12", "L21", "T", "P"}};
        if (withPair)
            wilson << QVariantList {"Alphane", "Betane", 0.9, 1.1, QVariant(), QVariant()};
        writeBook(QStringLiteral("Wilson.xlsx"), QStringLiteral("Wilson"), wilson);
        writeBook(QStringLiteral("ChaoSead.xlsx"), QStringLiteral("ChaoSead"),
                  {{"ID", "DeltaCS", "VOMEGA", "OmegaCS", "Tmol", "Vmol", "Hvapor25"},
                   {"Alphane", 6.0, 45.0, 0.1, QVariant(), QVariant(), QVariant()},
                   {"Betane", 7.0, 60.0, 0.2, QVariant(), QVariant(), QVariant()}});
    }
    static QString log() { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }
};

TEST_F(VleStream, SinglePetroleumFractionReadsNoWorkbook)
{
    start({"Naphtha"}, {1.0});
    writeWorkbooks(true);
    const TaskModel before = gTask;
    const VleStateResult r = CalculateVleState(1, 400, 2e5);
    EXPECT_EQ(r.code, kVleSinglePetroleumFraction);
    EXPECT_EQ(r.liquidFraction, -1);
    EXPECT_FALSE(gVleParameters.Wilson.Loaded);
    EXPECT_TRUE(gTask == before);
}

TEST_F(VleStream, StateOfTwoCompoundsAndAMissingPair)
{
    start({"Alphane", "Betane"}, {0.5, 0.5});
    writeWorkbooks(false);
    const TaskModel before = gTask;
    EXPECT_EQ(CalculateVleState(1, 400, 5e5).code, kVleParametersMissing);
    EXPECT_TRUE(gTask == before);

    ClearVleParameterCache();
    writeWorkbooks(true);
    const VleStateResult hot = CalculateVleState(1, 600, 5e5);
    ASSERT_EQ(hot.code, 0);
    EXPECT_EQ(hot.liquidFraction, 0.0);
    EXPECT_LT(hot.Tbubble, hot.Tdew);
    EXPECT_TRUE(gTask == before);
    const VleStateResult cold = CalculateVleState(1, hot.Tbubble - 20, 5e5);
    EXPECT_EQ(cold.liquidFraction, 1.0) << hot.Tbubble << " " << hot.Tdew << " / " << cold.Tbubble << " " << cold.Tdew << " " << cold.label;
    const VleStateResult mixed = CalculateVleState(1, (hot.Tbubble + hot.Tdew) / 2, 5e5);
    ASSERT_EQ(mixed.code, 0);
    EXPECT_GT(mixed.liquidFraction, 0.0);
    EXPECT_LT(mixed.liquidFraction, 1.0);
    EXPECT_TRUE(gTask == before);

    // the phase check of a gas-density call at that state writes its lines
    gTask.Temperatures.CalculatedValue[1] = (hot.Tbubble + hot.Tdew) / 2;
    gTask.Pressures.CalculatedValue[1] = 5e5;
    // the water density call is left to the water-region check (liquid water here)
    gTask.Equations.Code[1] = QStringLiteral("[V<1>] - [D<1:-14:1:1:0>] + [WD4<1:1:0>]");
    gSolver.Iteration = 3;
    CheckStreamPhase();
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Iter. 3; User-defined equation U1; UDE NG(T,P); "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Density -> Function NG(T,P); T - TD = -"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("% of liquid)"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Iter. 3; ")), 1) << text.toStdString();
    EXPECT_FALSE(gVleParameters.Wilson.Loaded);  // emptied at the end of the check
}

TEST_F(VleStream, ComponentsOfZeroFractionNeedNoParameters)
{
    start({"Alphane", "Gammane", "Betane"}, {0.5, 0.0, 0.5});  // no row names Gammane
    writeWorkbooks(true);
    const VleStateResult r = CalculateVleState(1, 600, 5e5);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.liquidFraction, 0.0);
}

TEST_F(VleStream, WithoutTheWilsonWorkbookOnlyTheWaterChecksWrite)
{
    start({"Alphane", "Betane"}, {0.5, 0.5});
    writeWorkbooks(true);
    ASSERT_TRUE(QFile::remove(paths(QStringLiteral("Wilson.xlsx"))));
    gTask.Temperatures.CalculatedValue[1] = 300;  // liquid water, and a two-phase feed
    gTask.Pressures.CalculatedValue[1] = 5e5;
    gTask.Equations.Code[1] = QStringLiteral("[V<1>] - [D<1:-14:1:1:0>] + [WD5<1:1:0>]");
    CheckStreamPhase();
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("#33"))) << text.toStdString();  // steam forced on liquid water
    EXPECT_FALSE(text.contains(QStringLiteral("-> Function"))) << text.toStdString();
    EXPECT_FALSE(gVleParameters.ChaoSeader.Loaded);
}

TEST_F(VleStream, MembersOfAMixtureFindTheirRows)
{
    start({"Blend"}, {1.0});  // Alphane and Betane
    writeWorkbooks(true);
    const TaskModel before = gTask;
    const VleStateResult r = CalculateVleState(1, 600, 5e5);
    EXPECT_EQ(r.code, 0);
    EXPECT_GE(r.liquidFraction, 0.0);
    EXPECT_LE(r.liquidFraction, 1.0);
    EXPECT_LE(r.Tbubble, r.Tdew);
    EXPECT_EQ(gVleParameters.Wilson.RowCount(), 1);
    EXPECT_EQ(gVleParameters.ChaoSeader.RowCount(), 2);
    EXPECT_TRUE(gTask == before);
}

TEST_F(VleStream, WithoutWorkbooksTheTablesStayEmpty)
{
    start({"Alphane", "Betane"}, {0.5, 0.5});
    const TaskModel before = gTask;
    EXPECT_EQ(CalculateVleState(1, 400, 5e5).code, kVleParametersMissing);
    EXPECT_TRUE(gVleParameters.Wilson.Loaded);
    EXPECT_EQ(gVleParameters.Wilson.RowCount(), 0);
    EXPECT_EQ(gVleParameters.ChaoSeader.RowCount(), 0);
    EXPECT_TRUE(gTask == before);
    EXPECT_FALSE(VleWorkbooksExist());
}

TEST_F(VleStream, ADamagedWorkbookEndsTheCalculationWithOneDebugLine)
{
    start({"Alphane", "Betane"}, {0.5, 0.5});
    writeWorkbooks(true);
    const QString path = paths(QStringLiteral("Wilson.xlsx"));
    const QByteArray whole = test::readFile(path);
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    const QString savedLogbook = gFolders.Logbook;
    const int savedDebug = gCfg.Debug;
    gFolders.Logbook = test::freshFolder(QStringLiteral("VLEDEBUG"));
    gCfg.Debug = 1;

    // two calls in one check: the workbook is read once
    gTask.Temperatures.CalculatedValue[1] = 400;
    gTask.Pressures.CalculatedValue[1] = 5e5;
    gTask.Equations.Code[1] = QStringLiteral("[V<1>] - [D<1:-14:1:1:0>] - [D<1:-13:1:1:0>]");
    const TaskModel before = gTask;
    CheckStreamPhase();
    const QString debug = test::dayLogText(gFolders.Logbook, QStringLiteral("_DEBUG.LOG"));
    EXPECT_EQ(debug.count(QStringLiteral("Vapour-liquid parameters: ")), 1) << debug.toStdString();
    EXPECT_TRUE(debug.contains(path)) << debug.toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("-> Function"))) << log().toStdString();
    EXPECT_FALSE(gVleParameters.Wilson.Loaded);  // emptied: the next check reads again

    EXPECT_EQ(CalculateVleState(1, 400, 5e5).code, kVleErrorWorkbook);
    EXPECT_LT(kVleErrorWorkbook, 0);
    EXPECT_TRUE(gTask == before);
    gCfg.Debug = savedDebug;
    gFolders.Logbook = savedLogbook;
}

struct PhaseLineCase {
    const char* kind;
    const char* item;
    int code;
    double L, T, TB, TD;
    const char* header;  // empty: no lines
    const char* detail;
};

TEST(VlePhaseLines, SuppressionAndTexts)
{
    gAppState = AppState {};
    gAppState.LibraryMode = true;
    const PhaseLineCase cases[] = {
        {"HS", "FEED", -14, 0.03, 300, 290, 310, "", ""},
        {"HS", "FEED", -14, 0.30, 300, 290, 310, "Iter. 2; Stream S; Stream FEED; ",
         "Density -> Function NG(T,P); T - TD = -10 K; V-L mixture (30% of liquid)"},
        {"HS", "FEED", -8, 0.99, 280, 290, 310, "", ""},
        {"HS", "FEED", -8, 0.0, 320.5, 290, 310, "Iter. 2; Stream S; Stream FEED; ",
         "Density -> Function HC-S(T,P); T - TD = 10.5 K; Overheated vapor"},
        {"UE", "IG(T)", -8, 1.0, 280, 290, 310, "Iter. 2; User-defined equation S; UDE IG(T); Warning",
         "Enthalpy -> Function IG(T); TB - T = 10 K; Subcooled liquid"},
        {"UE", "HC(T,P)", -7, 1.0, 280, 290, 310, "Iter. 2; User-defined equation S; UDE HC(T,P); ",
         "Enthalpy -> Function HC(T,P); TB - T = 10 K; Subcooled liquid"},
        {"UE", "HC(T,P)", -7, 0.02, 300, 290, 310, "", ""},
        {"UE", "HC-C(T,P)", -9, 0.97, 280, 290, 310, "", ""},
        {"UE", "IG(T,P)", -15, 0.5, 300, 290, 310, "Iter. 2; User-defined equation S; UDE IG(T,P); ",
         "Density -> Function IG(T,P); T - TD = -10 K; V-L mixture (50% of liquid)"},
    };
    for (const PhaseLineCase& k : cases) {
        VlePhaseState state {k.code, k.L, k.T, k.TB, k.TD, QStringLiteral("K")};
        const QStringList lines = DescribeVlePhase(QString::fromLatin1(k.kind), QStringLiteral("S"),
                                                   QString::fromLatin1(k.item), 2, state);
        if (*k.header == 0) {
            EXPECT_TRUE(lines.isEmpty()) << k.kind << " " << k.item << " " << k.L;
            continue;
        }
        ASSERT_EQ(lines.size(), 2) << k.kind << " " << k.item << " " << k.L;
        EXPECT_EQ(lines[0], QString::fromLatin1(k.header));
        EXPECT_EQ(lines[1], QString::fromLatin1(k.detail));
    }
    gAppState = AppState {};
}

}  // namespace
}  // namespace voran
