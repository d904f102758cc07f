#pragma once
// The task's unit of a variable kind, as listings and captions show it.

#include <QString>

namespace voran {

// The unit of a kind from gTask.Units: MF the flow-rate unit; HF and Q the
// energy unit per the flow unit's time part; M the flow unit's amount part; C,
// T, P, X, D, DV, SE the unit of that quantity; L and EPS the length unit; A
// the length unit "^2"; V "1"; F "kJ, kg, C"; HTC the default heat-transfer
// unit; RH the energy unit; PC flow unit ", " pressure unit; CP specific energy
// "/" temperature; NR and RE the flow unit; the result codes "1". An empty unit
// or an unknown kind gives "". With inBrackets a unit is written " [unit]".
QString GetKindUnit(const QString& kind, bool inBrackets);

}  // namespace voran
