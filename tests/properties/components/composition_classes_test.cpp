// Composition classes of a stream and the per-stream tables of the pure
// components present, mixtures expanded into their parts.

#include "properties/components/composition_classes.h"
#include "properties/components/stream_component_tables.h"
#include "component_tables_fixture.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class CompositionClasses : public test::ComponentTablesTest {
protected:
    void SetUp() override
    {
        ComponentTablesTest::SetUp();
        // types 0, 1, 2, -1, 0, -1
        StartResolvedTask({"Alphane", "Coal", "Naphtha", "Blend", "Betane", "Other mix"});
    }
};

TEST_F(CompositionClasses, ClassAndLeadingComponent)
{
    struct Case {
        const char* what;
        Fractions x;  // over the six task components, entry 0 unused
        int expectedClass;
        int leading;
    };
    const Case cases[] = {
        {"nothing", {0, 0, 0, 0, 0, 0, 0}, kCompositionEmpty, 0},
        {"one compound", {0, 1, 0, 0, 0, 0, 0}, kCompositionCompound, 1},
        {"one by mass", {0, 0, 1, 0, 0, 0, 0}, kCompositionByMass, 0},
        {"one petroleum fraction", {0, 0, 0, 0.5, 0, 0, 0}, kCompositionPetroleum, 3},
        {"one mixture", {0, 0, 0, 0, 1, 0, 0}, kCompositionMixture, 4},
        {"compounds", {0, 0.3, 0, 0, 0, 0.7, 0}, kCompositionCompounds, 5},
        {"compounds, equal fractions", {0, 0.5, 0, 0, 0, 0.5, 0}, kCompositionCompounds, 1},
        {"compound and mixtures", {0, 0.5, 0, 0, 0.2, 0.1, 0.2}, kCompositionWithMixtures, 1},
        {"compound and petroleum fraction", {0, 0.9, 0, 0.1, 0, 0, 0}, kCompositionOther, 3},
        {"two mixtures", {0, 0, 0, 0, 0.4, 0, 0.6}, kCompositionOther, 6},
        {"compound and by mass", {0, 0.9, 0.1, 0, 0, 0, 0}, kCompositionOther, 1},
        {"below the zero tolerance", {0, 1e-20, 0, 0, 1, 0, 0}, kCompositionMixture, 4},
    };
    const TaskModel before = gTask;
    for (const Case& c : cases) {
        test::recorder().beeps = 0;
        int leading = -5;
        EXPECT_EQ(ClassifyComposition(1, c.x, leading), c.expectedClass) << c.what;
        EXPECT_EQ(leading, c.leading) << c.what;
        EXPECT_EQ(test::recorder().beeps, c.expectedClass == kCompositionEmpty ? 1 : 0) << c.what;
    }
    EXPECT_TRUE(gTask == before);
}

TEST_F(CompositionClasses, AFixedFractionOfOneEndsTheScan)
{
    const Fractions x = {0, 1, 0, 0, 0.3, 0.2, 0};
    struct Case {
        const char* type;  // concentration type of component 1 in the stream
        int count;
        int expectedClass;
    };
    const Case cases[] = {{"F", 1, kCompositionCompound}, {"M", 3, kCompositionWithMixtures}};
    for (const Case& c : cases) {
        gTask.Components.ConcType(1, 1) = QString::fromLatin1(c.type);
        const TaskModel before = gTask;
        EXPECT_EQ(ScanComposition(1, x).Count, c.count) << c.type;
        int leading = 0;
        EXPECT_EQ(ClassifyComposition(1, x, leading), c.expectedClass) << c.type;
        EXPECT_EQ(leading, 1);
        EXPECT_TRUE(gTask == before);
    }
}

TEST_F(CompositionClasses, TheFixedTypeIsReadAtTheCompositionStream)
{
    // Stream 2 takes its composition from stream 1.
    gTask.Streams.Count = 2;
    ResizeModelArrays();
    gTask.Master[2] = 1;
    gTask.Components.ConcType(1, 4) = QStringLiteral("F");
    const CompositionScan s = ScanComposition(2, {0, 0, 0, 0, 1, 0.5, 0});
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.LeadingMixture, 4);
    EXPECT_EQ(s.LeadingCompound, 0);
    gTask.Components.ConcType(2, 4) = QStringLiteral("F");
    gTask.Components.ConcType(1, 4) = QStringLiteral("M");
    EXPECT_EQ(ScanComposition(2, {0, 0, 0, 0, 1, 0.5, 0}).Count, 2);
}

