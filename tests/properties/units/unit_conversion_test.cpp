// Conversions between units of one quantity. Expected values are worked out by
// hand from the defining factors (1 lb = 0.45359237 kg, 1 atm = 101325 Pa,
// 0 C = 273.15 K, 1 ft = 0.3048 m, 1 kcal = 4186.8 J) and the unit tables.

#include "core/units/unit_conversion.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace voran;

namespace {

constexpr double kRel = 1e-12;

// The error is divided by the expected value, so one tolerance suits both 1e-6 and 1e9. The 1e-300
// floor avoids dividing by zero when 0 is expected; such a case then passes only if the result is
// practically exact.
void expectNear(double actual, double expected, const std::string& what) {
    const double scale = std::max(std::abs(expected), 1e-300);
    EXPECT_LE(std::abs(actual - expected) / scale, kRel) << what << ": " << actual << " vs " << expected;
}

using Conversion = UnitValue (*)(const QString&, const QString&, double);

// One row of a conversion table. Holding the function as a pointer lets a single loop run many
// quantities, provided the function takes two unit texts and a number and returns a UnitValue.
// Pressures, which also need a reference, and temperatures, which give a plain number, have tests
// of their own.
struct Case {
    const char* name;
    Conversion convert;
    const char* from;
    const char* to;
    double input;
    double expected;
};

}  // namespace

