#pragma once
// The context and detail code of the property calculation in progress. The
// caller of a property routine fills the object fields; the property routines
// fill the property, state and detail code; the run-log writer reads them.

#include "core/util/util.h"

#include <QString>

namespace voran {

// Marks a temperature or pressure that the log writer does not print.
inline constexpr double kNotPrinted = 8e29;

struct CalcErrorContext {
    int Iteration = 0;
    QString ObjectKind;  // "E", "HN", "HS", "UE", "UDE", "UF"; empty: nothing is logged
    QString ObjectName;
    // The item: the stream numbered ItemStream, or, when that is 0, the
    // function or label ItemLabel. Set through SetCalcErrorStream and
    // SetCalcErrorItem: a stream is named by its number, and its name is
    // looked up only when a failure is logged.
    int ItemStream = 0;
    QString ItemLabel;
    int ErrorCode = 0;   // detail code of the last failure, 0 none
    int Silent = 0;      // non-zero: the log writer writes nothing
    QString PropertyName;
    double Temperature = kNotPrinted;  // K
    double Pressure = kNotPrinted;     // Pa
};

extern CalcErrorContext gCalcError;

// Names the property being calculated. The routines name it by a literal,
// and the hot loops call them over and over with the same one: a name that
// the context already holds in place is not assigned again.
inline void SetCalcErrorProperty(const QString& name)
{
    QString& held = gCalcError.PropertyName;
    if (!IsSameTextInPlace(held, name))
        held = name;
}

// Makes the stream numbered `stream` the item of the context.
void SetCalcErrorStream(int stream);
// Makes a function or label the item of the context.
void SetCalcErrorItem(const QString& label);
// The name of the item: the stream's name or the label.
QString CalcErrorItemName(const CalcErrorContext& c = gCalcError);

// Detail codes of the property routines besides the libraries' statuses.
enum CalcErrorCode : int {
    kErrorAboveFreezing = 31,    // ice asked above 273.15 K
    kErrorNotLiquid = 32,        // liquid forced on a vapour state
    kErrorNotVapour = 33,        // vapour forced on a liquid state
    kErrorHeatFunctionDivision = 201,
    kErrorCompoundNameMissing = 202,
    kErrorMolecularWeights = 203,
    kErrorDensityFailed = 204,
    kErrorDensityIterations = 205,
    kErrorComposition = 206,
    kErrorCriticalConstants = 207,
    kErrorBwrConstants = 208,
    kErrorApiConstants = 209,
    kErrorFormationHeats = 210,
    kErrorThermalProperties = 211,
    kErrorEnthalpyFailed = 212,
    kErrorHeatFunctionType = 213,
    kErrorMethodNotAvailable = 214,  // a property method this program does not offer yet
    kErrorBrineOutOfRange = 215,     // brine: salinity or state outside every correlation
    kErrorViscosityFailed = 216,     // no viscosity method for the code
};

// The English text of a detail code as the run log prints it: the water
// codes 1..20 (the built-in texts of library mode; language texts 1251..1270
// hold the same), 31..33, the own codes above 200 ("Calculation error " and
// the number minus 200 for an unknown one). Negative codes and the codes of
// the petroleum library (101..200) have their texts elsewhere: empty here.
QString CalcErrorText(int code);

}  // namespace voran
