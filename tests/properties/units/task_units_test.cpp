// The task's units: defaults, balance basis, the factor cache and conversions
// by variable kind.

#include "core/units/kind_conversion.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_factor_cache.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Compares with a relative tolerance: an expected 3600 may be off by 3.6e-9. The 1e-300 floor
// keeps the bound above zero when the expected value is 0, where the match has to be practically
// exact.
void expectRel(double actual, double expected, const char* what) {
    EXPECT_LE(std::abs(actual - expected), 1e-12 * std::max(std::abs(expected), 1e-300)) << what;
}

// The unit fields are written before InitTaskUnits because that call reads them: it derives the
// balance basis from the flow unit and fills what was not given. An atm of 0 stands for "not
// given" and is replaced by one standard atmosphere; another value, such as 98, stays.
TaskModel taskWith(const char* flowRate, const char* energy = "", const char* pressure = "", double atm = 0) {
    TaskModel t;
    t.Units.FlowRate = flowRate;
    t.Units.Energy = energy;
    t.Units.Pressure = pressure;
    t.AtmPressure = atm;
    InitTaskUnits(t);
    return t;
}

}  // namespace

TEST(TaskUnits, NewTaskGetsTheDefaults) {
    TaskModel t;
    InitTaskUnits(t);
    const TaskUnits& u = t.Units;
    const QString got[] = {u.FlowRate, u.Temperature, u.Pressure, u.Concentration, u.Wetness, u.Energy,
                           u.SpecificEnergy, u.Length, u.Volume, u.Density, u.Viscosity, u.Htc, u.Mass, u.Amount,
                           u.Count};
    const char* want[] = {"KG/S", "C", "KPA", "%", "%", "KJ", "J/KG", "M", "M^3", "KG/M^3", "PAS", "J/S/M^2/K", "KG",
                          "KMOL", "1"};
    // The two arrays are matched by position and the bound 15 is written by hand, so a new unit
    // field needs an entry in both arrays and a larger bound. The index is printed because the
    // values alone do not say which field differs.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(t.BalanceBasis, kBasisMass);
    expectRel(t.AtmPressure, 101.325, "barometric pressure");
}

TEST(TaskUnits, FlowUnitDecidesTheBalanceBasis) {
    TaskModel moles;
    moles.Units.FlowRate = "KMOL/H";
    // This amount unit disagrees with the flow unit on purpose. The flow unit wins: KMOL/H puts
    // KMOL in place of LBMOLE, so that amounts and flows of the balance share one unit.
    moles.Units.Amount = "LBMOLE";
    InitTaskUnits(moles);
    EXPECT_EQ(moles.BalanceBasis, kBasisMoles);
    EXPECT_EQ(moles.Units.Amount, "KMOL");

    const TaskModel volume = taskWith("M3/H");
    EXPECT_EQ(volume.BalanceBasis, kBasisVolume);
    EXPECT_EQ(volume.Units.Volume, "M3");
    // Just the unit belonging to the chosen basis is taken from the flow unit. Mass plays no part
    // in a volume balance and gets its ordinary default.
    EXPECT_EQ(volume.Units.Mass, "KG");

    const TaskModel count = taskWith("1000/D");
    EXPECT_EQ(count.BalanceBasis, kBasisCount);
    // The part before the slash is a unit here, not a number: flows are counted in thousands of
    // pieces per day, so amounts are in thousands too.
    EXPECT_EQ(count.Units.Count, "1000");

    TaskModel none;
    none.Units.FlowRate = "XX/H";
    // Set to something other than the default KG, to show that an unrecognised flow unit gives no
    // basis and leaves a mass unit already chosen alone.
    none.Units.Mass = "T";
    InitTaskUnits(none);
    EXPECT_EQ(none.BalanceBasis, kBasisNone);
    EXPECT_EQ(none.Units.Mass, "T");
}

TEST(TaskUnits, BarometricPressureInTheTasksPressureUnit) {
    expectRel(taskWith("", "", "BAR").AtmPressure, 1.01325, "BAR");
    // The barometric pressure is held as an absolute figure even when the task's unit is a gauge
    // one. Converting it as a gauge reading would subtract the atmosphere from itself and give 0.
    expectRel(taskWith("", "", "KPAG").AtmPressure, 101.325, "KPAG");
    expectRel(taskWith("", "", "PSIG").AtmPressure, 101325 / 6894.7, "PSIG");
    expectRel(taskWith("", "", "KPA", 98).AtmPressure, 98, "kept");
}

