// The element matrix of the task's components from a small components
// database: compounds, a mixture with and without the task's own
// composition, a substance given by mass percents, and the failures.

#include "components_database_fixture.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "core/task/element_matrix.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/components/element_matrix_build.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr double kTol = 1e-12;
constexpr double kH = 1.008, kO = 15.999, kC = 12.011;

class ElementMatrixBuild : public test::ComponentsDatabaseTest {
protected:
    void SetUp() override { StartTask({"CH4", "O2", "CO2", "H2O", "Gas", "Oil"}); }

    // Element COUNTs H 1, O 2, C 3: CH4 lists C before H, the matrix must not.
    static void MakeDatabase()
    {
        ComponentsDatabaseTest::MakeDatabase({
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'H','Hydrogen',0,1.008,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'O','Oxygen',0,15.999,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(3,'C','Carbon',0,12.011,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(1,'CH4',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(2,'O2',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(3,'CO2',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(4,'H2O',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(5,'Gas',-1,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(6,'Oil',1,0)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,3,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,1,4)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,2,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,3,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,2,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,2,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,3,85.5)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,1,12.5)",
            "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(5,1,0.6)",
            "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(5,3,0.4)",
        });
    }

    void ExpectAtoms(const double expected[3][7]) const
    {
        ASSERT_EQ(gElements.ElementCount, 3);
        EXPECT_EQ(gElements.Symbols.mid(1), (QList<QString> {"H", "O", "C"}));
        EXPECT_EQ(gElements.ElementIds.mid(1), (QList<int> {1, 2, 3}));
        EXPECT_NEAR(gElements.AtomicWeights[3], kC, kTol);
        for (int e = 1; e <= 3; ++e)
            for (int c = 1; c <= 6; ++c)
                EXPECT_NEAR(gElements.Atoms(e, c), expected[e - 1][c], 1e-9)
                    << gElements.Symbols[e].toStdString() << " in " << c;
    }

};

TEST_F(ElementMatrixBuild, AtomTableFromTheDatabaseOrderedByElementCount)
{
    MakeDatabase();
    ASSERT_EQ(BuildElementMatrix(), ElementMatrixCode::Ok);
    // Component columns 1..6: CH4, O2, CO2, H2O, Gas (0.6 CH4 + 0.4 CO2), Oil.
    const double atoms[3][7] = {
        {0, 4, 0, 0, 2, 2.4, 100 * 12.5 / (98 * kH)},
        {0, 0, 2, 2, 1, 0.8, 0},
        {0, 1, 0, 1, 0, 1.0, 100 * 85.5 / (98 * kC)},
    };
    ExpectAtoms(atoms);
    for (int c = 1; c <= 4; ++c) {
        double sum = 0;
        for (int e = 1; e <= 3; ++e)
            sum += gElements.MassFractions(e, c);
        EXPECT_NEAR(sum, 1, 1e-9) << c;
    }
    EXPECT_NEAR(gElements.MassFractions(3, 1), kC / (kC + 4 * kH), 1e-9);
    EXPECT_NEAR(gTask.Components.MolarMass[6], 100, kTol);

    // A built matrix is kept: a second call does not read the database.
    const ElementMatrix built = gElements;
    CloseComponentsDatabase();
    ASSERT_TRUE(QFile::remove(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("VFCH.MDB")))));
    EXPECT_EQ(BuildElementMatrix(), ElementMatrixCode::Ok);
    EXPECT_EQ(gElements, built);
}

TEST_F(ElementMatrixBuild, MixtureWithTheTasksCompositionAndMassPercentVariable)
{
    MakeDatabase();
    ComponentList& c = gTask.Components;
    c.CompositionCount[5] = 1;
    c.CompositionCount[6] = 1;
    c.CompositionName.Resize(6, 1);
    c.CompositionAmount.Resize(6, 1);
    c.CompositionName(5, 1) = "CH4";
    c.CompositionAmount(5, 1) = "[V<1>]";
    c.CompositionName(6, 1) = "C";
    c.CompositionAmount(6, 1) = "[V<1>]";
    gTask.Auxiliaries.CalculatedValue[1] = 0.8;
    gTask.Auxiliaries.MeasuredValue[1] = 0.8;
    gTask.Solved = -1;
    ASSERT_EQ(BuildElementMatrix(), ElementMatrixCode::Ok);
    // Gas: CH4 0.8, CO2 0.2 (the rest keeps the database proportion).
    EXPECT_NEAR(gElements.Atoms(1, 5), 3.2, 1e-9);
    EXPECT_NEAR(gElements.Atoms(2, 5), 0.4, 1e-9);
    EXPECT_NEAR(gElements.Atoms(3, 5), 1.0, 1e-9);
    // The carbon of Oil is given through the variable: it is recorded there.
    EXPECT_EQ(gElements.FractionVariables(3, 6), 1);
    EXPECT_EQ(gElements.FractionVariables(1, 6), 0);
    EXPECT_EQ(gElements.FractionVariables(3, 5), 0);
}

TEST_F(ElementMatrixBuild, FailuresLeaveTheMatrixUnbuilt)
{
    // No database file.
    EXPECT_EQ(BuildElementMatrix(), ElementMatrixCode::DatabaseMissing);
    EXPECT_EQ(gElements.ElementCount, 0);

    // A component the database does not know and without molar mass.
    MakeDatabase();
    gTask.Components.DatabaseName[2] = QStringLiteral("Unobtainium");
    EXPECT_EQ(BuildElementMatrix(), ElementMatrixCode::MolarMassMissing);
    EXPECT_EQ(gElements.ElementCount, 0);

    // The same when only a later component lacks its molar mass.
    gTask.Components.MolarMass[1] = 16.043;
    gTask.Components.MolarMass[2] = 0;
    EXPECT_EQ(BuildElementMatrix(), ElementMatrixCode::MolarMassMissing);
    EXPECT_EQ(gElements.ElementCount, 0);
}

}  // namespace
}  // namespace voran
