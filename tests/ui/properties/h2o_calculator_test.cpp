// The calculator's logic driven without its window: states checked against the
// water methods and published IF97 values, units other than the internal
// ones, the phase word, the scroll bars and refused input.
#include "core/task/missing_value.h"
#include "core/units/task_units.h"
#include "core/units/unit_conversion.h"
#include "core/util/number_text.h"
#include "properties/ui/h2o_calculator.h"
#include "properties/ui/meter_scale.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_properties.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

enum Row { kT, kP, kX, kTsat, kPsat, kDT, kDP, kH, kS, kD, kCp, kPhase };

TaskModel DefaultUnitsTask()
{
    TaskModel task;
    InitTaskUnits(task);
    return task;
}

H2OCalculator Calculator(const TaskModel& task = DefaultUnitsTask())
{
    return H2OCalculator(task.Units, pressureReferenceOf(task));
}

void Type(H2OCalculator& c, H2OInput input, const char* text)
{
    c.TextEdited(input, QString::fromLatin1(text), c.text(input));
}

QString Fixed3(double x)
{
    return FormatPattern(x, QStringLiteral("0.000"));
}

double Number(const QString& text)
{
    return text.toDouble();
}

class H2OCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override { test::recorder().clear(); }
};

}  // namespace

TEST_F(H2OCalculatorTest, OpensInModeTPWithTheTasksUnitsAndNothingCalculated)
{
    H2OCalculator c = Calculator();
    EXPECT_EQ(c.mode(), kH2OModeTP);
    EXPECT_EQ(c.resultsCaption(), QStringLiteral("Model: H2O(T,P)"));
    EXPECT_EQ(c.unit(H2OInput::T), QStringLiteral("C"));
    EXPECT_EQ(c.unit(H2OInput::P), QStringLiteral("KPA"));
    EXPECT_EQ(c.unit(H2OInput::X), QStringLiteral("%"));
    EXPECT_EQ(c.entropyUnit(), QStringLiteral("J/KG/K"));
    EXPECT_FALSE(c.rowEnabled(H2OInput::X));
    const char* captions[] = {"T",       "P",        "X",        "Tsat(P)",  "Psat(T)",   "T - Tsat",
                              "P - Psat", "Enthalpy", "Entropy", "Density", "Heat cap.", "Phase"};
    for (int k = 0; k < kH2OResultRows; ++k) {
        EXPECT_EQ(c.rows()[size_t(k)].caption, QString::fromLatin1(captions[k]));
        EXPECT_TRUE(c.rows()[size_t(k)].value.isEmpty());
    }
    Type(c, H2OInput::T, "26.85");
    EXPECT_TRUE(c.rows()[kH].value.isEmpty()) << "one input of H2O(T,P) is still missing";
    Type(c, H2OInput::P, "3000");
    EXPECT_EQ(c.rows()[kH].value, QStringLiteral("115331.273"));
}

