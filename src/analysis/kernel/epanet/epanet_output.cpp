#include "analysis/kernel/epanet/epanet_output.h"

#include <cmath>
#include <cstring>

namespace voran::epanet {

namespace {

constexpr std::int64_t kEpilogBytes = 4 * 4 + 3 * 4;

// Reads fields one after the other; the caller has checked the size first.
class ByteCursor {
public:
    ByteCursor(const std::vector<unsigned char>& bytes, std::size_t at) : b_(bytes), at_(at) {}

    std::int32_t integer()
    {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | b_[at_ + static_cast<std::size_t>(k)];
        at_ += 4;
        return static_cast<std::int32_t>(v);
    }
    float real()
    {
        const std::uint32_t v = static_cast<std::uint32_t>(integer());
        float f = 0;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // A fixed text field without its NUL padding.
    std::string text(int width)
    {
        const char* p = reinterpret_cast<const char*>(b_.data() + at_);
        at_ += static_cast<std::size_t>(width);
        return std::string(p, strnlen(p, static_cast<std::size_t>(width)));
    }
    void skip(std::int64_t n) { at_ += static_cast<std::size_t>(n); }
    std::vector<float> reals(int n)
    {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (float& x : v)
            x = real();
        return v;
    }
    std::vector<int> integers(int n)
    {
        std::vector<int> v(static_cast<std::size_t>(n));
        for (int& x : v)
            x = integer();
        return v;
    }

private:
    const std::vector<unsigned char>& b_;
    std::size_t at_;
};

bool nodeNumberOk(int number, int nodes)
{
    return number >= 1 && number <= nodes;
}

}  // namespace

std::int64_t EpanetOutputSize(std::int64_t nodes, std::int64_t tanks, std::int64_t links, std::int64_t pumps,
                              std::int64_t periods)
{
    const std::int64_t prolog = kPrologFixedBytes + 36 * nodes + 52 * links + 8 * tanks;
    const std::int64_t energy = 28 * pumps + 4;
    return prolog + energy + periods * (16 * nodes + 32 * links) + kEpilogBytes;
}

OutputStatus ReadEpanetOutputBytes(const std::vector<unsigned char>& bytes, EpanetResults& results)
{
    results = EpanetResults {};
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    if (size < kPrologFixedBytes + 4 + kEpilogBytes)
        return OutputStatus::TooShort;
    ByteCursor head(bytes, 0);
    const std::int32_t magic = head.integer();
    ByteCursor tail(bytes, static_cast<std::size_t>(size - 12));
    const int periodCount = tail.integer();
    tail.integer();  // warning flag
    const std::int32_t closingMagic = tail.integer();
    if (magic != kOutputMagic || closingMagic != magic)
        return OutputStatus::BadMagic;
    head.integer();  // version
    EpanetResults r;
    r.nodes = head.integer();
    r.tanks = head.integer();
    r.links = head.integer();
    r.pumps = head.integer();
    r.valves = head.integer();
    r.qualityOption = head.integer();
    r.traceNode = head.integer();
    r.flowUnits = head.integer();
    r.pressureUnits = head.integer();
    if (r.nodes < 0 || r.tanks < 0 || r.links < 0 || r.pumps < 0 || r.valves < 0 || periodCount < 0 ||
        r.tanks > r.nodes || r.pumps > r.links)
        return OutputStatus::BadCounts;
    if (EpanetOutputSize(r.nodes, r.tanks, r.links, r.pumps, periodCount) != size)
        return OutputStatus::SizeMismatch;

    head.skip(4 * 4);  // statistics flag, reporting start and step, duration
    head.skip(3 * kTitleBytes + 2 * kFileNameBytes);
    r.chemicalName = head.text(kIdBytes);
    r.chemicalUnits = head.text(kIdBytes);
    for (int i = 0; i < r.nodes; ++i)
        r.nodeIds.push_back(head.text(kIdBytes));
    for (int i = 0; i < r.links; ++i)
        r.linkIds.push_back(head.text(kIdBytes));
    r.linkStart = head.integers(r.links);
    r.linkEnd = head.integers(r.links);
    r.linkType = head.integers(r.links);
    r.tankNode = head.integers(r.tanks);
    head.skip(4LL * r.tanks);  // tank areas
    r.nodeElevation = head.reals(r.nodes);
    head.skip(8LL * r.links);  // lengths and diameters
    for (int i = 0; i < r.links; ++i)
        if (!nodeNumberOk(r.linkStart[static_cast<std::size_t>(i)], r.nodes) ||
            !nodeNumberOk(r.linkEnd[static_cast<std::size_t>(i)], r.nodes))
            return OutputStatus::BadCounts;
    for (int node : r.tankNode)
        if (!nodeNumberOk(node, r.nodes))
            return OutputStatus::BadCounts;

    for (int p = 0; p < r.pumps; ++p) {
        PumpEnergy e;
        e.link = head.integer();
        e.utilization = head.real();
        e.averageEfficiency = head.real();
        e.kwPerVolume = head.real();
        e.averageKw = head.real();
        e.peakKw = head.real();
        e.costPerDay = head.real();
        r.pumpEnergy.push_back(e);
    }
    r.peakEnergy = head.real();

    for (int t = 0; t < periodCount; ++t) {
        PeriodValues v;
        v.demand = head.reals(r.nodes);
        v.head = head.reals(r.nodes);
        v.pressure = head.reals(r.nodes);
        v.quality = head.reals(r.nodes);
        v.flow = head.reals(r.links);
        v.velocity = head.reals(r.links);
        v.headloss = head.reals(r.links);
        v.linkQuality = head.reals(r.links);
        for (float s : head.reals(r.links))
            v.status.push_back(static_cast<int>(std::lround(s)));
        head.skip(4LL * r.links);  // settings
        v.reactionRate = head.reals(r.links);
        v.frictionFactor = head.reals(r.links);
        for (int node : r.tankNode) {
            double inflow = 0;
            for (std::size_t l = 0; l < v.flow.size(); ++l) {
                if (r.linkEnd[l] == node)
                    inflow += v.flow[l];
                if (r.linkStart[l] == node)
                    inflow -= v.flow[l];
            }
            v.tankNetInflow.push_back(static_cast<float>(inflow));
        }
        r.periods.push_back(std::move(v));
    }
    results = std::move(r);
    return OutputStatus::Ok;
}

}  // namespace voran::epanet
