// The component data sheet over a small components database made by the
// test: one column per bound entry (members in place of mixtures), the
// properties as rows, and the task's records as they were afterwards.
#include "core/messages/language_texts.h"
#include "core/platform/number_formats.h"
#include "core/task/task_model.h"
#include "editing/components/component_data_sheet.h"
#include "properties/components/component_tables.h"
#include "support/numbered_texts.h"
#include "ui/editors/chemical_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Sets up the numbered texts, the small database and empty property tables for each test. These
// are shared by the whole program, so whatever one test left in them would be seen by the next.
class ComponentDataSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each listed text is shown as its number, such as «445», so the checks do not depend on
        // the wording of a language.
        test::UseNumberedTexts({85, 445, 1843, 1844, 1845, 1846});
        ASSERT_TRUE(test::MakeChemicalDatabase());
        ClearComponentTables();
    }
    void TearDown() override
    {
        ClearComponentTables();
        test::DropChemicalDatabase();
        ResetLanguageTexts();
    }
    // The names travel through the global task: they are entered there as components, and the
    // sheet is then built from the task without any argument.
    static ComponentDataSheet Build(const QStringList& names)
    {
        test::TaskWithComponents(names);
        return BuildComponentDataSheet();
    }
};

}  // namespace

TEST_F(ComponentDataSheetTest, AMixtureOfTwoCompoundsGivesTheirTwoColumnsAndNoneForTheMixture)
{
    // A single entry gives two component columns, because the blend is replaced by its members.
    const ComponentDataSheet sheet = Build({"Fuel blend"});
    ASSERT_TRUE(sheet.table.IsCreated());
    // The table is addressed as row, then column, both from 0. Column 0 holds the property names,
    // so an upper bound of 2 means two components.
    EXPECT_EQ(sheet.table.Upper1(), kDataSheetRows - 1);
    EXPECT_EQ(sheet.table.Upper2(), 2);
    EXPECT_EQ(sheet.captions, QStringList({"«85»", "«445» 1", "«445» 2"}));
    EXPECT_EQ(sheet.formats, QStringList(3));
    EXPECT_EQ(sheet.table(0, 1), QStringLiteral("Ethane"));
    EXPECT_EQ(sheet.table(0, 2), QStringLiteral("Methane"));
    EXPECT_EQ(sheet.table(2, 1), QStringLiteral("74-84-0"));
    EXPECT_EQ(sheet.table(3, 2), QStringLiteral("16.043"));
    EXPECT_EQ(sheet.table(4, 2), QStringLiteral("«1844»"));
    EXPECT_EQ(sheet.table(5, 1), QStringLiteral("C2H6"));
    EXPECT_EQ(sheet.table(5, 2), QStringLiteral("CH4"));
    EXPECT_EQ(sheet.table(3, 0), QStringLiteral("MW"));
    EXPECT_EQ(sheet.table(12, 0), QStringLiteral("KV100 (VORAN)"));
    // Heating values of methane in kJ/kg.
    EXPECT_FALSE(sheet.table(31, 2).isEmpty());
    EXPECT_FALSE(sheet.table(32, 2).isEmpty());
    // The cells hold texts and are converted first, since comparing them as texts would go by the
    // digits from the left.
    EXPECT_GT(sheet.table(32, 2).toDouble(), sheet.table(31, 2).toDouble());
}

TEST_F(ComponentDataSheetTest, SteamShowsTheHeatOfFormationOfWater)
{
    const ComponentDataSheet sheet = Build({"Steam", "Water"});
    ASSERT_TRUE(sheet.table.IsCreated());
    // Steam gets the same value as water, the one for the liquid. The expected text goes through
    // the formatter, so the test does not fix how many digits are shown.
    EXPECT_EQ(sheet.table(30, 1), FormatAdaptive2(-285830));
    EXPECT_EQ(sheet.table(30, 2), FormatAdaptive2(-285830));
}

TEST_F(ComponentDataSheetTest, APetroleumFractionShowsItsViscositiesInCentistokes)
{
    const ComponentDataSheet sheet = Build({"Heavy cut"});
    ASSERT_TRUE(sheet.table.IsCreated());
    // Row 4 names the kind of component by a text: 1846 for this fraction, 1844 for methane and
    // 1845 for coal in the other tests.
    EXPECT_EQ(sheet.table(4, 1), QStringLiteral("«1846»"));
    EXPECT_EQ(sheet.table(10, 1), QStringLiteral("0.85"));
    EXPECT_EQ(sheet.table(11, 1), QStringLiteral("520"));
    EXPECT_EQ(sheet.table(12, 1), QStringLiteral("10.5"));
    EXPECT_EQ(sheet.table(13, 1), QStringLiteral("3.2"));
    EXPECT_EQ(sheet.table(5, 1), QStringLiteral("C86 H14"));
}

TEST_F(ComponentDataSheetTest, AnUnknownHeatOfFormationLeavesItsCellEmpty)
{
    const ComponentDataSheet sheet = Build({"Mystery", "Coal"});
    ASSERT_TRUE(sheet.table.IsCreated());
    EXPECT_EQ(sheet.table(0, 1), QStringLiteral("Mystery"));
    // Zero would be a valid heat of formation, so an unknown one has to show as an empty cell and
    // not as 0.
    EXPECT_EQ(sheet.table(30, 1), QString());
    EXPECT_EQ(sheet.table(5, 2), QStringLiteral("C80 H5 N5 O10"));
    EXPECT_EQ(sheet.table(4, 2), QStringLiteral("«1845»"));
}

TEST_F(ComponentDataSheetTest, NoBoundComponentGivesNoTable)
{
    const ComponentDataSheet sheet = Build({"", ""});
    // Entries without a name take no column, and with none left the table is not created. Code
    // that uses the sheet has to check IsCreated before it reads a cell; the captions and formats
    // still hold one empty text each.
    EXPECT_FALSE(sheet.table.IsCreated());
    EXPECT_EQ(sheet.captions, QStringList(1));
    EXPECT_EQ(sheet.formats, QStringList(1));
}

TEST_F(ComponentDataSheetTest, TheComponentListAndThePropertyTablesAreUnchangedAfterwards)
{
    test::TaskWithComponents({"Fuel blend", "Heavy cut", "Steam"});
    // The tables get sizes and values that do not fit the four columns built below, so a build
    // that leaves its own data behind would show up in the comparison.
    ResizeCriticalConstantTable(2, gCritical);
    gCritical.Tc[1] = 190.6;
    gCritical.Name[0] = QStringLiteral("kept");
    ResizeIdealGasTable(2, gIdealGas);
    gIdealGas.A[2] = 1.5;
    ResizePetroleumFractionTable(1, gPetroFractions);
    gPetroFractions.MeABP[1] = 400;
    gPetroFractions.ValidCount = 1;
    // These are copies and not references; otherwise both sides of the comparisons would change
    // together.
    const ComponentList components = gTask.Components;
    const ComponentCriticalTable critical = gCritical;
    const ComponentIdealGasTable idealGas = gIdealGas;
    const PetroleumFractionTable petro = gPetroFractions;

    const ComponentDataSheet sheet = BuildComponentDataSheet();

    ASSERT_TRUE(sheet.table.IsCreated());
    // The blend counts twice and the other two entries once each: 2 + 1 + 1 = 4.
    EXPECT_EQ(sheet.table.Upper2(), 4);
    EXPECT_TRUE(gTask.Components == components);
    EXPECT_TRUE(gCritical == critical);
    EXPECT_TRUE(gIdealGas == idealGas);
    EXPECT_TRUE(gPetroFractions == petro);
}