// Published IF97 check values (region 1 at 300 K, 3 MPa) and the ice
// correlations at 250 K.
TEST_F(H2OCalculatorTest, ModeTPShowsTheStatesProperties)
{
    struct Case {
        const char* T;
        const char* P;
        const char* h;
        const char* s;
        const char* d;
        const char* cp;
        const char* phase;
        PhaseColour colour;
    };
    const Case cases[] = {
        {"26.85", "3000", "115331.273", "392.295", "997.853", "4173.012", "WATER", {0, 0, 255}},
        {"-23.15", "101.325", "-379921.000", nullptr, "922.105", "1925.500", "ICE", {0, 0, 255}},
        {"300", "1000", nullptr, nullptr, nullptr, nullptr, "STEAM", {255, 0, 0}},
        {"700", "30000", nullptr, nullptr, nullptr, nullptr, "SUPECRIT", {255, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.T);
        H2OCalculator c = Calculator();
        Type(c, H2OInput::T, k.T);
        Type(c, H2OInput::P, k.P);
        const double T = ConvertTemperature("C", "K", Number(k.T));
        const double P = Number(k.P) * 1000;
        bool failed = false;
        double latent = 0, fraction = 0;
        int region = 0;
        EXPECT_EQ(c.rows()[kH].value, k.h ? QString::fromLatin1(k.h)
                                           : Fixed3(GetWaterEnthalpy(-3, T, P, 0, latent, failed, region)));
        EXPECT_EQ(c.rows()[kS].value, k.s ? QString::fromLatin1(k.s) : Fixed3(GetWaterEntropy(-3, T, P, 0, failed)));
        EXPECT_EQ(c.rows()[kD].value,
                  k.d ? QString::fromLatin1(k.d) : Fixed3(GetWaterDensity(-3, T, P, 0, fraction, failed)));
        EXPECT_EQ(c.rows()[kCp].value,
                  k.cp ? QString::fromLatin1(k.cp) : Fixed3(GetWaterHeatCapacity(-3, T, P, 0, failed)));
        EXPECT_EQ(c.rows()[kPhase].value, QString::fromLatin1(k.phase));
        EXPECT_EQ(c.phaseColour(), k.colour);
        EXPECT_EQ(c.rows()[kT].value, Fixed3(Number(k.T)));
        EXPECT_EQ(c.rows()[kP].value, Fixed3(Number(k.P)));
        EXPECT_TRUE(c.rows()[kX].value.isEmpty());
        int status = 0;
        const double Tsat = GetSaturationTemperature(0, -1, P, failed, status) - 273.15;
        EXPECT_EQ(c.rows()[kTsat].value, failed ? H2OCalculator::kIncalculable : Fixed3(Tsat));
        EXPECT_EQ(c.rows()[kDT].value, failed ? H2OCalculator::kIncalculable : Fixed3(Number(k.T) - Tsat));
    }
}

TEST_F(H2OCalculatorTest, SaturationModesFollowTheWaterMethods)
{
    struct Case {
        int mode;
        const char* T;
        const char* P;
        const char* X;
        const char* phase;
    };
    const Case cases[] = {
        {kH2OModePX, "", "101.325", "50", "MIXED"},
        {kH2OModePX, "", "5000", "0", "STEAM"},
        {kH2OModeTX, "100", "", "0", "STEAM"},
        {kH2OModeTX, "150", "", "100", "WATER"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        H2OCalculator c = Calculator();
        c.SetMode(k.mode);
        Type(c, H2OInput::T, k.T);
        Type(c, H2OInput::P, k.P);
        Type(c, H2OInput::X, k.X);
        const double T = ConvertTemperature("C", "K", Number(k.T));
        const double P = Number(k.P) * 1000;
        const double X = Number(k.X) / 100;
        const int model = k.mode == kH2OModePX ? -1 : -2;
        bool failed = false;
        double latent = 0, fraction = 0;
        int region = 0;
        EXPECT_EQ(c.rows()[kH].value, Fixed3(GetWaterEnthalpy(model, T, P, X, latent, failed, region)));
        EXPECT_FALSE(failed);
        EXPECT_EQ(c.rows()[kS].value, Fixed3(GetWaterEntropy(model, T, P, X, failed)));
        EXPECT_EQ(c.rows()[kD].value, Fixed3(GetWaterDensity(model, T, P, X, fraction, failed)));
        EXPECT_EQ(c.rows()[kCp].value, Fixed3(GetWaterHeatCapacity(model, T, P, X, failed)));
        EXPECT_EQ(c.rows()[kPhase].value, QString::fromLatin1(k.phase));
        EXPECT_EQ(c.rows()[kX].value, Fixed3(Number(k.X)));
        if (k.mode == kH2OModePX) {
            EXPECT_TRUE(c.rows()[kT].value.isEmpty());
            EXPECT_EQ(c.rows()[kPsat].value, Fixed3(Number(k.P)));
            EXPECT_EQ(c.rows()[kDP].value, QStringLiteral("0"));
            EXPECT_TRUE(c.rows()[kDT].value.isEmpty());
            int status = 0;
            EXPECT_EQ(c.rows()[kTsat].value, Fixed3(GetSaturationTemperature(0, -1, P, failed, status) - 273.15));
        } else {
            EXPECT_TRUE(c.rows()[kP].value.isEmpty());
            EXPECT_EQ(c.rows()[kTsat].value, Fixed3(Number(k.T)));
            EXPECT_EQ(c.rows()[kDT].value, QStringLiteral("0"));
            EXPECT_TRUE(c.rows()[kDP].value.isEmpty());
            int status = 0;
            EXPECT_EQ(c.rows()[kPsat].value, Fixed3(GetSaturationPressure(0, -2, T, failed, status) / 1000));
        }
    }
}

TEST_F(H2OCalculatorTest, ResultsComeInThePickedUnits)
{
    TaskModel task = DefaultUnitsTask();
    task.Units.Temperature = "f";
    task.Units.Pressure = "PSIA";
    task.Units.Wetness = "%/100";
    task.Units.SpecificEnergy = "BTU/LB";
    task.Units.Density = "LB/FT^3";
    H2OCalculator c = Calculator(task);
    EXPECT_EQ(c.unit(H2OInput::T), QStringLiteral("F"));
    EXPECT_EQ(c.entropyUnit(), QStringLiteral("BTU/LB/R"));
    Type(c, H2OInput::T, "80.33");
    Type(c, H2OInput::P, "435.1");
    const double T = ConvertTemperature("F", "K", 80.33);
    const double P = 435.1 * 6894.7;
    bool failed = false;
    double latent = 0, fraction = 0;
    int region = 0;
    const double h = GetWaterEnthalpy(-3, T, P, 0, latent, failed, region);
    const double s = GetWaterEntropy(-3, T, P, 0, failed);
    const double d = GetWaterDensity(-3, T, P, 0, fraction, failed);
    EXPECT_EQ(c.rows()[kH].value, Fixed3(ConvertSpecificEnergy("J/KG", "BTU/LB", h).value()));
    EXPECT_EQ(c.rows()[kS].value, Fixed3(ConvertCompoundUnit("J/KG/K", "BTU/LB/R", s).value()));
    EXPECT_EQ(c.rows()[kD].value, Fixed3(ConvertDensity("KG/M^3", "LB/FT^3", d).value()));
    EXPECT_EQ(c.rows()[kS].unit, QStringLiteral("BTU/LB/R"));
    EXPECT_EQ(c.rows()[kCp].unit, QStringLiteral("BTU/LB/R"));
    EXPECT_EQ(c.rows()[kTsat].unit, QStringLiteral("F"));
    EXPECT_EQ(c.rows()[kDP].unit, QStringLiteral("PSIA"));
    EXPECT_TRUE(c.rows()[kPhase].unit.isEmpty());

    // A unit picked in the window converts the value in the box.
    c.SetUnit(H2OInput::T, "C");
    EXPECT_NEAR(c.value(H2OInput::T), 26.85, 1e-9);
    EXPECT_EQ(c.entropyUnit(), QStringLiteral("BTU/LB/K"));
    EXPECT_EQ(c.rows()[kT].value, QStringLiteral("26.850"));
    EXPECT_EQ(c.rows()[kH].value, Fixed3(ConvertSpecificEnergy("J/KG", "BTU/LB", h).value()));
}

TEST_F(H2OCalculatorTest, SmallDensitiesShowSixDecimals)
{
    H2OCalculator c = Calculator();
    Type(c, H2OInput::T, "500");
    Type(c, H2OInput::P, "0.5");
    bool failed = false;
    double fraction = 0;
    const double d = GetWaterDensity(-3, 773.15, 500, 0, fraction, failed);
    ASSERT_LE(d, 0.01);
    EXPECT_EQ(c.rows()[kD].value, FormatPattern(d, "0.000000"));
}

// In H2O(P,X) the temperature box is closed; the phase takes the saturation
// temperature at P, whatever the box still holds.
TEST_F(H2OCalculatorTest, PhaseOfModePXUsesTheSaturationTemperature)
{
    struct Case {
        const char* staleT;
        const char* P;
        const char* X;
        const char* phase;
    };
    const Case cases[] = {
        {"-23.15", "101.325", "100", "WATER"},  // boiling water, not ice
        {"50", "0.1", "100", "ICE"},            // below the triple point
        {"50", "101.325", "100", "WATER"},
        {"-23.15", "101.325", "0", "STEAM"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.phase);
        H2OCalculator c = Calculator();
        Type(c, H2OInput::T, k.staleT);
        c.SetMode(kH2OModePX);
        Type(c, H2OInput::P, k.P);
        Type(c, H2OInput::X, k.X);
        EXPECT_EQ(c.rows()[kPhase].value, QString::fromLatin1(k.phase));
    }
}

TEST_F(H2OCalculatorTest, AStateWithoutPropertiesIsUnknownAndBeeps)
{
    H2OCalculator c = Calculator();
    Type(c, H2OInput::T, "-300");  // below absolute zero
    Type(c, H2OInput::P, "100");
    EXPECT_EQ(c.rows()[kPhase].value, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(c.phaseColour(), (PhaseColour{125, 122, 122}));
    EXPECT_EQ(c.rows()[kH].value, H2OCalculator::kIncalculable);
    EXPECT_GE(test::recorder().beeps, 1);
}

// At the critical point the saturated heat capacity has no value, while the
// other values do; above the critical temperature a wetness gives no state
// at all, and so no phase.
TEST_F(H2OCalculatorTest, TheCriticalPointHasNoHeatCapacityAndNoPhaseLiesAboveIt)
{
    H2OCalculator critical = Calculator();
    critical.SetMode(kH2OModePX);
    Type(critical, H2OInput::P, "22064");
    Type(critical, H2OInput::X, "50");
    EXPECT_EQ(critical.rows()[kCp].value, H2OCalculator::kIncalculable);
    EXPECT_NE(critical.rows()[kH].value, H2OCalculator::kIncalculable);
    EXPECT_NE(critical.rows()[kD].value, H2OCalculator::kIncalculable);
    bool failed = false;
    GetWaterHeatCapacity(-1, 0, 22.064e6, 0.5, failed);
    EXPECT_TRUE(failed);
    // Just below it the value is large but has one.
    GetWaterHeatCapacity(-1, 0, 22.0e6, 0.5, failed);
    EXPECT_FALSE(failed);

    H2OCalculator above = Calculator();
    above.SetMode(kH2OModeTX);
    Type(above, H2OInput::T, "400");
    Type(above, H2OInput::X, "50");
    for (int row : {kH, kS, kD, kCp})
        ASSERT_EQ(above.rows()[size_t(row)].value, H2OCalculator::kIncalculable) << row;
    EXPECT_EQ(above.rows()[kPhase].value, H2OCalculator::kIncalculable);
    EXPECT_EQ(above.phaseColour(), (PhaseColour{125, 122, 122}));
}

TEST_F(H2OCalculatorTest, ScaleTablesRunFromMinimumToMaximum)
{
    const std::vector<double> kelvin = MeterValueTable(0, 2273.15);
    ASSERT_EQ(kelvin.size(), 96u);
    EXPECT_EQ(kelvin[1], 24);
    EXPECT_EQ(kelvin[94], 2256);
    EXPECT_EQ(kelvin.back(), 2273.15);

    const std::vector<double> fraction = MeterValueTable(0, 1);
    ASSERT_EQ(fraction.size(), 101u);
    EXPECT_NEAR(fraction[37], 0.37, 1e-12);
    EXPECT_EQ(fraction.back(), 1);

    // Celsius: the first tick below the minimum becomes the minimum.
    const std::vector<double> celsius = MeterValueTable(-273.15, 2000);
    EXPECT_EQ(celsius.front(), -273.15);
    EXPECT_EQ(celsius.back(), 2000);
    for (size_t i = 1; i < celsius.size(); ++i)
        EXPECT_LT(celsius[i - 1], celsius[i]);

    const MeterScale flat = CalcMeterScale(0, 0, 0);
    EXPECT_LT(flat.bottom, 0);
    EXPECT_GT(flat.top, 0);
}

TEST_F(H2OCalculatorTest, ScrollBarsAndTypedValuesMeet)
{
    TaskModel task = DefaultUnitsTask();
    task.Units.Temperature = "K";
    task.Units.Wetness = "%/100";
    H2OCalculator c = Calculator(task);
    for (H2OInput input : {H2OInput::T, H2OInput::P, H2OInput::X}) {
        SCOPED_TRACE(int(input));
        const std::vector<double>& table = c.scrollTable(input);
        for (int position = 0; position < int(table.size()); position += 7) {
            c.Scrolled(input, position);
            EXPECT_EQ(c.value(input), table[size_t(position)]);
            const double v = c.value(input);
            c.TextEdited(input, c.text(input), QString());
            EXPECT_NEAR(c.value(input), v, 1e-12 * std::max(1.0, std::fabs(v)));
            EXPECT_EQ(c.scrollPosition(input), position);
        }
    }
    // Past the table's end the bar stops at its last entry and takes the maximum.
    c.Scrolled(H2OInput::T, 99);
    EXPECT_EQ(c.scrollPosition(H2OInput::T), 95);
    EXPECT_EQ(c.scrollMaximum(H2OInput::T), 95);
    EXPECT_EQ(c.value(H2OInput::T), 2273.15);
}

TEST_F(H2OCalculatorTest, ATemperatureAboveTheLimitBeepsAndIsStillCalculated)
{
    TaskModel task = DefaultUnitsTask();
    task.Units.Temperature = "K";
    H2OCalculator c = Calculator(task);
    Type(c, H2OInput::P, "100");
    const int before = test::recorder().beeps;
    Type(c, H2OInput::T, "2500");
    // One beep for the limit, one for the phase the water methods cannot give there.
    EXPECT_EQ(test::recorder().beeps, before + 2);
    EXPECT_EQ(c.scrollPosition(H2OInput::T), c.scrollMaximum(H2OInput::T));
    EXPECT_EQ(c.rows()[kT].value, QStringLiteral("2500.000"));
    EXPECT_NE(c.rows()[kTsat].value, H2OCalculator::kIncalculable);
    c.ScrollFocused(H2OInput::T);
    EXPECT_EQ(c.value(H2OInput::T), 2273.15);
    EXPECT_EQ(c.text(H2OInput::T), QStringLiteral("2273.15"));
    EXPECT_EQ(c.rows()[kT].value, QStringLiteral("2273.150"));
}

TEST_F(H2OCalculatorTest, RefusedTextKeepsThePreviousValue)
{
    H2OCalculator c = Calculator();
    Type(c, H2OInput::T, "26.85");
    Type(c, H2OInput::P, "3000");
    const auto rows = c.rows();
    const int before = test::recorder().beeps;
    for (const char* typed : {"26.85-", "2-6", "26.8.5"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(c.TextEdited(H2OInput::T, QString::fromLatin1(typed), QStringLiteral("26.85")),
                  QStringLiteral("26.85"));
        EXPECT_EQ(c.text(H2OInput::T), QStringLiteral("26.85"));
        EXPECT_EQ(c.value(H2OInput::T), 26.85);
        EXPECT_EQ(c.rows()[kH].value, rows[kH].value);
    }
    EXPECT_EQ(test::recorder().beeps, before + 3);
    EXPECT_TRUE(test::recorder().shown.empty());

    // A partial number is kept in the box but gives no state: nothing is calculated.
    EXPECT_EQ(c.TextEdited(H2OInput::T, QStringLiteral("-"), QStringLiteral("")), QStringLiteral("-"));
    EXPECT_EQ(c.value(H2OInput::T), 0);
    EXPECT_EQ(c.rows()[kH].value, rows[kH].value);
    // Nor from the other input while this one is no number.
    Type(c, H2OInput::P, "2000");
    EXPECT_TRUE(c.rows()[kH].value.isEmpty());
}

TEST_F(H2OCalculatorTest, ModesCloseTheirGivenRow)
{
    H2OCalculator c = Calculator();
    c.SetMode(kH2OModePX);
    EXPECT_FALSE(c.rowEnabled(H2OInput::T));
    EXPECT_TRUE(c.rowEnabled(H2OInput::P));
    EXPECT_EQ(c.resultsCaption(), QStringLiteral("Model: H2O(P,X)"));
    c.SetMode(kH2OModeTX);
    EXPECT_FALSE(c.rowEnabled(H2OInput::P));
    EXPECT_TRUE(c.rowEnabled(H2OInput::X));
    const int before = test::recorder().beeps;
    c.SetMode(4);
    EXPECT_EQ(test::recorder().beeps, before + 1);
}

TEST_F(H2OCalculatorTest, ResultArrayHoldsTheTwelveRows)
{
    H2OCalculator c = Calculator();
    Type(c, H2OInput::T, "26.85");
    Type(c, H2OInput::P, "3000");
    const auto table = c.GetResultArray();
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(table[7][0], QStringLiteral("Enthalpy"));
    EXPECT_EQ(table[7][1], QStringLiteral("115331.273"));
    EXPECT_EQ(table[7][2], QStringLiteral("J/KG"));
    EXPECT_EQ(table[11][1], QStringLiteral("WATER"));
}
