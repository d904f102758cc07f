// The arithmetic of the EPANET input file and the reader of EPANET's binary
// output: pump ranges, the map, tank diameters, and output files written in
// the documented layout, whole, cut short or foreign.

#include "analysis/epanet_fixtures.h"
#include "analysis/kernel/epanet/epanet_geometry.h"
#include "analysis/kernel/epanet/epanet_output.h"

#include <gtest/gtest.h>

namespace voran::epanet {
namespace {

TEST(EpanetPumpRange, LargestRootOfTheCharacteristic)
{
    struct Case {
        std::array<double, 4> a;
        bool characteristic;
        double qMax;
    } cases[] = {
        {{100, 0, -0.01, 0}, true, 100},   // quadratic: roots -100 and 100
        {{100, -2, 0, 0}, true, 50},       // linear: -a0 / a1
        {{100, 1, 0.01, 0}, true, 0},      // quadratic without real roots
        {{-5, -1, 0, 0}, true, 0},         // its only root is negative
        {{100, 60, 3, -1}, true, 10},      // cubic with roots 10, -5 and -2
        {{8, 0, 0, -1}, true, 2},          // cubic with one real root
        {{8, 0, 0, 1}, true, 0},           // its one real root is -2
        {{100, 0, 0, 0}, false, 0},        // no characteristic at all
    };
    for (const Case& c : cases) {
        const PumpRange r = PumpMaximumFlow(c.a, 1e-14);
        EXPECT_EQ(r.hasCharacteristic, c.characteristic) << c.a[0] << " " << c.a[1] << " " << c.a[2] << " " << c.a[3];
        EXPECT_NEAR(r.qMax, c.qMax, 1e-9) << c.a[0] << " " << c.a[1] << " " << c.a[2] << " " << c.a[3];
    }
    EXPECT_DOUBLE_EQ(PumpHead({100, 0, -0.01, 0}, 50), 75);
}

TEST(EpanetMap, ExtentsScaleAndPlacePoints)
{
    const MapTransform map({0, 0, 1000, 500});
    EXPECT_DOUBLE_EQ(map.scale(), 8);
    EXPECT_DOUBLE_EQ(map.x(1000), 4000);
    EXPECT_DOUBLE_EQ(map.y(500), 4000);
    EXPECT_DOUBLE_EQ(map.x(0), -4000);
    EXPECT_DOUBLE_EQ(map.y(0), 8000);
    // A drawing without height is scaled by its width; a single point keeps its size.
    EXPECT_DOUBLE_EQ(MapTransform({0, 50, 2000, 50}).scale(), 4);
    EXPECT_DOUBLE_EQ(MapTransform({7, 7, 7, 7}).scale(), 1);
}

TEST(EpanetTank, DiameterFromTheVolumeCurve)
{
    struct Case {
        double l0, v0, l1, v1, diameter;
    } cases[] = {
        {0, 0, 1, 78.5398163397, 10},  // an area of 78.54 ft2
        {1, 50, 3, 50, 1},             // first and last volume equal
        {0, 80, 2, 10, 1},             // falling volume
        {2, 10, 2, 30, 1},             // no rise between the levels
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TankDiameter(c.l0, c.v0, c.l1, c.v1), c.diameter) << c.l0 << " " << c.v1;
}

std::vector<unsigned char> Bytes(const QByteArray& data)
{
    return {data.begin(), data.end()};
}

TEST(EpanetOutput, ReadsWhatTheFileHolds)
{
    const test::EpanetOutputSpec spec = test::ExampleNetworkOutput();
    const QByteArray file = test::WriteEpanetOutputBytes(spec);
    ASSERT_EQ(file.size(), EpanetOutputSize(4, 2, 3, 1, 2));
    EpanetResults r;
    ASSERT_EQ(ReadEpanetOutputBytes(Bytes(file), r), OutputStatus::Ok);
    EXPECT_EQ(r.nodes, 4);
    EXPECT_EQ(r.tanks, 2);
    EXPECT_EQ(r.links, 3);
    EXPECT_EQ(r.pumps, 1);
    EXPECT_EQ(r.flowUnits, 1);
    EXPECT_EQ(r.chemicalName, "Chlorine");
    EXPECT_EQ(r.chemicalUnits, "mg/L");
    for (std::size_t n = 0; n < spec.nodeIds.size(); ++n) {
        EXPECT_EQ(r.nodeIds[n], spec.nodeIds[n].toStdString());
        EXPECT_FLOAT_EQ(r.nodeElevation[n], spec.elevations[n]);
    }
    for (std::size_t l = 0; l < spec.linkIds.size(); ++l)
        EXPECT_EQ(r.linkIds[l], spec.linkIds[l].toStdString());
    EXPECT_EQ(r.linkType, spec.linkType);
    EXPECT_EQ(r.tankNode, spec.tankNodes);
    ASSERT_EQ(r.pumpEnergy.size(), 1u);
    EXPECT_EQ(r.pumpEnergy[0].link, 3);
    EXPECT_FLOAT_EQ(r.pumpEnergy[0].averageEfficiency, 75);
    ASSERT_EQ(r.periods.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        const PeriodValues& v = r.periods[t];
        EXPECT_EQ(v.flow, spec.flows[t]);
        EXPECT_FLOAT_EQ(v.head[2], 12);  // heads are the second block: 10 + node index
        EXPECT_EQ(v.status, (std::vector<int> {3, 3, 3}));
        // The reservoir R1 feeds P1; the tank T1 is fed by the pump.
        EXPECT_EQ(v.tankNetInflow, (std::vector<float> {-spec.flows[t][0], spec.flows[t][2]}));
    }
}

TEST(EpanetOutput, RefusesShortCutAndForeignFiles)
{
    const QByteArray whole = test::WriteEpanetOutputBytes(test::ExampleNetworkOutput());
    QByteArray wrongMagic = whole;
    wrongMagic[wrongMagic.size() - 1] = char(wrongMagic.at(wrongMagic.size() - 1) ^ 0x40);
    QByteArray moreNodes = whole;
    moreNodes[8] = 40;  // 40 nodes: the file is far too short for them
    QByteArray lessPeriods = whole;
    lessPeriods[lessPeriods.size() - 12] = 1;
    struct Case {
        const char* what;
        QByteArray bytes;
        OutputStatus status;
    } cases[] = {
        {"empty", QByteArray(), OutputStatus::TooShort},
        {"text", QByteArray("[TITLE]\nnot an output file\n"), OutputStatus::TooShort},
        {"cut at the end", whole.left(whole.size() - 40), OutputStatus::BadMagic},
        {"cut in the middle", whole.left(1000) + whole.right(12), OutputStatus::SizeMismatch},
        {"closing magic changed", wrongMagic, OutputStatus::BadMagic},
        {"counts too large", moreNodes, OutputStatus::SizeMismatch},
        {"period count changed", lessPeriods, OutputStatus::SizeMismatch},
        {"foreign bytes", QByteArray(4000, 'x'), OutputStatus::BadMagic},
    };
    for (const Case& c : cases) {
        EpanetResults r;
        r.nodes = 99;
        EXPECT_EQ(ReadEpanetOutputBytes(Bytes(c.bytes), r), c.status) << c.what;
        EXPECT_EQ(r.nodes, 0) << c.what;
        EXPECT_TRUE(r.nodeIds.empty() && r.periods.empty()) << c.what;
    }
}

}  // namespace
}  // namespace voran::epanet
