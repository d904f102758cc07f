#pragma once
// The hydraulic rows: for every pipe between two nodes whose pressures are
// variables, QNH (p(start) - p(end) - pipe loss + pump rise) = 0.

namespace voran {

// mode 0: rows, residuals and derivatives into gSolver.Jacobian from row
// CurrentEquation on; mode -1: residuals into gSolver.RHS from row `counter`
// on and their squares into QualityEquations. Nothing while
// HydraulicCalculation is off. Result 0.
int EqHyS(int mode, int& counter);

// The finite-difference step of a hydraulic variable: a millionth of its
// value, or a millionth when the value is 0. A small step keeps the
// derivative of the quadratic pressure-drop law accurate to about that
// fraction.
double GetHydraulicStep(double x);

// Calculation errors of the hydraulic rows in the last assembly pass (a row
// whose pipe loss could not be computed was written with a loss of 0).
int HydraulicCalcErrorCount();

}  // namespace voran
