// The check of the task units dialog's OK: the flow-rate unit against the
// balance basis, then the atmospheric pressure (a question when the box is
// empty, a fault when it holds no number or one out of range).
#include "core/task/task_model.h"
#include "core/units/task_units.h"
#include "editing/units/units_checks.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>

using namespace voran;

namespace {

// Entries that pass as they stand; each case changes only what it is about.
UnitsEntries KpaMassEntries()
{
    UnitsEntries e;
    e.basis = 0;
    e.units.FlowRate = QStringLiteral("T/H");
    e.units.Pressure = QStringLiteral("KPA");
    e.atmPressure = 101.325;
    e.atmUnit = QStringLiteral("KPA");
    return e;
}

}  // namespace

// The focus flag tells how far the check got: it is false when the flow unit is refused and true
// once the atmospheric pressure is reached, also when nothing fails.
TEST(UnitsChecks, TheBasisThenTheAtmosphericPressure)
{
    struct Case {
        const char* what;
        std::function<void(UnitsEntries&)> change;
        bool focus;
        const char* message;  // "" when nothing fails or only the signal sounds
        bool fault;
        bool beep;
    };
    const Case cases[] = {
        {"a mass flow on the mass basis", [](UnitsEntries&) {}, true, "", false, false},
        {"a mass flow on the mole basis", [](UnitsEntries& e) { e.basis = 1; }, false, "«157»: «428»", true, true},
        {"a volume flow on the normal volume basis",
         [](UnitsEntries& e) {
             // A plain volume unit does not fit the normal volume basis and is refused with the
             // same message as a mass flow on the mole basis.
             e.basis = 3;
             e.units.FlowRate = QStringLiteral("M^3/H");
         },
         false, "«157»: «428»", true, true},
        {"a pressure that is no number", [](UnitsEntries& e) { e.atmPressure.reset(); }, true, "", true, true},
        {"a pressure of zero", [](UnitsEntries& e) { e.atmPressure = 0; }, true, "«1613»", true, true},
        {"a pressure too low", [](UnitsEntries& e) { e.atmPressure = 81; }, true, "«1610»\n «1614»", true, false},
        {"a pressure too high", [](UnitsEntries& e) { e.atmPressure = 106.4; }, true, "«1610»\n «1615»", true, false},
        {"a pressure in another unit", [](UnitsEntries& e) {
             // 101325 PA is 101.325 KPA. The bare number is far above the 106.4 refused in the
             // case before, so the limits must apply to the converted value.
             e.atmPressure = 101325;
             e.atmUnit = QStringLiteral("PA");
         },
         true, "", false, false},
    };
    test::UseNumberedTexts({157, 428, 1610, 1611, 1612, 1613, 1614, 1615});
    test::StartEmptyTask();
    InitTaskUnits();
    for (const Case& c : cases) {
        UnitsEntries e = KpaMassEntries();
        c.change(e);
        const UnitsCheck check = CheckUnitsEntries(e);
        EXPECT_EQ(check.focusAtmPressure, c.focus) << c.what;
        EXPECT_FALSE(check.question) << c.what;
        // ASSERT rather than EXPECT, because the lines below dereference the fault when there is
        // one.
        ASSERT_EQ(bool(check.fault), c.fault) << c.what;
        if (!check.fault)
            continue;
        EXPECT_EQ(check.fault->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(check.fault->beep, c.beep) << c.what;
    }
}

TEST(UnitsChecks, AnEmptyPressureAsksForTheStandardAtmosphere)
{
    test::UseNumberedTexts({1610, 1611, 1612});
    test::StartEmptyTask();
    InitTaskUnits();
    UnitsEntries e = KpaMassEntries();
    // An empty box is a missing value together with the flag; without the flag the same missing
    // value would be a fault.
    e.atmPressure.reset();
    e.atmEmpty = true;
    e.units.Pressure = QStringLiteral("KPAG");
    const UnitsCheck check = CheckUnitsEntries(e);
    EXPECT_TRUE(check.focusAtmPressure);
    EXPECT_FALSE(check.fault);
    ASSERT_TRUE(check.question);
    // The question shows the rounded 101, while the reference keeps the full 101.325, so agreeing
    // to it loses no precision. Its unit is KPA although the task's pressure unit is set to KPAG.
    EXPECT_EQ(check.question->text, QStringLiteral("«1610» «1611»\n«1612» 101 KPA ?"));
    EXPECT_DOUBLE_EQ(check.question->reference, 101.325);
    EXPECT_EQ(check.question->referenceText, QStringLiteral("101"));
    EXPECT_EQ(check.question->unit, QStringLiteral("KPA"));
}
