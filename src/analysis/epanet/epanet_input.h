#pragma once
// The EPANET input file of the open task: its hydraulic streams become pipes
// and pumps, its hydraulic nodes junctions, tanks and reservoirs, the
// flowsheet gives the map, and the strapping tables the tanks' volume curves.
// The file is written in the units EPANET reads under "Units GPM": lengths,
// elevations and tank levels in ft, pipe diameters in inches, Darcy-Weisbach
// roughness in millifeet, flows in gallons per minute, pump heads in ft and
// tank volumes in ft3.
//
// The image holds 28 sections in their fixed order; a section's lines are
// texts without line ends, their fields joined by tabs.

#include "analysis/kernel/epanet/epanet_geometry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

struct InpSection {
    QString title;        // "[JUNCTIONS]"
    QStringList heading;  // the comment line's fields; empty: none
    QStringList lines;
};

struct EpanetInput {
    std::vector<InpSection> sections;  // 28 in index order once built
    // What the build could not write as the task says (a pump without a
    // curve, a flow that has no conversion, a name EPANET cannot take): lines
    // for the run log.
    QStringList notes;
};

// The fixed order of the sections.
const QStringList& InpSectionTitles();

// Empties the image and builds every section from the task; false when a
// section could not be built.
bool BuildEpanetInput(EpanetInput& input, const epanet::MapExtents& extents);
// Rebuilds one section (an empty image gets its 28 titles first); false for
// a title that is not one of the sections. Building "[TANKS]" or "[PUMPS]"
// replaces their curves in "[CURVES]"; "[CURVES]" alone changes nothing.
bool BuildInpSection(EpanetInput& input, const QString& title, const epanet::MapExtents& extents);
// Writes the image as a new text file: per section its title, its heading,
// its lines and an empty line. False when the file cannot be written.
bool WriteEpanetInput(const EpanetInput& input, const QString& path);

// Fields joined by tabs; empty fields before the first text are left out.
QString InpLine(const QStringList& fields);

// Whether a hydraulic node is a tank: the task has stock streams and the
// node's first stock stream that is no opening-stock companion decides;
// `reservoir` is true when that stream is fixed at zero.
bool IsTankNode(int node, bool& reservoir);

// The demand of a junction in gallons per minute: the flows of its streams
// that are not hydraulic, leaving ones added and entering ones subtracted.
// `streams` gets the streams that count; a flow that cannot be converted is
// left out with a note.
double GetJunctionDemand(int node, QList<int>& streams, QStringList& notes);

// The volume curve of a tank from its strapping table, in ft and ft3.
struct TankCurve {
    double minLevel = 0, maxLevel = 0, minVolume = 0, diameter = 1;
    QList<double> levels, volumes;
};
// False when no strapping table of that name holds points in units that
// convert; `notes` then says why when a table was found.
bool GetTankVolumeCurve(const QString& tank, TankCurve& curve, QStringList& notes);

// a0 + a1 q + a2 q^2 + a3 q^3 with the stream's pump coefficients (q per
// pump in the stream's flow unit, the result in the task's pressure unit);
// 0 for a stream without pumps.
double GetPumpHead(int stream, double flow);

}  // namespace voran
