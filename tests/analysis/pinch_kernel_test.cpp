// The pinch analysis on stream tables written in code: the curves against a
// plain problem-table calculation on random tables, and the edge cases of the
// passes, the chaining, the split and the grouping.

#include "analysis/kernel/pinch/pinch_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace voran::pinch {
namespace {

// Zero tolerance handed to the kernel; tests that need a coarser one pass their own.
constexpr double kEps = 1e-14;

StreamRow hot(const std::string& unit, double tIn, double tOut, double q, const std::string& label = "H")
{
    return {unit, StreamKind::Hot, label, std::nullopt, tIn, tOut, q};
}

StreamRow cold(const std::string& unit, double tIn, double tOut, double q, const std::string& label = "C")
{
    return {unit, StreamKind::Cold, label, std::nullopt, tIn, tOut, q};
}

// The textbook problem table: intervals of the shifted scale, the surplus of
// each from the heat-capacity flow rates, the cascade from the top.
struct Utilities {
    // Heat to be added at the top of the cascade and heat to be removed at its bottom.
    double hot = 0, cold = 0;
};

// Serves as an independent reference for the kernel: it shares no code with it and works from the
// streams alone.
Utilities problemTable(const std::vector<StreamRow>& streams, double dT)
{
    std::vector<double> bounds;
    for (const StreamRow& s : streams) {
        // Hot streams move down and cold ones up by half of dT, so equal shifted temperatures mean
        // a real difference of exactly dT.
        const double shift = s.kind == StreamKind::Hot ? -dT / 2 : dT / 2;
        bounds.push_back(s.tIn + shift);
        bounds.push_back(s.tOut + shift);
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<>());
    // Repeated boundaries must go so that each interval has a width above zero. A stream with
    // equal end temperatures then covers no interval and its load is never divided by zero.
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    double cascade = 0, lowest = 0;
    for (std::size_t k = 1; k < bounds.size(); ++k) {
        const double top = bounds[k - 1], bottom = bounds[k];
        double cpNet = 0;
        for (const StreamRow& s : streams) {
            const double shift = s.kind == StreamKind::Hot ? -dT / 2 : dT / 2;
            const double hi = std::max(s.tIn, s.tOut) + shift, lo = std::min(s.tIn, s.tOut) + shift;
            // Both ends of each stream are among the boundaries, formed by the same sum, so a
            // stream covers an interval wholly or not at all and exact comparison is enough.
            if (lo <= bottom && hi >= top) {
                const double cp = s.q / (hi - lo);
                cpNet += s.kind == StreamKind::Hot ? cp : -cp;
            }
        }
        cascade += cpNet * (top - bottom);
        // The search starts from 0, so a cascade that never turns negative gives no hot utility.
        lowest = std::min(lowest, cascade);
    }
    Utilities u;
    // The hot utility lifts the lowest point of the cascade to zero, and the cold utility is what
    // then arrives at the bottom. With hot 200 -> 100 giving 1000 and cold 20 -> 50 taking 300,
    // the cascade never falls below 0, so hot is 0 and cold is 700.
    u.hot = -lowest;
    u.cold = u.hot + cascade;
    return u;
}

double sumQ(const std::vector<StreamRow>& streams, StreamKind kind)
{
    double sum = 0;
    for (const StreamRow& s : streams)
        if (s.kind == kind)
            sum += s.q;
    return sum;
}

// Random tables. With integral heat-capacity flow rates, temperatures and an
// even dTmin every enthalpy is a whole number, so that the single-precision
// offset of the cold curve is exact and the pinch lies exactly dTmin apart.
void checkRandomTables(bool integral, double enthalpyTolerance)
{
    // Fixed seeds, one for each mode, make the tables repeatable, so the run number printed with a
    // failure leads back to the same table.
    std::mt19937 gen(integral ? 4711 : 1234);
    std::uniform_int_distribution<int> count(1, 4);
    std::uniform_int_distribution<int> temp(20, 250);
    std::uniform_int_distribution<int> span(10, 120);
    std::uniform_int_distribution<int> cp(1, 20);
    std::uniform_real_distribution<double> real(0.0, 1.0);
    int pinches = 0, overlapping = 0;
    for (int run = 0; run < 300; ++run) {
        std::vector<StreamRow> streams;
        const int nh = count(gen), nc = count(gen);
        for (int i = 0; i < nh + nc; ++i) {
            // A width of at least 10 keeps every stream running the right way, hot ones cooling
            // and cold ones warming, so the kernel has no reason to leave one out and the sums
            // below cover the whole table.
            double tLow = temp(gen), width = span(gen), c = cp(gen);
            if (!integral) {
                tLow += real(gen);
                width += real(gen);
                c += real(gen);
            }
            const std::string name = "U" + std::to_string(i);
            if (i < nh)
                streams.push_back(hot(name, tLow + width, tLow, c * width));
            else
                streams.push_back(cold(name, tLow, tLow + width, c * width));
        }
        // In integral mode dT is even, 2 to 20, so half of it is whole and the shifted boundaries
        // stay whole as well. Otherwise it lies between 5 and 20.
        const double dT = integral ? 2.0 * std::uniform_int_distribution<int>(1, 10)(gen) : 5 + 15 * real(gen);
        const PinchResult r = analysePinch(streams, dT, kEps);
        ASSERT_EQ(r.status, PinchStatus::Ok) << run;
        const IntervalCurves& cv = r.curves;
        const double qh = sumQ(streams, StreamKind::Hot), qc = sumQ(streams, StreamKind::Cold);
        EXPECT_NEAR(cv.qHot, qh, 1e-9 * qh) << run;
        EXPECT_NEAR(cv.qCold, qc, 1e-9 * qc) << run;
        // Each composite curve must rise by the full load of its kind between its own first and
        // last boundary; outside that range it has no values to compare.
        EXPECT_NEAR(cv.h[cv.hotHi] - cv.h[cv.hotLo], qh, 1e-9 * qh) << run;
        EXPECT_NEAR(cv.c[cv.coldHi] - cv.c[cv.coldLo], qc, 1e-9 * qc) << run;
        // All hot heat lies below all cold heat on the shifted scale. The grand composite curve is
        // then empty, and there are no utilities to compare.
        if (cv.hotHi < cv.coldLo)
            continue;
        ++overlapping;
        // The reference uses the dTmin the curves were really built with, since the analysis may
        // replace the requested one, as it does for the upper limit and the threshold.
        const Utilities u = problemTable(streams, r.curvesDTmin);
        const double top = cv.d.back(), bottom = cv.d.front();
        EXPECT_NEAR(top, u.hot, enthalpyTolerance) << run;
        EXPECT_NEAR(bottom, u.cold, enthalpyTolerance) << run;
        // This is the overall heat balance: what the cold streams need beyond the hot streams'
        // heat equals hot utility minus cold utility.
        EXPECT_NEAR(top - bottom, qc - qh, enthalpyTolerance) << run;
        if (r.label == PinchLabel::Pinch) {
            ++pinches;
            EXPECT_NEAR(r.smallestDifference, r.dTminReported, 1e-5) << run;
        }
    }
    // The loop skips tables without overlap and checks the pinch only where there is one. These
    // counts make sure that enough runs reached both checks, so the test cannot pass by skipping.
    EXPECT_GT(overlapping, 100);
    EXPECT_GT(pinches, 50);
}

TEST(PinchKernel, RandomTablesMatchTheProblemTable)
{
    // The problem table divides and multiplies back: a few units of 1E-5.
    checkRandomTables(true, 1e-4);
}

TEST(PinchKernel, RandomRealTablesMatchTheProblemTableToSinglePrecision)
{
    // The cold-utility offset is held in single precision.
    checkRandomTables(false, 2e-3);
}

TEST(PinchKernel, EqualShiftedTemperaturesCollapseIntoOneBoundary)
{
    const std::vector<StreamRow> s = {hot("E1", 150, 90, 600), hot("E2", 150, 100, 500),
                                      cold("E1", 40, 120, 600), cold("E2", 85, 135, 500)};
    // Hot: 145, 85, 145, 95; cold: 45, 125, 90, 140.
    EXPECT_EQ(shiftedBoundaries(s, 10, kEps), (std::vector<double>{45, 85, 90, 95, 125, 140, 145}));
    // Temperatures apart by less than the zero tolerance are one boundary.
    const std::vector<StreamRow> near = {hot("A", 100, 50, 1), cold("A", 40.0000001, 90, 1)};
    // The cold inlet shifts to 45.0000001 and the hot outlet to 45, which is one boundary at a
    // tolerance of 1e-6. The other two ends both shift to 95.
    EXPECT_EQ(shiftedBoundaries(near, 10, 1e-6), (std::vector<double>{45, 95}));
}

TEST(PinchKernel, DTminAboveTheLargestDifferenceIsReplaced)
{
    // The hottest hot temperature less the coldest cold one is 100 - 40 = 60, so a request of 70
    // cannot be met anywhere and 60 takes its place.
    const std::vector<StreamRow> s = {hot("E1", 100, 60, 400), cold("E1", 40, 90, 500)};
    const PinchResult r = analysePinch(s, 70, kEps);
    ASSERT_EQ(r.status, PinchStatus::Ok);
    EXPECT_EQ(r.label, PinchLabel::UpperLimit);
    EXPECT_STREQ(pinchLabelText(r.label), "upper limit");
    EXPECT_NEAR(r.dTminReported, 60, 1e-9);
    EXPECT_NEAR(r.curvesDTmin, 60, 1e-9);
}

TEST(PinchKernel, CurvesNeverCloserThanDTminRunAgainAsThreshold)
{
    // Hot 200 -> 100 gives 1000, cold 20 -> 50 takes 300; the curves come no
    // closer than 150.
    const std::vector<StreamRow> s = {hot("E1", 200, 100, 1000), cold("E2", 20, 50, 300)};
    // Both streams carry 10 per degree, so the curves run parallel. With their upper ends aligned
    // the gap is 200 - 50 = 150 at the top, and 170 - 20 = 150 where the cold curve begins.
    const PinchResult r = analysePinch(s, 10, kEps);
    ASSERT_EQ(r.status, PinchStatus::Ok);
    EXPECT_EQ(r.label, PinchLabel::Threshold);
    EXPECT_STREQ(pinchLabelText(r.label), "threshold");
    EXPECT_NEAR(r.dTminReported, 150, 1e-9);
    EXPECT_NEAR(r.smallestDifference, 150, 1e-9);
    // No hot utility, 700 to the cold utility.
    EXPECT_NEAR(r.curves.d.back(), 0, 1e-9);
    EXPECT_NEAR(r.curves.d.front(), 700, 1e-9);
}

TEST(PinchKernel, HotStreamsColderThanColdStreamsAreUnfeasible)
{
    // The largest difference on offer is 60 - 80 = -20. Capping the request at it gives a negative
    // dTmin, which is why the label is not the upper limit.
    const std::vector<StreamRow> s = {hot("E1", 60, 40, 200), cold("E1", 80, 100, 200)};
    const PinchResult r = analysePinch(s, 10, kEps);
    ASSERT_EQ(r.status, PinchStatus::Ok);
    EXPECT_EQ(r.label, PinchLabel::Unfeasible);
    EXPECT_STREQ(pinchLabelText(r.label), "unfeasible");
    EXPECT_NEAR(r.dTminReported, -20, 1e-9);
}

TEST(PinchKernel, HotHeatWhollyBelowColdHeatLeavesTheGrandCompositeCurveEmpty)
{
    const std::vector<StreamRow> s = {hot("E1", 60, 40, 200), cold("E1", 80, 100, 300)};
    // The stages are called one by one here, because the index ranges have to be checked before
    // the curves are placed.
    IntervalCurves cv = computeIntervalHeats(s, shiftedBoundaries(s, 10, kEps), 10, kEps);
    // The hot range covers boundaries 0 and 1 and the cold range 2 and 3, so they share no
    // boundary at which a difference could be taken.
    ASSERT_LT(cv.hotHi, cv.coldLo);
    placeCompositeCurves(cv);
    for (double d : cv.d)
        EXPECT_EQ(d, kMissing);
    // Boundaries 35, 55, 85, 105: the cold curve starts where the hot one ends.
    EXPECT_EQ(cv.h, (std::vector<double>{0, 200, kMissing, kMissing}));
    // Outside its own range a curve holds the missing marker, not 0, which would read as a real
    // enthalpy. The cold curve climbs from 200 by its 300 to 500.
    EXPECT_EQ(cv.c, (std::vector<double>{kMissing, kMissing, 200, 500}));
}

TEST(PinchKernel, NetworkWithoutColdStreamsNeedsBoth)
{
    EXPECT_EQ(analysePinch({hot("A>ENVIRON", 150, 90, 100)}, 10, kEps).status, PinchStatus::NeedsHotAndCold);
    EXPECT_EQ(analysePinch({cold("ENVIRON>A", 50, 90, 100)}, 10, kEps).status, PinchStatus::NeedsHotAndCold);
    // Loads within the zero tolerance carry no heat.
    EXPECT_EQ(analysePinch({hot("E", 150, 90, 0), cold("E", 40, 120, 0)}, 10, kEps).status,
              PinchStatus::NeedsHotAndCold);
    // An empty table has a status of its own, apart from a table that lacks one side.
    EXPECT_EQ(analysePinch({}, 10, kEps).status, PinchStatus::EmptyTable);
}

TEST(PinchKernel, StreamsRunningTheWrongWayAreNamedAndLeftOut)
{
    // BAD is a hot stream that warms up and FLAT a cold one without a temperature change. Neither
    // has a usable span in its proper direction.
    const std::vector<StreamRow> s = {hot("E1", 150, 90, 600), cold("E1", 40, 120, 600),
                                      hot("BAD", 80, 120, 50), cold("FLAT", 70, 70, 30)};
    const PinchResult r = analysePinch(s, 10, kEps);
    ASSERT_EQ(r.status, PinchStatus::Ok);
    EXPECT_EQ(r.leftOut, (std::vector<std::string>{"BAD", "FLAT"}));
    // The loads of 50 and 30 are missing from the sums, so leaving out means more than being
    // named.
    EXPECT_NEAR(r.curves.qHot, 600, 1e-9);
    EXPECT_NEAR(r.curves.qCold, 600, 1e-9);
}

TEST(PinchKernel, SectionsInSeriesShareOneLabel)
{
    // The sections are listed against their order of flow, the downstream one first, so chaining
    // has to match label ends and cannot rely on row order.
    std::vector<StreamRow> s = {cold("N2>N3", 60, 90, 10, "C2>C3"), cold("N1>N2", 30, 60, 10, "C1>C2"),
                                cold("X", 10, 20, 5, "D1>D2"), hot("N4>N5", 150, 100, 10, "H2>H3"),
                                hot("N5>N6", 200, 150, 10, "H1>H2")};
    // Labels are rewritten in place, and each call deals with one kind, so both calls are needed
    // for a mixed table.
    chainStreamSections(StreamKind::Cold, s);
    chainStreamSections(StreamKind::Hot, s);
    // C1>C2 ends where C2>C3 begins, so both rows take the outer ends, C1 and C3. D1>D2 shares no
    // end with another row and keeps its label.
    EXPECT_EQ(s[0].label, "C1>C3");
    EXPECT_EQ(s[1].label, "C1>C3");
    EXPECT_EQ(s[2].label, "D1>D2");
    EXPECT_EQ(s[3].label, "H1>H3");
    EXPECT_EQ(s[4].label, "H1>H3");

    std::vector<StreamRow> three = {cold("a", 10, 20, 1, "C1>C2"), cold("b", 20, 30, 1, "C2>C3"),
                                    cold("c", 30, 40, 1, "C3>C4")};
    // With three sections in series the label gets a double arrow between its outer ends, where
    // two sections get a single one.
    chainStreamSections(StreamKind::Cold, three);
    for (const StreamRow& r : three)
        EXPECT_EQ(r.label, "C1>>C4");
}

TEST(PinchKernel, LoadsSplitAtThePinchByTheTemperatureSpan)
{
    const std::vector<StreamRow> s = {hot("E1", 150, 90, 600), cold("E1", 40, 120, 800),
                                      hot("E2", 110, 100, 50), cold("E3", 100, 130, 90)};
    // The first two values are the hot and the cold pinch temperature, so hot loads split at 120
    // and cold loads at 110.
    const std::vector<PinchPoint> pinch = {{120, 110, 0}};
    // Rows are merged by unit in order of first appearance: four streams give three rows, and E1
    // holds both sides.
    const std::vector<ExchangerRow> x = splitExchangersAtPinch(s, pinch);
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0].unit, "E1");
    ASSERT_TRUE(x[0].hasHot && x[0].hasCold);
    EXPECT_DOUBLE_EQ(*x[0].hotBelow, 300);   // 120..90 of 150..90
    EXPECT_DOUBLE_EQ(*x[0].hotAbove, 300);
    EXPECT_DOUBLE_EQ(*x[0].coldBelow, 700);  // 40..110 of 40..120
    EXPECT_DOUBLE_EQ(*x[0].coldAbove, 100);
    EXPECT_DOUBLE_EQ(*x[1].hotBelow, 50);
    // E2 cools from 110 to 100, wholly below 120. The part above stays unset instead of becoming
    // 0.
    EXPECT_FALSE(x[1].hotAbove);
    EXPECT_FALSE(x[1].hasCold);
    EXPECT_FALSE(x[2].hasHot);
    // Of the span 100 to 130, the 10 degrees up to 110 lie below: 90 * 10 / 30 = 30, which leaves
    // 60 above.
    EXPECT_DOUBLE_EQ(*x[2].coldBelow, 30);
    EXPECT_DOUBLE_EQ(*x[2].coldAbove, 60);
}

