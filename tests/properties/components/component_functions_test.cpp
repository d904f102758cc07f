// The library name form of a component, the boiling point at a pressure and
// the interaction coefficient of the pseudo-critical mixing rule.

#include "properties/components/component_functions.h"
#include "properties/kernel/components/component_mixing.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(ComponentFunctions, LibraryNameForm)
{
    struct Case {
        const char* name;
        const char* library;
    };
    const Case cases[] = {
        {"Butane (n-)", "n-Butane"},
        {"  Butane ( n- )  ", "n-Butane"},
        {"Pentane (iso-", "Pentane (iso-"},  // no closing parenthesis: trimmed only
        {"  Methane ", "Methane"},
        {"Hexane (2-methyl (iso))", "2-methyl (iso)Hexane"},  // the leftmost "(" decides
        {"Oddity)", "Oddity)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLibraryComponentName(QString::fromLatin1(c.name)), QString::fromLatin1(c.library)) << c.name;
}

TEST(ComponentFunctions, BoilingTemperatureAtPressure)
{
    // Water, Tb 373.15 K, 40.66 MJ/kmol: the normal boiling point at 1 atm;
    // at 2 atm the Clausius-Clapeyron estimate lies within 1.5 K of the
    // saturation temperature of 393.4 K.
    EXPECT_NEAR(GetBoilingTemperatureAtPressure(373.15, 40.66e6, 101325), 373.15, 1e-9);
    EXPECT_NEAR(GetBoilingTemperatureAtPressure(373.15, 40.66e6, 2 * 101325), 393.4, 1.5);
    EXPECT_LT(GetBoilingTemperatureAtPressure(373.15, 40.66e6, 50000), 373.15);
    struct Case {
        double Tb, dH, P;
    };
    const Case noResult[] = {{373.15, 0, 2e5}, {373.15, 40.66e6, 0}, {0, 40.66e6, 2e5}, {373.15, 1e3, 1e9}};
    for (const Case& c : noResult)
        EXPECT_EQ(GetBoilingTemperatureAtPressure(c.Tb, c.dH, c.P), 0) << c.Tb << " " << c.dH << " " << c.P;
}

TEST(ComponentMixing, InteractionCoefficientByVolumeRatio)
{
    struct Case {
        double v1, v2, k;
    };
    const Case cases[] = {
        {1, 1, 0.985},   {2.5, 1, 1.085},  {1, 2.5, 1.085},  {1, 1.75, 1.035}, {3, 1, 1.13},
        {3.5, 1, 1.175}, {4, 1, 1.22},     {4.25, 1, 1.2525}, {4.5, 1, 1.285}, {10, 1, 1.285},
        {0, 1, 1.0},     {1, 0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CriticalVolumeInteraction(c.v1, c.v2, 1e-14), c.k, 1e-12) << c.v1 << " " << c.v2;
}

TEST(ComponentMixing, ErrorsOfTheRules)
{
    const CriticalPart good {0.5, 16, 190, 4.6e6, 0.286, 0.011};
    struct CriticalCase {
        const char* what;
        std::vector<CriticalPart> parts;
        int errors;
    };
    const CriticalCase critical[] = {
        {"two good parts", {good, good}, 0},
        {"no molar mass", {good, {0.5, 0, 190, 4.6e6, 0.286, 0.011}}, 1},
        {"no Tc and no Pc", {good, {0.5, 16, 0, 0, 0.286, 0.011}}, 1},
        {"a part without fraction is left out", {good, {0, 0, 0, 0, 0, 0}}, 0},
        {"no fraction at all", {{0, 16, 190, 4.6e6, 0.286, 0.011}}, 1},
        {"no Pc anywhere: S and Vc", {{0.5, 16, 190, 0, 0.286, 0.011}}, 2},
    };
    for (const CriticalCase& c : critical)
        EXPECT_EQ(MixCriticalParts(c.parts, 1e-14).Errors, c.errors) << c.what;

    const IdealGasPart ok {0.5, 16, 0, 29000, 1, 0, 0, 0, 0, 200, 1000};
    struct IdealGasCase {
        const char* what;
        std::vector<IdealGasPart> parts;
        int errors;
        double Tmin, Tmax;
    };
    const IdealGasCase idealGas[] = {
        {"good", {ok, {0.5, 32, 0, 30000, 2, 0, 0, 0, 0, 300, 800}}, 0, 300, 1000},
        {"A and B zero", {ok, {0.5, 32, 0, 0, 2, 0, 0, 0, 0, 0, 0}}, 1, 200, 1000},
        {"no molar mass", {ok, {0.5, 0, 0, 30000, 0, 0, 0, 0, 0, 0, 0}}, 1, 200, 1000},
        {"no fraction", {{0, 16, 0, 29000, 0, 0, 0, 0, 0, 0, 0}}, 1, 0, 0},
    };
    for (const IdealGasCase& c : idealGas) {
        const MixedIdealGas m = MixIdealGasParts(c.parts, 1e-14);
        EXPECT_EQ(m.Errors, c.errors) << c.what;
        EXPECT_EQ(m.Tmin, c.Tmin) << c.what;
        EXPECT_EQ(m.Tmax, c.Tmax) << c.what;
    }
}

}  // namespace
}  // namespace voran
