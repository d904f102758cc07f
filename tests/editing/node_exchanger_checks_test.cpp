// The checks of the node and the heat exchanger editors' OK on the records of
// their entries: the first fault with its message, title and control.
#include "editing/exchanger/exchanger_checks.h"
#include "editing/node/node_checks.h"
#include "support/numbered_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace voran;

namespace {

// The fault a case expects: none for an empty message, else this message,
// title and control.
template <class Fault, class Control>
::testing::AssertionResult FaultIs(const std::optional<Fault>& fault, const char* message, const QString& title,
                                   Control control)
{
    // For an empty message only the absence of a fault counts; title and control are not compared,
    // which is why passing cases can leave the control at its default.
    if (!*message)
        return fault ? ::testing::AssertionFailure() << "a fault: " << fault->message.toStdString()
                     : ::testing::AssertionSuccess();
    // Has to come before the comparison below, which reads through the optional.
    if (!fault)
        return ::testing::AssertionFailure() << "no fault";
    // The three parts are compared together so that a failure prints all of them, the control as
    // its number.
    if (fault->message != QString::fromUtf8(message) || fault->title != title || fault->control != control)
        return ::testing::AssertionFailure() << fault->message.toStdString() << " | " << fault->title.toStdString()
                                             << " | control " << int(fault->control);
    return ::testing::AssertionSuccess();
}

// Elevation and pressure are asked only of a hydraulic node. A blank elevation and one that is no
// number, such as "1,2,3", give different texts for the same control.
TEST(NodeChecks, AnIdAndForAHydraulicNodeElevationAndPressure)
{
    struct Case {
        const char* what;
        std::function<void(NodeEntries&)> change;
        const char* message;  // "" when nothing fails
        NodeControl control;
    };
    const Case cases[] = {
        {"a hydraulic node as given", [](NodeEntries&) {}, "", {}},
        {"no elevation", [](NodeEntries& e) { e.elevation = QStringLiteral(" "); }, "«31»: \n«1611» !",
         NodeControl::Elevation},
        {"an elevation that is no number", [](NodeEntries& e) { e.elevation = QStringLiteral("1,2,3"); },
         "«31»: \n«1220» !", NodeControl::Elevation},
        {"no pressure", [](NodeEntries& e) { e.pressure = QString(); }, "«32»: \n«259»", NodeControl::Pressure},
        {"not hydraulic", [](NodeEntries& e) {
             // The elevation is cleared as well, so the case passes because nothing is asked of
             // such a node, not because its entries are good.
             e.hydraulic = false;
             e.elevation.clear();
         },
         "", {}},
    };
    test::UseNumberedTexts({259, 1220, 1611});
    // Texts 31 and 32 come in through these captions, so they are not in the list of numbered
    // texts above.
    const NodeCaptions captions {QStringLiteral("«31»"), QStringLiteral("«32»"), QStringLiteral("Node: N1")};
    for (const Case& c : cases) {
        NodeEntries e;
        e.id = QStringLiteral("N1");
        e.hydraulic = true;
        e.elevation = QStringLiteral("12.5");
        e.pressure = QStringLiteral("P1");
        // The change is made on a fresh, complete record, so a fault can come only from the entry
        // the case breaks.
        c.change(e);
        // The id has its own check, which must stay quiet here whatever happens to the other
        // entries.
        EXPECT_FALSE(CheckNodeId(e)) << c.what;
        EXPECT_TRUE(FaultIs(CheckHydraulicNode(e, captions), c.message, captions.title, c.control)) << c.what;
    }
    test::UseNumberedTexts({423, 424});
    NodeEntries blank;
    // An id made only of spaces counts as missing.
    blank.id = QStringLiteral("  ");
    const std::optional<NodeFault> fault = CheckNodeId(blank);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, QStringLiteral("«423»\n«424»"));
    EXPECT_EQ(fault->control, NodeControl::Id);
}

