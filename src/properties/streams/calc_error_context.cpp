#include "properties/streams/calc_error_context.h"

#include "core/task/task.h"

namespace voran {

CalcErrorContext gCalcError;

void SetCalcErrorStream(int stream)
{
    // The equations name a stream for every term they evaluate: a number,
    // not a copy of its name, which would touch every stream's name on
    // every iteration.
    gCalcError.ItemStream = stream;
    if (!gCalcError.ItemLabel.isNull())
        gCalcError.ItemLabel = QString();
}

void SetCalcErrorItem(const QString& label)
{
    gCalcError.ItemStream = 0;
    gCalcError.ItemLabel = label;
}

QString CalcErrorItemName(const CalcErrorContext& c)
{
    return c.ItemStream != 0 ? ValueAt(gTask.Streams.Name, c.ItemStream) : c.ItemLabel;
}

namespace {

// Codes 1..20: the steam table's codes, which the water methods use with the
// table's meanings (2, 4, 5); 21..26 the statuses of the water and steam
// library and 27, 28 the water methods' own, each with its own text.
const char* waterText(int code)
{
    static constexpr const char* kSteamTable[] = {
        "Input Pressure EXCEEDS Critical value",
        "Input Pressure LESS THAN Minimum Permissible",
        "Input Temperature ABOVE Critical Value",
        "Input Temperature LESS THAN Minimum Permissible",
        "Input Temperature and/or Pressure NOT Permissible",
        "Input Pressure and/or Enthalpy NOT Permissible",
        "Input Pressure and/or Entropy NOT Permissible",
        "Input Enthalpy LESS THAN Minimum Value",
        "Input Entropy LESS THAN Minimum Value",
        "Input Entropy GREATER THAN Maximum Value",
        "Input Enthalpy at Given Entropy EXCEEDS Maximum Value",
        "Input Enthalpy at Given Entropy LESS THAN Minimum Value",
        "Input Temperature and/or Pressure NOT permissible",
        "Input Temperature LESS THAN Min Metastable Temperature",
        "Input Pressure and/or Enthalpy NOT Permissible",
        "Input Enthalpy LESS THAN Min Metastable Enthalpy",
        "Input Temperature and/or Pressure NOT permissible",
        "Input Pressure LESS THAN Min Value for 2-3 Boundary",
        "Input Pressure and/or Enthalpy 1 NOT Permissible",
        "Input Pressure and/or Temperature 2 NOT permissible",
    };
    if (code >= 1 && code <= 20)
        return kSteamTable[code - 1];
    switch (code) {
    case 21: return "Water/steam library: pressure outside the range of the formulation";
    case 22: return "Water/steam library: temperature outside the range of the formulation";
    case 23: return "Water/steam library: state outside the range of the formulation";
    case 24: return "Water/steam library: no saturation state at this temperature or pressure";
    case 25: return "Water/steam library: density near the critical point not found";
    case 26: return "Water/steam library: input is not a number";
    case 27: return "Water/steam: properties at the upper end of the ice bridge could not be computed";
    case 28: return "Water/steam: the state did not reach the saturation line";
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
    if (code >= 1 && code <= 30) {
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
