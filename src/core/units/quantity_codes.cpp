/*
 * Turns code texts into QuantityCode values and back, and maps variable kinds onto those codes.
 * Both text directions go through one table, wrapped in a look-up object that is built on first
 * use. The numeric order of the enumeration matters twice: the table has to follow it, and the
 * result codes are recognised as the tail that starts at QMIN.
 */
#include "core/units/quantity_codes.h"

#include "core/util/code_texts.h"

#include <iterator>

namespace voran {
namespace {

// In the order of the enumeration (checked below).
constexpr CodeText<QuantityCode> kCodes[] = {
    {QuantityCode::None, ""},      {QuantityCode::S, "S"},         {QuantityCode::MF, "MF"},
    {QuantityCode::HF, "HF"},      {QuantityCode::M, "M"},         {QuantityCode::C, "C"},
    {QuantityCode::T, "T"},        {QuantityCode::P, "P"},         {QuantityCode::X, "X"},
    {QuantityCode::EPS, "EPS"},    {QuantityCode::V, "V"},         {QuantityCode::Q, "Q"},
    {QuantityCode::HTC, "HTC"},    {QuantityCode::NR, "NR"},       {QuantityCode::RE, "RE"},
    {QuantityCode::F, "F"},        {QuantityCode::L, "L"},         {QuantityCode::A, "A"},
    {QuantityCode::D, "D"},        {QuantityCode::DV, "DV"},       {QuantityCode::SE, "SE"},
    {QuantityCode::RH, "RH"},      {QuantityCode::PC, "PC"},       {QuantityCode::CP, "CP"},
    {QuantityCode::ML, "ML"},      {QuantityCode::VL, "VL"},       {QuantityCode::CT, "CT"},
    {QuantityCode::TM, "TM"},      {QuantityCode::H, "H"},         {QuantityCode::QMIN, "QMIN"},
    {QuantityCode::CHI, "CHI"},    {QuantityCode::IT, "IT"},       {QuantityCode::STAT, "STAT"},
    {QuantityCode::FREE, "FREE"},  {QuantityCode::RED, "RED"},     {QuantityCode::UO, "UO"},
    {QuantityCode::VARI, "VARI"},  {QuantityCode::QMIN2, "QMIN2"}, {QuantityCode::INDEP, "INDEP"},
};

// Compares each row's code with its position: M, the fifth enumerator, has to stand at index 4.
// The final test ties the row count to INDEP, so INDEP has to remain the last enumerator and a new
// code goes before it, with its row at the same place in the table.
constexpr bool InEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kCodes); ++i)
        if (static_cast<std::size_t>(kCodes[i].code) != i)
            return false;
    return static_cast<std::size_t>(QuantityCode::INDEP) + 1 == std::size(kCodes);
}
static_assert(InEnumOrder());

const CodeTexts<QuantityCode>& codeTexts()
{
    // QuantityCodeText hands out a reference, so the object behind it has to outlive the call.
    static const CodeTexts<QuantityCode> texts(kCodes);
    return texts;
}

}  // namespace

QuantityCode ParseQuantityCode(const QString& code)
{
    return codeTexts().parse(code);
}

const QString& QuantityCodeText(QuantityCode code)
{
    return codeTexts().text(code);
}

QuantityCode QuantityCodeOf(Kind kind)
{
    switch (kind) {
    case Kind::S: return QuantityCode::S;
    case Kind::MF: return QuantityCode::MF;
    case Kind::HF: return QuantityCode::HF;
    case Kind::M: return QuantityCode::M;
    case Kind::C: return QuantityCode::C;
    case Kind::T: return QuantityCode::T;
    case Kind::P: return QuantityCode::P;
    case Kind::X: return QuantityCode::X;
    case Kind::EPS: return QuantityCode::EPS;
    case Kind::V: return QuantityCode::V;
    case Kind::Q: return QuantityCode::Q;
    case Kind::HTC: return QuantityCode::HTC;
    case Kind::NR: return QuantityCode::NR;
    case Kind::RE: return QuantityCode::RE;
    case Kind::F: return QuantityCode::F;
    case Kind::QMIN: return QuantityCode::QMIN;
    // A new kind that has a unit needs its own case above; without one it ends here as None, with
    // no message.
    default: return QuantityCode::None;
    }
}

bool IsResultQuantity(QuantityCode code)
{
    // Relies on no ordinary quantity standing after QMIN in the enumeration; H is the last one
    // before the boundary.
    return code >= QuantityCode::QMIN;
}

}  // namespace voran
