// Equation texts with tokens over a small task: measured and reconciled
// values, basis and period factors, missing values, the function library's
// property and table functions and the values computed while tokens are
// replaced.

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/units/unit_factor_cache.h"
#include "equation_task_fixture.h"
#include "equations/evaluator/expression_evaluator.h"
#include "equations/kernel/mean_temperature_difference.h"
#include "equations/tables/strap_tables.h"
#include "properties/errors/run_error_texts.h"
#include "properties/streams/calc_error_context.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace voran;

namespace {

class EvaluatorTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        TaskModel& t = gTask;
        t.Units.Temperature = "K";
        t.Units.Pressure = "PA";
        for (int i = 1; i <= 5; ++i) {
            t.Temperatures.MeasuredValue[i] = 10 * i;
            t.Temperatures.CalculatedValue[i] = 20 * i;
            t.Pressures.MeasuredValue[i] = 1000 * i;
            t.Pressures.CalculatedValue[i] = 1000 * i;
        }
        for (int s = 1; s <= 4; ++s) {
            t.Streams.MeasuredValue[s] = 100 * s;
            t.Streams.CalculatedValue[s] = 200 * s;
        }
        t.PeriodFactor = 1;
    }

    static EvaluationResult Run(const QString& text, bool measured = false, bool convert = false, bool internal = true)
    {
        return EvaluateExpressionValue(text, {convert, internal, measured});
    }
};

TEST_F(EvaluatorTask, TokensReadMeasuredOrReconciledValues)
{
    EXPECT_EQ(Run("[T<2>] * 2", true).value, 40);
    EXPECT_EQ(Run("[T<2>] * 2", false).value, 80);
    EXPECT_EQ(Run("[t<1>]+[T<2>]^2", true).value, 410);
    EXPECT_TRUE(gEvalMeasured);
    // a negative value is an operand in parentheses
    gTask.Temperatures.CalculatedValue[1] = -3;
    EXPECT_EQ(Run("[T<1>]^2").value, 9);
    EXPECT_EQ(Run("-[T<1>]").value, 3);
    // a sign before a token after "*" lacks its left operand
    EXPECT_EQ(Run("2*-[T<1>]").err, kEvalErroneous);
    EXPECT_EQ(Run("2*-3").value, -6);
    // an unknown item reads 0
    EXPECT_EQ(Run("[T<9>]+1").value, 1);
}

TEST_F(EvaluatorTask, MissingValueEndsTheEvaluation)
{
    gTask.Temperatures.MeasuredValue[3] = kMissingValue;
    const EvaluationResult r = Run("1+[T<3>]", true);
    EXPECT_EQ(r.err, kEvalMissingValue);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(Run("{[T<3>].GT.1}", true).err, kEvalMissingValue);
}

TEST_F(EvaluatorTask, ConditionsOverTokens)
{
    EXPECT_EQ(Run("{[T<2>].GT.[T<1>]}*5").value, 5);
    EXPECT_EQ(Run("{([T<2>].GT.[T<1>]).AND.([T<1>].GT.[T<2>])}").value, 0);
    EXPECT_EQ(Run("{[T<1>] > 30} * 7 + 1").value, 1);
}

TEST_F(EvaluatorTask, StreamTokensAndThePeriodFactor)
{
    gTask.PeriodFactor = 4;
    EXPECT_EQ(Run("[S<2>]").value, 100);  // 400 per period, read per hour
    gTask.Stock[2] = 1;                   // a stock holds an amount, not a flow
    EXPECT_EQ(Run("[S<2>]").value, 400);
}

TEST_F(EvaluatorTask, MeasuredValuesInTheTasksBasis)
{
    TaskModel& t = gTask;
    t.BalanceBasis = 0;
    t.FlowBasis[1] = 0;
    t.Components.ConcMeasured(1, 2) = 0.25;
    t.ConcBasis[1] = 0;
    EXPECT_EQ(Run("[S<1>]", true).value, 100);
    EXPECT_EQ(Run("[C<1:2>]", true).value, 0.25);
    // another basis needs the stream's molar mass: without molar masses and
    // without a components database there is none
    t.FlowBasis[1] = 1;
    EXPECT_EQ(Run("[S<1>]", true).err, kEvalPropertyFailed);
    EXPECT_EQ(Run("[S<1>]", false).err, 0);  // reconciled values are in the task's basis
    t.ConcBasis[1] = 1;
    EXPECT_EQ(Run("[C<1:2>]", true).err, kEvalPropertyFailed);
    t.BalanceBasis = 4;  // a count task takes every basis as it is
    EXPECT_EQ(Run("[C<1:2>]", true).value, 0.25);
}

