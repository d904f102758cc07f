// Unit captions of the variable list editor and of the concentration column.

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/unit_captions.h"
#include "core/units/task_units.h"
#include "properties/units/basis_captions.h"
#include "core/task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// The tests work on the global gTask. SetUp writes its units after MakeSmallTask, so that the
// captions depend on these values and not on what that call leaves there.
class UnitCaptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        TaskUnits& u = gTask.Units;
        u.FlowRate = "T/S";
        u.Mass = "T";
        u.Volume = "NM3";
        u.Energy = "KJ";
        u.Concentration = "%";
        u.Temperature = "C";
        gTask.Auxiliaries.Description[1] = "Ratio [%]";
    }
};

TEST_F(UnitCaptions, ListEditorCaptionFollowsTheStreamsSortAndBasis)
{
    TaskModel& t = gTask;
    // Marking stream 2 as a stock drops the time from its caption: T instead of T/S.
    t.Stock[2] = 1;
    t.FlowBasis[3] = 3;
    EXPECT_EQ(GetListUnitCaption(Kind::S, 1), " [T/S]");
    EXPECT_EQ(GetListUnitCaption(Kind::S, 2), " [T]");
    EXPECT_EQ(GetListUnitCaption(Kind::S, 3), " [NM3/S](" + GetText(2110) + ")");
    EXPECT_EQ(GetListUnitCaption(Kind::S, 5), " [KW]");  // energy streams in power units
    // An energy stream that is also a stock gets an empty caption instead of KW.
    t.Stock[5] = 1;
    EXPECT_EQ(GetListUnitCaption(Kind::S, 5), "");
    EXPECT_EQ(GetListUnitCaption(Kind::V, 1), "[%]");
    gEdit.GridKind = "T";
    EXPECT_EQ(GetListUnitCaption(Kind::T, 1), " [C]");
    EXPECT_EQ(GetListUnitCaption(Kind::P, 1), " [C]");  // the editor's kind decides
}

TEST_F(UnitCaptions, AnAuxiliaryVariablesUnitFollowsTheUnitOfItsDefinition)
{
    EXPECT_EQ(GetVariableUnit(Kind::V, 1), "1");
    // The unit is read from the brackets in the definition, not from the "[%]" in the description.
    // The result is the task's length unit, not the mm written there.
    gTask.Auxiliaries.Source[1] = "LAB:V1[mm]0.5";
    EXPECT_EQ(GetVariableUnit(Kind::V, 1), GetDefaultUnit(gTask, QuantityCode::L));
    EXPECT_NE(GetVariableUnit(Kind::V, 1), "1");
}

TEST_F(UnitCaptions, ConcentrationHeaderNamesTheBasisOfTheMasterStream)
{
    TaskModel& t = gTask;
    // With 0 of its own, stream 3 takes its basis from its master S2, so the header names S2 and
    // shows the caption of basis 1.
    t.ConcBasis[2] = 1;
    t.ConcBasis[3] = 0;
    const QString stream3 = GetText(132) + " S3 :  " + GetText(170) + "  (" + GetText(907) + " - S2)";
    EXPECT_EQ(GetConcentrationHeader(3, false), stream3 + "   % " + GetBasisCaption(1));
    EXPECT_EQ(GetConcentrationHeader(3, true), "   [ " + stream3 + "    [%] " + GetBasisCaption(1) + " ]");
    // Stream 5 is an energy stream, so its header gives a heat-flow unit in place of a
    // concentration basis.
    EXPECT_EQ(GetConcentrationHeader(5, false), GetText(1690) + "   " + GetKindUnit(QuantityCode::HF));
    EXPECT_EQ(GetConcentrationHeader(5, true),
              "   [ " + GetText(1690) + "    [" + GetKindUnit(QuantityCode::HF) + "] ]");
}

}  // namespace