TEST(PinchKernel, UnitsAreGroupedBelowAcrossAndAbove)
{
    // The loads are listed as hot below, hot above, cold below and cold above; an empty value
    // stands for a part the split did not set.
    struct Case {
        const char* unit;
        std::optional<double> hb, ha, cb, ca;
        const char* group;
    };
    // A part counts only if it is not zero in single precision. That is why four zeros give no
    // group, and why 1e-50, too small for a float, leaves the unit above instead of across.
    const Case cases[] = {
        {"all below", 10, std::nullopt, 10, std::nullopt, "below"},
        {"all above", std::nullopt, 10, std::nullopt, 10, "above"},
        {"hot crosses", 4, 6, 10, std::nullopt, "across"},
        {"cold crosses", 10, std::nullopt, 3, 7, "across"},
        {"hot below, cold above", 10, std::nullopt, std::nullopt, 10, "across"},
        {"all zero", 0, 0, 0, 0, "none"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "none"},
        {"below in single precision zero", 1e-50, 10, std::nullopt, std::nullopt, "above"},
    };
    for (const Case& c : cases) {
        ExchangerRow x;
        x.unit = c.unit;
        x.hotBelow = c.hb;
        x.hotAbove = c.ha;
        x.coldBelow = c.cb;
        x.coldAbove = c.ca;
        const ExchangerGroups g = groupExchangers({x});
        const std::string got = !g.below.empty() ? "below" : !g.across.empty() ? "across" : !g.above.empty() ? "above" : "none";
        EXPECT_EQ(got, c.group) << c.unit;
    }
}