TEST_F(EvaluatorTask, MeasuredValuesWithBasisFactors)
{
    TaskModel& t = gTask;
    const double m[] = {0, 28, 18, 44};  // N2, H2O, CO2
    for (int i = 1; i <= 3; ++i)
        t.Components.MolarMass[i] = m[i];
    const double c[] = {0, 0.5, 0.25, 0.25};
    for (int i = 1; i <= 3; ++i)
        t.Components.ConcMeasured(1, i) = c[i];
    // a molar stream in a mass task: kmol times kg/kmol
    t.BalanceBasis = 0;
    t.FlowBasis[1] = 1;
    t.ConcBasis[1] = 1;
    const double moleMean = 0.5 * 28 + 0.25 * 18 + 0.25 * 44;
    EXPECT_NEAR(Run("[S<1>]", true).value, 100 * moleMean, 1e-12 * 100 * moleMean);
    EXPECT_NEAR(Run("[MF<1>]*2", true).value, 200 * moleMean, 1e-12 * 200 * moleMean);
    EXPECT_EQ(Run("[S<1>]", false).value, 200);
    // mole fractions read as mass fractions: x M_i / M
    EXPECT_NEAR(Run("[C<1:2>]", true).value, 0.25 * 18 / moleMean, 1e-12);
    // a mass stream in a molar task, by mass fractions
    t.BalanceBasis = 1;
    t.FlowBasis[1] = 0;
    t.ConcBasis[1] = 0;
    const double massMean = 1 / (0.5 / 28 + 0.25 / 18 + 0.25 / 44);
    EXPECT_NEAR(Run("[S<1>]", true).value, 100 / massMean, 1e-12);
    EXPECT_NEAR(Run("[C<1:3>]", true).value, 0.25 * massMean / 44, 1e-12);
    // a volume stream needs the density of a component method (HC-S), which
    // fails without the components' critical constants
    t.FlowBasis[1] = 2;
    t.PropertyModel[1].Variable = 8;
    t.ModelTemperature[1].Variable = 1;
    t.ModelPressure[1].Variable = 1;
    EXPECT_EQ(Run("[S<1>]", true).err, kEvalPropertyFailed);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorCriticalConstants);
}

TEST_F(EvaluatorTask, EmptyTextLeavesTheCodeAlone)
{
    int err = 77;
    EXPECT_EQ(EvaluateExpression("   ", true, false, true, err), QString());
    EXPECT_EQ(err, 77);
    EXPECT_EQ(EvaluateExpression("2 + 3 * 4", false, true, false, err), "14");
    EXPECT_EQ(err, 0);
    EXPECT_EQ(EvaluateExpression("1/0", false, true, false, err), "0");
    EXPECT_EQ(err, kEvalDivisionByZero);
    // empty after the tokens: the arithmetic finds no formula
    EXPECT_EQ(Run("[").err, kEvalInvalidCharacter);
}

TEST_F(EvaluatorTask, TokensBecomeCallsOrValues)
{
    Run("0", false);  // reconciled values
    int err = 0;
    EXPECT_EQ(GetTokenValueText("F2", "4:3-:1:2:0", err), "GETH2(4,3-,1,2,0)");
    EXPECT_EQ(GetTokenValueText("WD3", "1:2", err), "GETWD3(1,2)");
    EXPECT_EQ(GetTokenValueText("EM", "2:1:0:0", err), "GETH(2,1)");
    EXPECT_EQ(GetTokenValueText("F", "-3:1:2:0", err), "GETH(-3,1,2,0)");
    EXPECT_EQ(GetTokenValueText("SP", "3", err), "GETSP(3)");
    EXPECT_EQ(GetTokenValueText("&D1", "2", err), "&D1(2)");
    EXPECT_EQ(GetTokenValueText("NWE", "1:3-:1:2:0", err), "GETE(1,3-,1,2,0)");
    EXPECT_EQ(GetTokenValueText("T", "2", err), "40");
    EXPECT_EQ(err, 0);
    // the parsed form is kept
    EXPECT_EQ(GetParsedExpression("[T<1>]+1"), GetParsedExpression("[T<1>]+1"));
}

