// The run-log warning for a forced phase that contradicts the state.

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/units/task_units.h"
#include "core/units/unit_conversion.h"
#include "core/util/number_text.h"
#include "properties/errors/calc_error_log.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/forced_phase_warning.h"
#include "properties/water/water_workers.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace voran {
namespace {

class ForcedPhaseWarning : public ::testing::Test {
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

TEST_F(ForcedPhaseWarning, DistanceTexts)
{
    EXPECT_EQ(ForcedPhaseDistanceText(12.34567), QStringLiteral("12.346"));
    EXPECT_EQ(ForcedPhaseDistanceText(-0.5), QStringLiteral("-0.5"));
    // At most 0.001: the exponent form of the number field.
    EXPECT_TRUE(ForcedPhaseDistanceText(0.0004).contains(QLatin1Char('E'))) << ForcedPhaseDistanceText(0.0004).toStdString();
    EXPECT_TRUE(ForcedPhaseDistanceText(-0.001).contains(QLatin1Char('E')));
}

TEST_F(ForcedPhaseWarning, VapourForcedOnALiquidStateIsWarned)
{
    gCalcError.Iteration = 2;
    gCalcError.ObjectKind = QStringLiteral("E");
    gCalcError.ObjectName = QStringLiteral("E1");
    SetCalcErrorItem(QStringLiteral("S1"));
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

TEST_F(ForcedPhaseWarning, NoWarningWhenThePhaseAgreesOrForOtherModels)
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
