// The built-in property-method lists and the enthalpy-to-density mapping.

#include "core/config/app_state.h"
#include "core/task/property_methods.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

QString fakeText(int number) { return QStringLiteral("t%1").arg(number); }

TEST(PropertyMethods, ListsHoldNamesCodesAndFlags)
{
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = false;
    InitPropertyMethods(&fakeText);
    EXPECT_EQ(gWaterMethods.Count, 5);
    EXPECT_EQ(gMethodsF2.Count, 10);
    EXPECT_EQ(gMethodsF4.Count, 10);
    EXPECT_EQ(gMethodsF3.Count, 16);
    const QStringList water = {"", "H2O(P,X)", "H2O(T,X)", "H2O(T,P)", "H2OL(T,P)", "H2OV(T,P)"};
    EXPECT_EQ(gWaterMethods.Names, water);
    EXPECT_EQ(gMethodsF2.Names.mid(6), (QStringList{"PF(T,P)", "HC(T,P)", "IG(T)", "SRK(T,P)", "BRINE(T)"}));
    EXPECT_EQ(gMethodsF4.Names.mid(6), (QStringList{"", "", "IG(T,P)", "", "BRINE(T,P)"}));
    EXPECT_EQ(gMethodsF3.Names.mid(6),
              (QStringList{"PF-S(T,P)", "PF-C(T,P)", "HC-S(T,P)", "HC-C(T,P)", "HC-V(T,P)", "HC-G(T,P)", "NP-G(T,P)",
                           "SRK/API(T,P)", "NG(T,P)", "IG(T,P)", "BRINE(T)"}));
    for (const auto* list : {&gWaterMethods, &gMethodsF2, &gMethodsF3, &gMethodsF4})
        for (int k = 1; k <= list->Count; ++k) {
            EXPECT_EQ(list->Parameters[k][kMethodCode], -k);
            EXPECT_EQ(list->Parameters[k][kKeepsTwoPhaseWetness], k == 3 ? 1 : 0);
        }
    // T, P, X flags of the water methods and the pressure flags changed in F4.
    const double flags[6][3] = {{}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(gWaterMethods.Parameters[k][c + 1], flags[k][c]);
    EXPECT_EQ(gMethodsF2.Parameters[8][kNeedsPressure], 0);
    EXPECT_EQ(gMethodsF4.Parameters[8][kNeedsPressure], 1);
    EXPECT_EQ(gMethodsF4.Parameters[10][kNeedsPressure], 1);
    EXPECT_EQ(gMethodsF3.Parameters[16][kNeedsPressure], 0);
    // Descriptions: language texts, joined for the density methods.
    EXPECT_EQ(gWaterMethods.Descriptions[3], "t507");
    EXPECT_EQ(gMethodsF4.Descriptions[8], "t2225");
    EXPECT_EQ(gMethodsF3.Descriptions[12], "t1756/t1761 - t1758");
    EXPECT_EQ(gMethodsF3.Descriptions[6], "t1753 - t1754");
    EXPECT_EQ(gMethodsF3.Descriptions[13], "t504");
}

TEST(PropertyMethods, UnattendedModeLeavesDescriptionsEmpty)
{
    gAppState.AutomaticMode = true;
    InitPropertyMethods(&fakeText);
    gAppState.AutomaticMode = false;
    for (int k = 1; k <= gMethodsF3.Count; ++k) EXPECT_TRUE(gMethodsF3.Descriptions[k].isEmpty());
    EXPECT_EQ(gMethodsF3.Names[14], "NG(T,P)");
}

TEST(PropertyMethods, EnthalpyMethodToDensityMethod)
{
    const int cases[][2] = {{0, 0}, {3, 3}, {-1, -1}, {-5, -5}, {-6, -7}, {-7, -12}, {-8, -13}, {-10, -13}};
    for (const auto& c : cases) EXPECT_EQ(MapEnthalpyToDensityModel(c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace voran
