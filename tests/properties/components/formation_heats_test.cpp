// Heats of formation and heating values from a small components database
// seeded with public NIST heats of formation (CH4 -74.87, CO2 -393.51,
// H2O(g) -241.83, H2O(l) -285.83 MJ/kmol) and IUPAC atomic weights.

#include "core/task/element_matrix.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/basis/components_database_fixture.h"
#include "properties/components/combustion_heats.h"
#include "properties/components/component_lookup.h"
#include "properties/components/formation_heats.h"
#include "properties/water/water_low_temperature.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr double kH = 1.008, kC = 12.011;
constexpr double kMethaneM = kC + 4 * kH;
// J/kmol
constexpr double kFhMethane = -74.87e6, kFhCO2 = -393.51e6, kFhSteam = -241.83e6, kFhWater = -285.83e6;
constexpr double kFhOil = -30.0e6;      // per kmol of 100 kg
constexpr double kFhNaphtha = -250.0e6;
constexpr double kNaphthaM = 120;

class FormationHeats : public test::ComponentsDatabaseTest {
protected:
    void SetUp() override { gWaterPropertyCache.SteamFormationHeat = 0; }
    void TearDown() override
    {
        gWaterPropertyCache.SteamFormationHeat = 0;
        ComponentsDatabaseTest::TearDown();
    }

