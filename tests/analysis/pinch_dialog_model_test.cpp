// The pinch dialog's logic on stream tables written in code: which networks
// it offers with which figures, the approach temperatures it refuses, and
// what a start hands on.

#include "analysis/pinch/pinch_dialog_model.h"
#include "listing_fixture.h"

namespace voran {
namespace {

using pinch::StreamKind;
using pinch::StreamRow;

// The label follows from the kind alone, "H" or "C", and the flow stays unset, so these tests
// depend only on temperatures and loads.
StreamRow row(const std::string& unit, StreamKind kind, double tIn, double tOut, double q)
{
    return {unit, kind, kind == StreamKind::Hot ? "H" : "C", std::nullopt, tIn, tOut, q};
}

// Keeps a copy of each result handed over, so a test can check both what was written and that
// nothing was.
struct Recorder : PinchResultWriter {
    std::vector<pinch::PinchResult> got;
    void WritePinchResults(const pinch::PinchResult& r) override { got.push_back(r); }
};

class PinchDialogModelTest : public test::ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        // The first two texts carry an ampersand that must be gone when the model joins them into
        // its message.
        setTexts({{752, "&Exchangers"}, {682, "&Heat nodes"}, {1174, "there is nothing to choose from."},
                  {9680, "Needs both."}, {9681, "Left out:"}});
    }
    // One unit with both sides. Its end differences are 150 - 120 = 30 and 90 - 40 = 50, so the
    // smaller one, 30, is the figure to show.
    const std::vector<StreamRow> exchanger_ = {row("E1", StreamKind::Hot, 150, 90, 1234.4),
                                               row("E1", StreamKind::Cold, 40, 120, 1234.4)};
};

TEST_F(PinchDialogModelTest, ExchangersOnlyAreCheckedWithTheirFigures)
{
    PinchDialogModel m;
    m.Load(exchanger_, {});
    EXPECT_TRUE(m.state().exchangersEnabled);
    EXPECT_TRUE(m.state().exchangersChecked);
    EXPECT_EQ(m.state().minDtExchangers, QStringLiteral("30.0"));
    // The load of 1234.4 stands in both rows but counts once for the unit. It is shown without
    // decimals and with a thousands separator.
    EXPECT_EQ(m.state().sumQExchangers, QStringLiteral("1,234"));
    EXPECT_FALSE(m.state().nodesEnabled);
    EXPECT_FALSE(m.state().nodesChecked);
    EXPECT_TRUE(m.state().minDtNodes.isEmpty());
    EXPECT_TRUE(m.state().sumQNodes.isEmpty());
    EXPECT_TRUE(m.state().startEnabled);
}

TEST_F(PinchDialogModelTest, LoadsWithinTheZeroToleranceShowTheStartValue)
{
    PinchDialogModel m;
    // Neither 0 nor 1e-20 counts as a load, so no end difference replaces the start value of the
    // minimum search.
    m.Load({row("E1", StreamKind::Hot, 150, 90, 0), row("E1", StreamKind::Cold, 40, 120, 1e-20)}, {});
    EXPECT_EQ(m.state().minDtExchangers, QStringLiteral("9999.0"));
}

TEST_F(PinchDialogModelTest, HeatNodesOnlyToTheEnvironmentShowOnlyTheirSum)
{
    PinchDialogModel m;
    // Neither unit has both a hot and a cold row, so no difference can be formed, yet the sum
    // still takes in both: 200 + 100 = 300.
    m.Load(exchanger_, {row("N1>ENVIRON", StreamKind::Hot, 150, 90, 200), row("ENVIRON>N2", StreamKind::Cold, 40, 60, 100)});
    EXPECT_FALSE(m.state().nodesEnabled);
    EXPECT_FALSE(m.state().nodesChecked);
    EXPECT_TRUE(m.state().minDtNodes.isEmpty());
    EXPECT_EQ(m.state().sumQNodes, QStringLiteral("300"));

    // A negative sum keeps the choice and shows nothing.
    m.Load({}, {row("N1>ENVIRON", StreamKind::Hot, 150, 90, -200)});
    // The same model is loaded a second time, so the 300 shown before must not survive.
    EXPECT_TRUE(m.state().nodesEnabled);
    EXPECT_FALSE(m.state().nodesChecked);
    EXPECT_TRUE(m.state().sumQNodes.isEmpty());
}

TEST_F(PinchDialogModelTest, NeitherNetworkLeavesNothingToChoose)
{
    PinchDialogModel m;
    m.Load({}, {});
    EXPECT_TRUE(m.nothingToChoose());
    EXPECT_FALSE(m.state().startEnabled);
    EXPECT_EQ(PinchDialogModel::nothingToChooseText(),
              QStringLiteral("Exchangers/Heat nodes:\r\nthere is nothing to choose from."));
}

TEST_F(PinchDialogModelTest, AnInvalidApproachTemperatureStartsNothing)
{
    PinchDialogModel m;
    m.Load(exchanger_, {});
    Recorder writer;
    // The last text does parse as a positive number, but it lies within the zero tolerance and is
    // refused like 0.
    for (const char* text : {"0", "-5", "", "  ", "abc", "1e-20"})
        EXPECT_FALSE(m.start(true, false, QString::fromLatin1(text), writer)) << text;
    // Here the temperature is valid and the refusal comes from having chosen no network.
    EXPECT_FALSE(m.start(false, false, QStringLiteral("10"), writer));
    EXPECT_TRUE(writer.got.empty());
    // Surrounding blanks are ignored and a comma is accepted as the decimal sign.
    EXPECT_EQ(PinchDialogModel::approachTemperature(QStringLiteral(" 7,5 ")), 7.5);
}

TEST_F(PinchDialogModelTest, StartRunsOnTheChosenNetworks)
{
    PinchDialogModel m;
    m.Load(exchanger_, {row("N1>N2", StreamKind::Hot, 200, 100, 50), row("N1>N2", StreamKind::Cold, 20, 60, 50)});
    Recorder writer;
    // Both tables go into a single analysis, so the writer gets one result that holds the units of
    // both, exchangers first.
    auto r = m.start(true, true, QStringLiteral("10"), writer);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, pinch::PinchStatus::Ok);
    ASSERT_EQ(writer.got.size(), 1u);
    ASSERT_EQ(writer.got[0].exchangers.size(), 2u);
    EXPECT_EQ(writer.got[0].exchangers[0].unit, "E1");
    EXPECT_EQ(writer.got[0].exchangers[1].unit, "N1>N2");
    EXPECT_TRUE(PinchDialogModel::resultMessage(*r).isEmpty());
}

TEST_F(PinchDialogModelTest, ANetworkWithoutColdStreamsGetsTheMessage)
{
    PinchDialogModel m;
    // A negative load on a hot row does not turn it into a cold one, so the cold side stays
    // missing.
    m.Load({}, {row("N1>ENVIRON", StreamKind::Hot, 150, 90, -200)});
    Recorder writer;
    // The analysis runs and reports a status, so the return value is set, unlike the refused
    // starts, which return nothing. The writer is still not called.
    auto r = m.start(false, true, QStringLiteral("10"), writer);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, pinch::PinchStatus::NeedsHotAndCold);
    EXPECT_TRUE(writer.got.empty());
    EXPECT_EQ(PinchDialogModel::resultMessage(*r), QStringLiteral("Needs both."));
}

}  // namespace
}  // namespace voran