TEST(PinchKernel, PinchPointsAreTheSmallestDifferences)
{
    // Each row holds enthalpy, hot temperature, cold temperature and their difference.
    const std::vector<DrivingForce> df = {
        {0, 100, 80, 20}, {10, 110, 100, 10}, {20, 120, 110.00005, 9.99995}, {30, 140, 110, 30}, {40, 150, 150, 0}};
    // The smallest difference that counts is 9.99995. The 10 at enthalpy 10 is only 0.00005 larger
    // and is still taken as a pinch, while the 0 in the last row is passed over.
    const std::vector<PinchPoint> p = findPinchPoints(df);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].enthalpy, 10);
    EXPECT_EQ(p[1].enthalpy, 20);
    EXPECT_TRUE(findPinchPoints({}).empty());
}

TEST(PinchKernel, TheWholeAnalysisOfOneExchangerPair)
{
    // Hot 150 -> 90 and cold 40 -> 120 with 600: the curves meet at the cold
    // end of the hot stream's side.
    const std::vector<StreamRow> s = {hot("E1", 150, 90, 600), cold("E1", 40, 120, 600), hot("E2", 95, 60, 350),
                                      cold("E3", 100, 140, 400)};
    const PinchResult r = analysePinch(s, 10, kEps);
    ASSERT_EQ(r.status, PinchStatus::Ok);
    EXPECT_EQ(r.label, PinchLabel::Pinch);
    ASSERT_FALSE(r.pinchPoints.empty());
    EXPECT_NEAR(r.pinchPoints[0].hotT - r.pinchPoints[0].coldT, 10, 1e-5);
    // The reference cascade falls to -150 at the shifted temperature 105 and ends at -50. So the
    // hot utility is 150, the cold utility is 150 - 50 = 100, and the pinch lies at 110 hot and
    // 100 cold.
    const Utilities u = problemTable(s, 10);
    EXPECT_NEAR(r.curves.d.back(), u.hot, 1e-9);
    EXPECT_NEAR(r.curves.d.front(), u.cold, 1e-9);
    // Every unit's load is split completely.
    for (const ExchangerRow& x : r.exchangers) {
        // A stream wholly on one side of the pinch leaves the other part unset, so that part
        // counts as 0. E1 has 600 on both sides, so one load serves both checks.
        if (x.hasHot) {
            EXPECT_NEAR(x.hotBelow.value_or(0) + x.hotAbove.value_or(0), x.q, 1e-9) << x.unit;
        }
        if (x.hasCold) {
            EXPECT_NEAR(x.coldBelow.value_or(0) + x.coldAbove.value_or(0), x.q, 1e-9) << x.unit;
        }
    }
    // E1 crosses the pinch, E2 lies below it and E3 above, so the three groups together hold each
    // unit once.
    EXPECT_EQ(r.groups.below.size() + r.groups.across.size() + r.groups.above.size(), 3u);
}

