#pragma once
// Pinch analysis of a table of hot and cold process streams: the shifted
// temperature intervals, the composite curves placed by the heat cascade, the
// grand composite curve, the driving forces, the pinch points and the split of
// every unit's load at the pinch. Plain numbers in, plain numbers out; the
// caller turns them into texts. Temperatures and loads are in one consistent
// unit system (the task's).
//
// A few comparisons are made in single precision on purpose, so that the
// results do not hinge on the last bits of a sum: the cold-utility offset, the
// threshold and upper-limit tests, the driving-force enthalpies, the pinch
// points, the split and the grouping. Each is marked "single precision".

#include <optional>
#include <string>
#include <vector>

namespace voran::pinch {

// Marker of an array element that does not belong to a curve.
inline constexpr double kMissing = 8e29;

enum class StreamKind { Hot, Cold };  // "HS" gives heat, "CS" takes heat

// One row of the stream table: one side of an exchanger or one heat node.
struct StreamRow {
    std::string unit;            // exchanger Id, or "from>to" of a heat stream
    StreamKind kind = StreamKind::Hot;
    std::string label;           // stream name, or "inlet>outlet" of a heat node
    std::optional<double> flow;  // carried along, not used by the analysis
    double tIn = 0;
    double tOut = 0;
    double q = 0;                // heat load of the unit
};

enum class PinchLabel { Pinch, Threshold, UpperLimit, Unfeasible };
// "pinch", "threshold", "upper limit", "unfeasible".
const char* pinchLabelText(PinchLabel label);

enum class PinchStatus {
    Ok,
    EmptyTable,       // nothing to analyse
    NeedsHotAndCold,  // no hot or no cold stream carries a load
};

// The interval arrays over the boundaries 0..n of the shifted scale.
struct IntervalCurves {
    std::vector<double> t;  // shifted temperature boundaries, ascending
    std::vector<double> h;  // hot composite enthalpy
    std::vector<double> c;  // cold composite enthalpy
    std::vector<double> d;  // net heat flow of the cascade (grand composite curve)
    int hotLo = -1, hotHi = -1, coldLo = -1, coldHi = -1;
    double qHot = 0, qCold = 0;
};

// One boundary seen on the real temperature scale.
struct CompositeRow {
    double hotT = 0;  // T + dTmin/2
    double h = kMissing;
    double coldT = 0;  // T - dTmin/2
    double c = kMissing;
};

struct DrivingForce {
    double enthalpy = 0;
    double hotT = 0;
    double coldT = 0;
    double difference = 0;  // hotT - coldT
};

struct PinchPoint {
    double hotT = 0;
    double coldT = 0;
    double enthalpy = 0;
};

// One unit with its hot side, its cold side or both, and its load split at
// the pinch. A share that the split did not set stays empty.
struct ExchangerRow {
    std::string unit;
    bool hasHot = false;
    std::string hotLabel;
    double hotIn = 0, hotOut = 0;
    bool hasCold = false;
    std::string coldLabel;
    double coldIn = 0, coldOut = 0;
    double q = 0;
    std::optional<double> hotBelow, hotAbove, coldBelow, coldAbove;
};

struct ExchangerGroups {
    std::vector<ExchangerRow> below, across, above;
};

struct PinchResult {
    PinchStatus status = PinchStatus::EmptyTable;
    PinchLabel label = PinchLabel::Pinch;
    double dTminUsed = 0;      // the last value the passes set
    double curvesDTmin = 0;    // the value the arrays of the last pass were built with
    double dTminReported = 0;  // the value the titles show
    IntervalCurves curves;     // of the last pass
    std::vector<CompositeRow> composite;        // built with the reported value
    std::vector<DrivingForce> drivingForces;    // ascending enthalpy
    double smallestDifference = kMissing;
    std::vector<PinchPoint> pinchPoints;
    std::vector<StreamRow> streams;             // with the chained labels
    std::vector<ExchangerRow> exchangers;
    ExchangerGroups groups;
    // Units whose temperatures do not run in the direction of their kind or
    // do not differ, while they carry a load: their heat is in no curve.
    std::vector<std::string> leftOut;
};

// The whole analysis with at most two passes (threshold or upper limit
// replaces dTmin once). epsA is the zero tolerance (1E-14 when unset).
PinchResult analysePinch(const std::vector<StreamRow>& streams, double dTmin, double epsA);

// ---- The steps, in the order the analysis runs them ----

// The inlet and outlet temperatures shifted by -dT/2 (hot) or +dT/2 (cold),
// sorted, with values within epsA of the one below removed.
std::vector<double> shiftedBoundaries(const std::vector<StreamRow>& streams, double dTmin, double epsA);

// Joins consecutive sections of one physical stream (label "a>b" followed by
// "b>c") of the given kind under one label "a>c"; rewrites the labels.
void chainStreamSections(StreamKind kind, std::vector<StreamRow>& streams);

// Interval heats and the cumulative curves on the boundaries t.
IntervalCurves computeIntervalHeats(const std::vector<StreamRow>& streams, const std::vector<double>& t,
                                    double dTmin, double epsA);

// Places the cold curve against the hot one by the heat cascade and derives
// the grand composite curve.
void placeCompositeCurves(IntervalCurves& curves);

std::vector<CompositeRow> buildCompositeTable(double dTmin, const IntervalCurves& curves);

// The temperature differences between the curves along the enthalpy axis.
// smallest is kMissing when the curves have no enthalpy in common.
struct DrivingForces {
    std::vector<DrivingForce> rows;
    double smallest = kMissing;
};
DrivingForces findDrivingForces(const std::vector<CompositeRow>& composite);

// True when the smallest difference exceeds dTmin by more than 1E-5.
bool isThreshold(double dTmin, double smallestDifference);

std::vector<PinchPoint> findPinchPoints(const std::vector<DrivingForce>& drivingForces);

// Every stream row as a unit row with its load split at pinch point 1 (hot
// temperature for hot sides, cold temperature for cold sides; 0 without a
// pinch point); rows of one unit merged.
std::vector<ExchangerRow> splitExchangersAtPinch(const std::vector<StreamRow>& streams,
                                                 const std::vector<PinchPoint>& pinchPoints);
ExchangerGroups groupExchangers(const std::vector<ExchangerRow>& exchangers);

// The dialog's two figures of one stream table: the smallest real temperature
// difference of the units that have both sides (9999 when none has a load
// outside the zero tolerance) and the sum of their loads. complete is true
// when at least one unit has both sides.
struct NetworkFigures {
    double smallestDifference = 0;
    double sumQ = 0;
    bool complete = false;
};
NetworkFigures networkFigures(const std::vector<StreamRow>& streams, double epsA);

}  // namespace voran::pinch
