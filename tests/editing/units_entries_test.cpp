// The write-back of the task units dialog's entries into the task.
#include "core/task/task_model.h"
#include "editing/units/units_entries.h"
#include "editing/units/units_rules.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Fills in the entries of the dialog except the atmospheric pressure, so a test that uses them
// unchanged takes the path where that number is lacking.
UnitsEntries KpaEntries()
{
    UnitsEntries e;
    e.basis = 1;
    e.units.FlowRate = QStringLiteral("KMOL/H");
    e.units.Pressure = QStringLiteral("KPA");
    e.units.Temperature = QStringLiteral("C");
    e.minutes = 60;
    e.startingHour = 6;
    e.firstPeriodStart = QStringLiteral("01.02.2024 11:00");
    return e;
}

TEST(UnitsEntries, TheTaskTakesBasisUnitsAndPeriod)
{
    test::StartEmptyTask();
    UnitsEntries e = KpaEntries();
    // The only entry that KpaEntries leaves open, which keeps this test off the path with the
    // standard atmosphere.
    e.atmPressure = 101.3;
    AcceptUnitsEntries(e);
    EXPECT_EQ(gTask.BalanceBasis, 1);
    EXPECT_EQ(gTask.Units, e.units);
    EXPECT_EQ(gTask.BalancingPeriod, 60);
    // The hour is entered as the number 6, but the task holds it as text.
    EXPECT_EQ(gTask.StartingHour, QStringLiteral("6"));
    EXPECT_FALSE(gTask.BalanceEnd.isEmpty());
    EXPECT_FALSE(gTask.BalanceStart.isEmpty());
    EXPECT_NE(gTask.BalanceStart, gTask.BalanceEnd);
    // Without a unit of its own the value is taken as it stands.
    EXPECT_DOUBLE_EQ(gTask.AtmPressure, 101.3);
}

TEST(UnitsEntries, WithoutANumberTheStandardAtmosphereIsTakenWithABeep)
{
    test::StartEmptyTask();
    // The recorder's count may include earlier beeps, so the test compares the difference and not
    // the total.
    const int beeps = test::recorder().beeps;
    AcceptUnitsEntries(KpaEntries());
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_DOUBLE_EQ(gTask.AtmPressure, ReferenceAtmosphere(QStringLiteral("KPA")));
}

}  // namespace
