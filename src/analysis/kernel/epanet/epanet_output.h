#pragma once
// The binary output file of the EPANET solver: its prolog (counts, IDs, the
// network's links and tanks), the energy use of its pumps, the node and link
// values of every reporting period, and its epilog. Integers are 4 bytes and
// reals 4-byte IEEE singles, both little-endian; IDs and texts are fixed
// fields padded with NUL bytes.
//
// The reader checks the whole file before it keeps anything: the size that
// its counts give must be the file's size, and the magic number at its end
// must be the one at its start. A short, cut or foreign file is refused.

#include <cstdint>
#include <string>
#include <vector>

namespace voran::epanet {

// The number at both ends of every EPANET output file.
inline constexpr std::int32_t kOutputMagic = 516114521;

// Widths of the prolog's fields.
inline constexpr int kTitleBytes = 80;      // three title lines
inline constexpr int kFileNameBytes = 260;  // input and report file names
inline constexpr int kIdBytes = 32;         // IDs, chemical name and units
// Prolog: 15 integers, the title lines, two file names, chemical name and units.
inline constexpr std::int64_t kPrologFixedBytes = 15 * 4 + 3 * kTitleBytes + 2 * kFileNameBytes + 2 * kIdBytes;

struct PumpEnergy {
    int link = 0;  // 1-based link index
    float utilization = 0;
    float averageEfficiency = 0;
    float kwPerVolume = 0;
    float averageKw = 0;
    float peakKw = 0;
    float costPerDay = 0;
};

// One reporting period; node values indexed like the file's nodes, link
// values like its links, tank inflows like its tanks (all 0-based here).
struct PeriodValues {
    std::vector<float> demand, head, pressure, quality;
    std::vector<float> flow, velocity, headloss, linkQuality, reactionRate, frictionFactor;
    std::vector<int> status;  // the link status, a whole number
    // The flows of the links that end at the tank's node less those of the
    // links that start at it.
    std::vector<float> tankNetInflow;
};

struct EpanetResults {
    int nodes = 0, tanks = 0, links = 0, pumps = 0, valves = 0;
    int qualityOption = 0, traceNode = 0, flowUnits = 0, pressureUnits = 0;
    std::string chemicalName, chemicalUnits;
    std::vector<std::string> nodeIds, linkIds;
    std::vector<float> nodeElevation;
    std::vector<int> linkStart, linkEnd, linkType;  // node numbers 1-based as in the file
    std::vector<int> tankNode;                      // 1-based node numbers
    std::vector<PumpEnergy> pumpEnergy;
    float peakEnergy = 0;
    std::vector<PeriodValues> periods;
};

enum class OutputStatus {
    Ok,
    TooShort,     // shorter than a prolog and an epilog
    BadCounts,    // a negative count or a node number outside the network
    SizeMismatch, // the counts give another size than the file has
    BadMagic,     // the magic numbers at the two ends differ or are not EPANET's
};

// Fills `results` from the bytes of a whole output file; on any status but
// Ok `results` is left empty.
OutputStatus ReadEpanetOutputBytes(const std::vector<unsigned char>& bytes, EpanetResults& results);

// The size in bytes that a file with these counts has.
std::int64_t EpanetOutputSize(std::int64_t nodes, std::int64_t tanks, std::int64_t links, std::int64_t pumps,
                              std::int64_t periods);

}  // namespace voran::epanet