class StreamTables : public test::ComponentTablesTest {
protected:
    void SetUp() override
    {
        ComponentTablesTest::SetUp();
        StartResolvedTask({"Alphane", "Blend", "Other mix", "Gammane"});
        MakeDatabase();
        const double c[] = {0, 0.1, 0.5, 0.4, 0};
        for (int k = 1; k <= 4; ++k)
            gTask.Components.ConcCalculated(1, k) = c[k];
    }
};

TEST_F(StreamTables, MixturesExpandIntoOneRowPerPart)
{
    struct Row {
        const char* name;
        double fraction;
    };
    struct Case {
        bool includeAll;
        std::vector<Row> rows;
    };
    // Blend: Alphane 0.6, Betane 0.4; Other mix: Alphane 0.3, Gammane 0.7.
    const Case cases[] = {
        {false, {{"Alphane", 0.1 + 0.5 * 0.6 + 0.4 * 0.3}, {"Betane", 0.5 * 0.4}, {"Gammane", 0.4 * 0.7}}},
        {true, {{"Alphane", 0.1 + 0.5 * 0.6 + 0.4 * 0.3}, {"Gammane", 0.4 * 0.7}, {"Betane", 0.5 * 0.4}}},
    };
    const TaskModel before = gTask;
    for (const Case& c : cases) {
        ComponentCriticalTable critical;
        ComponentIdealGasTable idealGas;
        ASSERT_TRUE(BuildStreamCriticalTable(1, critical, c.includeAll));
        ASSERT_TRUE(BuildStreamIdealGasTable(1, idealGas, c.includeAll));
        ASSERT_EQ(critical.count(), int(c.rows.size())) << c.includeAll;
        ASSERT_EQ(idealGas.count(), int(c.rows.size())) << c.includeAll;
        for (int r = 1; r <= critical.count(); ++r) {
            EXPECT_EQ(critical.Name[r], QString::fromLatin1(c.rows[r - 1].name)) << r;
            EXPECT_NEAR(critical.Fraction[r], c.rows[r - 1].fraction, 1e-12) << r;
            EXPECT_EQ(idealGas.Name[r], critical.Name[r]);
            EXPECT_NEAR(idealGas.Fraction[r], c.rows[r - 1].fraction, 1e-12) << r;
        }
        EXPECT_TRUE(gTask == before);
    }
    // The rows carry the constants of the component or part.
    ComponentCriticalTable critical;
    ComponentIdealGasTable idealGas;
    ASSERT_TRUE(BuildStreamCriticalTable(1, critical, false));
    ASSERT_TRUE(BuildStreamIdealGasTable(1, idealGas, false));
    EXPECT_EQ(critical.Tc[1], 400);
    EXPECT_EQ(critical.MolarMass[1], 16);
    EXPECT_EQ(critical.DatabaseId[1], 1);
    EXPECT_EQ(critical.Tc[2], 500);
    EXPECT_EQ(critical.MolarMass[2], 30);
    EXPECT_EQ(critical.DatabaseId[2], 2);
    EXPECT_EQ(idealGas.B[3], 29100);
    EXPECT_EQ(idealGas.MolarMass[3], 44);
}

TEST_F(StreamTables, SingleComponentTable)
{
    ComponentCriticalTable t;
    const TaskModel before = gTask;
    ASSERT_TRUE(BuildSingleCriticalTable(1, t));
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.Name[1], QStringLiteral("Alphane"));
    EXPECT_EQ(t.Tc[1], 400);
    EXPECT_EQ(t.Pc[1], 4e6);
    EXPECT_EQ(t.Zc[1], 0.28);
    EXPECT_EQ(t.Omega[1], 0.1);
    EXPECT_EQ(t.Fraction[1], 1);
    EXPECT_EQ(t.Vc[1], 0);
    EXPECT_EQ(t.MolarMass[1], 0);
    EXPECT_TRUE(gTask == before);
}

TEST_F(StreamTables, WithoutDatabaseTheTablesStayEmpty)
{
    CloseComponentsDatabase();
    gFolders.Data = test::freshFolder(QStringLiteral("NODATA"));
    ComponentCriticalTable critical;
    ComponentIdealGasTable idealGas;
    EXPECT_FALSE(BuildStreamCriticalTable(1, critical, true));
    EXPECT_FALSE(BuildStreamIdealGasTable(1, idealGas, true));
    EXPECT_FALSE(BuildSingleCriticalTable(1, critical));
    EXPECT_EQ(critical.count(), 0);
    EXPECT_EQ(idealGas.count(), 0);
}

}  // namespace
}  // namespace voran