TEST(UnitConversion, TableOfQuantities) {
    // ConvertMass also takes moles, volumes and counts. Between kinds it just divides the factors,
    // without a molar mass: 1 T to KMOL gives 1000. A negative area comes back unconverted. A year
    // is 365 days: 31536 thousand pieces over 31536000 s is 1 per second. An unknown time unit
    // counts as one second, so 5 KG/XYZ is 5 KG/S. Per-degree units scale by 1.8 from F to C,
    // since a degree C is the larger step.
    const Case cases[] = {
        // amounts: mass, moles, volume, count, no conversion between kinds
        {"mass", ConvertMass, "LB", "KG", 1, 0.45359237},
        {"mass", ConvertMass, "T", "KG", 2.5, 2500},
        {"mass", ConvertMass, "MLB", "LB", 1, 1000},
        {"mass", ConvertMass, "kg", " G ", 1.5, 1500},
        {"mass", ConvertMass, "T", "KMOL", 1, 1000},
        {"moles", ConvertMass, "LBMOLE", "KMOL", 10, 4.5359237},
        {"moles", ConvertMass, "KGMOLE", "MOL", 2, 2000},
        {"volume", ConvertMass, "M3", "DM^3", 1, 1000},
        {"volume", ConvertVolume, "BBL", "M^3", 100, 15.8987304},
        {"volume", ConvertVolume, "1000M3", "CM^3", 1, 1e9},
        {"volume", ConvertVolume, "CIN", "IN^3", 7, 7},
        {"volume", ConvertVolume, "GAL", "CCM", 1, 3785.412},
        {"count", ConvertMass, "1000", "1", 3, 3000},
        // length and area
        {"length", ConvertLength, "FT", "IN", 1, 12},
        {"length", ConvertLength, "YD", "M", 1, 0.9144},
        {"area", ConvertArea, "FT^2", "M^2", 1, 0.09290304},
        {"area", ConvertArea, "M^2", "CM^2", 2, 20000},
        {"area", ConvertArea, "M^2", "CM^2", -2, -2},
        // energy and specific energy
        {"energy", ConvertEnergy, "KWH", "MJ", 1, 3.6},
        {"energy", ConvertEnergy, "GCAL", "KJ", 1, 4186800},
        {"energy", ConvertEnergy, "LATM", "J", 1, 101.3278},
        {"specific energy", ConvertSpecificEnergy, "KCAL/KG", "KJ/KG", 1, 4.1868},
        {"specific energy", ConvertSpecificEnergy, "BTU/LB", "J/KG", 1, 1055.1 / 0.45359237},
        {"specific energy", ConvertSpecificEnergy, "KJ/KMOL", "J/MOL", 5, 5},
        {"specific energy", ConvertSpecificEnergy, "CAL/G", "KJ/KG", 1, 4.1868},
        // concentration and wetness
        {"concentration", ConvertConcentration, "%", "%/100", 25, 0.25},
        {"concentration", ConvertConcentration, "PPM", "%", 5000, 0.5},
        {"concentration", ConvertConcentration, "PPT", "PPM", 1, 1000},
        // density and viscosities
        {"density", ConvertDensity, "T/BBL", "KG/BBL", 1, 1000},
        {"density", ConvertDensity, "G/CM3", "KG/M^3", 0.8, 800},
        {"density", ConvertDensity, "LB/FT3", "LB/CFT", 3, 3},
        {"viscosity", ConvertDynamicViscosity, "CP", "PAS", 1, 0.001},
        {"viscosity", ConvertDynamicViscosity, "LB/FT/S", "KG/M/S", 0.67197, 1},
        {"kinematic viscosity", ConvertKinematicViscosity, "CST", "M^2/S", 1, 1e-6},
        {"kinematic viscosity", ConvertKinematicViscosity, "ST", "CST", 1, 100},
        {"kinematic viscosity", ConvertKinematicViscosity, "M2/HR", "M^2/SEC", 3600, 1},
        // rates of mass, mole and volume bases, and heat flows
        {"mass rate", ConvertMassRate, "T/H", "KG/S", 3.6, 1},
        {"mass rate", ConvertMassRate, "LB/MIN", "KG/H", 1, 0.45359237 * 60},
        {"mole rate", ConvertMassRate, "KMOL/S", "KMOL/H", 1, 3600},
        {"mole rate", ConvertMassRate, "LBMOLE/D", "MOL/S", 86.4, 0.45359237},
        {"volume rate", ConvertMassRate, "M3/H", "M^3/S", 7200, 2},
        {"volume rate", ConvertMassRate, "BBL/DAY", "M3/D", 1, 0.158987304},
        {"piece rate", ConvertMassRate, "1000/YR", "1/S", 31536, 1},
        {"rate per unknown time", ConvertMassRate, "KG/XYZ", "KG/S", 5, 5},
        {"heat flow", ConvertHeatFlow, "KJ/H", "J/S", 3600, 1000},
        {"heat flow", ConvertHeatFlow, "GCAL/H", "MJ/S", 1, 4186.8 / 3600},
        // heat capacity and heat-transfer coefficient
        {"heat capacity", ConvertCompoundUnit, "KJ/KG/K", "J/KG/K", 1, 1000},
        {"heat capacity", ConvertCompoundUnit, "BTU/LB/F", "KJ/KG/C", 1, 1055.1 / 0.45359237 * 1.8 / 1000},
        {"heat capacity", ConvertCompoundUnit, "KCAL/KG/C", "KJ/KG/K", 1, 4.1868},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " " + c.from + " -> " + c.to;
        const UnitValue result = c.convert(c.from, c.to, c.input);
        // ASSERT ends the whole test at the first row that fails to convert, as there is then no
        // number to compare; the message names the unit that was not recognised.
        ASSERT_TRUE(result.ok()) << what << " failed on " << result.unknownUnit().toStdString();
        expectNear(result.value(), c.expected, what);
        // The way back gives the input again.
        if (c.input > 0) {
            // The computed result goes back in, not the expected value, so this checks that the
            // two directions undo each other. The area row with -2 is left out by the condition
            // above.
            const UnitValue back = c.convert(c.to, c.from, result.value());
            ASSERT_TRUE(back.ok()) << what;
            expectNear(back.value(), c.input, what + " and back");
        }
    }
}