TEST_F(EvaluatorTask, WaterFunctions)
{
    TaskModel& t = gTask;
    t.Temperatures.CalculatedValue[1] = 373.124;  // K
    t.Pressures.CalculatedValue[1] = 101325;      // Pa
    t.Temperatures.CalculatedValue[2] = 300;
    t.Pressures.CalculatedValue[2] = 3e6;
    t.Wetnesses.CalculatedValue[2] = 0;
    EXPECT_NEAR(Run("[SP<1>]").value, 101325, 30);
    EXPECT_NEAR(Run("[ST<1>]").value, 373.124, 0.01);
    // the mean of the stream's two pipe temperatures
    t.PipeTemperature1[2] = 1;
    t.PipeTemperature2[2] = 4;
    t.Temperatures.CalculatedValue[4] = 373.124;
    EXPECT_NEAR(Run("[SP2<2>]").value, 101325, 30);
    // brine of a stream without salt: no vapour pressure, and the saturation
    // temperature of water (no boiling-point elevation)
    EXPECT_EQ(Run("[SPB<1:1>]").err, kEvalBadArgument);
    const EvaluationResult stb = Run("[STB<1:1>]");
    EXPECT_EQ(stb.err, 0);
    EXPECT_NEAR(stb.value, 373.124, 0.01);
    // liquid water at 300 K and 3 MPa (IAPWS-IF97 table 5: v = 0.00100215168 m3/kg,
    // h = 115.331273 kJ/kg, s = 0.392294792 kJ/(kg K))
    EXPECT_NEAR(Run("[WD4<2:2>]").value, 1 / 0.00100215168, 1e-4);
    EXPECT_NEAR(Run("[WD3<2:2>]").value, 1 / 0.00100215168, 1e-4);   // X optional
    EXPECT_NEAR(Run("[WD3<2:2:2>]").value, 1 / 0.00100215168, 1e-4);
    EXPECT_NEAR(Run("[D<1:3-:2:2:0>]").value, 1 / 0.00100215168, 1e-4);
    const EvaluationResult h = Run("[F<-3:2:2:0>]");
    EXPECT_EQ(h.err, 0);
    EXPECT_NEAR(h.value, 115331.273, 1e-3);
    EXPECT_NEAR(Run("[WE4<2:2>]").value, 392.294792, 1e-6);
    EXPECT_NEAR(Run("[NWE<1:3-:2:2:0>]").value, 392.294792, 1e-6);
    // both T and P zero: water at 273.15 K and 101325 Pa
    t.Temperatures.CalculatedValue[3] = 0;
    t.Pressures.CalculatedValue[3] = 0;
    EXPECT_NEAR(Run("[D<1:3-:3:3:0>]").value, 999.84, 0.05);
    // a given temperature of 0 alone is improper
    EXPECT_EQ(Run("[D<1:3-:3:2:0>]").err, kEvalBadArgument);
    // methods of later property libraries are not available
    EXPECT_EQ(Run("[D<1:6-:2:2:0>]").err, kEvalPropertyFailed);
    EXPECT_EQ(Run("[F<-8:2:0:0>]").err, kEvalBadArgument);
    EXPECT_EQ(Run("[EM<1:2:0:0>]").err, kEvalBadArgument);
    EXPECT_EQ(Run("[MW<1>]").err, kEvalBadArgument);
    EXPECT_EQ(Run("[D2<1:1:2:2:0>]").err, kEvalPropertyFailed);
}

