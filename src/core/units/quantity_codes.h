#pragma once
// The codes that the unit look-ups and conversions take: the variable kinds
// that have a unit, the quantities that are no variable kind (length, area,
// density, ...) and the result codes. A code text is read into a
// QuantityCode once, where it enters; the look-ups switch over the value.

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

enum class QuantityCode {
    None,  // a text that names no quantity
    // The variable kinds with a unit.
    S, MF, HF, M, C, T, P, X, EPS, V, Q, HTC, NR, RE, F,
    // Quantities that are no variable kind.
    L,   // length
    A,   // area
    D,   // density
    DV,  // dynamic viscosity
    SE,  // specific energy
    RH,  // reaction heat
    PC,  // pressure with flow rate (a pipe's characteristic)
    CP,  // heat capacity
    ML,  // amount of substance
    VL,  // volume
    CT,  // count
    TM,  // time
    H,   // energy
    // The result codes (all dimensionless).
    QMIN, CHI, IT, STAT, FREE, RED, UO, VARI, QMIN2, INDEP,
};

// The QuantityCode of a code text (exact, upper case); None for any other text.
QuantityCode ParseQuantityCode(const QString& code);
// The text a code is written with; "" for None.
const QString& QuantityCodeText(QuantityCode code);
// The code of a variable kind: the one its code text reads as, None for the
// kinds without a unit and for Kind::Result (which stands for several codes).
QuantityCode QuantityCodeOf(Kind kind);
// True for QMIN and the other result codes.
bool IsResultQuantity(QuantityCode code);

}  // namespace voran