// The conversions remember the last pairs of units met: the same texts again,
// after more pairs than are remembered, or through another quantity give
// just what they gave the first time.
TEST(UnitConversion, RememberedPairsGiveTheFirstAnswers) {
    // Runs one fixed sequence of calls and returns the answers as text, so that numbers and
    // failures fit in one list and whole runs can be compared at once. The order matters:
    // neighbouring calls share texts on purpose.
    const auto answers = [] {
        QStringList found;
        const auto put = [&found](const UnitValue& v) {
            // Seventeen significant digits are enough to tell any two doubles apart, so equal
            // texts mean the very same number and not just a close one.
            found.append(v.ok() ? QString::number(v.value(), 'g', 17) : QStringLiteral("unknown ") + v.unknownUnit());
        };
        put(ConvertHeatFlow("KJ/H", "J/S", 3600));
        // Same texts as the call before, but through the mass rate, where KJ is no amount. A
        // memory keyed by the texts alone would hand back 1000 here instead of failing.
        put(ConvertMassRate("KJ/H", "J/S", 3600));
        put(ConvertMassRate("T/H", "KG/S", 3.6));
        // Differs from the call above just by a blank and letter case, and must give the identical
        // number.
        put(ConvertMassRate(" t/h", "KG/S", 3.6));
        put(ConvertMassRate("T/H", "KG/H", 7));
        put(ConvertMassRate("XX/H", "KG/S", 1));
        // A volume reached through its own function and then through ConvertMass: the quantity
        // asked for differs, the answer may not.
        put(ConvertVolume("M3", "L", 2));
        put(ConvertMass("M3", "L", 2));
        put(ConvertLength("M", "FT", 1));
        // M and FT were just converted as lengths; as energies they have to be refused, and the
        // failure names the first of the two, M.
        put(ConvertEnergy("M", "FT", 1));
        return found;
    };
    const QStringList first = answers();
    EXPECT_EQ(first[0], QStringLiteral("1000"));
    EXPECT_EQ(first[1], QStringLiteral("unknown KJ/H"));
    EXPECT_EQ(first[2], first[3]);
    EXPECT_EQ(first[5], QStringLiteral("unknown XX/H"));
    EXPECT_EQ(first[6], first[7]);
    EXPECT_EQ(first[9], QStringLiteral("unknown M"));
    // Each round starts with whatever the rounds before left remembered, so an answer that depends
    // on an earlier call would show up as a difference from the first list.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(answers(), first) << round;
}

TEST(UnitConversion, TemperaturesAndDifferences) {
    struct T {
        const char* from;
        const char* to;
        double input, expected, difference;
    };
    // Expected is the reading on the other scale, difference the same number taken as a
    // temperature step, without the shift of zero. For 100 C to F that is 212 against 180. A
    // difference of 0 in the table means that it is not checked.
    const T cases[] = {
        {"C", "F", 100, 212, 180},
        {"C", "K", 0, 273.15, 0},
        {"F", "C", -40, -40, -40.0 / 1.8},
        {"R", "K", 491.67, 273.15, 491.67 / 1.8},
        {"K", "R", 300, 540, 540},
        {"F", "R", 0, 459.67, 0},
        {"XYZ", "C", 273.15, 0, 273.15},  // an unknown text is kelvin
        {"c", "K", 25, 298.15, 25},
    };
    for (const T& c : cases) {
        const std::string what = std::string(c.from) + " -> " + c.to;
        const double t = ConvertTemperature(c.from, c.to, c.input);
        // Near zero a relative error is meaningless: subtracting 273.15 may leave a rounding
        // remainder, so an absolute bound of 1e-12 is used instead.
        if (c.expected == 0) {
            EXPECT_NEAR(t, 0.0, 1e-12) << what;
        } else {
            expectNear(t, c.expected, what);
        }
        if (c.difference != 0) expectNear(ConvertTemperatureDifference(c.from, c.to, c.input), c.difference, what);
    }
    // A step of 10 degrees C is 10 * 1.8 = 18 degrees F; the 32 of the scale must not be added.
    expectNear(ConvertTemperatureDifference("C", "F", 10), 18, "difference C -> F");
}

