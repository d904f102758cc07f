#pragma once
// The pressure drop of a hydraulic stream (a pipe between two nodes) at the
// reconciled state of the task: Darcy-Weisbach friction with the direction
// of the flow, the elevation of the ends and the head of the pumps on it.
// Internal units: Pa, m, kg/m3, Pa s.

namespace voran {

struct PipePressureDrop {
    double dropPa = 0;  // friction drop, signed with the flow
    double contentMassKg = 0;
    double densityKgM3 = 0;
    double viscosityPaS = 0;
    double frictionFactor = 0;
    double reynolds = 0;
    bool failed = false;  // the state's properties or the friction could not be computed
};

// The friction pressure drop of the pipe at its reconciled state; all values
// 0 when it fails. In a count-balanced task, and for a normal-volume basis
// (whose flow counts as 0), the drop is 0 without failure.
PipePressureDrop GetPipePressureDrop(int stream);

// The friction drop less the gain of a descending pipe,
// (z(start) - z(end)) rho g. A failed drop is logged as calculation error 12
// of the hydraulic stream and counts as 0; `failed` tells the caller.
double GetPipePressureLoss(int stream, double& density, double& contentMass, bool& failed);

// The pressure rise of the pumps on the pipe (Pa): the head curve
// c0 + c1 Q + c2 Q^2 + c3 Q^3 of one pump in the task's pressure unit at the
// flow through one pump in the stream's display unit. 0 for an energy or
// stock stream, without pumps, or when the flow cannot be converted.
double GetPumpPressureRise(int stream);

}  // namespace voran
