#pragma once
// The builders of the single sections of the EPANET input image and the
// helpers they share; the image itself is offered by epanet_input.h.

#include "analysis/epanet/epanet_input.h"

namespace voran {

struct VariableList;

// Positions of the sections in the image.
namespace inp {
inline constexpr int kTitle = 0, kJunctions = 1, kReservoirs = 2, kTanks = 3, kPipes = 4, kPumps = 5, kCurves = 8,
                     kEnergy = 10, kQuality = 15, kReactions = 16, kOptions = 19, kTimes = 20, kReport = 21,
                     kCoordinates = 22, kVertices = 23, kLabels = 24, kBackdrop = 25, kSectionCount = 28;
}

// A variable's value: the calculated one while the task holds a solution,
// else the measured one.
double TaskValue(const VariableList& list, int item);
bool ReadsCalculatedValues();
// A number as the file writes it: a point, no blank, no zero decimals.
QString InpNumber(double x);
// A length of the task in feet; its own value when the unit has no factor.
double TaskLengthToFeet(double value);
// The first temperature variable in kelvin; false when the task has none.
bool FirstTemperatureKelvin(double& kelvin);
// The density of water at T and one atmosphere (kg/m3), 0 when it fails.
double WaterDensityAt(double kelvin);
// The curve ID of a tank or pump: its name in capitals.
QString CurveId(const QString& name);
// Hydraulic nodes that are written as junctions, tanks or reservoirs, in
// node order.
QList<int> NetworkNodes();
// The stream is written "CLOSED": fixed at zero.
bool IsFixedAtZero(const VariableList& list, int item);

// Section builders; each empties its section's lines first.
void BuildTitle(EpanetInput& input);
void BuildJunctions(EpanetInput& input);
void BuildReservoirs(EpanetInput& input);
void BuildTanks(EpanetInput& input);
void BuildPipes(EpanetInput& input);
void BuildPumps(EpanetInput& input);
void BuildQuality(EpanetInput& input);
void BuildOptions(EpanetInput& input);
void BuildFixedLines(EpanetInput& input, int section);
void BuildCoordinates(EpanetInput& input, const epanet::MapExtents& extents);
void BuildVertices(EpanetInput& input, const epanet::MapExtents& extents);
void BuildLabels(EpanetInput& input, const epanet::MapExtents& extents);

// A note for every name of the network that EPANET cannot take as an ID.
void NoteUnusableIds(EpanetInput& input);

// Removes from "[CURVES]" every block whose comment line is tagged with one
// of `tags` ("VOLUME", "PUMP", "EFFICIENCY"): from that line up to the next
// block of another tag or the end of the section.
void RemoveCurveBlocks(EpanetInput& input, const QStringList& tags);

}  // namespace voran
