// The heat balance of the water cooler's exchanger: its sides, the
// imbalance, the labels, and the cases where a part stays empty. The task
// is the same afterwards in every case.
#include "analysis/balances/exchanger_balance.h"

#include "analysis/balances/node_balance.h"
#include "core/messages/language_texts.h"
#include "core/platform/number_formats.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/util/number_parse.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace voran;

namespace {

// A text that does not parse marks the test as failed but does not stop it, so the comparisons
// after it still run and report.
double Number(const QString& text)
{
    double x = 0;
    EXPECT_TRUE(TryParseNumber(text, x)) << text.toStdString();
    return x;
}

// Both decimal points are read; the result is written with the adaptive
// pattern of its size and ".".
TEST(FormatDifference, ANumberOnlyWhenBothTextsAreNumbers)
{
    // The number of decimals follows the size of the result, not that of the inputs: 20.5 - 12
    // gives 8.50, while 20.5 + 12 gives 32.5. If either text is empty or not a number, both
    // results are empty rather than 0.
    const struct {
        const char* a;
        const char* b;
        const char* difference;
        const char* sum;
    } cases[] = {
        {"20.5", "12", "8.50", "32.5"},
        {"5", "x", "", ""},
        {"", "3", "", ""},
        {"1,5", "0.25", "1.25", "1.75"},
    };
    for (const auto& c : cases) {
        const QString a = QLatin1String(c.a), b = QLatin1String(c.b);
        EXPECT_EQ(FormatDifference(a, b), QLatin1String(c.difference)) << c.a << " - " << c.b;
        EXPECT_EQ(FormatSum(a, b), QLatin1String(c.sum)) << c.a << " + " << c.b;
    }
}

class ExchangerBalanceTest : public ::testing::Test {
protected:
    void SetUp() override { test::BuildWaterCoolerExample(); }
    // The balance reads the global task, so it is emptied here to keep the example out of the
    // tests that follow.
    void TearDown() override { gTask = gTaskEmpty; }