TEST_F(EvaluatorTask, MolarMassAndComponentDensitiesOfAStream)
{
    TaskModel& t = gTask;
    const double m[] = {0, 28, 18, 44};
    for (int i = 1; i <= 3; ++i)
        t.Components.MolarMass[i] = m[i];
    t.ConcBasis[1] = 0;
    t.Components.ConcCalculated(1, 1) = 0.5;  // mass fractions N2/CO2
    t.Components.ConcCalculated(1, 3) = 0.5;
    t.Components.ConcMeasured(1, 2) = 1;      // measured: water alone
    EXPECT_NEAR(Run("[MW<1>]").value, 1 / (0.5 / 28 + 0.5 / 44), 1e-12);
    EXPECT_NEAR(Run("[MW<1>]", true).value, 18, 1e-12);
    // every component of a stream by H2O(T,P) has the density of water
    t.PropertyModel[1].Variable = 3;
    t.ModelTemperature[1].Variable = 2;
    t.ModelPressure[1].Variable = 2;
    t.Temperatures.CalculatedValue[2] = 300;
    t.Pressures.CalculatedValue[2] = 3e6;
    t.Temperatures.MeasuredValue[2] = 300;
    t.Pressures.MeasuredValue[2] = 3e6;
    EXPECT_NEAR(Run("[D2<1:0:2:2:0>]").value, 1 / 0.00100215168, 1e-4);
    EXPECT_NEAR(Run("[D2<1:1:2:2:0>]").value, 1 / 0.00100215168, 1e-4);
    const Table2D<double> before = t.Components.ConcCalculated;
    EXPECT_NEAR(Run("[D2<1:0:2:2:0>]", true).value, 1 / 0.00100215168, 1e-4);
    EXPECT_EQ(t.Components.ConcCalculated, before);  // the measured composition was lent for the call
    // a component method not offered yet (HC-S)
    t.PropertyModel[1].Variable = 8;
    EXPECT_EQ(Run("[D2<1:1:2:2:0>]").err, kEvalPropertyFailed);
}

TEST_F(EvaluatorTask, ComponentMolarMassFromTheDatabase)
{
    const QString savedData = gFolders.Data;
    gFolders.Data = test::freshFolder(QStringLiteral("MWCDATA"));
    CloseComponentsDatabase();
    Db db;
    ASSERT_TRUE(CheckComponentsDatabase(db));
    for (const char* row : {"INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'H','Hydrogen',0,1.008,0)",
                            "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'O','Oxygen',0,15.999,0)",
                            "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(1,'Water',0,0)",
                            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,1,2)",
                            "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,2,1)"})
        ASSERT_TRUE(ExecuteDML(db, QString::fromLatin1(row), true)) << row;
    CloseObject(db);
    gTask.Components.DatabaseName[2] = "Water";
    EXPECT_NEAR(Run("[MWC<2>]").value, 2 * 1.008 + 15.999, 1e-12);
    EXPECT_NEAR(gTask.Components.MolarMass[2], 2 * 1.008 + 15.999, 1e-12);
    // a component the database does not know keeps no molar mass and has an
    // empty replacement
    EXPECT_EQ(Run("[MWC<1>]").value, 0);
    EXPECT_EQ(gTask.Components.MolarMass[1], 0);
    CloseComponentsDatabase();
    gFolders.Data = savedData;
}

TEST_F(EvaluatorTask, ResultsInTheTasksUnits)
{
    TaskModel& t = gTask;
    t.Units.Temperature = "C";
    t.Units.Pressure = "KPA";
    t.Pressures.MeasuredValue[1] = 3000;  // kPa
    t.Wetnesses.MeasuredValue[1] = 500;   // an entropy in J/(kg K)
    PrepareUnitFactors();
    // steam temperature from pressure and entropy, in the task's unit
    const EvaluationResult tps = Run("[TPS<1:1>]", true, true, false);
    EXPECT_EQ(tps.err, 0);
    EXPECT_NEAR(tps.value, 34.692258, 1e-5);
    const EvaluationResult kelvin = Run("[TPS<1:1>]", true, true, true);
    EXPECT_NEAR(kelvin.value, 307.842258, 1e-5);
    // a failing steam routine is reported
    t.Pressures.MeasuredValue[1] = 30000;  // above the critical pressure
    EXPECT_EQ(Run("[TPS<1:1>]", true, true, false).err, kEvalBadArgument);
    // the saturation temperature at 101.325 kPa in C
    t.Pressures.MeasuredValue[2] = 101.325;
    EXPECT_NEAR(Run("[ST<2>]", true, true, false).value, 99.974, 0.01);
}