StringTable Terminals(const char* function, const char* temperature)
{
    // The constructor takes the last indexes, not the sizes: 1 gives the two rows "in" and "out".
    StringTable table(1, kTerminalColumns - 1);
    for (int row = 0; row <= 1; ++row) {
        table(row, 0) = row == 0 ? QStringLiteral("in") : QStringLiteral("out");
        table(row, 1) = QLatin1String(function);
        table(row, 2) = QLatin1String(temperature);
    }
    return table;
}

// Row and column matter for the two cell controls, where they name the terminal and its missing
// entry; for the other controls they stay 0.
TEST(ExchangerChecks, AreaStreamsAndTerminalsInTheOrderOfTheForm)
{
    struct Case {
        const char* what;
        std::function<void(ExchangerEntries&)> change;
        const char* message;  // "" when nothing fails
        ExchangerControl control;
        int row, column;
    };
    // Both streams must be given and must differ. The comparison ignores letter case and outer
    // spaces, so "s1 " on the cold side is the same stream as "S1" on the hot side.
    const Case cases[] = {
        {"an exchanger as given", [](ExchangerEntries&) {}, "", {}, 0, 0},
        {"area 0", [](ExchangerEntries& e) { e.area = QStringLiteral("0"); }, "«41» - «514»", ExchangerControl::Area,
         0, 0},
        {"area no number", [](ExchangerEntries& e) { e.area = QStringLiteral("x"); }, "«41» - «514»",
         ExchangerControl::Area, 0, 0},
        {"no hot stream", [](ExchangerEntries& e) { e.hotStream = QStringLiteral(" "); }, "«59»",
         ExchangerControl::HotStream, 0, 0},
        {"a hot terminal without function", [](ExchangerEntries& e) { e.hot(1, 1).clear(); }, " 'out':\n«3»«43»' !",
         ExchangerControl::HotCell, 1, 1},
        {"no cold stream", [](ExchangerEntries& e) { e.coldStream.clear(); }, "«59»", ExchangerControl::ColdStream,
         0, 0},
        {"the hot stream on both sides", [](ExchangerEntries& e) { e.coldStream = QStringLiteral("s1 "); }, "«9551»",
         ExchangerControl::ColdStream, 0, 0},
        {"a cold terminal without temperature", [](ExchangerEntries& e) { e.cold(0, 2).clear(); },
         " 'in':\n«3»«54»' !", ExchangerControl::ColdCell, 0, 2},
    };
    test::UseNumberedTexts({3, 59, 423, 424, 514, 9551});
    ExchangerCaptions captions;
    captions.area = QStringLiteral("«41»");
    // The caption number tells which side and column a message quotes: hot column 1 is 42 + 1 =
    // «43», cold column 2 is 52 + 2 = «54».
    for (int c = 0; c < kTerminalColumns; ++c) {
        captions.hotColumns << QStringLiteral("«%1»").arg(42 + c);
        captions.coldColumns << QStringLiteral("«%1»").arg(52 + c);
    }
    captions.title = QStringLiteral("Exchanger: E1");
    for (const Case& c : cases) {
        ExchangerEntries e;
        e.id = QStringLiteral("E1");
        e.area = QStringLiteral("12");
        e.hotStream = QStringLiteral("S1");
        e.coldStream = QStringLiteral("S2");
        e.hot = Terminals("F1", "T1");
        e.cold = Terminals("F1", "T2");
        c.change(e);
        EXPECT_FALSE(CheckExchangerId(e)) << c.what;
        const std::optional<ExchangerFault> fault = CheckExchangerEntries(e, captions);
        EXPECT_TRUE(FaultIs(fault, c.message, captions.title, c.control)) << c.what;
        // Passing cases have no fault to read, and FaultIs has already reported one that is
        // missing.
        if (fault) {
            EXPECT_EQ(fault->row, c.row) << c.what;
            EXPECT_EQ(fault->column, c.column) << c.what;
        }
    }
    // A record built without values has an empty id, which gives the same two-line message as a
    // blank node id.
    ExchangerEntries blank;
    const std::optional<ExchangerFault> fault = CheckExchangerId(blank);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, QStringLiteral("«423»\n«424»"));
    EXPECT_EQ(fault->control, ExchangerControl::Id);
}

}  // namespace