TEST(TaskUnits, FactorCache) {
    TaskModel t = taskWith("T/H", "MJ");
    // The gFactor globals describe the task passed to the latest PrepareUnitFactors call, so they
    // have to be read before another task is prepared.
    PrepareUnitFactors(t.Units, t.AtmPressure);
    expectRel(gFactorMassFlow, 1000.0 / 3600, "mass flow");
    expectRel(gFactorTime, 3600, "time");
    expectRel(gFactorMass, 1000, "mass");
    // Heat flow has no unit field of its own: it joins the energy unit with the time of the flow
    // unit. MJ with T/H gives MJ/H, which is 1e6 J / 3600 s.
    expectRel(gFactorHeatFlow, 1e6 / 3600, "heat flow");
    expectRel(gFactorTempScale, 1, "temperature scale");
    // With the default unit C, kelvin is the value times the scale plus the offset: 25 * 1 +
    // 273.15 = 298.15.
    expectRel(gFactorTempOffset, 273.15, "temperature offset");

    TaskModel gauge = taskWith("KG/S", "", "KPAG", 98);
    PrepareUnitFactors(gauge.Units, gauge.AtmPressure);
    expectRel(gFactorPressure, 1000, "pressure factor");
    // The offset stays in the task's pressure unit, 98 kPa and not 98000 Pa, so it has to be added
    // before the factor is applied: (2 + 98) * 1000 = 100000 Pa.
    expectRel(gFactorPressureOffset, 98, "pressure offset");
    const UnitValue pa = ConvertByVariableType(gauge, QuantityCode::P, 2, true, 0);
    ASSERT_TRUE(pa.ok());
    expectRel(pa.value(), 100000, "2 KPAG");
    // The missing-value marker has to come through untouched. Adding the offset and scaling it
    // would turn it into an ordinary-looking pressure that later code could not recognise as
    // missing.
    EXPECT_EQ(ConvertByVariableType(gauge, QuantityCode::P, kMissingValue, true, 0).value(), kMissingValue);
}

TEST(TaskUnits, UnitTextsOfFlowKinds) {
    TaskModel t = taskWith("T/H", "MJ");
    // The balance basis passed in picks the amount unit, here the default KMOL, while the time
    // still comes from the task's T/H. The last argument adds the leading blank and the brackets.
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::MF, kBasisMoles, true), " [KMOL/H]");
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::HF, kBasisMass), "MJ/H");
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::M, kBasisMass), "T");
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::M, kBasisNormalVolume), "M^3");
    // A basis number outside the known ones falls back to the mass unit.
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::M, 9), "T");
    // GetBasisUnitText takes no task units and answers in internal ones, hence seconds and joules
    // where the calls above give hours and MJ.
    EXPECT_EQ(GetBasisUnitText(Kind::MF, kBasisMoles), "KMOL/S");
    EXPECT_EQ(GetBasisUnitText(Kind::HF, kBasisMoles, true), " [J/S]");
    EXPECT_EQ(GetPressureAndFlowCaption(t.Units, kBasisMass), " [KPA; T/H] ");
    // Any letter case and blanks around the kind; the rate unit of the call
    // before is not given again for other units.
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::MF, kBasisMass), "T/H");
    // Changing Mass alone is enough to change the flow text: the amount comes from Units.Mass and
    // just the time comes from Units.FlowRate. The T of T/D below is therefore ignored and the
    // result is KG/D.
    t.Units.Mass = "KG";
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::MF, kBasisMass), "KG/H");
    t.Units.FlowRate = "T/D";
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::MF, kBasisMass), "KG/D");
    EXPECT_EQ(GetVariableUnitText(t.Units, Kind::HF, kBasisMass), "MJ/D");
}

