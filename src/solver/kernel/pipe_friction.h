#pragma once
// Friction of a full pipe: Reynolds number, the friction factor of the
// program's correlation (laminar, a straight transition line, Blasius with a
// roughness correction, and an explicit Colebrook form above Re 66964) and
// the Darcy-Weisbach pressure drop. SI units: m, kg/m3, Pa s, m/s, m3/s, Pa.

namespace voran::engine {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kStandardGravity = 9.80665;  // m/s2

// D rho |v| / mu; false (and 0) when mu is not positive or the result is not
// finite.
bool reynoldsNumber(double D, double rho, double v, double mu, double& re);

// The friction factor at Re for a pipe of diameter D and wall roughness eps.
// A Re within zeroTolerance of 0 or below counts as Re + 1E-8. False when D
// is not positive, an input is not finite, or the Colebrook iteration does
// not settle within its iteration limit.
bool frictionFactor(double re, double D, double eps, double zeroTolerance, double& lambda);

// The friction factor of a pipe: eps not above 0 counts as 0, above D/2 as D/2.
bool pipeFrictionFactor(double D, double eps, double rho, double v, double mu, double zeroTolerance,
                        double& lambda);

// Mass of the pipe's content: pi D^2 / 4 L rho.
double pipeContentMass(double rho, double D, double L);

struct PipeFlow {
    double lengthM = 0;
    double diameterM = 0;
    double roughnessM = 0;
    double densityKgM3 = 0;
    double viscosityPaS = 0;
    double volumeFlowM3S = 0;  // signed with the direction of the flow
};

struct PipeFriction {
    double dropPa = 0;  // signed with the flow
    double velocityMS = 0;
    double frictionFactor = 0;
    double reynolds = 0;
    double contentMassKg = 0;
};

// The Darcy-Weisbach drop sign(Q) lambda L / D / 2 rho v^2. False (and all
// outputs 0) for a diameter, density or viscosity that is not positive, a
// negative length, an input that is not finite, or a friction factor that
// cannot be computed.
bool pipeFrictionDrop(const PipeFlow& in, double zeroTolerance, PipeFriction& out);

}  // namespace voran::engine
