// Recognition of amount kinds and quantities of unit texts.

#include "core/units/unit_recognition.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(UnitRecognition, AmountKind) {
    struct A {
        const char* unit;
        int kind;
    };
    const A cases[] = {
        {"M3/H", 2},   {"CCM/H", -1}, {"KGMOLE/D", 1}, {"t/h", 0},    {"KG", 0},      {"CM3/MIN", 2},
        {"FT3/D", 2},  {"BBL/D", 2},  {"1000/H", 4},   {"1", 4},      {"MWH/H", -1},  {"", -1},
        {" lbmole / hr ", 1}, {"IN^3/S", -1},
    };
    for (const A& a : cases) EXPECT_EQ(GetAmountKind(a.unit), a.kind) << a.unit;
}

TEST(UnitRecognition, UnitOfQuantity) {
    EXPECT_TRUE(IsUnitOfQuantity(" kpag ", "P"));
    EXPECT_TRUE(IsUnitOfQuantity("PPM", "x"));
    EXPECT_FALSE(IsUnitOfQuantity("CP", "DV"));  // accepted, not listed
    EXPECT_FALSE(IsUnitOfQuantity("", "P"));
    EXPECT_FALSE(IsUnitOfQuantity("KPA", ""));
    EXPECT_TRUE(IsHtcUnit("j/s/m^2/k"));
    EXPECT_FALSE(IsHtcUnit("KJ/S/M^2/K"));
}

TEST(UnitRecognition, QuantityOfUnitText) {
    struct Q {
        const char* unit;
        const char* quantity;
    };
    const Q cases[] = {
        {"KG", "M"},     {"T", "M"},      {"LBMOLE", "ML"}, {"M3", "VL"},     {"BBL", "VL"},   {"1000", "CT"},
        {"FT", "L"},     {"CP", "DV"},    {"KG/M3", "D"},   {"KWH", "H"},     {"KJ/KMOL", "SE"}, {"PPM", "C"},
        {"J/S/M^2/K", "HTC"}, {"XYZ", "U"}, {"C", "U"},     {"KPA", "U"},     {"KCAL/H/M2/K", "HTC"},
    };
    for (const Q& q : cases) EXPECT_EQ(GetQuantityOfUnitText(q.unit), q.quantity) << q.unit;
}

TEST(UnitRecognition, KindOfAUnit) {
    struct K {
        const char* unit;
        const char* kind;
        const char* subkind;
    };
    const K cases[] = {
        {"W/M^2/K", "HTC", ""},   {"J/S/M^2/K", "HTC", ""}, {"W/M2/K", "HTC", ""},  {"KG/M3", "D", ""},
        {"t/h", "MF", "S"},       {"M^3/H", "MF", "S"},     {"M3/H", "MF", "S"},    {"KMOL/D", "MF", "S"},
        {"1000/H", "MF", "S"},    {"KJ/H", "HF", "S"},      {"%", "X", ""},         {"KG", "V", "M"},
        {"XYZ", "V", "U"},        {"", "", ""},             {"c", "T", ""},         {"BARG", "P", ""},
        {"KJ/KG", "SE", ""},      {"CP", "V", "DV"},        {"PAS", "DV", ""},      {"GJ", "H", ""},
        {"FT", "L", ""},          {"T/BBL", "D", ""},       {"KG/S ", "V", "U"},
        // Any energy / time / area / temperature is a heat-transfer coefficient.
        {"KJ/S/M^2/K", "HTC", ""}, {"kw/m2/c", "HTC", ""},  {"BTU/H/FT^2/F", "HTC", ""},
        {"KJ/S/M^3/K", "V", "U"}, {"KJ/S/M^2/X", "V", "U"}, {"KJ/X/M^2/K", "V", "U"},
    };
    for (const K& k : cases) {
        QString subkind = "junk";
        EXPECT_EQ(IdentifyUnitQuantity(k.unit, subkind), k.kind) << k.unit;
        EXPECT_EQ(subkind, k.subkind) << k.unit;
    }
}

TEST(UnitRecognition, ForeignUnitTexts) {
    struct N {
        const char* text;
        const char* normal;
    };
    const N cases[] = {
        {" deg c ", "C"}, {"°C", "C"},    {"% VOL.", "%"}, {"%wt", "%"},     {"KW", "KJ/S"},
        {"MWh/h", "MJ/S"}, {"W/M2K", "J/S/M2K"}, {" t/h ", "T/H"}, {"kPa", "KPA"},
    };
    for (const N& n : cases) EXPECT_EQ(NormalizeUnitText(QString::fromUtf8(n.text)), n.normal) << n.text;
}
