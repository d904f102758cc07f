/*
 * Checks the listing sections for node pressures, reaction extents, variables such as temperatures
 * and roughnesses, and exchangers. The tests put results straight into gTask and gSolver, without
 * running a solver, and collect the lines of one writer at a time. Solver switches such as
 * HeatBalance belong to the setup as much as the data does. Much of what is checked is which rows
 * appear, in what order, and what stands in place of a value that could not be determined.
 */
#include "analysis/listing/variable_sections.h"
#include "listing_fixture.h"
#include "solver/listing/listing_blocks.h"

namespace voran {
namespace {

class VariableSectionsTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        setTexts({{1073, "Not determined"}, {787, "Node pressures"}, {50, "Node"}, {135, "Pressure"},
                  {848, "Elevation"}, {1093, "Extents"}, {1094, "Reaction        Extent"}, {66, "Temperatures"},
                  {904, "Roughness"}, {901, "Wetness"}, {1870, "Name"}, {1074, test::kStatusHeading},
                  {68, "Exchangers"}, {1082, "Hot          Cold           Duty       LMTD        HTC"}});
        useMassUnits();
    }
};

TEST_F(VariableSectionsTest, AnUnobservableNodePressureStillShowsItsElevation)
{
    gSolver.HydraulicCalculation = 1;
    // H1 is added first but listed after G1, since the rows go by name.
    const int h = addNode(QStringLiteral("H1"));
    const int g = addNode(QStringLiteral("G1"));
    gTask.Nodes.HydraulicCount = 2;
    // Type NN marks the pressure as not determined: the stored 1 is not shown and the text takes
    // its place in capitals, while the elevation is still printed.
    addVariable(gTask.Pressures, QStringLiteral("PH"), QStringLiteral("NN"), 1, 1, 0);
    addVariable(gTask.Pressures, QStringLiteral("PG"), QStringLiteral("NO"), 1, 3.5, 0.1);
    gTask.Nodes.Hydraulic[h] = gTask.Nodes.Hydraulic[g] = 1;
    // A node refers to its pressure by index into Pressures: 1 is PH, 2 is PG.
    gTask.Nodes.PressureVar[h] = 1;
    gTask.Nodes.PressureVar[g] = 2;
    gTask.Nodes.Elevation[h] = 12.5;
    // Pressures are divided by the factor, 3.5 / 0.5 = 7.000; the elevation of 12.5 is listed as
    // it is held.
    gFactorPressure = 0.5;
    const QStringList lines = linesOf([](ListingFile& f) { WriteNodePressureTable(f); });
    const QStringList expected {
        QString(),
        QStringLiteral(" N O D E   P R E S S U R E S"),
        QString(),
        QStringLiteral(" ") + QStringLiteral("Node").leftJustified(17) + QStringLiteral("Pressure").rightJustified(16)
            + QStringLiteral("Elevation").rightJustified(20),
        QStringLiteral(" ") + QString(17, QLatin1Char(' ')) + QStringLiteral(" [BAR]").rightJustified(16)
            + QStringLiteral(" [M]").rightJustified(20),
        QStringLiteral(" ") + QString(53, QLatin1Char('-')),
        QStringLiteral(" G1               ") + QStringLiteral("7.000").rightJustified(16)
            + QStringLiteral("0.00").rightJustified(20),
        QStringLiteral(" H1               ") + QStringLiteral("NOT DETERMINED").rightJustified(16)
            + QStringLiteral("12.50").rightJustified(20),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(VariableSectionsTest, ReactionNodeNameOnItsFirstLineAndUnobservableExtents)
{
    gSolver.ComponentBalance = 1;
    const int n = addNode(QStringLiteral("REACTORNODE12345"));
    gTask.Reactions.Count = 3;
    gTask.Reactors.Count = 1;
    ResizeModelArrays();
    gTask.Reactions.Name[1] = QStringLiteral("R1");
    gTask.Reactions.Name[2] = QStringLiteral("R2");
    gTask.Reactions.Name[3] = QStringLiteral("R3");
    gTask.Reactors.Node[1] = n;
    gTask.Reactors.ReactionCount[1] = 3;
    // Room for three reactions at the one reactor has to exist before the loop below writes them.
    gTask.Reactors.Reactions.Resize(1, 3);
    for (int k = 1; k <= 3; ++k)
        gTask.Reactors.Reactions(1, k) = k;
    // Entry 0 is filler at both levels, as reactors and their reactions count from 1. The index
    // gives R1, R2 and R3 the serials 1, 2 and 3; serial 2 is the unobservable one, so the 2.5 of
    // R2 is replaced by the text.
    gSolver.ExtentIndex = {{}, {0, 1, 2, 3}};
    gSolver.ReactionExtent = {{}, {0, 1.5, 2.5, 3.5}};
    gSolver.ObservableCount = 2;
    gSolver.Eliminated.columnY = {0, 2, 1};  // serials 1 and 3 observable, 2 not
    const QStringList lines = linesOf([](ListingFile& f) { WriteReactionExtentTable(f); });
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[3], QStringLiteral(" Node             Reaction        Extent"));
    // The 16-character node name is cut to 15 and stands on the first row alone; the rows of R2
    // and R3 begin with 16 blanks instead.
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral(" REACTORNODE1234  R1        "))) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("  KG/S")));
    EXPECT_EQ(lines[6], QString(16, QLatin1Char(' ')) + QStringLiteral(" R2        ") + QString(6, QLatin1Char(' '))
                            + QStringLiteral("NOT DETERMINED"));
    EXPECT_TRUE(lines[7].startsWith(QString(16, QLatin1Char(' ')) + QStringLiteral("  R3        ")));
    EXPECT_EQ(lines[8], QString());
    // The search starts at 17 to get past the letters R in the node name, and finds R1 at 18,
    // where the heading has Reaction.
    EXPECT_EQ(lines[5].indexOf(QLatin1Char('R'), 17), lines[3].indexOf(QStringLiteral("Reaction")))
        << "reaction names stand under their heading";
}

