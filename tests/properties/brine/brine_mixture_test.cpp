// The salinity of a stream whose salt water is a mixture of the components
// database: its members are counted, not the mixture.

#include "properties/basis/components_database_fixture.h"
#include "properties/brine/brine_salinity.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class BrineMixture : public test::ComponentsDatabaseTest {
protected:
    void SetUp() override
    {
        StartTask({"Water", "Sodium chloride", "Sea water"});
        // Sea water as mole fractions of 965 kg water and 35 kg salt.
        const double nWater = 965 / 18.015, nSalt = 35 / 58.44;
        const QByteArray water = QByteArray::number(nWater / (nWater + nSalt), 'g', 17);
        const QByteArray salt = QByteArray::number(nSalt / (nWater + nSalt), 'g', 17);
        const QByteArray mixWater = "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(3,1," + water + ")";
        const QByteArray mixSalt = "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(3,2," + salt + ")";
        MakeDatabase({"INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,MW,USER_DEF) VALUES(1,'Water',0,18.015,0)",
                      "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,MW,USER_DEF) VALUES(2,'Sodium chloride',0,58.44,0)",
                      "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,MW,USER_DEF) VALUES(3,'Sea water',-1,0,0)",
                      mixWater.constData(), mixSalt.constData()});
        ComponentList& c = gTask.Components;
        const double masses[] = {0, 18.015, 58.44, 19.1};
        for (int i = 1; i <= 3; ++i)
            c.MolarMass[i] = masses[i];
        gTask.BalanceBasis = 0;
        gTask.ConcBasis[1] = 0;
    }
};

TEST_F(BrineMixture, MembersOfAMixtureGiveTheSalinity)
{
    ComponentList& c = gTask.Components;
    c.ConcCalculated(1, 1) = 0.5;  // half water, half sea water
    c.ConcCalculated(1, 3) = 0.5;
    const ComponentList before = gTask.Components;
    double S = 0;
    ASSERT_TRUE(GetStreamSalinity(1, S, false));
    EXPECT_NEAR(S, 17.5, 1e-9);
    EXPECT_TRUE(gTask.Components == before);
    // Sea water alone: the mixture's own salinity.
    c.ConcCalculated(1, 1) = 0;
    c.ConcCalculated(1, 3) = 1;
    ASSERT_TRUE(GetStreamSalinity(1, S, false));
    EXPECT_NEAR(S, 35, 1e-9);
}

}  // namespace
}  // namespace voran
