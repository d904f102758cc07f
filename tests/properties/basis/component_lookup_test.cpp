// The task's components completed from a small components database:
// compounds from their element formulas, a substance given by its mass
// composition, a mixture with and without an overridden member, and the
// expansion of a mixture inside a stream's composition.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "support/test_env.h"
#include "components_database_fixture.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr double kTol = 1e-12;
constexpr double kH2 = 2 * 1.008;
constexpr double kH2O = 2 * 1.008 + 15.999;

class TaskComponents : public test::ComponentsDatabaseTest {
protected:
    void SetUp() override { StartTask({"hydrogen", "Water", "Coal", "Gas"}); }

    static void MakeDatabase()
    {
        ComponentsDatabaseTest::MakeDatabase({
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'H','Hydrogen',0,1.008,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'O','Oxygen',0,15.999,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(3,'C','Carbon',0,12.011,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(1,'Hydrogen',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(2,'Water',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(3,'Coal',1,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(4,'Gas',-1,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(5,'Naphtha',2,0)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,2,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,3,85.5)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,1,14.5)",
            "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(4,1,0.6)",
            "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(4,2,0.4)",
        });
    }
};

TEST_F(TaskComponents, MolarMassesFromTheDatabase)
{
    MakeDatabase();
    ResolveCode code = ResolveCode::DatabaseMissing;
    ASSERT_TRUE(ResolveTaskComponents(code));
    EXPECT_EQ(code, ResolveCode::Ok);
    const ComponentList& c = gTask.Components;
    EXPECT_NEAR(c.MolarMass[1], kH2, kTol);
    EXPECT_NEAR(c.MolarMass[2], kH2O, kTol);
    EXPECT_EQ(c.MolarMass[3], 100);  // given by its mass composition
    EXPECT_NEAR(c.MolarMass[4], 0.6 * kH2 + 0.4 * kH2O, kTol);
    EXPECT_EQ(c.DatabaseId[4], 4);
    EXPECT_EQ(c.DatabaseType[4], -1);
    EXPECT_EQ(c.DatabaseType[3], 1);
}

TEST_F(TaskComponents, OverriddenMixtureMemberAndUnknowns)
{
    MakeDatabase();
    TaskModel& t = gTask;
    // the mixture's hydrogen comes from auxiliary variable 1: 0.7, so water 0.3
    t.Components.CompositionCount[4] = -2;
    t.Components.CompositionName.Resize(4, 2);
    t.Components.CompositionAmount.Resize(4, 2);
    t.Components.CompositionName(4, 1) = "Hydrogen";
    t.Components.CompositionAmount(4, 1) = "[V<1>]";
    t.Auxiliaries.CalculatedValue[1] = 0.7;
    ResolveCode code = ResolveCode::Ok;
    ASSERT_TRUE(ResolveTaskComponents(code));
    EXPECT_NEAR(t.Components.MolarMass[4], 0.7 * kH2 + 0.3 * kH2O, kTol);
    // a petroleum fraction and an unknown name stay without molar mass
    t.Components.DatabaseName[3] = "Naphtha";
    t.Components.DatabaseName[4] = "Unobtainium";
    t.Components.MolarMass[3] = 0;
    t.Components.MolarMass[4] = 0;
    EXPECT_FALSE(ResolveTaskComponents(code));
    EXPECT_EQ(code, ResolveCode::MolarMassMissing);
    EXPECT_EQ(t.Components.MolarMass[3], 0);
    EXPECT_EQ(t.Components.DatabaseId[4], 0);
}

TEST_F(TaskComponents, WithoutDatabase)
{
    ResolveCode code = ResolveCode::Ok;
    EXPECT_FALSE(ResolveTaskComponents(code));
    EXPECT_EQ(code, ResolveCode::DatabaseMissing);
    EXPECT_FALSE(EnsureTaskMolarMasses());
}

TEST_F(TaskComponents, MixtureExpandsIntoItsMembers)
{
    MakeDatabase();
    TaskModel& t = gTask;
    t.ConcBasis[1] = 1;
    const double x[] = {0, 0.2, 0.3, 0, 0.5};
    for (int i = 1; i <= 4; ++i)
        t.Components.ConcMeasured(1, i) = x[i];
    Fractions f;
    ASSERT_TRUE(GetStreamMoleFractions(1, true, f));
    EXPECT_NEAR(f[1], 0.2 + 0.5 * 0.6, kTol);
    EXPECT_NEAR(f[2], 0.3 + 0.5 * 0.4, kTol);
    EXPECT_EQ(f[4], 0);
    double m = 0;
    ASSERT_TRUE(GetStreamMeanMW(1, 300, 1e5, true, false, m));
    EXPECT_NEAR(m, 0.5 * kH2 + 0.5 * kH2O, kTol);
    // a member that is no task component takes its share away, and the run
    // log names mixture and member once
    const QString savedLog = gRunFiles.RunLog;
    gRunFiles.RunLog = test::freshFolder(QStringLiteral("MIXLOG")) + QStringLiteral("RUN.LOG");
    t.Components.DatabaseName[2] = "Steam";
    t.Components.DatabaseId[2] = 0;
    ASSERT_TRUE(GetStreamMoleFractions(1, true, f));
    EXPECT_NEAR(f[1], 0.2 + 0.5 * 0.6, kTol);
    EXPECT_NEAR(f[2], 0.3, kTol);
    ASSERT_TRUE(GetStreamMoleFractions(1, true, f));
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
    EXPECT_EQ(log.count(QStringLiteral("Mixture Gas: its member Water is not a component of the task; its share is "
                                       "left out.")),
              1)
        << log.toStdString();
    gRunFiles.RunLog = savedLog;
}

TEST_F(TaskComponents, StoredMixturesExpandIntoTheirMembers)
{
    MakeDatabase();
    TaskModel& t = gTask;
    const double x[] = {0, 0.2, 0.3, 0, 0.5};
    for (int i = 1; i <= 4; ++i)
        t.Components.ConcCalculated(1, i) = x[i];
    t.BalanceBasis = 1;  // the members' mole fractions as they are
    ASSERT_TRUE(ExpandStreamMixtures(1));
    EXPECT_NEAR(t.Components.ConcCalculated(1, 1), 0.5, kTol);
    EXPECT_NEAR(t.Components.ConcCalculated(1, 2), 0.5, kTol);
    EXPECT_EQ(t.Components.ConcCalculated(1, 4), 0);
    // a mass-balanced task takes them as mass fractions
    for (int i = 1; i <= 4; ++i)
        t.Components.ConcCalculated(1, i) = x[i];
    t.BalanceBasis = 0;
    ASSERT_TRUE(ExpandStreamMixtures(1));
    const double w = 0.6 * kH2 / (0.6 * kH2 + 0.4 * kH2O);
    EXPECT_NEAR(t.Components.ConcCalculated(1, 1), 0.2 + 0.5 * w, kTol);
    EXPECT_NEAR(t.Components.ConcCalculated(1, 2), 0.3 + 0.5 * (1 - w), kTol);
}

}  // namespace
}  // namespace voran