    // Element COUNTs O 1, C 2, H 3, N 4, NA 5.
    static void MakeDatabase()
    {
        ComponentsDatabaseTest::MakeDatabase({
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'O','Oxygen',0,15.999,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'C','Carbon',0,12.011,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(3,'H','Hydrogen',0,1.008,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(4,'N','Nitrogen',0,14.007,0)",
            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(5,'NA','Sodium',0,22.990,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(1,'Methane',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(2,'Carbon dioxide',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(3,'Steam',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(4,'Water',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(5,'Oxygen',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(6,'Nitrogen',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(7,'Natural gas',-1,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(8,'Oil',1,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(9,'Naphtha',2,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(10,'Sodium oxide',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(11,'Fictive ethane',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(12,'Nothing',0,0)",
            // Compounds that only the petroleum library's table knows.
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(13,'Ethane',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(14,'Propane',0,0)",
            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(15,'Benzene',0,0)",
            // Methane CH4, CO2, H2O (as Steam and Water), O2, N2
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,2,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,3,4)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,2,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,3,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,1,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,3,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,1,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,1,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,4,2)",
            // Oil and Naphtha by mass percents, Na2O, Fictive ethane C2H6
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(8,2,85)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(8,3,15)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(9,2,85)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(9,3,15)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(10,5,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(10,1,1)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(11,2,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(11,3,6)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(13,2,2)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(13,3,6)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(14,2,3)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(14,3,8)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(15,2,6)",
            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(15,3,6)",
            "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(7,1,0.9)",
            "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(7,6,0.1)",
            // kJ/kmol; Fictive ethane, Nothing and the library's compounds have none
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(1,-74870)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(2,-393510)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(3,-241830)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(4,-285830)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(5,0)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(6,0)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(8,-30000)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(9,-250000)",
            "INSERT INTO FHEAT (IDX,HEAT) VALUES(10,-417980)",
        });
    }

    static int Id(const char* name)
    {
        int type = 0;
        return FindComponentByName(QString::fromLatin1(name), type);
    }

    // A task of these components, resolved against the database.
    void StartResolvedTask(std::initializer_list<const char*> components, int auxiliaries = 3)
    {
        StartTask(components);
        gTask.Auxiliaries.Count = auxiliaries;
        ResizeModelArrays();
        MakeDatabase();
        ResolveCode code = ResolveCode::Ok;
        ResolveTaskComponents(code);
    }
};

// The database's heat of formation, Oil's own heating values: products per
// 100 kg of 85 % C and 15 % H.
constexpr double kOilP = 85 / kC * kFhCO2 + 0.5 * 15 / kH * kFhSteam;
constexpr double kOilPH = 85 / kC * kFhCO2 + 0.5 * 15 / kH * kFhWater;

TEST_F(FormationHeats, MethaneHeatingValuesFromNistData)
{
    StartTask({"Methane"});
    MakeDatabase();
    const int id = Id("Methane");

    double P = 0;
    CombustionProducts products {};
    CombustionCode code = CombustionCode::UnknownElement;
    ASSERT_TRUE(GetProductsFormationHeat(id, P, products, code));
    EXPECT_EQ(code, CombustionCode::Ok);
    EXPECT_EQ(products, (CombustionProducts {2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(P, kFhCO2 + 2 * kFhSteam, 1e-3);
    EXPECT_NEAR(GetWaterCondensationCorrection(products), 2 * (kFhWater - kFhSteam), 1e-3);

    double fh = 0, lower = 0, higher = 0;
    ASSERT_TRUE(GetCombustionHeats(id, fh, lower, higher, code));
    EXPECT_EQ(code, CombustionCode::Ok);
    EXPECT_NEAR(fh, kFhMethane, 1e-3);
    EXPECT_NEAR(lower, (kFhMethane - kFhCO2 - 2 * kFhSteam) / kMethaneM, 1e-6);
    EXPECT_NEAR(higher, (kFhMethane - kFhCO2 - 2 * kFhWater) / kMethaneM, 1e-6);
    // Published: LHV 50.0 MJ/kg, HHV 55.5 MJ/kg.
    EXPECT_NEAR(lower / 1e6, 50.0, 0.05);
    EXPECT_NEAR(higher / 1e6, 55.5, 0.05);
}

TEST_F(FormationHeats, HeatingValuesGiveBackTheDatabaseHeatOfFormation)
{
    StartResolvedTask({"Methane", "Oil"});
    struct Case {
        const char* name;
        double molarMass;  // -1: from the task's composition
        double formationHeat;
    };
    const Case cases[] = {
        {"Methane", kMethaneM, kFhMethane},
        {"Methane", -1, kFhMethane},
        {"Oil", 100, kFhOil},
        {"Oil", -1, kFhOil},
    };
    for (const Case& c : cases) {
        const int id = Id(c.name);
        double fh = 0, lower = 0, higher = 0;
        CombustionCode code = CombustionCode::Ok;
        ASSERT_TRUE(GetCombustionHeats(id, fh, lower, higher, code)) << c.name;
        if (QLatin1String(c.name) == QLatin1String("Oil")) {
            // per 100 kg = per kmol of molar mass 100: the factor M/100 is 1
            EXPECT_NEAR(lower, (kFhOil - kOilP) / 100, 1e-6);
            EXPECT_NEAR(higher, (kFhOil - kOilPH) / 100, 1e-6);
        }
        const std::pair<HeatingValueKind, double> values[] = {{HeatingValueKind::Lower, lower},
                                                              {HeatingValueKind::Higher, higher}};
        for (const auto& [kind, value] : values) {
            double back = 0;
            ASSERT_TRUE(GetFormationHeatFromCombustion(c.molarMass, id, kind, value, back, code)) << c.name;
            EXPECT_NEAR(back, c.formationHeat, 1e-3) << c.name << " " << c.molarMass;
            ASSERT_TRUE(GetFormationHeatFromHeatingValue(id, kind, value, back, code)) << c.name;
            EXPECT_EQ(code, CombustionCode::Ok);
            EXPECT_NEAR(back, c.formationHeat, 1e-3) << c.name << " from the task's composition";
        }
    }
}

TEST_F(FormationHeats, FailuresGiveTheirCodes)
{
    StartResolvedTask({"Methane", "Sodium oxide", "Fictive ethane"});
    struct Case {
        const char* name;
        CombustionCode combustion;  // of GetCombustionHeats
        CombustionCode database;    // from a heating value with the database's composition
        CombustionCode task;        // ... with the task's composition
    };
    const Case cases[] = {
        {"Sodium oxide", CombustionCode::UnknownElement, CombustionCode::UnknownElement,
         CombustionCode::UnknownElement},
        // no elements; not a task component either
        {"Nothing", CombustionCode::UnknownElement, CombustionCode::UnknownElement,
         CombustionCode::CompositionUnreadable},
        {"Fictive ethane", CombustionCode::FormationHeatMissing, CombustionCode::Ok, CombustionCode::Ok},
    };
    for (const Case& c : cases) {
        const int id = Id(c.name);
        double fh = 0, lower = 0, higher = 0;
        CombustionCode code = CombustionCode::Ok;
        EXPECT_FALSE(GetCombustionHeats(id, fh, lower, higher, code)) << c.name;
        EXPECT_EQ(code, c.combustion) << c.name;
        EXPECT_EQ(GetFormationHeatFromCombustion(50, id, HeatingValueKind::Lower, 1e6, fh, code),
                  c.database == CombustionCode::Ok)
            << c.name;
        EXPECT_EQ(code, c.database) << c.name;
        EXPECT_EQ(GetFormationHeatFromHeatingValue(id, HeatingValueKind::Lower, 1e6, fh, code),
                  c.task == CombustionCode::Ok)
            << c.name;
        EXPECT_EQ(code, c.task) << c.name;
    }
    // A molar mass that is not positive.
    double fh = 0;
    CombustionCode code = CombustionCode::Ok;
    EXPECT_FALSE(GetFormationHeatFromCombustion(0, Id("Methane"), HeatingValueKind::Lower, 5e7, fh, code));
    EXPECT_EQ(code, CombustionCode::MolarMassMissing);
    // A compound the database and the petroleum library do not know.
    EXPECT_TRUE(IsMissingValue(GetFormationHeatById(Id("Fictive ethane"))));
    EXPECT_TRUE(IsMissingValue(GetFormationHeatById(0)));
}

// A compound without a row of its own takes the heat of formation of the
// petroleum library's table, per kg times its molar mass. Published (NIST
// Chemistry WebBook, gas phase): ethane -84.0 +- 0.4, propane -104.7 +- 0.5,
// benzene 82.9 +- 0.9 kJ/mol.
TEST_F(FormationHeats, CompoundsWithoutARowTakeThePetroleumLibrarysValue)
{
    StartTask({"Ethane"});
    MakeDatabase();
    struct Case {
        const char* name;
        double published; // J/kmol
        double uncertainty;
    };
    const Case cases[] = {
        {"Ethane", -84.0e6, 0.4e6},
        {"Propane", -104.7e6, 0.5e6},
        {"Benzene", 82.9e6, 0.9e6},
    };
    for (const Case& c : cases) {
        const double fh = GetFormationHeatById(Id(c.name));
        ASSERT_FALSE(IsMissingValue(fh)) << c.name;
        EXPECT_NEAR(fh, c.published, c.uncertainty) << c.name;
    }
}

TEST_F(FormationHeats, TaskComponentsGetTheirHeatsOfFormation)
{
    StartResolvedTask({"Methane", "Steam", "Natural gas", "Oxygen"});
    ASSERT_EQ(EnsureFormationHeats(0), FormationHeatCode::Ok);
    const ComponentList& c = gTask.Components;
    EXPECT_NEAR(c.FormationHeat[1], kFhMethane, 1e-3);
    EXPECT_NEAR(c.FormationHeat[2], kFhWater, 1e-3);  // "Steam" takes that of "Water"
    EXPECT_NEAR(c.FormationHeat[3], 0.9 * kFhMethane, 1e-3);
    EXPECT_EQ(c.FormationHeat[4], 0);
    EXPECT_EQ(c.PropertiesLoaded, 1);
    // Component 0 is steam itself, kept for the process.
    EXPECT_NEAR(GetFormationHeatOfComponent(0), kFhSteam, 1e-3);
    EXPECT_NEAR(gWaterPropertyCache.SteamFormationHeat, kFhSteam, 1e-3);
    EXPECT_NEAR(GetFormationHeatOfComponent(2), kFhWater, 1e-3);
}

TEST_F(FormationHeats, MissingHeatOfFormationStaysMissing)
{
    StartResolvedTask({"Methane", "Fictive ethane"});
    EXPECT_EQ(EnsureFormationHeats(0), FormationHeatCode::HeatMissing);
    const ComponentList& c = gTask.Components;
    EXPECT_NEAR(c.FormationHeat[1], kFhMethane, 1e-3);
    EXPECT_TRUE(IsMissingValue(c.FormationHeat[2]));
    EXPECT_EQ(c.PropertiesLoaded, 0);
    // Asked again, it is looked for again and still reported.
    EXPECT_EQ(EnsureFormationHeats(0), FormationHeatCode::HeatMissing);
    EXPECT_EQ(EnsureFormationHeats(1), FormationHeatCode::Ok);
    EXPECT_EQ(EnsureFormationHeats(7), FormationHeatCode::HeatMissing);  // limited to the last component
}

TEST_F(FormationHeats, WithoutDatabase)
{
    StartTask({"Methane"});
    EXPECT_EQ(EnsureFormationHeats(0), FormationHeatCode::DatabaseMissing);
    EXPECT_EQ(gTask.Components.FormationHeat[1], 0);
    EXPECT_TRUE(IsMissingValue(GetFormationHeatById(1)));
    EXPECT_TRUE(IsMissingValue(GetFormationHeatOfComponent(0)));
    EXPECT_EQ(gWaterPropertyCache.SteamFormationHeat, 0);
}

TEST_F(FormationHeats, HeatingValueTextNamesLowerOrHigherHeatingValue)
{
    StartResolvedTask({"Oil", "Methane"});
    const double oilHigher = (kFhOil - kOilPH) / 100;
    const double oilLower = (kFhOil - kOilP) / 100;
    struct Case {
        const char* text;
        double calculated, measured;
        double expected;
    };
    const Case cases[] = {
        {"+[V<3>]", oilHigher, 0, kFhOil},
        {"[V<3>]", oilLower, 0, kFhOil},
        {"[V<3>]", oilHigher, 0, kFhOil + (oilHigher - oilLower) * 100},
        {"+[V<3>]", 0, oilHigher, kFhOil},  // the measured value while none is calculated
        {"", 0, 0, kFhOil},                 // the database's heating value
        {"[V<9>]", oilHigher, 0, kMissingValue},
    };
    for (const Case& c : cases) {
        gTask.Components.HeatingValue[1] = QString::fromLatin1(c.text);
        gTask.Auxiliaries.CalculatedValue[3] = c.calculated;
        gTask.Auxiliaries.MeasuredValue[3] = c.measured;
        EXPECT_NEAR(GetTaskComponentFormationHeat("Oil", Id("Oil")), c.expected, 1e-3) << c.text;
    }
    // A compound keeps its database heat of formation.
    gTask.Components.HeatingValue[2] = QStringLiteral("[V<3>]");
    EXPECT_NEAR(GetTaskComponentFormationHeat("Methane", Id("Methane")), kFhMethane, 1e-3);
}

TEST_F(FormationHeats, MixtureFromItsMembers)
{
    StartResolvedTask({"Natural gas", "Methane", "Nitrogen"});
    const int id = Id("Natural gas");
    EXPECT_NEAR(GetFormationHeatById(id), 0.9 * kFhMethane, 1e-3);
    EXPECT_NEAR(GetTaskComponentFormationHeat("Natural gas", id), 0.9 * kFhMethane, 1e-3);
    // The task gives methane 0.8: nitrogen keeps the rest.
    ComponentList& c = gTask.Components;
    c.CompositionCount[1] = -1;
    c.CompositionName.Resize(3, 1);
    c.CompositionAmount.Resize(3, 1);
    c.CompositionName(1, 1) = "Methane";
    c.CompositionAmount(1, 1) = "[V<1>]";
    gTask.Auxiliaries.CalculatedValue[1] = 0.8;
    EXPECT_NEAR(GetTaskComponentFormationHeat("Natural gas", id), 0.8 * kFhMethane, 1e-3);
    EXPECT_NEAR(GetMixtureFormationHeat({{"Methane", 0.5, 0}, {"Fictive ethane", 0.3, 0}, {"Nitrogen", -1, 0}}),
                0.5 * kFhMethane, 1e-3);
}

TEST_F(FormationHeats, PetroleumFractionWithTheTasksCompositionKeepsItsHeatingValue)
{
    StartTask({"Naphtha"});
    gTask.Auxiliaries.Count = 3;
    ResizeModelArrays();
    MakeDatabase();
    const int id = Id("Naphtha");
    ComponentList& c = gTask.Components;
    c.DatabaseId[1] = id;
    c.DatabaseType[1] = kComponentPetroleumFraction;
    c.MolarMass[1] = kNaphthaM;
    EXPECT_NEAR(GetTaskComponentFormationHeat("Naphtha", id), kFhNaphtha, 1e-3);

    // The database's lower heating value.
    double products = 0;
    CombustionCode code = CombustionCode::Ok;
    ASSERT_TRUE(GetFormationHeatFromCombustion(-1, id, HeatingValueKind::Lower, 0, products, code));
    const double lower = (kFhNaphtha - products) / kNaphthaM;
    EXPECT_NEAR(products, kNaphthaM / 100 * (85 / kC * kFhCO2 + 0.5 * 15 / kH * kFhSteam), 1e-3);

    // The task makes it 86 % carbon.
    c.CompositionCount[1] = 1;
    c.CompositionName.Resize(1, 1);
    c.CompositionAmount.Resize(1, 1);
    c.CompositionName(1, 1) = "C";
    c.CompositionAmount(1, 1) = "[V<2>]";
    gTask.Auxiliaries.CalculatedValue[2] = 86;
    gTask.Auxiliaries.MeasuredValue[2] = 86;
    gElements = ElementMatrix {};
    const double fh = GetTaskComponentFormationHeat("Naphtha", id);
    ASSERT_FALSE(IsMissingValue(fh));
    EXPECT_GT(std::abs(fh - kFhNaphtha), 1e5);
    double back = 0;
    ASSERT_TRUE(GetFormationHeatFromHeatingValue(id, HeatingValueKind::Lower, lower, back, code));
    EXPECT_NEAR(fh, back, 1e-3);
}

TEST_F(FormationHeats, RoutinesLeaveTheTaskAsItWas)
{
    StartResolvedTask({"Methane", "Oil", "Natural gas", "Steam"});
    gTask.Components.HeatingValue[2] = QStringLiteral("+[V<3>]");
    gTask.Auxiliaries.CalculatedValue[3] = 4.5e7;
    ASSERT_EQ(EnsureFormationHeats(0), FormationHeatCode::Ok);
    const TaskModel before = gTask;
    double fh = 0, lower = 0, higher = 0, P = 0;
    CombustionProducts products {};
    CombustionCode code = CombustionCode::Ok;
    const int ids[] = {Id("Methane"), Id("Oil"), Id("Natural gas"), Id("Sodium oxide"), 0};
    for (const int id : ids) {
        GetFormationHeatById(id);
        GetCombustionHeats(id, fh, lower, higher, code);
        GetProductsFormationHeat(id, P, products, code);
        GetProductsFormationHeatTask(id, P, products, code);
        GetFormationHeatFromCombustion(-1, id, HeatingValueKind::Higher, 4e7, fh, code);
        GetFormationHeatFromHeatingValue(id, HeatingValueKind::Lower, 4e7, fh, code);
        EXPECT_TRUE(gTask == before) << id;
    }
    for (const char* name : {"Methane", "Oil", "Natural gas", "Steam"})
        GetTaskComponentFormationHeat(QString::fromLatin1(name), Id(name));
    for (int k = 0; k <= 4; ++k)
        GetFormationHeatOfComponent(k);
    EXPECT_EQ(EnsureFormationHeats(0), FormationHeatCode::Ok);
    EXPECT_TRUE(gTask == before);
}

}  // namespace
}  // namespace voran
