#include "core/units/quantity_codes.h"

#include <array>

namespace voran {
namespace {

struct CodeText {
    QuantityCode code;
    const char* text;
};

// In the order of the enumeration, so that a code's text is found by its number.
constexpr CodeText kCodes[] = {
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

constexpr bool InEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kCodes); ++i)
        if (static_cast<std::size_t>(kCodes[i].code) != i)
            return false;
    return static_cast<std::size_t>(QuantityCode::INDEP) + 1 == std::size(kCodes);
}
static_assert(InEnumOrder());

}  // namespace

QuantityCode ParseQuantityCode(const QString& code)
{
    if (code.isEmpty())
        return QuantityCode::None;
    for (const CodeText& entry : kCodes)
        if (code == QLatin1String(entry.text))
            return entry.code;
    return QuantityCode::None;
}

const QString& QuantityCodeText(QuantityCode code)
{
    static const auto texts = [] {
        std::array<QString, std::size(kCodes)> byCode;
        for (const CodeText& entry : kCodes)
            byCode[static_cast<std::size_t>(entry.code)] = QLatin1String(entry.text);
        return byCode;
    }();
    return texts[static_cast<std::size_t>(code)];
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
    default: return QuantityCode::None;
    }
}

bool IsResultQuantity(QuantityCode code)
{
    return code >= QuantityCode::QMIN;
}

}  // namespace voran
