// Heats of reaction from the reactions' own heats or from the components'
// heats of formation (NIST: CH4 -74.87, CO2 -393.51, H2O(l) -285.83 MJ/kmol),
// and the heat of formation of a component in a stream.

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/basis/components_database_fixture.h"
#include "properties/components/component_lookup.h"
#include "properties/streams/reaction_heats.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr double kH = 1.008, kC = 12.011, kO = 15.999;
constexpr double kFhMethane = -74.87e6, kFhCO2 = -393.51e6, kFhWater = -285.83e6;  // J/kmol
// CH4 + 2 O2 -> CO2 + 2 H2O; the task's "Steam" takes the heat of formation
// of liquid water (its enthalpy carries the heat of vaporization).
constexpr double kCombustion = kFhCO2 + 2 * kFhWater - kFhMethane;

class ReactionHeats : public test::ComponentsDatabaseTest {
protected:
    // Components Methane, Oxygen, Carbon dioxide, Steam (and Fictive ethane, which has
    // no heat of formation, when asked); reaction 1 the combustion of
    // methane at reaction node 1.
    void StartCombustion(bool withEthane)
    {
        if (withEthane)
            StartTask({"Methane", "Oxygen", "Carbon dioxide", "Steam", "Fictive ethane"});
        else
            StartTask({"Methane", "Oxygen", "Carbon dioxide", "Steam"});
        test::ComponentsDatabaseTest::MakeDatabase({
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'O','Oxygen',0,15.999,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'C','Carbon',0,12.011,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(3,'H','Hydrogen',0,1.008,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(1,'Methane',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(2,'Oxygen',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(3,'Carbon dioxide',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(4,'Steam',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(5,'Fictive ethane',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(6,'Water',0,0)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,3,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,1,1)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(6,-285830)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,2,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,3,4)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,2,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,3,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,1,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,2,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,3,6)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(1,-74870)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(2,0)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(3,-393510)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(4,-241830)",
        });
        TaskModel& t = gTask;
        t.Reactions.Count = 1;
        t.Reactors.Count = 1;
        ResizeReactionList(1, t.Components.Count);
        ResizeReactorArrays(1, 1);
        const double nu[] = {-1, -2, 1, 2};
        for (int i = 1; i <= 4; ++i)
            t.Reactions.Coef(1, i) = nu[i - 1];
        if (withEthane)
            t.Reactions.Coef(1, 5) = 0.5;
        t.Reactions.Heat[1] = 123.0;
        t.Reactors.Node[1] = 1;
        t.Reactors.ReactionCount[1] = 1;
        t.Reactors.Reactions(1, 1) = 1;
        t.Reactors.DatabaseHeat[1] = 1;
    }
};

TEST_F(ReactionHeats, FromTheHeatsOfFormationPerKilomoleAndPerKilogram)
{
    StartCombustion(false);
    bool failed = true;
    gTask.BalanceBasis = 1;
    EXPECT_NEAR(GetReactionHeat(1, 1, failed), kCombustion, 1e-3);
    EXPECT_FALSE(failed);
    gTask.BalanceBasis = 0;
    const double perKg = -kFhMethane / (kC + 4 * kH) + kFhCO2 / (kC + 2 * kO) + 2 * kFhWater / (2 * kH + kO);
    EXPECT_NEAR(GetReactionHeat(1, 1, failed), perKg, 1e-3);
    EXPECT_FALSE(failed);
    // A volume balance has no reaction heats.
    gTask.BalanceBasis = 2;
    EXPECT_EQ(GetReactionHeat(1, 1, failed), 0.0);
    EXPECT_TRUE(failed);
    // No reaction node or position: 0 without failure.
    EXPECT_EQ(GetReactionHeat(0, 1, failed), 0.0);
    EXPECT_FALSE(failed);
}

TEST_F(ReactionHeats, OwnHeatAndTheVariablesThatGiveHeatAndCoefficients)
{
    StartCombustion(false);
    gTask.Reactors.DatabaseHeat[1] = 0;
    bool failed = true;
    EXPECT_EQ(GetReactionHeat(1, 1, failed), 123.0);
    EXPECT_FALSE(failed);
    gTask.Auxiliaries.CalculatedValue[1] = 456.0;
    gTask.Auxiliaries.MeasuredValue[1] = 789.0;
    gTask.Reactions.HeatVar[1] = 1;
    EXPECT_EQ(GetReactionHeatValue(1), 456.0);
    gTask.Reactions.CoefVar(1, 2) = 1;
    EXPECT_EQ(GetStoichCoefficient(1, 2, false), 456.0);
    EXPECT_EQ(GetStoichCoefficient(1, 2, true), 789.0);
    EXPECT_EQ(GetStoichCoefficient(1, 3, false), 1.0);
}

TEST_F(ReactionHeats, MissingHeatOfFormationFailsTheCall)
{
    StartCombustion(true);  // Fictive ethane takes part and has no heat of formation
    gTask.BalanceBasis = 1;
    bool failed = false;
    EXPECT_EQ(GetReactionHeat(1, 1, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetFormationHeat(1, 5, failed, true), 0.0);
    EXPECT_TRUE(failed);
}

TEST_F(ReactionHeats, FormationHeatOfAnEnergyStreamOrWithoutDatabase)
{
    StartTask({"Methane"});
    bool failed = true;
    gTask.Energy[1] = 1;
    EXPECT_EQ(GetFormationHeat(1, 1, failed, false), 0.0);
    EXPECT_FALSE(failed);
    gTask.Energy[1] = 0;
    EXPECT_EQ(GetFormationHeat(1, 1, failed, false), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetFormationHeat(0, 1, failed, false), 0.0);
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace voran