TEST(UnitConversion, GaugePressuresUseTheBarometricPressure) {
    // The reference carries its own unit, so 100 has to be read as kPa and converted to the unit
    // at hand: 1 BARG is 1 bar plus 100 kPa, that is 2 BAR.
    const PressureReference kpa100{"KPA", 100.0};
    expectNear(ConvertPressure("BARG", "BAR", 1, kpa100), 2, "1 BARG -> BAR");
    expectNear(ConvertPressure("KPAG", "KPA", 0, kpa100), 100, "0 KPAG -> KPA");
    // Towards a gauge unit the barometric pressure is subtracted: 100 - 100 = 0.
    expectNear(ConvertPressure("KPA", "KPAG", 100, kpa100), 0, "100 KPA -> KPAG") ;
    expectNear(ConvertPressure("PSIG", "PA", 0, kpa100), 100000, "0 PSIG -> PA");
    // Between two gauge units the barometric pressure is added and taken off again, so just the
    // factor of 10 from MPa to bar remains.
    expectNear(ConvertPressure("MPAG", "BARG", 1, kpa100), 10, "gauge to gauge");
    // The barometric pressure is held in the task's pressure unit.
    const PressureReference bar{"BAR", 0.98};
    // 0.98 bar is 98 kPa; with the 2 kPa gauge this makes 100 kPa. Taking 0.98 as kPa would give
    // 2980 Pa.
    expectNear(ConvertPressure("KPAG", "PA", 2, bar), 100000, "2 KPAG with 0.98 bar");

    // Without a barometric pressure each gauge unit adds one standard
    // atmosphere, and the reference is left as it was.
    PressureReference none{"BAR", 0.0};
    expectNear(ConvertPressure("BARG", "BAR", 0, none), 1.01325, "0 BARG -> BAR");
    expectNear(ConvertPressure("KG/CM2G", "PA", 0, none), 101325, "0 KG/CM2G -> PA");
    // This fixes the standard atmosphere for PSIG at 14.696 exactly. Working it out as 101325 /
    // 6894.7 gives about 14.69607, which is outside the tolerance, so the two must not be
    // exchanged.
    expectNear(ConvertPressure("PSIG", "PSIA", 0, none), 14.696, "0 PSIG -> PSIA");
    EXPECT_EQ(none.atmPressure, 0.0);
}

TEST(UnitConversion, AbsolutePressures) {
    const PressureReference ref{"KPA", 101.325};
    struct P {
        const char* from;
        const char* to;
        double input, expected;
    };
    // None of these units is a gauge one, so the reference has no influence and is passed just
    // because the function needs it. 144 PSF is one PSI, 6894.7 Pa. An unknown text does not fail
    // here but counts as pascal: 1000 of XYZ is 1 KPA.
    const P cases[] = {
        {"PSF", "PA", 144, 6894.7},
        {"ATM", "KPA", 1, 101.325},
        {"MMHG", "TORR", 760, 760},
        {"INHG", "MMHG", 1, 25.4},
        {"FTH2O", "MMH2O", 1, 304.8},
        {"MH2O", "KG/CM2", 10, 1},
        {"D/CM2", "BA", 5, 5},
        {"XYZ", "KPA", 1000, 1},  // an unknown text is pascal
    };
    for (const P& c : cases) {
        expectNear(ConvertPressure(c.from, c.to, c.input, ref), c.expected, std::string(c.from) + " -> " + c.to);
    }
}

TEST(UnitConversion, CountsTreatUnknownTextsAsPieces) {
    EXPECT_DOUBLE_EQ(ConvertCount("1000", "1", 2), 2000);
    EXPECT_DOUBLE_EQ(ConvertCount(" 1 ", "1000", 2000), 2);
    // PCS is not a known count unit and is taken as single pieces, so 2000 of them are 2
    // thousands. ConvertCount returns a plain number and has no way to report a failure.
    EXPECT_DOUBLE_EQ(ConvertCount("PCS", "1000", 2000), 2);
}

