#pragma once
// What the EPANET tests share: output files written in the solver's
// documented binary layout, so that the reader is tried without the solver,
// and the strapping table of the example network's tank.

#include <QByteArray>
#include <QString>

#include <vector>

namespace voran::test {

struct EpanetOutputSpec {
    std::vector<QString> nodeIds;
    std::vector<float> elevations;
    std::vector<QString> linkIds;
    std::vector<int> linkStart, linkEnd, linkType;  // node numbers 1-based
    std::vector<int> tankNodes;                     // 1-based
    std::vector<int> pumpLinks;                     // 1-based
    // Per period: one flow per link; the other values follow from it.
    std::vector<std::vector<float>> flows;
};

// The network of the EPANET example task: R1, J1, J2, T1; P1, P2, PU1.
EpanetOutputSpec ExampleNetworkOutput();
QByteArray WriteEpanetOutputBytes(const EpanetOutputSpec& spec);

// The strapping table of the tank T1 in a fresh DATA folder (gFolders.Data
// is set to it): levels 0.5, 1.5 and 3 m, volumes 4, 10 and 4 m3, limits 0.5
// and 3 m. Returns the folder that gFolders.Data held.
QString WriteExampleTankTable();

}  // namespace voran::test
