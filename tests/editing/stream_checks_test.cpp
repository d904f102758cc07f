// The checks of the stream editor's OK on the record of its entries: the
// first fault with its message, title and control, the density and
// viscosity boxes the checks set, the stock warning and whether the
// concentration rows go on to the variable checks.
#include "editing/stream/stream_checks.h"
#include "editing/stream/stream_rows.h"
#include "editing/stream_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace voran;

namespace {

// The numbers of the language texts the expected messages quote as «n». The captions «11» to «19»
// and «21» to «29» are not listed here, because StreamRulesEntries writes them into the entries
// directly.
const std::initializer_list<int> kTexts {7, 367, 397, 423, 424, 514, 1220, 1230, 1472, 1744, 1861, 9561};

void Model(StreamEntries& e, const char* code, const char* t = "", const char* p = "", const char* x = "")
{
    e.modelChecked = true;
    e.model = {QLatin1String(code), QLatin1String(t), QLatin1String(p), QLatin1String(x)};
}

// Each case changes one thing in entries that pass as they stand, so the fault found comes from
// that change. For a faulty case the message, title, control and index must all agree; for a
// passing one only the absence of a fault and the concRows flag are compared, and the control and
// index in its row are fillers.
TEST(StreamChecks, TheFirstFaultNamesItsMessageAndControl)
{
    struct Case {
        const char* what;
        int stream;
        int sort;
        std::function<void(StreamEntries&)> change;
        const char* message;  // "" when nothing fails
        StreamControl control;
        int index;
        bool concRows;
    };
    const Case cases[] = {
        {"a material stream as given", 1, kSortMaterial, [](StreamEntries&) {}, "", {}, 0, true},
        {"diameter 0", 1, kSortMaterial,
         [](StreamEntries& e) {
             // The box must be ticked along with the value. The message begins with the caption
             // «17» that the entries carry for the diameter.
             e.diameterChecked = true;
             e.diameter = QStringLiteral("0");
         },
         "«17»:\n«1220»", StreamControl::Diameter, 0, false},
        {"nothing more of an energy stream", 3, kSortEnergy,
         [](StreamEntries& e) { e.pipe(0, 0) = QStringLiteral("-1"); }, "", {}, 0, false},
        {"the stream as its own master", 1, kSortMaterial,
         [](StreamEntries& e) {
             // The chosen number is the stream's own, 1, so the stream would depend on itself.
             e.dependChecked = true;
             e.masterChosen = 1;
         },
         "«9561»", StreamControl::Master, 0, false},
        {"a master that may be one", 1, kSortMaterial,
         [](StreamEntries& e) {
             // The candidates are a table of one row with the name S4 in its first column; the
             // chosen number 4 is that stream's place in the task. A dependent stream passes
             // without a fault, but its concentration rows do not go on to the variable checks.
             e.dependChecked = true;
             e.masterChosen = 4;
             e.masterCandidates = StringTable(0, 1);
             e.masterCandidates(0, 0) = QStringLiteral("S4");
         },
         "", {}, 0, false},
        {"normal volume without model or density", 1, kSortMaterial, [](StreamEntries& e) { e.flowBasis = 3; },
         "«26»:\n«1230»", StreamControl::ModelRow, 0, false},
        {"normal volume with a density variable", 1, kSortMaterial,
         [](StreamEntries& e) {
             // The same basis fails in the case before for want of a model. Here the name of a
             // density variable is enough, although the case ticks neither the density box nor the
             // model box. RHO is the auxiliary the task was built with.
             e.flowBasis = 3;
             e.density.names[0] = QStringLiteral("RHO");
         },
         "", {}, 0, true},
        {"dry basis with saturated steam and no temperature", 1, kSortMaterial,
         [](StreamEntries& e) {
             // Saturated steam on this basis needs the temperature of the model, hence row 1 and
             // its caption «27». The next case has the same basis with liquid water instead and
             // passes without a model.
             e.concBasis = 10;
             e.steamChecked = true;
         },
         "«27»:\n«1230»", StreamControl::ModelRow, 1, false},
        {"dry basis with liquid water", 1, kSortMaterial,
         [](StreamEntries& e) {
             e.concBasis = 10;
             e.waterChecked = true;
         },
         "", {}, 0, true},
        {"dry basis on a pipe without its second temperature", 2, kSortHydraulic,
         [](StreamEntries& e) {
             // Pipe captions run from «11», so the emptied cell 4 is named «15» in the message and
             // comes back as index 4.
             e.concBasis = 11;
             e.reductionChecked = true;
             e.pipe(0, 4) = QString();
         },
         "«15» - «514»", StreamControl::PipeCell, 4, false},
        {"pipe length -1", 2, kSortHydraulic,
         [](StreamEntries& e) {
             // Reduction is ticked in this and the following pipe cases so that the density and
             // viscosity boxes stay as the case leaves them; a pipe with neither reduction nor
             // model would have both ticked by the checks.
             e.reductionChecked = true;
             e.pipe(0, 0) = QStringLiteral("-1");
         },
         "«11» - «514»\n«7» «367».", StreamControl::PipeCell, 0, false},
        {"pipe diameter 0", 2, kSortHydraulic,
         [](StreamEntries& e) {
             e.reductionChecked = true;
             e.pipe(0, 1) = QStringLiteral("0");
         },
         "«12» - «514»\n«7» «397».", StreamControl::PipeCell, 1, false},
        {"no roughness", 2, kSortHydraulic,
         [](StreamEntries& e) {
             // An empty cell is reported with the caption and «514» alone, while the negative
             // length and the zero diameter above add a second line that gives the reason.
             e.reductionChecked = true;
             e.pipe(0, 2) = QString();
         },
         "«13» - «514»", StreamControl::PipeCell, 2, false},
        {"a negative pump count", 2, kSortHydraulic,
         [](StreamEntries& e) {
             e.reductionChecked = true;
             e.pump(0, 0) = QStringLiteral("-1");
         },
         "«21» - «514»", StreamControl::PumpCell, 0, false},
        {"a density option without its variable", 2, kSortHydraulic,
         [](StreamEntries& e) {
             // Option 0 is chosen but its name is left empty. The index of the fault is the
             // option, and the caption «18» is the one at the same place in the captions.
             e.reductionChecked = true;
             e.density.checked = true;
             e.density.option = 0;
         },
         "«18»:\n«1230»", StreamControl::DensityOption, 0, false},
        {"a viscosity function that is none", 2, kSortHydraulic,
         [](StreamEntries& e) {
             // U9 is not among the names the task is built with, so a filled name is refused as
             // well when it leads to no variable.
             e.reductionChecked = true;
             e.viscosity.checked = true;
             e.viscosity.option = 1;
             e.viscosity.names[1] = QStringLiteral("U9");
         },
         "«25»:\n«1230»", StreamControl::ViscosityOption, 1, false},
        {"no concentration", 1, kSortMaterial,
         [](StreamEntries& e) {
             // One value is zero and the other empty, which leaves the stream with no
             // concentration at all. The index 3 is the value column, not a row.
             e.conc(0, 3) = QStringLiteral("0");
             e.conc(1, 3) = QString();
         },
         "«16»: «1472»", StreamControl::ConcCell, 3, false},
        {"a dependent stream takes no rows", 1, kSortMaterial,
         [](StreamEntries& e) {
             e.dependChecked = true;
             e.masterChosen = 4;
             e.masterCandidates = StringTable(0, 1);
             e.masterCandidates(0, 0) = QStringLiteral("S4");
             e.conc(0, 3) = QStringLiteral("0");
         },
         "", {}, 0, false},
    };
    for (const Case& c : cases) {
        // The task is global and the check reads it, so it is built anew for each case and no case
        // depends on the one before.
        test::BuildStreamRulesTask(kTexts);
        StreamEntries e = test::StreamRulesEntries(c.stream, c.sort);
        c.change(e);
        const StreamCheck check = CheckStreamEntries(e);
        // Compared before the branch because the flag matters with and without a fault: a stream
        // may pass and still keep its rows from the variable checks, as the energy stream does.
        EXPECT_EQ(check.concRows, c.concRows) << c.what;
        if (!*c.message) {
            // The text after the expectation is evaluated only when it fails, that is when a fault
            // exists, so the empty optional is not dereferenced on a pass.
            EXPECT_FALSE(check.fault) << c.what << ": " << check.fault->message.toStdString();
            continue;
        }
        // ASSERT ends the test here if there is no fault; the lines below dereference it.
        ASSERT_TRUE(check.fault) << c.what;
        EXPECT_EQ(check.fault->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(check.fault->title, e.title) << c.what;
        EXPECT_EQ(check.fault->control, c.control) << c.what;
        EXPECT_EQ(check.fault->index, c.index) << c.what;
    }
}

// The name has a check of its own, called apart from CheckStreamEntries. S1 passes first, then a
// name of two spaces is refused, so blanks count as empty.
TEST(StreamChecks, AnEmptyNameIsRefusedFirst)
{
    test::BuildStreamRulesTask(kTexts);
    StreamEntries e = test::StreamRulesEntries(1, kSortMaterial);
    EXPECT_FALSE(CheckStreamName(e));
    e.rate(0, 0) = QStringLiteral("  ");
    const std::optional<StreamFault> fault = CheckStreamName(e);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, QStringLiteral("«423»\n«424»"));
    EXPECT_EQ(fault->control, StreamControl::FlowName);
}

// A pipe without reduction or model needs density and viscosity: the checks
// tick both boxes before anything else fails; a material stream's density
// box without an option is cleared.
TEST(StreamChecks, TheChecksSetTheDensityAndViscosityBoxes)
{
    struct Case {
        const char* what;
        int stream;
        int sort;
        std::function<void(StreamEntries&)> change;
        // No value means that the check leaves the box alone; true and false are the states it
        // asks for. Comparing the optionals whole keeps "leave it" apart from "clear it".
        std::optional<bool> density, viscosity;
        bool fails;
    };
    const Case cases[] = {
        {"a pipe without reduction or model", 2, kSortHydraulic, [](StreamEntries&) {}, true, true, false},
        {"and its length refused after", 2, kSortHydraulic,
         [](StreamEntries& e) { e.pipe(0, 0) = QStringLiteral("x"); }, true, true, true},
        {"a pipe with reduction", 2, kSortHydraulic, [](StreamEntries& e) { e.reductionChecked = true; },
         std::nullopt, std::nullopt, false},
        {"a checked viscosity stays", 2, kSortHydraulic, [](StreamEntries& e) { e.viscosity.checked = true; }, true,
         std::nullopt, false},
        {"a material density without option", 1, kSortMaterial, [](StreamEntries& e) { e.density.checked = true; },
         false, std::nullopt, false},
        {"a stock density without option", 4, kSortStock, [](StreamEntries& e) { e.density.checked = true; },
         std::nullopt, std::nullopt, false},
        {"none before the diameter fault", 1, kSortMaterial,
         [](StreamEntries& e) {
             // On a material stream this density box would be cleared, as in the case above. The
             // ticked diameter without a value fails earlier, so the box is left alone.
             e.density.checked = true;
             e.diameterChecked = true;
         },
         std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        test::BuildStreamRulesTask(kTexts);
        StreamEntries e = test::StreamRulesEntries(c.stream, c.sort);
        c.change(e);
        const StreamCheck check = CheckStreamEntries(e);
        EXPECT_EQ(check.density, c.density) << c.what;
        EXPECT_EQ(check.viscosity, c.viscosity) << c.what;
        EXPECT_EQ(bool(check.fault), c.fails) << c.what;
    }
}

// A stock stream without a source of its value is only warned about; the
// warning comes before a fault of the concentrations.
TEST(StreamChecks, AStockStreamWithoutSourceIsWarnedAbout)
{
    test::BuildStreamRulesTask(kTexts);
    StreamEntries e = test::StreamRulesEntries(4, kSortStock);
    // The warning and the fault are separate results: with the warning alone the entries pass and
    // the concentration rows still go on.
    StreamCheck check = CheckStreamEntries(e);
    EXPECT_EQ(check.warning, QStringLiteral("«1744»"));
    EXPECT_FALSE(check.fault);
    EXPECT_TRUE(check.concRows);
    // Both values at zero bring the concentration fault; the warning must still be there beside
    // it.
    e.conc(0, 3) = e.conc(1, 3) = QStringLiteral("0");
    check = CheckStreamEntries(e);
    EXPECT_EQ(check.warning, QStringLiteral("«1744»"));
    ASSERT_TRUE(check.fault);
    EXPECT_EQ(check.fault->control, StreamControl::ConcCell);
    // Column 5 of the flow row is the function. A name there counts as a source and ends the
    // warning, while the zero concentrations stay as they are.
    e.rate(0, 5) = QStringLiteral("U1");
    EXPECT_TRUE(CheckStreamEntries(e).warning.isEmpty());
}

}  // namespace