TEST(TaskUnits, ConversionIntoAndOutOfTheTasksUnitByKind) {
    TaskModel t = taskWith("T/H", "MJ");
    // These are set after taskWith has run InitTaskUnits, so they replace the defaults it filled
    // in. Length also decides the area unit in the table: 0.09290304 M^2 is 0.3048 squared, which
    // is 1 square foot.
    t.Units.Temperature = "F";
    t.Units.Length = "FT";
    t.Units.SpecificEnergy = "KJ/KG";
    struct K {
        const char* kind;
        const char* unit;
        double value;
        double inTaskUnit;
    };
    // A flow converts to the task unit of its own kind of amount: 1 KMOL/S becomes 3600 KMOL/H,
    // although the task's flow unit is T/H. Heat capacity follows the temperature unit: 1.8 KJ/KG
    // per degree C is 1 KJ/KG per degree F. The kinds QMIN and CHI keep their number.
    const K cases[] = {
        {"MF", "KG/S", 1, 3.6},        {"MF", "KMOL/S", 1, 3600},     {"M", "KG", 1000, 1},
        {"HF", "KJ/S", 1, 3.6},        {"Q", "J/S", 1e6, 3600},        {"T", "C", 100, 212},
        {"P", "BAR", 1, 100},          {"C", "PPM", 1e4, 1},           {"X", "%/100", 0.5, 50},
        {"L", "M", 0.3048, 1},         {"EPS", "IN", 12, 1},           {"A", "M^2", 0.09290304, 1},
        {"HTC", "KJ/S/M^2/K", 1, 1000}, {"NR", "KG/S", 1, 3.6},        {"CP", "KJ/KG/C", 1.8, 1},
        {"SE", "J/KG", 1000, 1},       {"RH", "GJ", 1, 1000},          {"D", "G/CM3", 1, 1000},
        {"DV", "CP", 1000, 1},         {"QMIN", "", 7.5, 7.5},         {"CHI", "", 3, 3},
    };
    for (const K& k : cases) {
        const UnitValue in = ConvertToTaskUnit(t, ParseQuantityCode(k.kind), k.unit, k.value, 0);
        ASSERT_TRUE(in.ok()) << k.kind << " " << k.unit;
        expectRel(in.value(), k.inTaskUnit, k.kind);
        // The same row serves in reverse: the expected result of the first conversion is the input
        // here, and the original value must come back.
        const UnitValue out = ConvertFromTaskUnit(t, ParseQuantityCode(k.kind), k.unit, k.inTaskUnit, 0);
        ASSERT_TRUE(out.ok()) << k.kind << " " << k.unit;
        expectRel(out.value(), k.value, k.kind);
    }
    EXPECT_EQ(ConvertToTaskUnit(t, QuantityCode::MF, "KG/S", kMissingValue, 0).value(), kMissingValue);
    EXPECT_EQ(ConvertFromTaskUnit(t, QuantityCode::T, "K", kMissingValue, 0).value(), kMissingValue);
    // The two failures are told apart: a kind code that means nothing is reported as such even
    // though KG is a good unit, while a good kind with the text XX/S blames the unit.
    const UnitValue unknownKind = ConvertToTaskUnit(t, ParseQuantityCode("ZZ"), "KG", 1, 0);
    EXPECT_EQ(unknownKind.failure(), UnitFailure::UnknownKind);
    EXPECT_EQ(ConvertToTaskUnit(t, QuantityCode::MF, "XX/S", 1, 0).failure(), UnitFailure::UnknownUnit);
}

TEST(TaskUnits, StreamsConvertByTheirQuantity) {
    TaskModel t = taskWith("T/H", "MJ");
    // Both lists are indexed by the stream number given as the last argument below: 1 is an energy
    // stream, 2 a stock, and 0 carries neither mark. Kind S alone does not settle the quantity; a
    // stock converts as an amount (KG to T), the others as rates.
    t.Energy = {0, 1, 0};
    t.Stock = {0, 0, 1};
    expectRel(ConvertToTaskUnit(t, QuantityCode::S, "MJ/S", 1, 1).value(), 3600, "energy stream");
    expectRel(ConvertToTaskUnit(t, QuantityCode::S, "KG", 1000, 2).value(), 1, "stock stream");
    expectRel(ConvertToTaskUnit(t, QuantityCode::S, "KG/S", 1, 0).value(), 3.6, "material stream");
}

TEST(TaskUnits, ValuesToAndFromInternalUnits) {
    TaskModel t = taskWith("KG/S");
    struct I {
        const char* unit;
        double value;
        double internal;
    };
    // No kind is passed, so the unit text alone decides the quantity: T means tonnes here, not a
    // temperature. A text that fits nothing, XYZ, returns its value unchanged as a success, unlike
    // ConvertToTaskUnit, which fails on an unknown unit.
    const I cases[] = {
        {"T/H", 3.6, 1},     {"KJ/H", 3600, 1000}, {"C", 25, 298.15},   {"BAR", 1, 1e5},     {"%", 50, 0.5},
        {"W/M^2/K", 3, 3},   {"KJ/KG", 1, 1000},   {"G/CM3", 1, 1000},  {"PAS", 2, 2},       {"KWH", 1, 3.6e6},
        {"FT", 1, 0.3048},   {"T", 1, 1000},       {"LBMOLE", 1, 0.45359237}, {"", 4, 4},  {"XYZ", 4, 4},
    };
    for (const I& c : cases) {
        // The last argument gives the direction: true converts into the internal unit, false out
        // of it.
        const UnitValue in = ConvertValueToInternal(t, c.value, c.unit, true);
        ASSERT_TRUE(in.ok()) << c.unit;
        expectRel(in.value(), c.internal, c.unit);
        const UnitValue back = ConvertValueToInternal(t, c.internal, c.unit, false);
        ASSERT_TRUE(back.ok()) << c.unit;
        expectRel(back.value(), c.value, c.unit);
    }
}

