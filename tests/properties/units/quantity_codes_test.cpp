// The quantity codes of the unit look-ups: every code reads back, the kinds
// map to the codes their texts read as, and a text that names no quantity
// gets what an unknown code always got.

#include "core/task/kind_codes.h"
#include "core/units/kind_conversion.h"
#include "core/units/quantity_codes.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_factor_cache.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(QuantityCodes, EveryCodeReadsBack)
{
    const char* const codes[] = {
        "S", "MF", "HF", "M", "C", "T", "P", "X", "EPS", "V", "Q", "HTC", "NR", "RE", "F", "L", "A", "D", "DV", "SE",
        "RH", "PC", "CP", "ML", "VL", "CT", "TM", "H", "QMIN", "CHI", "IT", "STAT", "FREE", "RED", "UO", "VARI",
        "QMIN2", "INDEP",
    };
    int count = 0;
    for (const char* code : codes) {
        const QuantityCode quantity = ParseQuantityCode(QString::fromLatin1(code));
        EXPECT_NE(quantity, QuantityCode::None) << code;
        EXPECT_EQ(QuantityCodeText(quantity), QString::fromLatin1(code)) << code;
        ++count;
    }
    // One text per value besides None.
    EXPECT_EQ(count, static_cast<int>(QuantityCode::INDEP));
    EXPECT_EQ(QuantityCodeText(QuantityCode::None), QString());
    for (const char* text : {"", "ZZ", "t", " T", "T ", "E", "U", "IMB", "MFX"})
        EXPECT_EQ(ParseQuantityCode(QString::fromLatin1(text)), QuantityCode::None) << '"' << text << '"';
}

TEST(QuantityCodes, KindsMapToTheCodeTheirTextReadsAs)
{
    for (int k = static_cast<int>(Kind::None); k <= static_cast<int>(Kind::Hash); ++k) {
        const Kind kind = static_cast<Kind>(k);
        EXPECT_EQ(QuantityCodeOf(kind), ParseQuantityCode(KindCode(kind))) << KindCode(kind).toStdString();
    }
    EXPECT_EQ(QuantityCodeOf(Kind::Result), QuantityCode::None);  // stands for several codes
    const std::pair<QuantityCode, bool> results[] = {
        {QuantityCode::QMIN, true}, {QuantityCode::CHI, true}, {QuantityCode::INDEP, true},
        {QuantityCode::H, false},   {QuantityCode::S, false},  {QuantityCode::None, false},
    };
    for (const auto& [quantity, result] : results)
        EXPECT_EQ(IsResultQuantity(quantity), result) << QuantityCodeText(quantity).toStdString();
}

TEST(QuantityCodes, AnUnknownCodeHasNoUnitAndNoConversion)
{
    TaskModel t;
    InitTaskUnits(t);
    const QuantityCode unknown = ParseQuantityCode(QStringLiteral("ZZ"));
    EXPECT_EQ(GetDefaultUnit(unknown, kBasisMass), QString());
    EXPECT_EQ(GetDefaultUnit(t, unknown), QString());
    const UnitValue in = ConvertToTaskUnit(t, unknown, QStringLiteral("KG"), 1, 0);
    EXPECT_EQ(in.failure(), UnitFailure::UnknownKind);
    EXPECT_EQ(ConvertFromTaskUnit(t, unknown, QStringLiteral("KG"), 1, 0).failure(), UnitFailure::UnknownKind);
    // A known code without a conversion keeps its code for the failure.
    const UnitValue count = ConvertToTaskUnit(t, QuantityCode::CT, QStringLiteral("1"), 1, 0);
    EXPECT_EQ(count.failure(), UnitFailure::UnknownKind);
    EXPECT_EQ(count.unknownUnit(), QStringLiteral("CT"));
    QString internalUnit = QStringLiteral("was");
    double offset = 5;
    EXPECT_EQ(GetVariableTypeFactor(t, unknown, 0, internalUnit, offset), 1.0);
    EXPECT_EQ(internalUnit, QString());
    EXPECT_EQ(offset, 0.0);
    const UnitValue same = ConvertByVariableType(t, unknown, 2.5, true, 0);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same.value(), 2.5);
}