TEST_F(VariableSectionsTest, CompanionVariablesAreLeftOutOfTemperaturesButNotOfRoughnesses)
{
    addVariable(gTask.Temperatures, QStringLiteral("T2"), QStringLiteral("MC"), 20, 21, 0.5);
    addVariable(gTask.Temperatures, QStringLiteral("T1&PZ"), QStringLiteral("F"), 5, 5, 0);
    addVariable(gTask.Temperatures, QStringLiteral("T1"), QStringLiteral("MN"), 30, 30, 1);
    addVariable(gTask.Roughnesses, QStringLiteral("E1&PZ"), QStringLiteral("F"), 0.1, 0.1, 0);
    gFactorTempScale = 1;
    // Temperatures are held with this offset: 293.15, 294.15 and 303.15 are listed as 20, 21 and
    // 30. The errors are differences and get no offset.
    gFactorTempOffset = 273.15;
    // Entries 1 and 3 are T2 and T1. Entry 2, T1&PZ, can keep its 5 because the temperature
    // section leaves it out.
    gTask.Temperatures.MeasuredValue[1] = 293.15;
    gTask.Temperatures.CalculatedValue[1] = 294.15;
    gTask.Temperatures.MeasuredValue[3] = 303.15;
    gTask.Temperatures.CalculatedValue[3] = 303.15;
    gTask.Temperatures.Description[1] = QStringLiteral("outlet");
    const QStringList lines = linesOf([](ListingFile& f) { WriteVariableSections(f); });
    const QString heading = BuildNameColumnHeading(Kind::T, QStringLiteral("Name"),
                                                   QLatin1String(test::kStatusHeading));
    // The roughness underline is given the length of the temperature heading, so the test also
    // needs both headings to be equally wide.
    const QStringList expected {
        QString(),
        QStringLiteral(" T e m p e r a t u r e s"),
        QString(),
        heading,
        QStringLiteral(" ") + QString(heading.size() - 1, QLatin1Char('-')),
        FormatVariableRow(Kind::T, QStringLiteral("MN"), QStringLiteral("T1"), 30, 30, 1)
            + QStringLiteral("  C  "),
        FormatVariableRow(Kind::T, QStringLiteral("MC"), QStringLiteral("T2"), 20, 21, 0.5)
            + QStringLiteral("  C  outlet"),
        QString(),
        QString(),
        QStringLiteral(" R o u g h n e s s"),
        QString(),
        BuildNameColumnHeading(Kind::EPS, QStringLiteral("Name"), QLatin1String(test::kStatusHeading)),
        QStringLiteral(" ") + QString(heading.size() - 1, QLatin1Char('-')),
        FormatVariableRow(Kind::EPS, QStringLiteral("F"), QStringLiteral("E1&PZ"), 0.1, 0.1, 0)
            + QStringLiteral("  M  "),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(VariableSectionsTest, FixedUnusedWetnessesWriteNoSection)
{
    addVariable(gTask.Wetnesses, QStringLiteral("X1"), QStringLiteral("F"), 0.1, 0.1, 0);
    EXPECT_TRUE(linesOf([](ListingFile& f) { WriteVariableSections(f); }).isEmpty());
    // The same variable brings the section up once its type is NO instead of F; nothing else
    // changes in between.
    gTask.Wetnesses.Type[1] = QStringLiteral("NO");
    const QStringList lines = linesOf([](ListingFile& f) { WriteVariableSections(f); });
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral(" W e t n e s s"));
}

TEST_F(VariableSectionsTest, ExchangersOnlyWithHeatBalance)
{
    gTask.Exchangers.Count = 1;
    ResizeModelArrays();
    gTask.Exchangers.Id[1] = QStringLiteral("HX1");
    gTask.Exchangers.HotHeatFlow[1] = 100;
    gTask.Exchangers.ColdHeatFlow[1] = 98;
    EXPECT_TRUE(linesOf([](ListingFile& f) { WriteExchangerTable(f); }).isEmpty());
    // An exchanger alone gave no table in the check above; the heat balance has to be on as well.
    gSolver.HeatBalance = 1;
    gTask.Exchangers.Balancing[1] = 1;
    const QStringList lines = linesOf([](ListingFile& f) { WriteExchangerTable(f); });
    ASSERT_EQ(lines.size(), 9);
    // "Hot" ends over the hot heat flow (position a + 14 of the line after its blank).
    EXPECT_EQ(lines[3], QStringLiteral(" Name") + QString(17, QLatin1Char(' '))
                            + QStringLiteral("Hot          Cold           Duty       LMTD        HTC"));
    // Heat flows are held in J/s and listed in the task's KJ/S.
    EXPECT_EQ(lines[6], QStringLiteral(" HX1       ") + QStringLiteral("0.100").rightJustified(14)
                            + QStringLiteral("0.098").rightJustified(14) + QStringLiteral("0.000").rightJustified(15)
                            + QStringLiteral("******").rightJustified(12));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QString());
}

}  // namespace
}  // namespace voran
