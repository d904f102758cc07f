// Unit lists, descriptions, internal units and the grammar of compound units.

#include "core/units/unit_catalogue.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(UnitCatalogue, ListsInTheirOrder) {
    struct L {
        const char* quantity;
        std::size_t rows;
        const char* first;
        const char* last;
    };
    // Row count and both ends are checked because pickers and stored codes address rows by
    // position: a unit inserted in the middle would shift the codes after it. The key " l " shows
    // that blanks and letter case of the quantity do not matter.
    const L lists[] = {
        {"M", 12, "KG", "OZ"},         {"ML", 5, "KMOL", "LBMOLE"}, {"VL", 9, "M^3", "1000M^3"},
        {"CT", 2, "1", "1000"},        {"H", 15, "KJ", "FTLB"},     {"E", 15, "KJ", "FTLB"},
        {"SE", 6, "J/KG", "BTU/LB"},   {"TM", 15, "S", "ROK"},      {"C", 4, "%", "PPM"},
        {"X", 4, "%", "PPM"},          {"T", 4, "C", "R"},          {"P", 27, "KPA", "FTH2O"},
        {" l ", 7, "M", "YD"},         {"D", 10, "KG/M^3", "T/BBL"}, {"DV", 4, "PAS", "LB/FT/SEC"},
        {"HTC", 1, "J/S/M^2/K", "J/S/M^2/K"},
    };
    for (const L& l : lists) {
        const UnitList list = GetUnitList(l.quantity);
        ASSERT_EQ(list.size(), l.rows) << l.quantity;
        EXPECT_EQ(list.front().unit, l.first) << l.quantity;
        EXPECT_EQ(list.back().unit, l.last) << l.quantity;
        for (const UnitListRow& row : list) EXPECT_FALSE(row.description.isEmpty()) << l.quantity << row.unit.toStdString();
    }
    // A quantity without units gives one blank row, not an empty list, so taking the first row
    // still works.
    EXPECT_EQ(GetUnitList("U"), UnitList(1));
    // Codes count from 1: code 2 is the second row. The pressure list has 27 rows, so both 28 and
    // 0 fall outside and give an empty text.
    EXPECT_EQ(GetUnitByCode("P", 2), "KPAG");
    EXPECT_EQ(GetUnitByCode("P", 28), "");
    EXPECT_EQ(GetUnitByCode("P", 0), "");
    EXPECT_EQ(GetPressureUnitByCode(6), "PA");
    EXPECT_EQ(GetTimeUnitByCode(12), "Q");
    // Q also appears among the time units above, so a unit text can be ambiguous unless its
    // quantity is known.
    EXPECT_EQ(GetMassUnitByCode(6), "Q");
}

TEST(UnitCatalogue, Descriptions) {
    EXPECT_EQ(GetUnitDescription("VL", "MM^3"), "cubic milimeter");
    EXPECT_EQ(GetUnitDescription("P", "INHG"), "inch of mercury at 0 deg C, inHg");
    EXPECT_EQ(GetUnitDescription("DV", "CP"), "centipoise");
    EXPECT_EQ(GetUnitDescription("H", "LATM"), "liter-atmosphera");
    EXPECT_EQ(GetUnitDescription("HTC", "BTU/HR/FT^2/R"), "BTU per per hour sq-foot Rankine");
    // The unit has to match in letter case here: KG is in the mass list, but kg finds no
    // description.
    EXPECT_EQ(GetUnitDescription("M", "kg"), "");
    EXPECT_EQ(GetUnitDescription("M", "XYZ"), "");
}

TEST(UnitCatalogue, AmountAndRateLists) {
    EXPECT_EQ(ListAmountUnits(kBasisMoles).size(), 5u);
    EXPECT_EQ(ListAmountUnits(kBasisNormalVolume), ListAmountUnits(kBasisVolume));
    EXPECT_EQ(ListAmountUnits(7), UnitList(1));
    // With the flag set, the mass basis gives five rows ending in LBMOLE instead of its twelve
    // mass units, and that last row has no description.
    const UnitList extents = ListAmountUnits(kBasisMass, true);
    ASSERT_EQ(extents.size(), 5u);
    EXPECT_EQ(extents[4].unit, "LBMOLE");
    EXPECT_EQ(extents[4].description, "");

    const UnitList rates = ListRateUnits("M", kBasisMass);
    // Each of the 12 mass units is paired with each of the 15 time units, time running fastest.
    // Row index is 15 * mass + time, so row 14 is still KG and row 15 starts T.
    ASSERT_EQ(rates.size(), 12u * 15u);
    EXPECT_EQ(rates[0].unit, "KG/S");
    EXPECT_EQ(rates[0].description, "kilogram / second");
    EXPECT_EQ(rates[14].unit, "KG/ROK");
    EXPECT_EQ(rates[15].unit, "T/S");
    const UnitList heat = ListRateUnits("h", kBasisMass);
    ASSERT_EQ(heat.size(), 15u * 15u);
    EXPECT_EQ(heat[3].unit, "KJ/H");
    EXPECT_EQ(ListRateUnits("M", -1), UnitList(1));
}