    // The balance of E1, with the task checked unchanged afterwards.
    ExchangerBalance build(BalanceValues values = BalanceValues::Measured)
    {
        // This is a full copy taken after the test has made its own changes, so the comparison
        // below finds only what the balance itself alters.
        const TaskModel before = gTask;
        ExchangerBalance b = BuildExchangerBalance(1, values);
        EXPECT_EQ(gTask, before);
        return b;
    }
};

// The example cools 101.5 t/h from 140 to 100 C against 200 t/h heated from 20 to 41.5 C. Expected
// texts go through the same formatter as the balance, so these checks pin the values and not the
// number pattern.
TEST_F(ExchangerBalanceTest, BothSidesTheImbalanceAndTheLabels)
{
    const ExchangerBalance b = build();
    const Table2D<QString>& hot = b.Hot;
    EXPECT_EQ(hot(kExchangerInlet, kBalanceName), GetText(443));
    EXPECT_EQ(hot(kExchangerOutlet, kBalanceName), GetText(444));
    EXPECT_EQ(hot(kExchangerDifference, kBalanceName), GetText(447));
    EXPECT_EQ(hot(kExchangerInlet, kBalanceMassFlow), FormatAdaptive2(101.5));
    EXPECT_EQ(hot(kExchangerOutlet, kBalanceMassFlow), FormatAdaptive2(101.5));
    EXPECT_EQ(hot(kExchangerInlet, kBalanceTemperature), FormatAdaptive2(140));
    EXPECT_EQ(hot(kExchangerOutlet, kBalancePressure), FormatAdaptive2(10));
    // The difference row is inlet minus outlet, here 140 - 100 = 40. A side that gives off heat
    // therefore shows a positive difference and a side that takes it up a negative one.
    EXPECT_EQ(hot(kExchangerDifference, kBalanceTemperature), FormatAdaptive2(40));
    EXPECT_EQ(hot(kExchangerDifference, kBalancePressure), FormatAdaptive2(0));
    EXPECT_EQ(hot(kExchangerInlet, kBalanceWetness), QString()) << "no wetness variable";
    // IAPWS-IF97: h(140 C, 10 bar) = 589.5 and h(100 C, 10 bar) = 419.9 kJ/kg;
    // enthalpies in J/kg, heat flows in GJ/h.
    EXPECT_NEAR(Number(hot(kExchangerDifference, kBalanceEnthalpy)), 169600, 500);
    // t/h times kJ/kg gives MJ/h, hence the division by 1000: 101.5 * 169.6 / 1000 is about 17.21
    // GJ/h.
    EXPECT_NEAR(b.HotHeat, 101.5 * 169.6 / 1000, 0.1);
    // The cell holds a rounded text, so it can only be compared with the unrounded heat within a
    // tolerance.
    EXPECT_NEAR(Number(hot(kExchangerDifference, kBalanceHeatFlow)), b.HotHeat, 0.05);
    EXPECT_FALSE(hot(kExchangerInlet, kBalanceHeatCapacity).isEmpty());
    // The cold side takes up heat: 20 -> 41.5 C, h 84.3 -> 174.2 kJ/kg.
    const Table2D<QString>& cold = b.Cold;
    EXPECT_EQ(cold(kExchangerInlet, kBalanceMassFlow), FormatAdaptive2(200));
    EXPECT_NEAR(Number(cold(kExchangerDifference, kBalanceEnthalpy)), -89900, 500);
    // The heat taken up is positive although the enthalpy difference of the cold side is negative:
    // 200 * 89.9 / 1000 is about 17.98 GJ/h.
    EXPECT_NEAR(b.ColdHeat, 200 * 89.9 / 1000, 0.1);

    // The summary needs the heat of both sides, so the test ends here if one of them is missing.
    ASSERT_TRUE(b.HeatKnown);
    EXPECT_EQ(b.Summary(0, kBalanceName), GetText(439));
    EXPECT_EQ(b.Summary(1, kBalanceName), GetText(439));
    EXPECT_EQ(b.Summary(0, kBalanceMassFlow), QString());
    EXPECT_EQ(b.Summary(0, kBalanceHeatFlow), FormatAdaptive2(b.HotHeat - b.ColdHeat));
    // The percentage relates the imbalance to the mean of the two heats, which is where the factor
    // 200 comes from: 200 * (17.21 - 17.98) / (17.21 + 17.98) is about -4.4 %.
    EXPECT_EQ(b.Summary(1, kBalanceHeatFlow),
              FormatAdaptive2(200 * (b.HotHeat - b.ColdHeat) / (b.HotHeat + b.ColdHeat)) + QLatin1Char('%'));

    // Mean heat capacities, the mean difference of 98.5 and 80 K at the
    // ends, and the coefficient in W/(m2 K) from Qcold in GJ/h over 40 m2.
    EXPECT_TRUE(b.HotCp.shown);
    // Enthalpy difference over temperature difference, in J/(kg K): about 4240 on the hot side and
    // 4181 on the cold side.
    EXPECT_NEAR(Number(b.HotCp.text), 169600 / 40, 20);
    EXPECT_NEAR(Number(b.ColdCp.text), 89900 / 21.5, 20);
    // The ends are paired in counterflow: 140 - 41.5 = 98.5 K and 100 - 20 = 80 K, which gives a
    // logarithmic mean of about 88.9 K. The smaller of the two is the minimum difference.
    const double lmtd = (98.5 - 80) / std::log(98.5 / 80);
    EXPECT_EQ(b.Lmtd.text, FormatAdaptive2(lmtd));
    EXPECT_EQ(b.MinDifference.text, FormatAdaptive2(80));
    // 17.98 GJ/h are about 4.99 MW; divided by 88.9 K and 40 m2 this gives roughly 1400 W/(m2 K).
    EXPECT_EQ(b.Htc.text, FormatAdaptive2(b.ColdHeat * 1e9 / 3600 / lmtd / 40));
}

TEST_F(ExchangerBalanceTest, ReconciledValuesComeFromTheSolution)
{
    TaskModel& t = gTask;
    t.Solved = -1;
    // The calculated values start equal to the measured ones, so the flow of stream 1, changed
    // below to 104, is the one value that tells the two sources apart.
    t.Streams.CalculatedValue = t.Streams.MeasuredValue;
    t.Temperatures.CalculatedValue = t.Temperatures.MeasuredValue;
    t.Pressures.CalculatedValue = t.Pressures.MeasuredValue;
    t.Streams.CalculatedValue[1] = 104;
    // The solved task is a separate global and takes a copy, so it is filled after the last change
    // to t.
    gTaskSolved = t;
    const ExchangerBalance b = build(BalanceValues::Reconciled);
    EXPECT_EQ(b.Hot(kExchangerInlet, kBalanceMassFlow), FormatAdaptive2(104));
    EXPECT_EQ(b.Lmtd.text, FormatAdaptive2((98.5 - 80) / std::log(98.5 / 80)));
    // TearDown empties gTask but not the solved task, so that is done here.
    gTaskSolved = gTaskEmpty;
}

// The cases where a part of the balance stays empty.
TEST_F(ExchangerBalanceTest, WhatStaysEmpty)
{
    // Each case changes one aspect of a fresh example and then checks both what disappears and
    // what must remain.
    struct Case {
        const char* name;
        std::function<void(TaskModel&)> change;
        std::function<void(const ExchangerBalance&)> check;
    };
    const Case cases[] = {
        {"a hot energy stream: empty hot rows, no summary, no labels",
         [](TaskModel& t) { t.Exchangers.HotStream[1] = 3; },
         [](const ExchangerBalance& b) {
             // The columns start at 1 because column 0 holds the row labels, which stay even when
             // the side has no values.
             for (int r = 0; r < kExchangerRows; ++r)
                 for (int c = 1; c < kBalanceColumns; ++c)
                     EXPECT_EQ(b.Hot(r, c), QString()) << r << ", " << c;
             EXPECT_EQ(b.Hot(kExchangerInlet, kBalanceName), GetText(443));
             EXPECT_FALSE(b.Cold(kExchangerInlet, kBalanceHeatFlow).isEmpty());
             EXPECT_EQ(b.Summary(0, kBalanceHeatFlow), QString());
             EXPECT_EQ(b.Summary(1, kBalanceHeatFlow), QString());
             EXPECT_FALSE(b.Htc.shown || b.Lmtd.shown || b.HotCp.shown || b.ColdCp.shown);
         }},
        {"equal temperatures on the cold side: no mean heat capacity for it",
         [](TaskModel& t) {
             // Both ends of the cold side are now at 20 C, so a mean heat capacity would mean
             // dividing by 0 K.
             t.Temperatures.MeasuredValue[4] = 20;
             // A higher outlet pressure still lets the enthalpy rise a little.
             t.Pressures.MeasuredValue[1] = 40;
             t.Exchangers.ColdOut(1, kEndPressure) = 1;
         },
         [](const ExchangerBalance& b) {
             // The enthalpy difference must be there; otherwise the missing heat capacity could
             // have come from a missing enthalpy instead of the equal temperatures.
             EXPECT_FALSE(b.Cold(kExchangerDifference, kBalanceEnthalpy).isEmpty());
             EXPECT_FALSE(b.ColdCp.shown);
             EXPECT_TRUE(b.HotCp.shown);
         }},
        {"a hot side that heats up: no enthalpy difference, no heat capacity",
         [](TaskModel& t) { t.Temperatures.MeasuredValue[2] = 150; },
         [](const ExchangerBalance& b) {
             // The hot side now runs from 140 to 150 C, so its enthalpy difference would have the
             // wrong sign and is left empty, while the heat flow is still given.
             EXPECT_EQ(b.Hot(kExchangerDifference, kBalanceEnthalpy), QString());
             EXPECT_FALSE(b.Hot(kExchangerDifference, kBalanceHeatFlow).isEmpty());
             EXPECT_FALSE(b.HotCp.shown);
         }},
        {"Qhot + Qcold near zero: no percentage",
         [](TaskModel& t) {
             // The cold stream on both sides: what one side gives, the other takes.
             ExchangerList& e = t.Exchangers;
             // The two heats then have equal size and opposite sign, about -18 and 18 GJ/h. Their
             // difference is still a number, but their sum, the divisor of the percentage,
             // vanishes.
             e.HotStream[1] = e.ColdStream[1];
             for (int c = 0; c <= kEndGeneratedWetness; ++c) {
                 e.HotIn(1, c) = e.ColdIn(1, c);
                 e.HotOut(1, c) = e.ColdOut(1, c);
             }
         },
         [](const ExchangerBalance& b) {
             EXPECT_FALSE(b.Summary(0, kBalanceHeatFlow).isEmpty());
             EXPECT_EQ(b.Summary(1, kBalanceHeatFlow), QString());
         }},
        {"no balancing flag: no labels",
         [](TaskModel& t) { t.Exchangers.Balancing[1] = 0; },
         [](const ExchangerBalance& b) {
             // The flag governs the labels alone; the heat balance is worked out without it.
             EXPECT_FALSE(b.Summary(0, kBalanceHeatFlow).isEmpty());
             EXPECT_FALSE(b.Htc.shown || b.Lmtd.shown || b.MinDifference.shown || b.HotCp.shown || b.ColdCp.shown);
         }},
        {"a measured temperature without a value: no mean difference, no coefficient",
         [](TaskModel& t) { t.Temperatures.MeasuredValue[3] = kMissingValue; },
         [](const ExchangerBalance& b) {
             EXPECT_EQ(b.Cold(kExchangerInlet, kBalanceTemperature), QString());
             EXPECT_EQ(b.Cold(kExchangerInlet, kBalanceHeatFlow), QString());
             EXPECT_EQ(b.Summary(0, kBalanceHeatFlow), QString());
             // A label can be shown with an empty text. That differs from the cases above, where
             // the label itself is not shown.
             EXPECT_TRUE(b.Lmtd.shown);
             EXPECT_EQ(b.Lmtd.text, QString());
             EXPECT_EQ(b.Htc.text, QString());
         }},
        {"no area: no coefficient",
         [](TaskModel& t) { t.Exchangers.Area[1] = 0; },
         [](const ExchangerBalance& b) {
             // The mean difference does not depend on the area, whereas the coefficient divides by
             // it.
             EXPECT_FALSE(b.Lmtd.text.isEmpty());
             EXPECT_TRUE(b.Htc.shown);
             EXPECT_EQ(b.Htc.text, QString());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes of a case stay in gTask, so the example is rebuilt before each one.
        test::BuildWaterCoolerExample();
        c.change(gTask);
        c.check(build());
    }
}

}  // namespace