TEST(PinchKernel, NetworkFigures)
{
    // The streams run in counterflow: the ends give 150 - 120 = 30 and 90 - 40 = 50. The duty of
    // 500 is on both sides but is summed once.
    NetworkFigures f = networkFigures({hot("E1", 150, 90, 500), cold("E1", 40, 120, 500)}, kEps);
    EXPECT_TRUE(f.complete);
    EXPECT_DOUBLE_EQ(f.smallestDifference, 30);
    EXPECT_DOUBLE_EQ(f.sumQ, 500);

    f = networkFigures({hot("E1", 150, 90, 0), cold("E1", 40, 120, 0)}, kEps);
    // Completeness depends on a unit having both sides, not on their loads, so the figure is valid
    // but remains at the start value of the search.
    EXPECT_TRUE(f.complete);
    EXPECT_DOUBLE_EQ(f.smallestDifference, 9999);

    // Heat streams only to or from the environment: no unit has both sides.
    f = networkFigures({hot("N1>ENVIRON", 150, 90, 200), cold("ENVIRON>N2", 40, 60, 100)}, kEps);
    EXPECT_FALSE(f.complete);
    // One-sided units still add their loads, 200 + 100, although they offer no difference.
    EXPECT_DOUBLE_EQ(f.sumQ, 300);

    f = networkFigures({}, kEps);
    EXPECT_FALSE(f.complete);
    // An empty table reports 0 here, not the start value 9999.
    EXPECT_EQ(f.smallestDifference, 0);
    EXPECT_EQ(f.sumQ, 0);
}

}  // namespace
}  // namespace voran::pinch
