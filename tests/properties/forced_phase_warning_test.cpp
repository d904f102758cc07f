// The forced-phase warning and the calculation-error lines of the run log.

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/util/number_text.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/calc_error_log.h"
#include "properties/water/forced_phase_warning.h"
#include "properties/water/water_workers.h"
#include "properties/units/task_units.h"
#include "properties/units/unit_conversion.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace voran {
namespace {

class CalcErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gAppState = AppState {};
        gAppState.LibraryMode = true;  // the English words
        gCalcError = CalcErrorContext {};
        gTask = TaskModel {};
        gTask.Units.Temperature = QStringLiteral("C");
        gTask.Units.Pressure = QStringLiteral("KPA");
        log = test::freshFolder(QStringLiteral("CALCLOG")) + QStringLiteral("RUN.LOG");
    }
    void TearDown() override
    {
        gAppState = AppState {};
        gCalcError = CalcErrorContext {};
        gTask = TaskModel {};
    }
    QStringList lines() const
    {
        QStringList l = QString::fromUtf8(test::readFile(log)).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    QString log;
};

TEST_F(CalcErrorLogTest, ExchangerContextWithPropertyAndState)
{
    gCalcError.Iteration = 3;
    gCalcError.ObjectKind = QStringLiteral("E");
    gCalcError.ObjectName = QStringLiteral("E101");
    gCalcError.ItemName = QStringLiteral("S12");
    gCalcError.ErrorCode = kErrorNotLiquid;
    gCalcError.PropertyName = QStringLiteral("Enthalpy");
    gCalcError.Temperature = 373.15;
    gCalcError.Pressure = 50.0;  // 0.05 kPa: six decimals
    LogCalcError(log, true);
    const QString indent(QStringLiteral("Iter. 3; ").size(), QLatin1Char(' '));
    EXPECT_EQ(lines(), (QStringList {
                           QStringLiteral("Iter. 3; Exchanger E101; Stream S12; Error #32 "),
                           indent + QStringLiteral("Enthalpy->[Input Temperature and/or Pressure outside liquid region]"),
                           indent + QStringLiteral("T =  100 C; P =  .05 KPA; "),
                       }));
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    EXPECT_EQ(gCalcError.Temperature, kNotPrinted);
    EXPECT_EQ(gCalcError.Pressure, kNotPrinted);
    // Nothing new to log: a second call writes nothing.
    LogCalcError(log, true);
    EXPECT_EQ(lines().size(), 3);
}

TEST_F(CalcErrorLogTest, WhatIsLeftOutAndTheOtherObjectKinds)
{
    struct Case {
        const char* kind;
        const char* item;
        int code;
        bool failed;
        int silent;
        QStringList expected;
    };
    calcErrorTextServices().expressionErrorText = [](int code) {
        return code == -11 ? QStringLiteral("Division by zero") : QString();
    };
    calcErrorTextServices().propertyErrorText = [](int code) {
        return code == 12 ? QStringLiteral("Pressure drop: Calculation error") : QString();
    };
    const Case cases[] = {
        {"E", "S1", 12, false, 0, {}},
        {"E", "S1", 12, true, 1, {}},
        {"", "S1", 12, true, 0, {}},
        {"E", "S1", 0, true, 0, {}},
        {"N", "S1", 212, true, 0, {"Iter. 0; N X1; Stream S1; Error #212 "}},
        {"HS", "S1", 12, true, 0, {"Iter. 0; Stream X1; Error #12 ", "         [Pressure drop: Calculation error]"}},
        {"UE", "F1", -11, true, 0, {"Iter. 0; User equation X1;  F1; Error #-11 ", "         [Division by zero]"}},
        {"UE", "F1", 201, true, 0,
         {"Iter. 0; User equation X1; Function F1; Error #201 ", "         [Heat function - division by zero]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.kind) + QString::number(c.code)).toStdString());
        QFile::remove(log);
        gCalcError = CalcErrorContext {};
        gCalcError.ObjectKind = QString::fromLatin1(c.kind);
        gCalcError.ObjectName = QStringLiteral("X1");
        gCalcError.ItemName = QString::fromLatin1(c.item);
        gCalcError.ErrorCode = c.code;
        gCalcError.Silent = c.silent;
        LogCalcError(log, c.failed);
        EXPECT_EQ(lines(), c.expected);
    }
    calcErrorTextServices() = CalcErrorTextServices {};
}

TEST_F(CalcErrorLogTest, DistanceTexts)
{
    EXPECT_EQ(ForcedPhaseDistanceText(12.34567), QStringLiteral("12.346"));
    EXPECT_EQ(ForcedPhaseDistanceText(-0.5), QStringLiteral("-0.5"));
    // At most 0.001: the exponent form of the number field.
    EXPECT_TRUE(ForcedPhaseDistanceText(0.0004).contains(QLatin1Char('E'))) << ForcedPhaseDistanceText(0.0004).toStdString();
    EXPECT_TRUE(ForcedPhaseDistanceText(-0.001).contains(QLatin1Char('E')));
}

TEST_F(CalcErrorLogTest, VapourForcedOnALiquidStateIsWarned)
{
    gCalcError.Iteration = 2;
    gCalcError.ObjectKind = QStringLiteral("E");
    gCalcError.ObjectName = QStringLiteral("E1");
    gCalcError.ItemName = QStringLiteral("S1");
    const double T = 350.0, P = 500000.0;  // compressed liquid
    ASSERT_TRUE(WarnForcedPhaseState(kWaterModelVapour, T, P, log));
    double tSat = T, pSat = P;
    int status = -1;
    MoveToSaturationLine(tSat, pSat, status);
    ASSERT_EQ(status, 0);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], QString());
    EXPECT_EQ(l[1], QStringLiteral("Iter. 2; Exchanger E1; Stream S1; Error #33 "));
    EXPECT_EQ(l[2], QStringLiteral("         [Input Temperature and/or Pressure outside vapor region]"));
    EXPECT_EQ(l[3], QStringLiteral("         T - TE = ") + ForcedPhaseDistanceText(ConvertTemperature("K", "C", T) - ConvertTemperature("K", "C", tSat)) +
                        QStringLiteral(" C; P - PE = ") +
                        ForcedPhaseDistanceText(ConvertPressure(gTask, "PA", "KPA", P) - ConvertPressure(gTask, "PA", "KPA", pSat)) +
                        QStringLiteral(" KPA"));
    EXPECT_LT(T, tSat);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
}

TEST_F(CalcErrorLogTest, NoWarningWhenThePhaseAgreesOrForOtherModels)
{
    gCalcError.ObjectKind = QStringLiteral("E");
    EXPECT_FALSE(WarnForcedPhaseState(kWaterModelLiquid, 350.0, 500000.0, log));  // liquid, forced liquid
    EXPECT_FALSE(WarnForcedPhaseState(kWaterModelVapour, 450.0, 100000.0, log));  // vapour, forced vapour
    EXPECT_FALSE(WarnForcedPhaseState(-3, 350.0, 500000.0, log));
    EXPECT_TRUE(WarnForcedPhaseState(kWaterModelLiquid, 450.0, 100000.0, log));   // vapour, forced liquid
    EXPECT_TRUE(lines().at(1).endsWith(QStringLiteral("Error #32 ")));
}

}  // namespace
}  // namespace voran