TEST(UnitConversion, UnknownUnitsFailInsteadOfGivingAMadeUpValue) {
    struct U {
        Conversion convert;
        const char* from;
        const char* to;
        const char* unknown;
    };
    // The last column is the text reported back, trimmed and in upper case, so xyz is named XYZ. A
    // compound is named whole, KJ/XX and not XX. A bare KW is refused as an energy and also as a
    // heat flow, where an amount per time is expected.
    const U cases[] = {
        {ConvertMass, "KG", "XYZ", "XYZ"},
        {ConvertMass, "xyz", "KG", "XYZ"},
        {ConvertLength, "M", "FURLONG", "FURLONG"},
        {ConvertArea, "M^2", "HA", "HA"},
        {ConvertEnergy, "KJ", "KW", "KW"},
        {ConvertSpecificEnergy, "KJ/KG", "KJ/XX", "KJ/XX"},
        {ConvertSpecificEnergy, "KJ", "J/KG", "KJ"},
        {ConvertConcentration, "%", "VOL%", "VOL%"},
        {ConvertDensity, "KG/M^3", "KG/L", "KG/L"},
        {ConvertMassRate, "XX/H", "KG/S", "XX/H"},
        {ConvertHeatFlow, "KJ/H", "KW", "KW"},
        {ConvertCompoundUnit, "KJ/KG/K", "KJ/KG", "KJ/KG"},
        {ConvertCompoundUnit, "KJ/XX/K", "KJ/KG/K", "KJ/XX/K"},
    };
    for (const U& c : cases) {
        const UnitValue result = c.convert(c.from, c.to, 1.0);
        EXPECT_FALSE(result.ok()) << c.from << " -> " << c.to;
        EXPECT_EQ(result.unknownUnit(), QString(c.unknown)) << c.from << " -> " << c.to;
        // After a failure valueOr gives the caller's fallback instead of a number that looks
        // converted.
        EXPECT_EQ(result.valueOr(-1), -1);
    }
    // Equal texts need no factor.
    EXPECT_EQ(ConvertMass("XYZ", "xyz ", 4).value(), 4);
}

TEST(UnitConversion, HeatTransferCoefficients) {
    // Area and degree stand below the line, so their factors work inversely: 1 J/S per CM^2 is 1e4
    // per M^2, and a value per degree R is multiplied by 1.8 to be per K. CAL/S/CM2/K shows both
    // the scale and the other spelling of the square: 4.1868 J * 1e4 = 41868 J, or 41.868 KJ.
    const Case cases[] = {
        {"htc", ConvertCompoundUnitValue, "KJ/S/M^2/K", "J/S/M^2/K", 1, 1000},
        {"htc", ConvertCompoundUnitValue, "W/M^2/K", "J/S/M^2/K", 7, 7},
        {"htc", ConvertCompoundUnitValue, "kw/m^2/k", "J/S/M^2/K", 1, 1000},
        {"htc", ConvertCompoundUnitValue, "J/S/CM^2/K", "J/S/M^2/K", 1, 1e4},
        {"htc", ConvertCompoundUnitValue, "KCAL/HR/M^2/C", "J/S/M^2/K", 1, 4186.8 / 3600},
        {"htc", ConvertCompoundUnitValue, "BTU/HR/FT^2/R", "J/S/M^2/K", 1, 1055.1 / 3600 / 0.09290304 * 1.8},
        {"htc", ConvertCompoundUnitValue, "CAL/S/CM2/K", "KJ/S/M^2/K", 1, 41.868},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.from) + " -> " + c.to;
        const UnitValue result = c.convert(c.from, c.to, c.input);
        ASSERT_TRUE(result.ok()) << what;
        expectNear(result.value(), c.expected, what);
        const UnitValue back = c.convert(c.to, c.from, result.value());
        ASSERT_TRUE(back.ok()) << what;
        expectNear(back.value(), c.input, what + " and back");
    }
    // Three ways to fail: a part missing, an unknown length on the source side, and an unknown
    // energy on the target side. Both units are checked, so a good source does not hide a bad
    // target.
    EXPECT_FALSE(ConvertCompoundUnitValue("J/S/M^2", "J/S/M^2/K", 1).ok());
    EXPECT_FALSE(ConvertCompoundUnitValue("J/S/FURLONG^2/K", "J/S/M^2/K", 1).ok());
    EXPECT_FALSE(ConvertCompoundUnitValue("J/S/M^2/K", "XX/S/M^2/K", 1).ok());
}