TEST(UnitCatalogue, InternalUnits) {
    struct K {
        const char* kind;
        int basis;
        const char* unit;
    };
    // The basis matters for M, MF and NR, while ML, VL and CT name their amount themselves and
    // ignore it. E has a list of units but no internal unit.
    const K kinds[] = {
        {"M", 0, "KG"},    {"M", 1, "KMOL"},   {"M", 3, "M^3"},  {"M", 4, "1"},      {"M", -1, ""},
        {"MF", 2, "M^3/S"}, {"nr", 1, "KMOL/S"}, {"HF", 0, "J/S"}, {"Q", 0, "J/S"},    {"ML", 0, "KMOL"},
        {"VL", 0, "M^3"},  {"CT", 0, "1"},     {"C", 0, "%/100"}, {"X", 0, "%/100"}, {"TM", 0, "S"},
        {"H", 0, "J"},     {"RH", 0, "J"},     {"SE", 0, "J/KG"}, {"T", 0, "K"},      {"P", 0, "PA"},
        {"L", 0, "M"},     {"EPS", 0, "M"},    {"A", 0, "M^2"},   {"D", 0, "KG/M^3"}, {"DV", 0, "PAS"},
        {"HTC", 0, "J/S/M^2/K"}, {"CP", 0, "J/KG/K"}, {"V", 0, "1"}, {"E", 0, ""}, {"U", 0, ""}, {"ZZ", 0, ""},
    };
    // Each code read as the edges read one from a file or a picker: trimmed, in upper case.
    for (const K& k : kinds) {
        const QuantityCode quantity = ParseQuantityCode(QString::fromLatin1(k.kind).trimmed().toUpper());
        EXPECT_EQ(GetDefaultUnit(quantity, k.basis), k.unit) << k.kind << " " << k.basis;
    }
}

TEST(UnitCatalogue, CompoundGrammar) {
    QString rest;
    EXPECT_EQ(SplitUnit(" t / h ", rest), "T");
    EXPECT_EQ(rest, "H");
    // The split is at the first slash, so a compound keeps its remaining slashes in the rest.
    // Blanks go and letters become upper case.
    EXPECT_EQ(SplitUnit("kj/kg/k", rest), "KJ");
    EXPECT_EQ(rest, "KG/K");
    EXPECT_EQ(SplitUnit("KG", rest), "KG");
    // A text without a slash must also clear the rest, or KG/K from the call before would linger
    // in the variable.
    EXPECT_EQ(rest, "");
    // The time comes from the first unit and the amount from the second: H of T/H joined to MJ.
    EXPECT_EQ(ComposeRateUnit("T/H", "MJ"), "MJ/H");
    EXPECT_EQ(ComposeHtcUnit("KCAL", "KG/HR", "M", "C"), "KCAL/HR/M^2/C");
    // A heat-transfer coefficient unit in its four parts, power written per second.
    EXPECT_EQ(SplitHtcUnit("kw/m^2/k"), QStringList({"KJ", "S", "M", "K"}));
    EXPECT_EQ(SplitHtcUnit("BTU/H/FT2/F"), QStringList({"BTU", "H", "FT", "F"}));
    // Fewer than four parts gives an empty list, so a caller has to check the size before reading
    // a part.
    EXPECT_EQ(SplitHtcUnit("W/M^2"), QStringList());
    EXPECT_EQ(CompleteHtcUnit("J", "S", "M", "K"), "J/S/M^2/K");
    // The G that marks a gauge unit is dropped, while BAR, which has none, stays as it is.
    EXPECT_EQ(GetAbsolutePressureUnit(" kg/cm2g "), "KG/CM2");
    EXPECT_EQ(GetAbsolutePressureUnit("psig"), "PSI");
    EXPECT_EQ(GetAbsolutePressureUnit(" bar "), "BAR");
    // The absolute scale with the same size of degree is chosen: F pairs with R, C with K.
    EXPECT_EQ(GetAbsoluteTemperatureUnit("F"), "R");
    EXPECT_EQ(GetAbsoluteTemperatureUnit("C"), "K");
    EXPECT_EQ(GetAbsoluteTemperatureUnit("K"), "K");
}
