#include "properties/streams/calc_error_context.h"

namespace voran {

CalcErrorContext gCalcError;

namespace {

// Codes 1..20: the water methods' own codes (1, 2, 4, 5) and the statuses of
// the water and steam library (11..16), each with its own text.
const char* waterText(int code)
{
    switch (code) {
    case 1: return "Water/steam: properties at the upper end of the ice bridge could not be computed";
    case 2: return "Water/steam: saturation temperature could not be computed";
    case 4: return "Water/steam: saturation pressure could not be computed, or the state did not reach the saturation line";
    case 5: return "Water/steam: vapour density needs a positive temperature and pressure";
    case 11: return "Water/steam library: pressure outside the range of the formulation";
    case 12: return "Water/steam library: temperature outside the range of the formulation";
    case 13: return "Water/steam library: state outside the range of the formulation";
    case 14: return "Water/steam library: no saturation state at this temperature or pressure";
    case 15: return "Water/steam library: density near the critical point not found";
    case 16: return "Water/steam library: input is not a number";
    default: return nullptr;
    }
}

const char* ownText(int code)
{
    switch (code) {
    case 201: return "Heat function - division by zero";
    case 202: return "Compound name missing";
    case 203: return "Molecular weights - missing or incomplete";
    case 204: return "Density - calculations failed";
    case 205: return "Density - maximum number of iterations exceeded";
    case 206: return "Composition - missing or wrong";
    case 207: return "Critical constants - unknown or incomplete";
    case 208: return "BWR constants - unknown or incomplete";
    case 209: return "API constants - unknown or incomplete";
    case 210: return "Formation heats - unknown or incomplete";
    case 211: return "Thermal properties - unknown or incomplete";
    case 212: return "Enthalpy - calculations failed";
    case 213: return "Heat function - unknown type";
    case 214: return "Property method not available";
    case 215: return "Brine - salinity or state outside the range of the correlations";
    case 216: return "Viscosity - calculations failed";
    default: return nullptr;
    }
}

}  // namespace

QString CalcErrorText(int code)
{
    if (code >= 1 && code <= 20) {
        const char* text = waterText(code);
        return text ? QString::fromLatin1(text) : QStringLiteral("Water/steam: error %1").arg(code);
    }
    switch (code) {
    case kErrorAboveFreezing: return QStringLiteral("Input Temperature ABOVE freezing point of water");
    case kErrorNotLiquid: return QStringLiteral("Input Temperature and/or Pressure outside liquid region");
    case kErrorNotVapour: return QStringLiteral("Input Temperature and/or Pressure outside vapor region");
    default: break;
    }
    if (code > 200) {
        const char* text = ownText(code);
        return text ? QString::fromLatin1(text) : QStringLiteral("Calculation error %1").arg(code - 200);
    }
    return QString();
}

}  // namespace voran