TEST(TaskUnits, AuxiliaryQuantityFromTheComponentData) {
    TaskModel t = taskWith("KG/S");
    t.Components.Count = 1;
    // Component data may refer to an auxiliary variable as V<n>. With no unit to go by, the place
    // of the reference tells the quantity: V<3> stands in a heating value, so it is SE, V<2> in a
    // composition, so it is C, and V<4> is referred to nowhere, so it is U.
    t.Components.HeatingValue = {"", "[V<3>]"};
    t.Components.CompositionAmount = Table2D<QString>(1, 1);
    t.Components.CompositionAmount(1, 1) = "[V<2>]";
    EXPECT_EQ(GetQuantityOfUnit(t, "", 2), "C");
    EXPECT_EQ(GetQuantityOfUnit(t, "", 3), "SE");
    EXPECT_EQ(GetQuantityOfUnit(t, "", 4), "U");
    // V<2> is used as a composition, yet a recognised unit goes first and makes it a mass.
    EXPECT_EQ(GetQuantityOfUnit(t, "KG", 2), "M");
}

TEST(TaskUnits, PhysicalValidity) {
    const TaskModel t = taskWith("KG/S", "", "KPA", 101.325);
    struct V {
        const char* kind;
        const char* type;
        const char* unit;
        double value;
        bool valid;
        bool zero;
    };
    // Limits apply to the absolute value: -300 C is below 0 K, while -273 C is 0.15 K and passes;
    // -50 KPAG is 51.325 kPa absolute and passes, but 0 KPA does not. A flow may be negative.
    // Whether 0 is accepted can depend on the type: for C it fails with N and passes with M, which
    // also raises the zero flag.
    const V cases[] = {
        {"T", "M", "C", -300, false, false},   {"T", "M", "C", -273, true, false},
        {"P", "M", "KPA", 0, false, false},    {"P", "M", "KPAG", -50, true, false},
        {"C", "F", "%", 120, false, false},    {"C", "N", "%", 0, false, false},
        {"X", "F", "%", 100, true, false},     {"C", "M", "%", 0, true, true},
        {"MF", "M", "T/H", 0, true, true},     {"MF", "N", "T/H", -5, true, false},
        {"EPS", "M", "M", -1, false, false},   {"EPS", "N", "M", 0, false, false},
        {"V", "N", "", 0, false, false},       {"V", "Mc", "", 0, true, true},
    };
    for (const V& c : cases) {
        // Starts as the opposite of what is expected, so a call that leaves the flag unwritten is
        // caught.
        bool zero = !c.zero;
        EXPECT_EQ(IsValueValidForType(t, ParseKind(c.kind), c.type, c.unit, c.value, zero), c.valid)
            << c.kind << " " << c.type << " " << c.value << c.unit;
        // The flag is checked just for accepted values; after a rejection its content is not
        // relied on.
        if (c.valid) {
            EXPECT_EQ(zero, c.zero) << c.kind << " " << c.value;
        }
    }
}

TEST(TaskUnits, UnitsOfFunctionArguments) {
    TaskModel t = taskWith("T/H");
    t.Units.Length = "FT";
    struct A {
        const char* unit;
        const char* quantity;
        const char* taskUnit;
        const char* internal;
    };
    // The task unit follows the task's own choice, T from the flow unit and FT from Length, while
    // the internal unit does not depend on it. An unrecognised text counts as quantity U with unit
    // 1 on both sides.
    const A cases[] = {{"KG", "M", "T", "KG"},   {"LBMOLE", "ML", "KMOL", "KMOL"}, {"IN", "L", "FT", "M"},
                       {"KJ/KG", "SE", "J/KG", "J/KG"}, {"XYZ", "U", "1", "1"},   {"J/S/M^2/K", "HTC", "1", "J/S/M^2/K"}};
    for (const A& a : cases) {
        QString quantity, taskUnit;
        // The internal unit is the return value; the quantity and the task unit come back through
        // the two references, declared anew for each row so that nothing carries over from the row
        // before.
        EXPECT_EQ(GetFunctionArgumentUnit(t, 1, a.unit, quantity, taskUnit), a.internal) << a.unit;
        EXPECT_EQ(quantity, a.quantity) << a.unit;
        EXPECT_EQ(taskUnit, a.taskUnit) << a.unit;
    }
}