TEST_F(EvaluatorTask, MeanTemperatureDifferences)
{
    TaskModel& t = gTask;
    const double T[] = {0, 100, 60, 20, 50};
    for (int i = 1; i <= 4; ++i)
        t.Temperatures.CalculatedValue[i] = T[i];
    // d1 = T1 - T4 = 50, d2 = T2 - T3 = 40
    EXPECT_NEAR(Run("[AMTD<1:2:3:4:0>]").value, 45, 1e-12);
    EXPECT_NEAR(Run("[LMTD<1:2:3:4>]").value, 10 / std::log(50.0 / 40.0), 1e-12);
    t.Temperatures.CalculatedValue[2] = 70;  // equal end differences
    EXPECT_NEAR(Run("[LMTD<1:2:3:4>]").value, 50, 1e-12);
    const double F = GetLmtdCorrectionFactor(100, 70, 20, 50, 1);
    EXPECT_NEAR(Run("[LMTD2<1:2:3:4:1>]").value, 50 * F, 1e-12);
    EXPECT_NEAR(Run("[AMTD<1:2:3:4:1>]").value, 50 * F, 1e-12);
}

TEST(MeanTemperatureDifference, CorrectionFactor)
{
    EXPECT_EQ(GetLmtdCorrectionFactor(150, 90, 30, 70, 0), 1);
    EXPECT_EQ(GetLogMeanDifference(50, 49.5), 49.75);
    EXPECT_EQ(GetLogMeanDifference(50, 0.05), 25.025);
    // R = 1.5, P = 0.333: one shell pass, published chart value about 0.93
    const double F = GetLmtdCorrectionFactor(150, 90, 30, 70, 2);
    EXPECT_GT(F, 0.75);
    EXPECT_LE(F, 1);
    for (int n = 1; n <= 8; ++n) {
        const double f = GetLmtdCorrectionFactor(200, 60, 20, 150, n);
        EXPECT_GE(f, 0.75) << n;
        EXPECT_LE(f, 1) << n;
    }
}

TEST_F(EvaluatorTask, SensitivityAndTablesWithoutData)
{
    EXPECT_EQ(Run("[PSEN<T:1::T:2:>]").err, kEvalNoSensitivity);
    const QString saved = test::MakeAuxTables();
    EXPECT_EQ(Run("[&NODENS<1>]").err, kEvalBadArgument);
    EXPECT_EQ(Run("[#NOAUX<1>]").err, kEvalBadArgument);
    EXPECT_EQ(Run("[@NOTANK<1>]").err, kEvalBadArgument);
    EXPECT_EQ(Run("[~NOVISC<1>]").err, kEvalBadArgument);
    CloseStrapTables();
    gFolders.Data = saved;
}

TEST_F(EvaluatorTask, TheFirstAggregateOfEachKindIsComputedInTheText)
{
    for (int i = 1; i <= 4; ++i)
        gTask.Temperatures.MaxError[i] = 0;
    EXPECT_EQ(Run("[AVG([T<1>];[T<2>];[T<4>])] * 2 + 1").value, 41);
    // A second AVG is not expanded: what is left of it is no arithmetic.
    EXPECT_NE(Run("[AVG([T<1>];[T<2>])] + [AVG([T<3>];[T<4>])]").err, 0);
}

TEST_F(EvaluatorTask, CommaLocaleChangesNothing)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old != nullptr ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    gTask.Temperatures.CalculatedValue[1] = 1.25;
    EXPECT_EQ(Run("{[T<1>].GT.1.2}*[T<1>]*2.5").value, 3.125);
    int err = 0;
    EXPECT_EQ(EvaluateExpression("[T<1>]*1.5", false, true, false, err), "1.875");
    EXPECT_EQ(GetTokenValueText("T", "1", err), "1.25");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
